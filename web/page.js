// page.js - the page: the data file in a text area, the console the
// program runs in, and the saved session.
//
// The program (gauss-jordan.wasm, the console program compiled to
// WebAssembly) runs in a worker (worker.js). Its output is code page 949,
// decoded here with the WHATWG euc-kr decoder, which is code page 949; what
// is typed at the prompt is echoed on the screen as a console echoes it and
// sent to the program as UTF-8 with its line end. The screen keeps the last
// lines only, as a terminal's scrollback does; the whole output is kept for
// saving, as the program wrote it.
//
// The console keeps a terminal's line discipline: a line typed before the
// program reads (while it starts, or during a long report) waits for its
// next read, and the answer field keeps the focus in every state. The
// program is fetched and compiled once, here, and handed to each run.

const MAX_LINES = 5000;

const data = document.getElementById('data');
const load = document.getElementById('load');
const sample = document.getElementById('sample');
const consoleBox = document.getElementById('console');
const screen = document.getElementById('screen');
const answer = document.getElementById('answer');
const status = document.getElementById('status');
const saveCp949 = document.getElementById('save-cp949');
const saveUtf8 = document.getElementById('save-utf8');
const stop = document.getElementById('stop');
const restart = document.getElementById('restart');
const loadButton = document.getElementById('load-button');
const fileNote = document.getElementById('file-note');

// A fetch of one of the site's own files; a failed one names the file and
// the HTTP status, instead of passing an error page on as the file.
async function fetchBytes(name) {
    const response = await fetch(name);
    if (!response.ok)
        throw new Error(`${name} could not be loaded: HTTP ${response.status} ${response.statusText}`.trim());
    return new Uint8Array(await response.arrayBuffer());
}

// --- the data file --------------------------------------------------------

let fileBytes = new Uint8Array(0);   // matrix.txt as the program reads it

// The text area shows the file as UTF-8, a byte order mark included; bytes
// loaded from a file are the data file as they are until the text is edited.
function showFile(bytes) {
    fileBytes = bytes;
    data.value = new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
    noteFile();
    sendFile();
}

// The program reads numbers from the file's first byte on, and a byte order
// mark is no number: it stops the reading there, and every entry stays 0.
function noteFile() {
    const mark = fileBytes.length >= 3 && fileBytes[0] === 0xEF && fileBytes[1] === 0xBB && fileBytes[2] === 0xBF;
    fileNote.hidden = !mark;
    fileNote.textContent = mark
        ? 'This file begins with a UTF-8 byte order mark (an invisible U+FEFF). The program stops reading '
          + 'at it, so every entry of the matrix stays 0: save the file without it, or delete the mark here.'
        : '';
}

function sendFile() {
    if (worker !== null)
        worker.postMessage({ type: 'file', file: fileBytes });
}

async function loadSample() {
    try {
        showFile(await fetchBytes('matrix.txt'));
    } catch (error) {
        fileNote.hidden = false;
        fileNote.textContent = String(error.message);
    }
}

data.addEventListener('input', () => {
    fileBytes = new TextEncoder().encode(data.value);
    noteFile();
    sendFile();
});
loadButton.addEventListener('click', () => load.click());
load.addEventListener('change', async () => {
    if (load.files.length > 0)
        showFile(new Uint8Array(await load.files[0].arrayBuffer()));
    load.value = '';
});
sample.addEventListener('click', loadSample);

// --- the screen -----------------------------------------------------------

let lines = [];       // the lines on screen, the last one not ended yet
let output = [];      // everything the program wrote to standard output
let decoder = null;
let drawing = false;

function show(text) {
    const parts = text.split('\n');
    lines[lines.length - 1] += parts[0];
    for (let k = 1; k < parts.length; ++k)
        lines.push(parts[k]);
    if (lines.length > MAX_LINES)
        lines = lines.slice(lines.length - MAX_LINES);
    if (!drawing) {
        drawing = true;
        requestAnimationFrame(draw);
    }
}

function draw() {
    drawing = false;
    const atBottom = consoleBox.scrollTop + consoleBox.clientHeight >= consoleBox.scrollHeight - 4;
    screen.textContent = lines.join('\n');
    if (atBottom)
        consoleBox.scrollTop = consoleBox.scrollHeight;
}

function clearScreen() {
    lines = [''];
    output = [];
    decoder = new TextDecoder('euc-kr');
    screen.textContent = '';
}

// --- the program ----------------------------------------------------------

let worker = null;
let compiled = null;   // the program, compiled once for every run

// The answer field is never disabled, which would drop the focus to the
// page: once the program has ended it is read-only, and Enter there does
// nothing.
function setState(state, text) {
    document.body.dataset.state = state;
    status.textContent = text;
    const ended = state === 'ended';
    restart.hidden = !ended;
    stop.hidden = ended;
    answer.readOnly = ended;
    if (document.activeElement === document.body || document.activeElement === stop)
        answer.focus();
}

async function startProgram() {
    clearScreen();
    setState('loading', 'The program is loading.');
    answer.focus();
    try {
        if (compiled === null)
            compiled = await WebAssembly.compile(await fetchBytes('gauss-jordan.wasm'));
    } catch (error) {
        setState('ended', String(error.message));
        return;
    }
    if (worker === null) {
        worker = new Worker('worker.js', { type: 'module' });
        worker.onmessage = event => receive(event.data);
    }
    setState('running', 'The program is running.');
    worker.postMessage({ type: 'start', program: compiled, file: fileBytes });
    for (const bytes of typedAhead)
        worker.postMessage({ type: 'input', bytes, file: fileBytes });
    typedAhead = [];
}

let typedAhead = [];   // lines typed before the program was started

function receive(message) {
    switch (message.type) {
    case 'output':
        for (const chunk of message.chunks) {
            if (message.fd === 1)
                output.push(chunk);
            show(decoder.decode(chunk, { stream: true }));
        }
        break;
    case 'waiting':
        setState('waiting', 'The program waits for the size: type it at the prompt, then Enter.');
        break;
    case 'exit':
        setState('ended', `The program has ended, with exit status ${message.status}.`);
        break;
    case 'crash':
        setState('ended', `The program stopped: ${message.message}`);
        break;
    }
}

// Enter sends the line, as a console does; the screen echoes it. A line
// typed before the program reads waits for its next read (typeahead).
answer.addEventListener('keydown', event => {
    const state = document.body.dataset.state;
    if (event.key !== 'Enter' || state === 'ended')
        return;
    event.preventDefault();
    const line = answer.value + '\n';
    answer.value = '';
    show(line);
    const bytes = new TextEncoder().encode(line);
    if (worker === null) {
        typedAhead.push(bytes);
        return;
    }
    if (state === 'waiting')
        setState('running', 'The program is running.');
    worker.postMessage({ type: 'input', bytes, file: fileBytes });
});
consoleBox.addEventListener('click', () => {
    if (window.getSelection().isCollapsed)
        answer.focus();
});

stop.addEventListener('click', () => {
    worker?.terminate();
    worker = null;
    setState('ended', 'The program was stopped.');
    answer.focus();
});
restart.addEventListener('click', startProgram);

// --- the saved session ----------------------------------------------------

function save(parts, name, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob(parts, { type }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// The bytes the console program writes: the same as gauss-jordan > report.txt.
saveCp949.addEventListener('click', () => save(output, 'report.txt', 'text/plain'));
saveUtf8.addEventListener('click', async () => {
    const whole = new TextDecoder('euc-kr').decode(await new Blob(output).arrayBuffer());
    save([whole], 'report-utf8.txt', 'text/plain;charset=utf-8');
});

await loadSample();
await startProgram();
