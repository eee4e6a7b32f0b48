// store.js - what the page keeps in the browser between visits and shares
// between its tabs: the data file, its bytes as they are (a loaded file's
// encoding and byte order mark included), in IndexedDB, which holds a file
// of any size that local storage would refuse. A kept thing carries the
// time of the change that made it, and a newer one is never replaced by an
// older. Where the browser keeps nothing (storage turned off, a private
// window that refuses it), nothing is kept and nothing fails.
//
//   await keepNewer(name, value)   value: { time, tab, ... }; false if a newer one is kept
//   await recall(name), await recallAll(prefix), await forget(name)
//   keepAtOnce(name, value)        at once, for a page that goes (small values only)
//   await recallNewest(name)       the newer of the two kept ways, the other brought up to it
//   onKept(listener)               another tab kept something
//   await askToLast()              lasting storage asked for, once a visit

/** @typedef {{ time: number, tab: string, bytes: Uint8Array, [key: string]: any }} Kept */

const AT_ONCE_LIMIT = 1 << 20;    // bytes that keepAtOnce takes: local storage holds a few MiB

const store = {
    /** @type {Promise<IDBDatabase | null> | null} */
    database: null,     // a promise of the opened database, or of null
    /** @type {BroadcastChannel | null} */
    channel: null,      // to the page's other tabs
    /** @type {Array<(name: string, kept: Kept | null) => void>} */
    listeners: [],
    asked: false,       // lasting storage asked for in this visit
};

/** @returns {Promise<IDBDatabase | null>} */
function open() {
    store.database ??= new Promise(resolve => {
        try {
            const request = indexedDB.open('gauss-jordan', 1);
            request.onupgradeneeded = () => request.result.createObjectStore('kept');
            request.onsuccess = () => resolve(request.result);
            request.onerror = () => resolve(null);
            request.onblocked = () => resolve(null);
        } catch {
            resolve(null);
        }
    });
    return store.database;
}

/**
 * The kept thing of that name, or undefined.
 * @param {string} name
 * @returns {Promise<Kept | undefined>}
 */
export async function recall(name) {
    const database = await open();
    if (database === null)
        return undefined;
    return new Promise(resolve => {
        try {
            const done = database.transaction('kept', 'readonly').objectStore('kept').get(name);
            done.onsuccess = () => resolve(done.result);
            done.onerror = () => resolve(undefined);
        } catch {
            resolve(undefined);
        }
    });
}

/**
 * Keeps the value unless a newer one is kept: both read and written in one
 * transaction, so that no other tab's write comes between them. The other
 * tabs are told once it is kept.
 * @param {string} name
 * @param {Kept} value
 * @returns {Promise<boolean>}
 */
export async function keepNewer(name, value) {
    const database = await open();
    if (database === null)
        return false;
    const kept = await new Promise(resolve => {
        try {
            const transaction = database.transaction('kept', 'readwrite');
            const objects = transaction.objectStore('kept');
            let put = false;
            const older = objects.get(name);
            older.onsuccess = () => {
                if (!(older.result?.time > value.time)) {
                    objects.put(value, name);
                    put = true;
                }
            };
            transaction.oncomplete = () => resolve(put);
            transaction.onerror = () => resolve(false);
            transaction.onabort = () => resolve(false);
        } catch {
            resolve(false);
        }
    });
    if (kept)
        tell(name);
    return kept;
}

/**
 * Every kept thing whose name begins so, by its name: in IndexedDB, and
 * what a page that went kept at once in local storage (the newer of the
 * two), so that a list of them, and a forgetting of them all, misses none.
 * @param {string} prefix
 * @returns {Promise<Map<string, Kept>>}
 */
export async function recallAll(prefix) {
    const database = await open();
    /** @type {Map<string, Kept>} */
    const found = new Map();
    if (database !== null)
        await new Promise(resolve => {
            try {
                const cursor = database.transaction('kept', 'readonly').objectStore('kept').openCursor();
                cursor.onsuccess = () => {
                    const at = cursor.result;
                    if (at === null) {
                        resolve(found);
                        return;
                    }
                    if (typeof at.key === 'string' && at.key.startsWith(prefix))
                        found.set(at.key, at.value);
                    at.continue();
                };
                cursor.onerror = () => resolve(found);
            } catch {
                resolve(found);
            }
        });
    try {
        for (let k = 0; k < localStorage.length; ++k) {
            const key = localStorage.key(k);
            if (key === null || !key.startsWith(AT_ONCE + prefix))
                continue;
            const name = key.slice(AT_ONCE.length);
            const atOnce = readAtOnce(localStorage.getItem(key));
            const older = found.get(name);
            if (atOnce !== null && (older === undefined || older.time < atOnce.time))
                found.set(name, atOnce);
        }
    } catch {
        // No local storage: nothing was kept there.
    }
    return found;
}

/**
 * The kept thing of that name removed, here and in local storage; the
 * other tabs told. Whether it is gone (false where nothing can be kept).
 * @param {string} name
 * @returns {Promise<boolean>}
 */
export async function forget(name) {
    forgetAtOnce(name);
    const database = await open();
    if (database === null)
        return false;
    const gone = await new Promise(resolve => {
        try {
            const transaction = database.transaction('kept', 'readwrite');
            transaction.objectStore('kept').delete(name);
            transaction.oncomplete = () => resolve(true);
            transaction.onerror = () => resolve(false);
        } catch {
            resolve(false);
        }
    });
    if (gone)
        tell(name);
    return gone;
}

// --- kept at once ------------------------------------------------------------

// A page that goes (a reload, a closed tab) cannot wait for IndexedDB: a
// write begun then may not be done before the page is. Local storage
// writes at once, so the last change goes there too, and the next visit
// takes whichever of the two is newer.
const AT_ONCE = 'gauss-jordan:';  // the local storage keys of what is kept at once, before its name

/**
 * @param {string} name
 * @param {Kept} value
 */
export function keepAtOnce(name, value) {
    if (value.bytes.length > AT_ONCE_LIMIT)
        return;
    try {
        let binary = '';
        for (let at = 0; at < value.bytes.length; at += 8192)
            binary += String.fromCharCode(...value.bytes.subarray(at, at + 8192));
        localStorage.setItem(AT_ONCE + name, JSON.stringify({ ...value, bytes: binary }));
    } catch {
        // No local storage, or too little of it: the write to IndexedDB is all.
    }
}

/**
 * What keepAtOnce kept, from the text that local storage holds (or null).
 * @param {string | null} text
 * @returns {Kept | null}
 */
function readAtOnce(text) {
    try {
        const value = JSON.parse(text ?? 'null');
        if (value === null || typeof value.bytes !== 'string' || typeof value.time !== 'number')
            return null;
        return { ...value, bytes: Uint8Array.from(value.bytes, (/** @type {string} */ c) => c.charCodeAt(0)) };
    } catch {
        return null;
    }
}

/** @param {string} name */
function forgetAtOnce(name) {
    try {
        localStorage.removeItem(AT_ONCE + name);
    } catch {
        // Nothing was kept there.
    }
}

/**
 * The newest of what IndexedDB and local storage keep of that name; one
 * kept at once is moved into IndexedDB.
 * @param {string} name
 * @returns {Promise<Kept | undefined>}
 */
export async function recallNewest(name) {
    let atOnce = null;
    try {
        atOnce = readAtOnce(localStorage.getItem(AT_ONCE + name));
    } catch {
        // No local storage: nothing was kept there.
    }
    if (atOnce !== null)
        await keepNewer(name, atOnce);
    forgetAtOnce(name);
    return recall(name);
}

// --- the other tabs ----------------------------------------------------------

/** @param {string} name */
function tell(name) {
    try {
        store.channel?.postMessage({ name });
    } catch {
        // A tab alone.
    }
}

/**
 * Called when another tab kept something: its name, and what it kept at
 * once as it went (or null: recall it).
 * @param {(name: string, kept: Kept | null) => void} listener
 */
export function onKept(listener) {
    store.listeners.push(listener);
}

try {
    store.channel = new BroadcastChannel('gauss-jordan');
    store.channel.onmessage = event => {
        for (const listener of store.listeners)
            listener(String(event.data?.name), null);
    };
} catch {
    store.channel = null;
}
window.addEventListener('storage', event => {
    if (event.key === null || !event.key.startsWith(AT_ONCE) || event.newValue === null)
        return;
    const kept = readAtOnce(event.newValue);
    if (kept !== null)
        for (const listener of store.listeners)
            listener(event.key.slice(AT_ONCE.length), kept);
});

// --- lasting storage ---------------------------------------------------------

/**
 * Asks the browser to keep what the page keeps until the student removes
 * it, rather than whenever it needs room: once a visit, when the student
 * has a file of their own kept or installs the page (never at a first
 * load, which keeps only the sample). True or false as the browser
 * answers; null when not asked (asked already, or no such thing here).
 * @returns {Promise<boolean | null>}
 */
export async function askToLast() {
    if (store.asked || navigator.storage?.persist === undefined)
        return null;
    store.asked = true;
    try {
        if (await navigator.storage.persisted())
            return true;
        return await navigator.storage.persist();
    } catch {
        return null;
    }
}
