// worker.js - runs the program in a Web Worker, so that the page stays
// responsive during a long report.
//
// Messages from the page: { type: "start", program, packer } runs the
// program from its start (both compiled WebAssembly.Modules: the program
// and pack.wasm); { type: "input", bytes } is what was typed at the
// console, Enter included; a "file" field in any message is the data file's
// bytes as they are now, and "version" the page's number for them. To the
// page: { type: "output", chunk } with what was written (a chunk as
// shape.js makes it), a packed block at a time and at least every 50 ms
// while the program runs; { type: "read", version } when the program opens
// the data file, after the output before it; { type: "waiting" } when it
// waits for an answer; { type: "exit", status } at its end;
// { type: "crash", message } if the WebAssembly trapped.
//
// The program runs from one answer to its next read without a break, so
// nothing comes back from the page meanwhile: its output is packed here,
// where the bytes are, into memory made ready while the program waited.
// Imported for shape.js and steplog.js: named here too, so that the worker
// asks for it beside the others and not in a third round of imports.
import '../report/layout.js';
import { makeSpare, Packer } from '../report/packer.js';
import { packedChunk, rawChunk } from '../report/shape.js';
import { StepLog, stepImports } from '../report/steplog.js';
import { Process } from './wasi.js';

/** @typedef {import('./messages.js').ToWorker} ToWorker */
/** @typedef {import('./messages.js').FromWorker} FromWorker */

// While the program waits, spares are made ready for the packed blocks of
// the next report, enough for one of size 150, 1 MiB at a time (some 5 ms,
// which an answer may wait for). Each is touched once here and then kept
// by the page; a report that needs more than there are packs into new
// memory, which is touched for the first time on the way. None are made
// before the first wait: on two cores, making them as the page starts
// (some 200 ms of the worker's time) put off its first prompt by 30-45 ms.
const SPARES = 768;                // 48 MiB
const SPARES_AT_ONCE = 16;

const worker = {
    dataFile: /** @type {Uint8Array} */ (new Uint8Array(0)),   // the data file as the page sent it last
    dataVersion: 0,                // and the page's number for it
    /** @type {Process | null} */
    process: null,
    /** @type {Packer | null} */
    packer: null,
    /** @type {WebAssembly.Module | null} */
    program: null,                 // the program compiled, as the page sent it
    warmed: false,                 // the packer and the program are warmed (see after)
    sentAt: 0,                     // when output went to the page last
    /** @type {Uint8Array | null} */
    carried: null,                 // the start of a line that goes on into the next block (see findTitles)
    /** @type {ArrayBuffer[]} */
    spares: [],
    preparing: false,              // spares are being made
    /** @type {Uint8Array[]} */
    typed: [],                     // lines typed meanwhile, for its first read
    steps: new StepLog(),          // what the engine did since the last message
};

// The step log's records since the last message, or null.
const takeSteps = () => (worker.steps.count === 0 ? null : worker.steps.take());

/** @param {FromWorker} message @param {Transferable[]} transfer */
const tell = (message, transfer = []) => postMessage(message, transfer);

// The block written so far goes to the page packed, with its line feeds
// and the sections' titles in it.
function send() {
    const { packer } = worker;
    if (packer === null || packer.filled === 0) {
        const steps = takeSteps();
        if (steps !== null)
            tell({ type: 'steps', steps }, [steps.buffer]);
        return;
    }
    const packed = packedChunk(packer, worker.carried, () => worker.spares.pop());
    worker.carried = packed.carried;
    const chunk = packed.chunk;
    const parts = /** @type {Uint8Array[]} */ (chunk.packed);
    const steps = takeSteps();
    tell({ type: 'output', chunk, steps }, [...parts.map(part => part.buffer),
                                            /** @type {Uint32Array} */ (chunk.feeds).buffer,
                                            ...(steps === null ? [] : [steps.buffer])]);
    worker.sentAt = performance.now();
}

// The data file as the program opens it, and which of the page's versions
// it is.
function openDataFile() {
    send();
    tell({ type: 'read', version: worker.dataVersion });
    return worker.dataFile.slice();
}

const screen = {
    /**
     * @param {number} fd
     * @param {Uint8Array} bytes
     */
    write(fd, bytes) {
        if (fd === 2) {
            send();
            worker.carried = null;
            tell({ type: 'output', chunk: rawChunk(bytes.slice(), false), steps: null });
            return;
        }
        const packer = /** @type {Packer} */ (worker.packer);
        for (let at = 0; at < bytes.length;) {
            at += packer.write(bytes.subarray(at));
            if (packer.full)
                send();
        }
        if (performance.now() - worker.sentAt > 50)
            send();
    },
};

/** @param {boolean} ended */
function after(ended) {
    const process = /** @type {Process} */ (worker.process);
    process.ended = ended;
    send();
    tell(ended ? { type: 'exit', status: process.status } : { type: 'waiting' });
    // The packer and the program are warmed at the first wait, the block
    // just sent, while the student reads the prompt: the banner before it
    // needs no speed.
    if (!worker.warmed && worker.packer !== null && worker.program !== null) {
        worker.warmed = true;
        worker.packer.warm();
        setTimeout(warmProgram, 0, worker.program);
    }
    prepare();
}

// The engines run WebAssembly first as a baseline compiler's code and
// optimize a function once it proves hot, so the first long report would
// run much of its way slower than the next (in WebKitGTK, 150-200 ms more
// at size 150). So the program answers three sizes of a made-up matrix of
// size 24 first, some milliseconds, in an instance of its own whose output
// is dropped: the student's run, data file and session never see it.
/** @param {WebAssembly.Module} program */
function warmProgram(program) {
    const n = 24;
    let rows = '';
    for (let i = 0; i < n; ++i)
        rows += Array.from({ length: n }, (_, j) => (i === j ? 50 : (i * 7 + j * 13) % 19 - 9)).join(' ') + '\n';
    const file = new TextEncoder().encode(rows);
    const process = new Process({ write() {} }, () => file.slice());
    try {
        const instance = programInstance(program, process, new StepLog());
        process.type(new TextEncoder().encode(`${n}\n${n}\n${n}\n-1\n`));
        process.start(instance);
    } catch {
        // Only the speed of the first report is lost.
    }
}

// An instance of the program for the process, its step log reading the
// instance's memory.
/**
 * @param {WebAssembly.Module} program
 * @param {Process} process
 * @param {StepLog} steps
 */
function programInstance(program, process, steps) {
    const instance = new WebAssembly.Instance(program, { ...process.imports, gauss_jordan_steps: stepImports(steps) });
    steps.memory = /** @type {WebAssembly.Memory} */ (instance.exports.memory);
    return instance;
}

function prepare() {
    if (worker.preparing || worker.spares.length >= SPARES)
        return;
    worker.preparing = true;
    setTimeout(() => {
        worker.preparing = false;
        for (let k = 0; k < SPARES_AT_ONCE && worker.spares.length < SPARES; ++k)
            worker.spares.push(makeSpare());
        prepare();
    }, 0);
}

// What was typed before the start waits in the program's input for its
// first read, as a console keeps typeahead. The instances are made at
// once, without a wait in which the making of spares could come before
// the first prompt.
/**
 * @param {WebAssembly.Module} program
 * @param {WebAssembly.Module} packerModule
 */
function start(program, packerModule) {
    worker.program = program;
    const packer = worker.packer ??= new Packer(new WebAssembly.Instance(packerModule, {}));
    packer.filled = 0;
    worker.carried = new Uint8Array(0);
    const process = worker.process = new Process(screen, openDataFile);
    worker.steps.take();
    const instance = programInstance(program, process, worker.steps);
    for (const bytes of worker.typed)
        process.type(bytes);
    worker.typed = [];
    after(process.start(instance));
}

onmessage = (/** @type {MessageEvent<ToWorker>} */ event) => {
    const message = event.data;
    if (message.file !== undefined) {
        worker.dataFile = message.file;
        worker.dataVersion = message.version ?? 0;
    }
    try {
        if (message.type === 'start')
            start(message.program, message.packer);
        else if (worker.process === null)
            worker.typed.push(message.bytes);
        else if (!worker.process.ended)   // lines after the end are dropped
            after(worker.process.answer(message.bytes));
    } catch (error) {
        send();
        tell({ type: 'crash', message: String(error) });
    }
};
