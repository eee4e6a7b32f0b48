// bench.mjs - how the page keeps up with its program (make bench-web), in
// the browser that GJ_BROWSER names (browsers.mjs).
//
//   GJ_SITE=build-wasm/site [GJ_BROWSER=chromium] [GJ_SIZE=150] [GJ_ROUNDS=5] node bench.mjs
//
// On a random matrix of size GJ_SIZE, GJ_ROUNDS rounds, each of them: the
// same .wasm under node's WASI (tests/e2e/run_wasi.mjs, node's start
// included); then the page in a newly started browser, its answer typed as
// soon as it waits: Enter to the next prompt drawn on the console (both
// times the page's own, the drawing seen frame by frame), the processor time
// of the browser's page processes over that report, the main thread's long
// tasks (the Long Tasks API, where the browser has it) during it, the memory
// of the page's processes after it against the output the page keeps, the
// slowest of ten moves to the previous step (the click to the frame that
// shows it), a check of a student's work and a comparison of the
// strategies at size 8, a whole sheet of size 8 marked, the slowest of
// the generator's first 300 seeds, a class set of 60 worksheets and 60
// sheets handed back marked, a link to an exercise opened on a first
// visit, and a click on Stop once more reports
// run (how long the click waited for the main thread, and until the frame
// that shows the program stopped). Before the report, the first prompt drawn after the start of the
// navigation (the page's own mark), on the first visit and on a second, and
// the memory of the page's processes at the prompt, once what the page
// loads after it (the checker, the other language's table) has come; before all, a first
// visit at a phone's size and a desktop's, its layout shifts and (in
// Chromium, the processor slowed four times) its first prompt. Each round's report must
// be node's bytes, and a round must end within ROUND_LIMIT, or the benchmark
// fails. Prints the median and the range of each, the ratios of the medians,
// and each figure against its target (met or missed: a miss fails nothing);
// a figure that the browser cannot give is "not measured here".
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch, layoutShifts, wantedEngines } from './browsers.mjs';
import { serve, texts } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const site = path.resolve(process.env.GJ_SITE ?? path.join(root, 'build-wasm', 'site'));
const engine = wantedEngines(process.env.GJ_BROWSER ?? 'chromium')[0];
const n = Number(process.env.GJ_SIZE ?? 150);
const rounds = Number(process.env.GJ_ROUNDS ?? 5);
const PROMPT = texts.size_prompt;
const SEEDS = 300;                // seeds of the generator timed, from 0
const pause = ms => new Promise(resolve => setTimeout(resolve, ms));

// Entries uniform from -10 to 10, from a fixed seed (the distribution of
// bench_report's, not its numbers).
let seed = 42;
const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
const matrix = Array.from({ length: n }, () =>
    Array.from({ length: n }, () => (random() * 20 - 10).toFixed(6)).join(' ')).join('\n') + '\n';

// A matrix of size 8 whose first column keeps its pivot (its diagonal
// dominates), for the check and the comparison.
const EIGHT = Array.from({ length: 8 }, (_, i) => Array.from({ length: 8 }, (_, j) =>
    (i === j ? 40 + i : ((i * 7 + j * 3) % 11) - 5)).join(' ')).join('\n') + '\n';

// --- node's WASI ---------------------------------------------------------
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-bench-'));
fs.writeFileSync(path.join(folder, 'matrix.txt'), matrix);
function underNode(keep = false) {
    const started = performance.now();
    const done = spawnSync('node', ['--no-warnings', path.join(root, 'tests', 'e2e', 'run_wasi.mjs'),
                                    path.join(site, 'gauss-jordan.wasm')],
                           { cwd: folder, input: `${n}\n-1\n`, stdio: ['pipe', keep ? 'pipe' : 'ignore', 'inherit'],
                             maxBuffer: 1 << 30 });
    if (done.status !== 0)
        throw new Error(`node's WASI run ended with ${done.status}`);
    return keep ? done.stdout : performance.now() - started;
}

// FNV-1a, 32 bits, of bytes given in parts: the same function runs in the
// page over the run it kept, so that 192 MiB need not leave it.
const FNV = `(hash, part) => {
    for (let k = 0; k < part.length; ++k)
        hash = Math.imul(hash ^ part[k], 16777619) >>> 0;
    return hash;
}`;
const fnv = eval(FNV);
// What node's WASI writes: the banner, the prompt, the report and the prompt
// again (-1 then ends it with nothing more).
const written = underNode(true);
const expected = { length: written.length, hash: fnv(2166136261, written) };

// --- the page ------------------------------------------------------------

// The resident memory of the browser's page processes, from their command
// lines; null for a browser whose page processes are not told apart here.
const pageProcess = {
    chromium: args => args.includes('--type=renderer') && !args.includes('--extension-process'),
    firefox: args => args.includes('-contentproc') && /\btab\b/.test(args),
    webkit: args => /WebKitWebProcess/.test(args),
};
// The processor time that the page's processes have taken, all their
// threads (the worker's too), in ms: a figure that a machine shared with
// others changes less than the time on the clock.
function pageCpu() {
    const list = execFileSync('ps', ['-eo', 'pid=,args='], { encoding: 'utf8' }).split('\n');
    let ticks = 0;
    for (const line of list.filter(line => pageProcess[engine](line))) {
        const pid = line.trim().split(/\s+/)[0];
        for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
            const fields = fs.readFileSync(`/proc/${pid}/task/${task}/stat`, 'utf8').split(') ')[1].split(' ');
            ticks += Number(fields[11]) + Number(fields[12]);
        }
    }
    return ticks * 10;
}

function pageMemory() {
    const list = execFileSync('ps', ['-eo', 'pid=,rss=,args='], { encoding: 'utf8' }).split('\n');
    return list.filter(line => pageProcess[engine](line))
        .reduce((sum, line) => sum + Number(line.trim().split(/\s+/)[1]) * 1024, 0);
}

// One round, the browser closed whatever happens. A round takes seconds;
// one that goes on for minutes has hung (a WebKitGTK round once waited on
// an idle browser for over eight), and fails the benchmark, said so.
const ROUND_LIMIT = 180;          // seconds
async function onPage(server) {
    const browser = await launch(engine);
    let timer;
    const hung = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`a round in ${engine} went on for over ${ROUND_LIMIT} s`)),
                           ROUND_LIMIT * 1000);
    });
    try {
        return await Promise.race([round(browser, server), hung]);
    } finally {
        clearTimeout(timer);
        await browser.close();
    }
}

// A first visit on a phone's screen and a desktop's, each from a site of
// its own (a new origin, which the browser keeps nothing of): the layout
// shifts summed over the load (the Layout Instability API, where the
// browser has it), and in Chromium, with the processor slowed four times,
// the first prompt after the navigation's start.
async function firstVisits(browser) {
    const measured = {};
    for (const [name, width, height] of [['phone', 390, 844], ['desktop', 1280, 900]]) {
        const own = await serve(site);
        const page = await browser.newPage(width, height);
        if (engine === 'chromium')
            await page.throttle(4);
        await page.goto(`http://127.0.0.1:${own.address().port}/`);
        await page.waitFor(() => performance.getEntriesByName('first-prompt').length > 0 &&
                                 /9/.test(document.getElementById('file-note').textContent), 60000);
        const prompt = await page.evaluate(() => performance.getEntriesByName('first-prompt')[0].startTime);
        const shifts = await layoutShifts(page);
        measured[`${name}Shifts`] = shifts;
        measured[`${name}Slowed`] = engine === 'chromium' ? prompt : null;
        await page.close();
        own.close();
    }
    // A link to an exercise from a seed, on a first visit (the engine
    // fetched for it): from the first prompt until its matrix is in the
    // data file and its size asked.
    const own = await serve(site);
    const page = await browser.newPage(1280, 900);
    await page.goto(`http://127.0.0.1:${own.address().port}/#exercise=1&seed=3&n=4&digits=0&round=round&rule=scaled` +
                    '&order=last&practice=0');
    await page.waitFor(() => performance.getEntriesByName('exercise-opened').length > 0, 60000);
    measured.link = await page.evaluate(() => performance.getEntriesByName('exercise-opened')[0].startTime -
                                              performance.getEntriesByName('first-prompt')[0].startTime);
    await page.close();
    own.close();
    return measured;
}

async function round(browser, server) {
    const visits = await firstVisits(browser);
    const page = await browser.newPage(1280, 900);
    // The first prompt, on a first visit and on a second (which has what
    // the browser kept of the first: its caches, the page's own files).
    const firstPrompt = async () => {
        await page.waitFor(() => performance.getEntriesByName('first-prompt').length > 0, 60000);
        return page.evaluate(() => performance.getEntriesByName('first-prompt')[0].startTime);
    };
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    const firstVisit = await firstPrompt();
    await pause(2000);   // as a student would look at the page, and the page kept for use offline
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    const secondVisit = await firstPrompt();
    await page.waitFor(() => document.body.dataset.state === 'waiting', 60000);
    // What the page loads once its prompt is there, the data file's checker
    // (its note on the sample) and the other language's table, come before
    // the first reading of the memory: the report's growth is the report's.
    await page.waitFor(() => /9/.test(document.getElementById('file-note').textContent), 60000);
    await page.evaluate(() => import('./common/texts-ko.js').then(() => true));
    const longTasks = await page.evaluate(() => {
        if (!(PerformanceObserver.supportedEntryTypes ?? []).includes('longtask'))
            return false;
        window.longTasks = [];
        new PerformanceObserver(list => {
            for (const entry of list.getEntries())
                window.longTasks.push({ start: entry.startTime, duration: entry.duration });
        }).observe({ type: 'longtask' });
        return true;
    });
    await page.evaluate(text => {
        const data = document.getElementById('data');
        data.value = text;
        data.dispatchEvent(new Event('input'));
    }, matrix);

    // Enter, then the next prompt drawn: the program waits, the console's
    // last line is the prompt, and a frame has gone to the screen. Both
    // times are the page's own, from the key's event to the end of the
    // frame that first shows the prompt, seen in the page frame by frame: a
    // task queued in that frame's callback runs once the frame is painted.
    // (The frame after it would come only with something new to paint, which
    // WebKit does not make up.)
    await page.focus('#answer');
    await page.type(String(n));
    await page.evaluate(prompt => {
        window.entered = null;
        window.drawn = null;
        document.getElementById('answer').addEventListener('keydown', event => {
            if (event.key !== 'Enter' || window.entered !== null)
                return;
            window.entered = performance.now();
            const look = () => {
                if (document.body.dataset.state === 'waiting' &&
                    document.getElementById('lines').textContent.endsWith(prompt))
                    setTimeout(() => { window.drawn = performance.now(); }, 0);
                else
                    requestAnimationFrame(look);
            };
            requestAnimationFrame(look);
        }, { capture: true });
    }, PROMPT);
    const memoryBefore = pageMemory();
    const cpuBefore = pageCpu();
    await page.press('Enter');
    await page.waitFor(() => window.drawn !== null, 600000);
    const cpu = pageCpu() - cpuBefore;
    const [started, ended] = await page.evaluate(() => [window.entered, window.drawn]);
    const tasks = longTasks ? await page.evaluate(from => window.longTasks.filter(task => task.start >= from), started)
                            : null;
    const kept = await page.evaluate(() => window.gaussJordan.bytes());
    const memory = pageMemory();
    const got = await page.evaluate(FNV => {
        const fnv = eval(FNV);
        let hash = 2166136261, length = 0;
        window.gaussJordan.eachSaved(part => { hash = fnv(hash, part); length += part.length; });
        return { length, hash };
    }, FNV);
    if (got.length !== expected.length || got.hash !== expected.hash)
        throw new Error(`the page's report is not node's: ${got.length} bytes of hash ${got.hash}, ` +
                        `node wrote ${expected.length} of hash ${expected.hash}`);

    // A step shown: ten moves back by Previous step through the report's
    // printouts, each from the click to the end of the frame that shows
    // the new step; the slowest of them.
    const step = await page.evaluate(async () => {
        const button = document.getElementById('previous-step');
        const steps = document.getElementById('steps');
        let slowest = 0;
        for (let k = 0; k < 10; ++k) {
            const before = steps.textContent;
            const started = performance.now();
            button.click();
            await new Promise(resolve => {
                const look = () => (steps.textContent !== before ? setTimeout(resolve, 0) : requestAnimationFrame(look));
                requestAnimationFrame(look);
            });
            slowest = Math.max(slowest, performance.now() - started);
        }
        return slowest;
    });

    // The student's work and the strategies, on a matrix of size 8 (the
    // largest they are made for), in the page's own modules: the check of a
    // step with a search and a pass, every figure typed and wrong, so that
    // every slip is run; and the comparison in each arithmetic, the slowest.
    const work = await page.evaluate(async (file, seeds) => {
        const { loadEngine } = await import('./student/engine.js');
        const { compareStrategies } = await import('./student/compare.js');
        const { checkStep, fieldsOf } = await import('./student/check.js');
        const engine = await loadEngine();
        const bytes = new TextEncoder().encode(file);
        const run = engine.run(bytes, 8);
        const step = { kind: 'forward', p: 0, steps: run.steps, report: { file: bytes }, line: 0, from: 0, printout: 0,
                       section: 0 };
        const typed = new Map(fieldsOf(step, 'en').map(field => [field.key, field.block === null ? '7'
            : Array.from({ length: field.block.rows }, () => Array(field.block.columns).fill('7').join(' ')).join('\n')]));
        const options = { language: 'en', digits: 0, chopping: false, fractions: false, engine };
        checkStep(step, typed, options);
        let check = Infinity;
        for (let k = 0; k < 5; ++k) {
            const started = performance.now();
            checkStep(step, typed, options);
            check = Math.min(check, performance.now() - started);
        }
        let compare = 0;
        for (const digits of [0, 2, 3, 4, 5, 6, 7, 8])
            for (const chopping of digits === 0 ? [false] : [false, true]) {
                const started = performance.now();
                compareStrategies(bytes, 8, { digits, chopping }, engine);
                compare = Math.max(compare, performance.now() - started);
            }
        // Every seed's matrix from 0 up, the slowest of them.
        const { differingMatrix } = await import('./student/exercise.js');
        let seed = 0;
        for (let k = 0; k < seeds; ++k) {
            const started = performance.now();
            differingMatrix(k, engine);
            seed = Math.max(seed, performance.now() - started);
        }
        // A whole sheet of size 8 marked, every figure typed and wrong, so
        // that every step is run from the student's own state with every
        // slip: each route's fastest of three (a teacher marks a class's
        // sheets one after another), the slowest of the three rules and
        // both orders.
        const { markSheet } = await import('./student/marking.js');
        const { keysOf } = await import('./student/sheetfile.js');
        let marking = 0;
        for (const rule of ['scaled', 'partial', 'none'])
            for (const order of ['divisionsLast', 'divideFirst']) {
                const route = { rule, order, digits: 0, chopping: false };
                const figures = new Map([...keysOf(8, route)].map(key => [key, key.endsWith('.pivot') ? '8' : '7']));
                let fastest = Infinity;
                for (let k = 0; k < 3; ++k) {
                    const started = performance.now();
                    markSheet({ file: bytes, n: 8, route, figures }, engine);
                    fastest = Math.min(fastest, performance.now() - started);
                }
                marking = Math.max(marking, fastest);
            }
        // A class set of 60 worksheets of size 4, each made as Print a class
        // set makes it (its matrix and its worksheet with the key); and 60
        // sheets of size 4 handed back, read and marked into the table.
        const { classSet } = await import('./student/exercise.js');
        const { worksheetOf } = await import('./student/worksheet.js');
        const { classRow } = await import('./student/handedback.js');
        const { sheetText } = await import('./student/sheetfile.js');
        let started = performance.now();
        /** @type {string[]} */
        const texts = [];
        for (const exercise of classSet(0, 60, 4, engine)) {
            worksheetOf(new TextEncoder().encode(exercise.text), 4, 'scaled', { digits: 0, chopping: false }, null, 'a', engine);
            texts.push(exercise.text);
        }
        const classTime = performance.now() - started;
        const route = { rule: 'scaled', order: 'divisionsLast', digits: 0, chopping: false };
        const handed = texts.map(text => sheetText({ file: new TextEncoder().encode(text), n: 4, route,
                                                     figures: new Map([...keysOf(4, route)].map(key => [key, '1'])) }, 'x', {}));
        started = performance.now();
        for (const text of handed)
            classRow('x.json', text, text.length, engine);
        const handedTime = performance.now() - started;
        return { check, compare, seed, marking, classTime, handedTime };
    }, EIGHT, SEEDS);

    // Stop during the next reports, four of them asked on one line, as soon
    // as the page says that they run: the driver's click, made while the
    // page is busy, came 700 ms after it (a report of size 150 takes half
    // a second).
    // Both times are the page's own, from the click's event: until its
    // handler ran, and until the frame that shows the program stopped was
    // painted (the driver's own round trips left out).
    await page.evaluate(() => {
        window.stopped = null;
        document.getElementById('stop').addEventListener('click', event => {
            const clicked = event.timeStamp;
            window.stopDelay = performance.now() - clicked;
            window.stoppedWhile = document.body.dataset.state;
            const look = () => {
                if (document.body.dataset.state === 'ended')
                    setTimeout(() => { window.stopped = performance.now() - clicked; }, 0);
                else
                    requestAnimationFrame(look);
            };
            requestAnimationFrame(look);
        }, { capture: true });
    });
    await page.focus('#answer');
    await page.type(Array(4).fill(n).join(' '));
    await page.press('Enter');
    await page.waitFor(() => document.body.dataset.state === 'running', 60000);
    await page.click('#stop');
    await page.waitFor(() => window.stopped !== null, 60000);
    const [stopDelay, stoppedWhile, stopped] = await page.evaluate(() => [window.stopDelay, window.stoppedWhile,
                                                                         window.stopped]);
    if (stoppedWhile !== 'running')
        throw new Error(`Stop was clicked with the program ${stoppedWhile}, not running: the report is too short`);
    return { time: ended - started, cpu, longest: tasks && Math.max(0, ...tasks.map(task => task.duration)),
             tasks: tasks && tasks.length, kept, memory: pageProcess[engine] ? memory : null,
             grown: pageProcess[engine] ? memory - memoryBefore : null, stopDelay, stopped, step, firstVisit, secondVisit,
             check: work.check, compare: work.compare, seed: work.seed, marking: work.marking,
             classTime: work.classTime, handedTime: work.handedTime, ...visits };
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
const measured = name => seen.every(round => round[name] !== null && round[name] !== undefined);
const figure = (name, unit = 'ms', scale = 1) => {
    if (!measured(name))
        return 'not measured here';
    const values = seen.map(round => round[name] / scale);
    const number = value => `${value.toFixed(0)}${unit === '' ? '' : ` ${unit}`}`;
    return `${number(median(values))} (${number(Math.min(...values))} to ${number(Math.max(...values))})`;
};
const mib = 1048576;
const nodeTime = median(seen.map(round => round.node)), pageTime = median(seen.map(round => round.time));
const kept = median(seen.map(round => round.kept));
// Each target: met or missed.
const target = (met, text) => ` (target ${text}: ${met ? 'met' : 'missed'})`;
const ratioTarget = engine === 'webkit' ? 1.6 : 1.3;
const worst = name => Math.max(...seen.map(round => round[name]));
console.log(`${engine}: n = ${n}, ${(kept / mib).toFixed(0)} MiB of output; medians of ${rounds} rounds (and ranges); ` +
            `every round's report is node's bytes`);
console.log(`node's WASI, the same .wasm: ${figure('node')}`);
console.log(`the page, Enter to the next prompt on the console: ${figure('time')}, ` +
            `${(pageTime / nodeTime).toFixed(2)} times node's WASI` +
            target(pageTime / nodeTime <= ratioTarget, `${ratioTarget} times`));
console.log(`the first prompt drawn after the navigation's start: ${figure('firstVisit')} on a first visit, ` +
            `${figure('secondVisit')} on a second` +
            target(median(seen.map(round => round.firstVisit)) <= 400 && median(seen.map(round => round.secondVisit)) <= 400,
                   '400 ms, both'));
console.log(`the page's processes' processor time over the report (the worker's included): ${figure('cpu')}`);
console.log(`main-thread tasks over 50 ms during the report: ${figure('tasks', '')}` +
            (measured('longest') ? `, the longest of all ${worst('longest').toFixed(0)} ms` +
                                   target(worst('tasks') === 0, 'none') : ''));
console.log(`Stop during a report: the click waited ${figure('stopDelay')}, the program stopped ${figure('stopped')} after it` +
            target(median(seen.map(round => round.stopped)) <= 100, '100 ms'));
console.log(`a step shown after Previous step, the slowest of ten moves: ${figure('step')}` +
            target(median(seen.map(round => round.step)) <= 100, '100 ms'));
const shifts = name => (measured(name) ? `${median(seen.map(round => round[name])).toFixed(4)} (the most ` +
    `${worst(name).toFixed(4)})${target(worst(name) <= 0.02, '0.02')}` : 'not measured here');
console.log(`the layout shifts of a first visit, summed over the load: ${shifts('phoneShifts')} at 390 x 844, ` +
            `${shifts('desktopShifts')} at 1280 x 900`);
console.log(`the first prompt of a first visit at 390 x 844, the processor slowed 4 times: ${figure('phoneSlowed')}` +
            (measured('phoneSlowed') ? target(median(seen.map(round => round.phoneSlowed)) <= 600, '600 ms') : ''));
console.log(`a check of the student's work at size 8, every slip run: ${figure('check')}` +
            target(median(seen.map(round => round.check)) <= 50, '50 ms'));
console.log(`a comparison of the strategies at size 8, the slowest of every arithmetic: ${figure('compare')}` +
            target(median(seen.map(round => round.compare)) <= 100, '100 ms'));
// The memory a report may add: a quarter of its output; in WebKit a third,
// as its optimizing compiler alone keeps some 25 MiB of its own over the
// report (docs/benchmarks.md: 27-30 MiB added with it turned off).
const grownShare = engine === 'webkit' ? 3 : 4;
console.log(`the memory of the page's processes after the report: ${figure('memory', 'MiB', mib)}, ` +
            `above that at its first prompt: ${figure('grown', 'MiB', mib)}` +
            (measured('grown') ? target(median(seen.map(round => round.grown)) <= kept / grownShare,
                                        `${grownShare === 4 ? 'a quarter' : 'a third'} of the report, ` +
                                        `${(kept / grownShare / mib).toFixed(0)} MiB`) : ''));
console.log(`a matrix where the strategies differ, the slowest of seeds 0 to ${SEEDS - 1}: ${figure('seed')}` +
            target(median(seen.map(round => round.seed)) <= 100, '100 ms'));
console.log(`a whole sheet of size 8 marked, every figure wrong, the slowest route: ${figure('marking')}` +
            target(median(seen.map(round => round.marking)) <= 30, '30 ms'));
console.log(`a class set of 60 worksheets of size 4 made (matrices, worksheets and keys): ${figure('classTime')}` +
            target(median(seen.map(round => round.classTime)) <= 6000, '6 s'));
console.log(`60 sheets of size 4 handed back, read and marked: ${figure('handedTime')}` +
            target(median(seen.map(round => round.handedTime)) <= 2000, '2 s'));
console.log(`a link to an exercise from a seed opened, on a first visit, after the first prompt: ${figure('link')}` +
            target(median(seen.map(round => round.link)) <= 300, '300 ms'));
