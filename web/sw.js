// sw.js - the page's service worker: every file of the site kept in a
// cache named from their content, so that a visit without a network starts
// the page and runs the program as a visit with one does. Cache first.
//
// The build writes the list of the site's files and their version (a hash
// of their content) in place of the two marks below, so that any change of
// a file changes this one, which is how a browser learns of a new version.
// A new version is kept whole before it is used; the page offers it, and
// once it is in use the caches of older versions are removed.
//
//   message 'take over'   the version waiting takes over the page's tabs

const VERSION = '@VERSION@';
const FILES = [
    '@FILES@',
];
const PREFIX = 'gauss-jordan-';   // the caches of this site's versions
const CACHE = PREFIX + VERSION;

const worker = /** @type {ServiceWorkerGlobalScope} */ (/** @type {unknown} */ (self));

// Each file fetched anew, past the browser's HTTP cache, which may hold an
// older version. A version not kept whole is not kept at all: the page
// then says that it cannot work offline.
worker.addEventListener('install', event => {
    event.waitUntil((async () => {
        const cache = await caches.open(CACHE);
        try {
            await cache.addAll(['./', ...FILES].map(name => new Request(name, { cache: 'reload' })));
        } catch (error) {
            await caches.delete(CACHE);
            throw error;
        }
    })());
});

worker.addEventListener('activate', event => {
    event.waitUntil((async () => {
        for (const name of await caches.keys())
            if (name.startsWith(PREFIX) && name !== CACHE)
                await caches.delete(name);
    })());
});

worker.addEventListener('message', event => {
    if (event.data === 'take over')
        worker.skipWaiting();
});

// The site's own files from the cache; anything else, and a file the
// cache lacks, from the network as without a service worker.
worker.addEventListener('fetch', event => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== location.origin)
        return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        const kept = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
        return kept ?? fetch(request);
    })());
});
