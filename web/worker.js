// worker.js - runs the program in a Web Worker, so that the page stays
// responsive during a long report.
//
// Messages from the page: { type: "start", program, packer } runs the
// program from its start (both compiled WebAssembly.Modules: the program
// and pack.wasm); { type: "input", bytes } is what was typed at the
// console, Enter included; a "file" field in any message is the data file's
// bytes as they are now, and "version" the page's number for them. To the
// page: { type: "output", chunk } with what was written (a chunk as
// session.js keeps it), a packed block at a time and at least every 50 ms
// while the program runs; { type: "read", version } when the program opens
// the data file, after the output before it; { type: "waiting" } when it
// waits for an answer; { type: "exit", status } at its end;
// { type: "crash", message } if the WebAssembly trapped.
//
// The program runs from one answer to its next read without a break, so
// nothing comes back from the page meanwhile: its output is packed here,
// where the bytes are, into memory made ready while the program waited.
import { makeSpare, Packer } from './packer.js';
import { packedChunk, rawChunk } from './session.js';
import { Process } from './wasi.js';

// While the program waits, spares are made ready for the packed blocks of
// the next report, enough for one of size 150, 4 MiB at a time (25 ms or
// so, which an answer may wait for). Each is touched once here and then
// kept by the page; a report that needs more than there are packs into new
// memory, which is touched for the first time on the way.
const SPARES = 192;                // 48 MiB
const SPARES_AT_ONCE = 16;

let dataFile = new Uint8Array(0);
let dataVersion = 0;
let process = null;
let packer = null;
let sentAt = 0;
let open = null;                   // see findTitles
let spares = [];
let preparing = false;

// The block written so far goes to the page packed, with its line feeds
// and the sections' titles in it.
function send() {
    if (packer === null || packer.filled === 0)
        return;
    const packed = packedChunk(packer, open, () => spares.pop());
    open = packed.open;
    const chunk = packed.chunk;
    postMessage({ type: 'output', chunk }, [...chunk.packed.map(part => part.buffer), chunk.feeds.buffer]);
    sentAt = performance.now();
}

// The data file as the program opens it, and which of the page's versions
// it is.
function openDataFile() {
    send();
    postMessage({ type: 'read', version: dataVersion });
    return dataFile.slice();
}

const screen = {
    write(fd, bytes) {
        if (fd === 2) {
            send();
            open = null;
            postMessage({ type: 'output', chunk: rawChunk(bytes.slice(), false) });
            return;
        }
        for (let at = 0; at < bytes.length;) {
            at += packer.write(bytes.subarray(at));
            if (packer.full)
                send();
        }
        if (performance.now() - sentAt > 50)
            send();
    },
};

function after(ended) {
    process.ended = ended;
    send();
    postMessage(ended ? { type: 'exit', status: process.status } : { type: 'waiting' });
    prepare();
}

function prepare() {
    if (preparing || spares.length >= SPARES)
        return;
    preparing = true;
    setTimeout(() => {
        preparing = false;
        for (let k = 0; k < SPARES_AT_ONCE && spares.length < SPARES; ++k)
            spares.push(makeSpare());
        prepare();
    }, 0);
}

// What is typed while the program starts (the instance is made) waits in
// its input for the first read, as a console keeps typeahead.
let starting = false;
let typed = [];

async function start(program, packerModule) {
    starting = true;
    packer ??= await Packer.create(packerModule);
    packer.filled = 0;
    open = new Uint8Array(0);
    process = new Process(screen, openDataFile);
    const instance = await WebAssembly.instantiate(program, process.imports);
    starting = false;
    for (const bytes of typed)
        process.type(bytes);
    typed = [];
    after(process.start(instance));
}

onmessage = async event => {
    const message = event.data;
    if (message.file !== undefined) {
        dataFile = message.file;
        dataVersion = message.version;
    }
    try {
        if (message.type === 'start')
            await start(message.program, message.packer);
        else if (message.type === 'input' && (starting || process === null))
            typed.push(message.bytes);
        else if (message.type === 'input' && !process.ended)   // lines after the end are dropped
            after(process.answer(message.bytes));
    } catch (error) {
        send();
        postMessage({ type: 'crash', message: String(error) });
    }
};

prepare();
