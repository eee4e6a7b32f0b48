// run.js - the program's run: gauss-jordan.wasm, the console program
// compiled to WebAssembly, in a worker (worker.js), its output into the
// kept session (which the view draws), what is typed at the prompt to its
// console, Stop and Start again. The answer field's keys are handled here
// alone.
//
// The console keeps a terminal's line discipline: a line typed before the
// program reads (while it starts, or during a long report) waits for its
// next read, and the answer field keeps the focus in every state. The
// program, its packer and the data file's checker are fetched and compiled
// once (prefetch.js begins it as the page is parsed), and handed to each
// run. Each run has a generation of its own, looked at again after every
// wait: a run that was stopped, or replaced by a new one, while it waited
// does nothing more.
//
//   fetchBytes(name), fileOpening(opened), makeWorker(), prepare(), start(), firstPrompt, answerFor(text)
import { announce, resetAnnouncer } from '../console/announce.js';
import { Checker } from '../datafile/checker.js';
import { checkerFailed, fileBytes, fileVersion, readingOf, setChecker } from '../datafile/datafile.js';
import { byId } from '../common/dom.js';
import { show, t } from '../common/language.js';
import { Packer } from '../report/packer.js';
import { session } from '../session/session.js';
import { addSteps } from '../steps/steps.js';
import * as view from '../console/view.js';
import { failureOf } from '../common/failure.js';

/** @typedef {import('./messages.js').ToWorker} ToWorker */
/** @typedef {import('./messages.js').FromWorker} FromWorker */
/** @typedef {Promise<{ module: WebAssembly.Module } | { file: string, status: string }>} Compiled */
/**
 * What prefetch.js began as the page was parsed.
 * @typedef {{ worker: Worker | null, failed: string | null, compiles: Map<string, Compiled> }} Begun
 * @typedef {{ compile: (name: string) => Compiled, take: () => Begun | null }} Prefetched
 */
const prefetched = /** @type {Prefetched} */ (/** @type {Window & { prefetched?: Prefetched }} */ (window).prefetched);

const run = {
    status: byId('status'),
    stop: byId('stop'),
    restart: byId('restart'),
    answer: /** @type {HTMLInputElement} */ (byId('answer')),
    generation: 0,                // counts the runs started and stopped
    /** @type {Worker | null} */
    worker: null,
    /** @type {Promise<{ program: WebAssembly.Module, packer: WebAssembly.Module }> | null} */
    compiled: null,               // compiled once for every run
    /** @type {Promise<void> | null} */
    checking: null,               // the data file's checker, had
    fileOpened: Promise.resolve(),  // the data file had
    runs: 0,                      // runs started on this page
    /** @type {Map<number, Uint8Array>} */
    sent: new Map(),              // version -> the data file's bytes sent to the worker
    /** @type {import('../datafile/checker.js').Reading | null} */
    reading: null,                // what the program read of the data file it opened last
    /** @type {Uint8Array | null} */
    file: null,                   // and its bytes
    prompted: () => {},           // resolves firstPrompt
    // Taken as the module runs, so that early.js hears no Enter after it.
    early: /** @type {Window & { earlyInput?: { take: () => string[] } }} */ (window).earlyInput?.take() ?? [],
    // And what prefetch.js began as the page was parsed, used once.
    begun: prefetched.take(),
};

/** The first prompt drawn, or the first run ended before it. */
export const firstPrompt = new Promise(resolve => { run.prompted = () => resolve(undefined); });

// A fetch of one of the site's own files; a failed one names the file and
// the HTTP status (error.file, error.status), instead of passing an error
// page on as the file.
/** @param {string} name */
export async function fetchBytes(name) {
    return new Uint8Array(await (await fetched(name)).arrayBuffer());
}

/** @param {string} name */
async function fetched(name) {
    const response = await fetch(name);
    if (!response.ok) {
        const status = `${response.status} ${response.statusText}`.trim();
        throw Object.assign(new Error(t('couldNotLoad', name, status)), { file: name, status });
    }
    return response;
}

// One of the site's WebAssembly modules compiled: the first time as
// prefetch.js began it, after a failure anew.
/** @param {string} name */
async function compileFile(name) {
    const early = run.begun?.compiles.get(name);
    run.begun?.compiles.delete(name);
    const result = await (early ?? prefetched.compile(name));
    if ('module' in result)
        return result.module;
    throw Object.assign(new Error(t('couldNotLoad', result.file, result.status)), result);
}

/**
 * The program and its packer fetched and compiled at once; the checker
 * once the first prompt is drawn, which needs none of it (the page comes
 * with the sample's note), and a slow network brings the prompt sooner.
 */
export function prepare() {
    compile().catch(() => {});
    firstPrompt.then(check);
}

// The program and the packers, compiled once; a failed fetch is tried
// again at the next start.
function compile() {
    run.compiled ??= (async () => {
        const [program, packer] = await Promise.all(['gauss-jordan.wasm', 'pack.wasm'].map(compileFile));
        // The session's unpackers are warmed once the first prompt is drawn:
        // it needs no such speed, and warming takes some 70 ms each.
        if (!session.unpacks())
            session.unpackWith([await Packer.create(packer, false), await Packer.create(packer, false)]);
        return { program, packer };
    })().catch(error => {
        run.compiled = null;
        throw error;
    });
    return run.compiled;
}

// The data file's checker, on its own: the program runs without it.
function check() {
    run.checking ??= (async () => {
        try {
            setChecker(await Checker.create(await compileFile('check.wasm')));
        } catch (error) {
            const { file, status } = failureOf(error, 'check.wasm');
            checkerFailed(file, status);
        }
    })();
    return run.checking;
}

// The answer field is never disabled, which would drop the focus to the
// page: once the program has ended it is read-only, and Enter there does
// nothing. Stop is there while there is a program to stop; Start again
// once there is none.
/**
 * @param {'loading' | 'running' | 'waiting' | 'ended'} state
 * @param {import('../common/texts.js').TextKey} key
 * @param {...(string | number)} figures
 */
function setState(state, key, ...figures) {
    document.body.dataset.state = state;
    show(run.status, key, ...figures);
    const ended = state === 'ended';
    run.restart.hidden = !ended;
    run.stop.hidden = ended;
    run.answer.readOnly = ended;
    view.setStreaming(state === 'running');
    if (state === 'waiting' || ended) {
        announce(ended ? run.status.textContent : null);
        requestAnimationFrame(view.revealPrompt);
    }
    // Once the first prompt is on the screen (the end of the frame that
    // draws it): a mark for the benchmark, from the start of the
    // navigation, and the unpackers warmed, each in a task of its own.
    if (state === 'waiting' && performance.getEntriesByName('first-prompt').length === 0)
        requestAnimationFrame(() => setTimeout(() => {
            if (performance.getEntriesByName('first-prompt').length > 0)
                return;
            performance.mark('first-prompt');
            run.prompted();
            session.warmLater();
        }, 0));
    if (ended)
        run.prompted();
    if (document.activeElement === document.body || document.activeElement === run.stop ||
        document.activeElement === run.restart && !ended)
        run.answer.focus({ preventScroll: true });
}

// The worker is made first, as the page is parsed (prefetch.js made the
// first) and as it starts again after Stop: it loads its own modules while
// the program is fetched and compiled, and keeps what is typed meanwhile
// for the program's first read.
export function makeWorker() {
    const early = run.begun?.worker ?? null;
    const worker = early ?? new Worker('program/worker.js', { type: 'module' });
    if (run.begun !== null)
        run.begun.worker = null;
    // What a stopped worker had sent already is dropped with it.
    worker.onmessage = (/** @type {MessageEvent<FromWorker>} */ event) => {
        if (event.target === run.worker)
            receive(event.data);
    };
    worker.onerror = event => {
        if (event.target === run.worker)
            setState('ended', 'crashed', event.message ?? 'the worker failed');
    };
    run.worker = worker;
    if (early !== null && run.begun?.failed != null)
        setState('ended', 'crashed', run.begun.failed);
    // The lines typed before the page's modules ran (early.js), as if typed
    // now: the first worker keeps them for the program's first read.
    for (const line of run.early.splice(0))
        enter(line);
}

/**
 * What goes to the worker, the data file as it is now with it.
 * @param {{ type: 'start', program: WebAssembly.Module, packer: WebAssembly.Module } |
 *         { type: 'input', bytes: Uint8Array }} message
 */
function send(message) {
    const post = (/** @type {Worker | null} */ worker) => {
        const file = fileBytes();
        const version = fileVersion();
        run.sent.set(version, file);
        /** @type {ToWorker} */
        const full = { ...message, file, version };
        worker?.postMessage(full);
    };
    // The program starts before the data file is had (the first prompt
    // needs none); what is typed goes once it is, in the order typed.
    if (message.type === 'start')
        post(run.worker);
    else
        run.fileOpened.then(post.bind(null, run.worker));
}

/**
 * The data file being had (the kept one, else the sample): what is typed
 * waits for it.
 * @param {Promise<void>} opened
 */
export function fileOpening(opened) {
    run.fileOpened = opened.catch(() => {});
}

export async function start() {
    const generation = ++run.generation;
    if (run.runs > 0) {
        session.startRun();
        resetAnnouncer(session.lastLine);
    }
    run.runs += 1;
    run.reading = null;
    run.file = null;
    setState('loading', 'loading');
    if (run.worker === null)
        makeWorker();
    let compiled;
    try {
        compiled = await compile();
    } catch (error) {
        if (generation === run.generation) {
            const { file, status } = failureOf(error, '');
            setState('ended', 'couldNotLoad', file, status);
        }
        return;
    }
    if (generation !== run.generation)
        return;
    setState('running', 'running');
    send({ type: 'start', program: compiled.program, packer: compiled.packer });
}

// The program ends at once, wherever it is; messages that its worker had
// sent already are dropped.
function stop() {
    ++run.generation;
    run.worker?.terminate();
    run.worker = null;
    setState('ended', 'stopped');
    run.answer.focus({ preventScroll: true });
}

/** @param {FromWorker} message */
function receive(message) {
    switch (message.type) {
    case 'output':
        if (message.steps !== null)
            addSteps(session.run, message.steps);
        session.append(message.chunk, run.reading, run.file);
        break;
    case 'steps':
        addSteps(session.run, message.steps);
        break;
    case 'read': {
        const bytes = run.sent.get(message.version);
        run.reading = bytes === undefined ? null : readingOf(message.version, bytes);
        run.file = bytes ?? null;
        for (const version of run.sent.keys())
            if (version < message.version)
                run.sent.delete(version);
        break;
    }
    case 'waiting':
        setState('waiting', 'waiting');
        break;
    case 'exit':
        setState('ended', 'ended', message.status);
        break;
    case 'crash':
        setState('ended', 'crashed', message.message);
        break;
    }
}

// Enter sends the line, as a console does; the screen echoes it. A line
// typed before the program reads waits for its next read (typeahead).
// Typing at the prompt brings the view back to it.
run.answer.addEventListener('keydown', event => {
    if (event.key.length === 1 || event.key === 'Enter' || event.key === 'Backspace')
        view.followOutput();
    if (event.key !== 'Enter' || document.body.dataset.state === 'ended')
        return;
    event.preventDefault();
    const line = run.answer.value + '\n';
    run.answer.value = '';
    enter(line);
});

/** @param {string} line  a line typed, its line feed at the end */
function enter(line) {
    const state = document.body.dataset.state;
    session.echo(line, state !== 'waiting');
    if (state === 'waiting')
        setState('running', 'running');
    send({ type: 'input', bytes: new TextEncoder().encode(line) });
}

/**
 * An answer typed for the student at the prompt, as if they had typed it
 * (echoed, so that Save this run holds it): only while the program waits
 * there with the answer field empty, else nothing. Whether it was typed.
 * @param {string} text
 */
export function answerFor(text) {
    if (document.body.dataset.state !== 'waiting' || run.answer.value !== '')
        return false;
    view.followOutput();
    enter(`${text}\n`);
    return true;
}

run.stop.addEventListener('click', stop);
run.restart.addEventListener('click', () => start());
