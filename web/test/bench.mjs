// bench.mjs - how the page keeps up with its program (make bench-web).
//
//   GJ_SITE=build-wasm/site [GJ_SIZE=150] node bench.mjs
//
// On a random matrix of size GJ_SIZE, in one run: the same .wasm under
// node's WASI (tests/e2e/run_wasi.mjs, node's start included), then the
// page in Debian's Chromium, from Enter to the next prompt on screen; the
// main thread's long tasks (the Long Tasks API) during that report; the
// delay of a click on Stop during a second report, and how long until the
// program has stopped; the renderer's memory after the report against the
// output the page keeps. Prints one line each and the ratios.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import { launch, serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const site = path.resolve(process.env.GJ_SITE ?? path.join(root, 'build-wasm', 'site'));
const n = Number(process.env.GJ_SIZE ?? 150);

// The same entries as bench_report's: uniform from -10 to 10, fixed seed.
let seed = 42;
const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
const matrix = Array.from({ length: n }, () =>
    Array.from({ length: n }, () => (random() * 20 - 10).toFixed(6)).join(' ')).join('\n') + '\n';

// --- node's WASI ---------------------------------------------------------
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-bench-'));
fs.writeFileSync(path.join(folder, 'matrix.txt'), matrix);
const wasi = [];
for (let k = 0; k < 3; ++k) {
    const started = performance.now();
    const done = spawnSync('node', ['--no-warnings', path.join(root, 'tests', 'e2e', 'run_wasi.mjs'),
                                    path.join(site, 'gauss-jordan.wasm')],
                           { cwd: folder, input: `${n}\n-1\n`, stdio: ['pipe', 'ignore', 'inherit'] });
    if (done.status !== 0)
        throw new Error(`node's WASI run ended with ${done.status}`);
    wasi.push(performance.now() - started);
}
fs.rmSync(folder, { recursive: true });
const wasiBest = Math.min(...wasi);

// --- the page ------------------------------------------------------------
const server = await serve(site);
const browser = await launch(puppeteer);
const page = await browser.newPage();
await page.setViewport({ width: 1280, height: 900 });
await page.evaluateOnNewDocument(() => {
    window.longTasks = [];
    new PerformanceObserver(list => {
        for (const entry of list.getEntries())
            window.longTasks.push({ start: entry.startTime, duration: entry.duration });
    }).observe({ type: 'longtask', buffered: true });
});
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.waitForFunction(() => document.body.dataset.state === 'waiting');
await page.$eval('#data', (element, text) => {
    element.value = text;
    element.dispatchEvent(new Event('input'));
}, matrix);

// Enter, then the next prompt drawn: the state back to waiting and a frame.
async function report() {
    await page.focus('#answer');
    await page.keyboard.type(String(n));
    const started = await page.evaluate(() => performance.now());
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.body.dataset.state === 'waiting', { timeout: 600000, polling: 20 });
    const ended = await page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => resolve(performance.now()))));
    const tasks = await page.evaluate(from => window.longTasks.filter(task => task.start >= from), started);
    return { time: ended - started, tasks };
}
const first = await report();
const kept = await page.evaluate(() => window.gaussJordan.bytes());

// The renderer's resident memory, from its processes' status.
function rendererMemory() {
    const list = execFileSync('ps', ['-eo', 'pid=,rss=,args='], { encoding: 'utf8' }).split('\n');
    return list.filter(line => line.includes('--type=renderer') && !line.includes('--extension-process'))
        .reduce((sum, line) => sum + Number(line.trim().split(/\s+/)[1]) * 1024, 0);
}
const memory = rendererMemory();

// Stop during the next report: how long the click waits for the main
// thread, and how long until the program has stopped.
await page.evaluate(() => {
    document.getElementById('stop').addEventListener('click', event => {
        window.stopDelay = performance.now() - event.timeStamp;
    }, { capture: true });
});
await page.focus('#answer');
await page.keyboard.type(String(n));
await page.keyboard.press('Enter');
await new Promise(resolve => setTimeout(resolve, 3000));
const clicked = Date.now();
await page.click('#stop');
await page.waitForFunction(() => document.body.dataset.state === 'ended');
const stopped = Date.now() - clicked;
const stopDelay = await page.evaluate(() => window.stopDelay);

await browser.close();
server.close();

const mib = bytes => `${(bytes / 1048576).toFixed(0)} MiB`;
const longest = first.tasks.reduce((most, task) => Math.max(most, task.duration), 0);
console.log(`n = ${n}, ${mib(kept)} of output`);
console.log(`node's WASI, the same .wasm (fastest of ${wasi.length}): ${wasiBest.toFixed(0)} ms`);
console.log(`the page, Enter to the next prompt on screen: ${first.time.toFixed(0)} ms ` +
            `(${(first.time / wasiBest).toFixed(2)} times node's WASI)`);
console.log(`main-thread tasks over 50 ms during the report: ${first.tasks.length}, the longest ${longest.toFixed(0)} ms`);
console.log(`Stop during a report: the click waited ${stopDelay.toFixed(0)} ms, the program stopped ${stopped} ms after it`);
console.log(`the renderer's memory after the report: ${mib(memory)} ` +
            `(${(memory / (kept + 200 * 1048576)).toFixed(2)} times the kept output plus 200 MiB)`);
