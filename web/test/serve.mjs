// serve.mjs - what the page's tests and its benchmark share: the site served
// as any static file server serves it, the native program's report of a
// session, and the tests' own copy of the program's texts.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

// The program's texts as the tests expect them (tests/texts.json, the
// suite's one copy, kept apart from the program's own table).
export const texts = JSON.parse(fs.readFileSync(path.join(root, 'tests', 'texts.json'), 'utf8'));

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.txt': 'text/plain', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

// The site in the folder `site` on a port of 127.0.0.1 of its own (so that
// what a page keeps in the browser is kept for that port alone). Below
// /without-NAME/ it is served without the file NAME (in whichever folder),
// as a host that lacks it, below /slow-NAME/ with NAME two seconds late, as a slow network
// gives it, below /without-simd/ to a page whose browser seems to have no
// WebAssembly SIMD (WebAssembly.validate refuses every module), below
// /without-storage/ to a page whose browser refuses it every storage
// (NO_STORAGE), below
// /held/ with the page's modules held back until server.release() (its
// classic scripts are in index.html), as a network that brings the page and not yet
// its modules, and below /folder/ as it is, as a host serves it from a
// folder, below /probe/ with a probe of its frames (PROBE) after the first
// script of its head, and below /probe-split/ the same, its document sent
// only to the console's part until server.release(); each request is
// counted in `requested` by its path.
// With `compress`, a file is sent gzipped to a browser that takes it, as a
// static host sends it.
export function serve(site, requested = new Map(), { compress = false } = {}) {
    const held = { released: false, waiting: /** @type {Array<() => void>} */ ([]) };
    const server = http.createServer(async (request, response) => {
        let name = new URL(request.url, 'http://localhost').pathname;
        requested.set(name, (requested.get(name) ?? 0) + 1);
        if (name.startsWith('/held/')) {
            name = name.slice('/held'.length);
            if (name.endsWith('.js') && !held.released)
                await new Promise(resolve => held.waiting.push(resolve));
        }
        if (name.startsWith('/folder/'))
            name = name.slice('/folder'.length);
        if (name.startsWith('/probe/') && name !== '/probe/' && name !== '/probe/index.html')
            name = name.slice('/probe'.length);
        const without = name.match(/^\/without-([^/]+)(\/.*)$/);
        if (without) {
            name = without[2];
            if (path.posix.basename(name) === without[1]) {
                response.writeHead(404, { 'content-type': 'text/html' }).end('<h1>Not Found</h1>');
                return;
            }
        }
        const slow = name.match(/^\/slow-([^/]+)(\/.*)$/);
        if (slow) {
            name = slow[2];
            if (path.posix.basename(name) === slow[1])
                await new Promise(resolve => setTimeout(resolve, 2000));
        }
        // The probe's page sent in two parts, the second once released:
        // the data file's part and not yet the console's, as a slow network
        // or a busy parser leaves it for a frame.
        if (name === '/probe-split/') {
            response.writeHead(200, { 'content-type': 'text/html', 'cache-control': 'no-store' });
            const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8').replace('</script>', `</script><script>${PROBE}</script>`);
            const at = page.indexOf('<section class="console-pane">');
            response.write(page.slice(0, at));
            if (!held.released)
                await new Promise(resolve => held.waiting.push(resolve));
            response.end(page.slice(at));
            return;
        }
        if (name.startsWith('/probe-split/'))
            name = name.slice('/probe-split'.length);
        if (name === '/probe/' || name === '/probe/index.html') {
            response.writeHead(200, { 'content-type': 'text/html', 'cache-control': 'no-store' });
            // Right after the first-paint script, whose frame callback it
            // follows: it sees each frame as the browser paints it.
            response.end(fs.readFileSync(path.join(site, 'index.html'), 'utf8').replace('</script>', `</script><script>${PROBE}</script>`));
            return;
        }
        const file = path.join(site, name === '/' ? 'index.html' : path.normalize(name));
        if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
            response.writeHead(404).end();
            return;
        }
        const type = types[path.extname(file)] ?? 'application/octet-stream';
        if (compress && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '') && type !== 'image/png') {
            response.writeHead(200, { 'content-type': type, 'cache-control': 'no-store', 'content-encoding': 'gzip',
                                      vary: 'accept-encoding' });
            response.end(zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
            return;
        }
        response.writeHead(200, { 'content-type': type, 'cache-control': 'no-store' });
        if (without?.[1] === 'simd' && path.basename(file) === 'index.html') {
            response.end(fs.readFileSync(file, 'utf8').replace('<script', '<script>WebAssembly.validate = () => false;</script><script'));
            return;
        }
        if (without?.[1] === 'storage' && path.basename(file) === 'index.html') {
            response.end(fs.readFileSync(file, 'utf8').replace('<script', `<script>${NO_STORAGE}</script><script`));
            return;
        }
        fs.createReadStream(file).pipe(response);
    });
    server.release = () => {
        held.released = true;
        for (const resolve of held.waiting.splice(0))
            resolve();
    };
    return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}


// A browser that keeps nothing for the page, as one with its storage
// turned off or full: IndexedDB refused, local storage refusing a write.
const NO_STORAGE = `{
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
    Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
}`;

// The page's frames as they are drawn, below /probe/: before each frame
// from the first the parser lets be drawn, until the probe is told to
// stop (window.probed.stop), the document's language, each text a
// data-text element shows, and the boxes of the parts that stay where
// they are. A box is null for a part not yet parsed whole (the parser has
// not gone past its end while neither it nor a part around it has a next
// element: half parsed, it is not yet as tall as it stays), and for one
// out of the screen or hidden, whose moves nobody sees (on a phone the
// data file's part lies under the console and the steps, which the parser
// makes after it, and is hidden until the console's part is made).
// It follows the first-paint script, so that its frame callback runs after
// that script's.
const PROBE = `{
    const places = ['header h1', '#language', 'header p', '.data', '#data', '#load-button', '#sample', '#file-note',
                    '.console-pane', '#jump', '#find-text', '#console', '#stop', '#save-steps', '#status', '.steps-pane',
                    '#next-step', '#digits', '#steps', '#check', '#compare'];
    const probed = window.probed = { frames: [], stopped: false, stop() { this.stopped = true; } };
    const look = () => {
        const texts = [...document.querySelectorAll('[data-text]')].map(element => [element.dataset.text, element.textContent]);
        const whole = element => {
            for (let part = element; part !== null; part = part.parentElement)
                if (part.nextElementSibling !== null)
                    return true;
            return document.readyState !== 'loading';
        };
        const boxes = places.map(selector => {
            const element = document.querySelector(selector);
            const box = element !== null && whole(element) ? element.getBoundingClientRect() : undefined;
            const seen = box !== undefined && box.bottom > 0 && box.top < innerHeight && box.right > 0 && box.left < innerWidth &&
                         getComputedStyle(element).visibility === 'visible';
            return seen ? [box.left, box.top, box.width, box.height].map(Math.round).join(' ') : null;
        });
        probed.frames.push({ lang: document.documentElement.lang, texts, boxes, places });
        if (!probed.stopped && probed.frames.length < 2000)
            requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
}`;

// The bytes that the native program (program) writes for the data file
// `matrix` and the console input `input`, run in a folder of its own.
export function native(program, matrix, input) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-page-'));
    fs.writeFileSync(path.join(folder, 'matrix.txt'), matrix);
    try {
        return execFileSync(program, [], { cwd: folder, input, maxBuffer: 1 << 30 });
    } finally {
        fs.rmSync(folder, { recursive: true });
    }
}
