// store.js - what the page keeps in the browser between visits: the data
// file, its bytes as they are (a loaded file's encoding and byte order mark
// included), in IndexedDB, which holds a file of any size that local
// storage would refuse. Where the browser keeps nothing (storage turned
// off, a private window that refuses it), nothing is kept and nothing
// fails.
//
//   await keep('data-file', { bytes, loaded });   await recall('data-file')

const store = {
    /** @type {Promise<IDBDatabase | null> | null} */
    database: null,     // a promise of the opened database, or of null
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
 * One request on the kept things, its result or undefined.
 * @param {IDBTransactionMode} mode
 * @param {(kept: IDBObjectStore) => IDBRequest} make
 * @returns {Promise<any>}
 */
async function request(mode, make) {
    const database = await open();
    if (database === null)
        return undefined;
    return new Promise(resolve => {
        try {
            const done = make(database.transaction('kept', mode).objectStore('kept'));
            done.onsuccess = () => resolve(done.result);
            done.onerror = () => resolve(undefined);
        } catch {
            resolve(undefined);
        }
    });
}

/**
 * @param {string} name
 * @param {any} value
 */
export const keep = (name, value) => request('readwrite', kept => kept.put(value, name));
/** @param {string} name */
export const recall = name => request('readonly', kept => kept.get(name));
