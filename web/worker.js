// worker.js - runs the program in a Web Worker, so that the page stays
// responsive during a long report.
//
// Messages from the page: { type: "start", program } runs the program (a
// compiled WebAssembly.Module) from its start; { type: "input", bytes } is what was typed at the console, Enter
// included; a "file" field in any message is the data file's bytes as they
// are now. To the page: { type: "output", fd, chunks } with the bytes
// written, at least every 50 ms while the program runs; { type: "waiting" }
// when it waits for an answer; { type: "exit", status } at its end;
// { type: "crash", message } if the WebAssembly trapped.
import { Process } from './wasi.js';

let dataFile = new Uint8Array(0);
let process = null;
let sentAt = 0;
let written = [];                 // blocks of standard output not yet sent

// What the program wrote goes to the page (moved, not copied) 50 ms after
// the last send, and before the program waits or ends: a few hundred
// messages for a long report.
function send() {
    if (written.length > 0)
        postMessage({ type: 'output', fd: 1, chunks: written }, written.map(chunk => chunk.buffer));
    written = [];
    sentAt = performance.now();
}

const screen = {
    write(fd, bytes) {
        if (fd === 2) {
            send();
            postMessage({ type: 'output', fd: 2, chunks: [bytes] }, [bytes.buffer]);
            return;
        }
        written.push(bytes);
        if (performance.now() - sentAt > 50)
            send();
    },
};

function after(ended) {
    process.ended = ended;
    send();
    postMessage(ended ? { type: 'exit', status: process.status } : { type: 'waiting' });
}

// What is typed while the program starts (the instance is made) waits in
// its input for the first read, as a console keeps typeahead.
let starting = false;
let typed = [];

async function start(program) {
    starting = true;
    process = new Process(screen, () => dataFile.slice());
    const instance = await WebAssembly.instantiate(program, process.imports);
    starting = false;
    for (const bytes of typed)
        process.type(bytes);
    typed = [];
    after(process.start(instance));
}

onmessage = async event => {
    const message = event.data;
    if (message.file !== undefined)
        dataFile = message.file;
    try {
        if (message.type === 'start')
            await start(message.program);
        else if (message.type === 'input' && (starting || process === null))
            typed.push(message.bytes);
        else if (message.type === 'input' && !process.ended)   // lines after the end are dropped
            after(process.answer(message.bytes));
    } catch (error) {
        send();
        postMessage({ type: 'crash', message: String(error) });
    }
};
