// offline.js - the page kept for use without a network: its service worker
// (sw.js) registered, a new version offered once it is kept whole, and
// said when the site cannot be kept. Over plain http from another host than
// this machine a browser has no service worker: the page then works as
// without one, and says nothing of it. The data file kept in the browser
// asks for lasting storage once the page is installed (store.js).
//
//   await keepOffline()
import { say } from '../console/announce.js';
import { byId } from '../common/dom.js';
import { show } from '../common/language.js';
import { askToLast } from '../datafile/store.js';

const TYPED = 'gauss-jordan:typed';   // the line typed at the prompt, across the reload to a new version
const UPDATE_EVERY = 3600000;         // ms between looks for a new version while the page is open

const offline = {
    note: byId('offline'),
    text: byId('offline-text'),
    update: /** @type {HTMLButtonElement} */ (byId('update')),
    answer: /** @type {HTMLInputElement} */ (byId('answer')),
    reloading: false,             // a reload to the new version is asked for
};

/** @param {import('../common/texts.js').TextKey | null} key  the note's text, or null for none */
function showNote(key) {
    offline.note.hidden = key === null;
    if (key !== null)
        show(offline.text, key);
}

// A version that the browser found, followed until it is kept (or not).
/** @param {ServiceWorker} worker */
function follow(worker) {
    const settled = () => {
        if (worker.state === 'installed' && navigator.serviceWorker.controller !== null) {
            showNote('updateReady');
            offline.update.hidden = false;
        } else if (worker.state === 'redundant' && navigator.serviceWorker.controller === null) {
            showNote('notOffline');
        }
    };
    worker.addEventListener('statechange', settled);
    settled();
}

// The line typed before a reload to a new version, back at the prompt.
// (A browser that blocks storage throws at its first touch.)
try {
    const typed = sessionStorage.getItem(TYPED);
    sessionStorage.removeItem(TYPED);
    if (typed !== null && offline.answer.value === '')
        offline.answer.value = typed;
} catch {
    // Nothing was kept.
}

/**
 * Registers the service worker, where the browser has one. The page calls
 * it once the first prompt is drawn: installing fetches every file of the
 * site, which would otherwise share the network and the processor with
 * the page's own start.
 */
export async function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext)
        return;
    let registration;
    try {
        registration = await navigator.serviceWorker.register('sw.js');
    } catch {
        showNote('notOffline');
        return;
    }
    if (registration.waiting !== null && navigator.serviceWorker.controller !== null)
        follow(registration.waiting);
    if (registration.installing !== null)
        follow(registration.installing);
    registration.addEventListener('updatefound', () => {
        if (registration.installing !== null)
            follow(registration.installing);
    });
    // A browser looks for a new version at each visit; a page left open
    // through a lecture looks too.
    setInterval(() => registration.update().catch(() => {}), UPDATE_EVERY);
}

// The new version takes over, and the page reloads into it; the data file
// is kept as the page goes (datafile.js), the line typed here.
offline.update.addEventListener('click', () => {
    navigator.serviceWorker.getRegistration().then(registration => {
        if (registration?.waiting == null)
            return;
        offline.reloading = true;
        try {
            sessionStorage.setItem(TYPED, offline.answer.value);
        } catch {
            // The line typed is not kept: the new version comes all the same.
        }
        registration.waiting.postMessage('take over');
    });
});
if ('serviceWorker' in navigator)
    navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (offline.reloading)
            location.reload();
    });

window.addEventListener('appinstalled', async () => {
    if (await askToLast() === false)
        say('notLasting');
});
