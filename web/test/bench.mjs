// bench.mjs - how the page keeps up with its program (make bench-web).
//
//   GJ_SITE=build-wasm/site [GJ_SIZE=150] [GJ_ROUNDS=5] node bench.mjs
//
// On a random matrix of size GJ_SIZE, GJ_ROUNDS rounds, each of them: the
// same .wasm under node's WASI (tests/e2e/run_wasi.mjs, node's start
// included); then the page in a newly started Chromium, its answer typed as
// soon as it waits: Enter to the next prompt drawn on the console, the main
// thread's long tasks (the Long Tasks API) during that report, the
// renderer's memory after it against the output the page keeps, and a
// click on Stop during a second report (how long the click waited for the
// main thread, and until the program had stopped). Prints the median and
// the range of each, and the ratios of the medians.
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
const rounds = Number(process.env.GJ_ROUNDS ?? 5);
const PROMPT = '행렬의 크기(n*n)를 입력해주세요: ';

// The same entries as bench_report's: uniform from -10 to 10, fixed seed.
let seed = 42;
const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
const matrix = Array.from({ length: n }, () =>
    Array.from({ length: n }, () => (random() * 20 - 10).toFixed(6)).join(' ')).join('\n') + '\n';

// --- node's WASI ---------------------------------------------------------
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-bench-'));
fs.writeFileSync(path.join(folder, 'matrix.txt'), matrix);
function underNode() {
    const started = performance.now();
    const done = spawnSync('node', ['--no-warnings', path.join(root, 'tests', 'e2e', 'run_wasi.mjs'),
                                    path.join(site, 'gauss-jordan.wasm')],
                           { cwd: folder, input: `${n}\n-1\n`, stdio: ['pipe', 'ignore', 'inherit'] });
    if (done.status !== 0)
        throw new Error(`node's WASI run ended with ${done.status}`);
    return performance.now() - started;
}

// --- the page ------------------------------------------------------------

// The renderer's resident memory, from its processes' status.
function rendererMemory() {
    const list = execFileSync('ps', ['-eo', 'pid=,rss=,args='], { encoding: 'utf8' }).split('\n');
    return list.filter(line => line.includes('--type=renderer') && !line.includes('--extension-process'))
        .reduce((sum, line) => sum + Number(line.trim().split(/\s+/)[1]) * 1024, 0);
}

async function onPage(server) {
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

    // Enter, then the next prompt drawn: the program waits, the console's
    // last line is the prompt, and a frame has gone to the screen.
    await page.focus('#answer');
    await page.keyboard.type(String(n));
    const started = await page.evaluate(() => performance.now());
    await page.keyboard.press('Enter');
    await page.waitForFunction(prompt => document.body.dataset.state === 'waiting' &&
                                         document.getElementById('lines').textContent.endsWith(prompt),
                               { timeout: 600000, polling: 20 }, PROMPT);
    const ended = await page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => resolve(performance.now()))));
    const tasks = await page.evaluate(from => window.longTasks.filter(task => task.start >= from), started);
    const kept = await page.evaluate(() => window.gaussJordan.bytes());
    const memory = rendererMemory();

    // Stop during the next report, a second into it.
    await page.evaluate(() => {
        document.getElementById('stop').addEventListener('click', event => {
            window.stopDelay = performance.now() - event.timeStamp;
        }, { capture: true });
    });
    await page.focus('#answer');
    await page.keyboard.type(String(n));
    await page.keyboard.press('Enter');
    await new Promise(resolve => setTimeout(resolve, 1000));
    const clicked = Date.now();
    await page.click('#stop');
    await page.waitForFunction(() => document.body.dataset.state === 'ended');
    const stopped = Date.now() - clicked;
    const stopDelay = await page.evaluate(() => window.stopDelay);
    await browser.close();
    return { time: ended - started, longest: Math.max(0, ...tasks.map(task => task.duration)), tasks: tasks.length,
             kept, memory, stopDelay, stopped };
}

const server = await serve(site);
const seen = [];
for (let round = 0; round < rounds; ++round) {
    const node = underNode();
    seen.push({ node, ...(await onPage(server)) });
}
server.close();
fs.rmSync(folder, { recursive: true });

const median = values => [...values].sort((a, b) => a - b)[values.length >> 1];
const figure = (name, unit = 'ms', scale = 1) => {
    const values = seen.map(round => round[name] / scale);
    return `${median(values).toFixed(0)} ${unit} (${Math.min(...values).toFixed(0)} to ${Math.max(...values).toFixed(0)})`;
};
const mib = 1048576;
const nodeTime = median(seen.map(round => round.node)), pageTime = median(seen.map(round => round.time));
const memory = median(seen.map(round => round.memory)), kept = median(seen.map(round => round.kept));
console.log(`n = ${n}, ${(kept / mib).toFixed(0)} MiB of output; medians of ${rounds} rounds (and ranges)`);
console.log(`node's WASI, the same .wasm: ${figure('node')}`);
console.log(`the page, Enter to the next prompt on the console: ${figure('time')}, ` +
            `${(pageTime / nodeTime).toFixed(2)} times node's WASI`);
console.log(`main-thread tasks over 50 ms during the report: ${figure('tasks', '')}, ` +
            `the longest of all ${Math.max(...seen.map(round => round.longest)).toFixed(0)} ms`);
console.log(`Stop during a report: the click waited ${figure('stopDelay')}, the program stopped ${figure('stopped')} after it`);
console.log(`the renderer's memory after the report: ${figure('memory', 'MiB', mib)}, ` +
            `${(memory / (kept + 200 * mib)).toFixed(2)} times the kept output plus 200 MiB`);
