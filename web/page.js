// page.js - the page: the data file in a text area, the console the
// program runs in, and the saved session.
//
// The program (gauss-jordan.wasm, the console program compiled to
// WebAssembly) runs in a worker (worker.js). Its output is code page 949,
// decoded here with the WHATWG euc-kr decoder, which is code page 949; what
// is typed at the prompt is echoed on the screen as a console echoes it and
// sent to the program as UTF-8 with its line end. The session is kept whole
// (session.js), up to a limit, as the bytes the program wrote, which the
// worker packs a block at a time (pack.wasm, packer.js); the screen lays
// out only the lines and columns in view.
//
// The console keeps a terminal's line discipline: a line typed before the
// program reads (while it starts, or during a long report) waits for its
// next read, and the answer field keeps the focus in every state. The
// program is fetched and compiled once, here, and handed to each run.

import { Packer } from './packer.js';
import { Session } from './session.js';

const data = document.getElementById('data');
const load = document.getElementById('load');
const sample = document.getElementById('sample');
const consoleBox = document.getElementById('console');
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
//
// Only the lines in view, and a margin, are in the page: the spacer gives
// the console the height and width of the whole kept session, and the
// lines are laid where the scroll position shows them. Chromium lays out no
// element taller than about 33 million pixels (a report of size 150 is some
// two million lines), so past a height of its own the scroll position maps
// onto the lines in proportion.

const KEPT = 512 * 1024 * 1024;   // bytes of output kept; older ones are dropped
const TALLEST = 8_000_000;        // pixels of the spacer at most
const MARGIN = 20;                // lines laid out above and below the view
const SIDE_MARGIN = 40;           // columns laid out left and right of it
const STREAM_FRAME = 100;         // ms at least between two draws of new output

const spacer = document.getElementById('spacer');
const shown = document.getElementById('lines');
const droppedNote = document.getElementById('dropped');
const jump = document.getElementById('jump');
const findText = document.getElementById('find-text');
const findNext = document.getElementById('find-next');
const findPrevious = document.getElementById('find-previous');
const findStatus = document.getElementById('find-status');

// Packers of the page's own, for the kept blocks: two, so that the lines
// about the end of one block and the start of the next are shown without
// unpacking a block again for each.
const unpackers = [];
let session = new Session(KEPT, unpackers);
let drawing = false;
let follow = true;                // the view stays at the bottom as output comes
let lineHeight = 19, columnWidth = 8;
const PAD = 8;                    // pixels above the first line and below the last
let marksShown = 0;

// The console's line height and column width, from ten lines of a hundred
// columns laid out as the lines are.
function measure() {
    const probe = document.createElement('div');
    probe.style.position = 'absolute';
    probe.style.visibility = 'hidden';
    probe.textContent = ('x'.repeat(100) + '\n').repeat(9) + 'x'.repeat(100);
    shown.append(probe);
    const box = probe.getBoundingClientRect();
    columnWidth = box.width / 100 || columnWidth;
    lineHeight = box.height / 10 || lineHeight;
    probe.remove();
}

// The first line in view, as a fraction: where the scroll position puts it.
function topLine() {
    const rows = consoleBox.clientHeight / lineHeight;
    const height = session.lines * lineHeight;
    if (height <= TALLEST)
        return consoleBox.scrollTop / lineHeight;
    const room = TALLEST - consoleBox.clientHeight;
    return room > 0 ? consoleBox.scrollTop / room * Math.max(session.lines - rows, 0) : 0;
}

function atBottom() {
    return consoleBox.scrollTop + consoleBox.clientHeight >= consoleBox.scrollHeight - 4;
}

function scheduleDraw() {
    if (!drawing) {
        drawing = true;
        requestAnimationFrame(draw);
    }
}

// New output is drawn on the next frame, but not oftener than every
// STREAM_FRAME ms: a long report comes far faster than it can be read, and
// every draw lays the lines in view out anew, on the main thread that the
// program's worker shares the processor with.
let drawnAt = -Infinity;
let outputTimer = null;
function scheduleOutputDraw() {
    if (drawing || outputTimer !== null)
        return;
    const wait = drawnAt + STREAM_FRAME - performance.now();
    if (wait <= 0) {
        scheduleDraw();
        return;
    }
    outputTimer = setTimeout(() => {
        outputTimer = null;
        scheduleDraw();
    }, wait);
}

function draw() {
    drawing = false;
    drawnAt = performance.now();
    const height = Math.min(session.lines * lineHeight, TALLEST);
    spacer.style.height = `${height + 2 * PAD}px`;
    spacer.style.width = `${(session.widest + 20) * columnWidth}px`;
    if (follow)
        consoleBox.scrollTop = consoleBox.scrollHeight;
    drawnAtScroll = [consoleBox.scrollTop, consoleBox.scrollLeft];
    const top = topLine();
    const rows = Math.ceil(consoleBox.clientHeight / lineHeight);
    const first = Math.max(session.firstLine, session.firstLine + Math.floor(top) - MARGIN);
    const last = Math.min(session.lastLine, session.firstLine + Math.floor(top) + rows + MARGIN);
    // The columns in view too, and a margin: a row of a pair of size 150 is
    // 3000 columns, of which a console shows a hundred.
    const from = Math.max(0, Math.floor(consoleBox.scrollLeft / columnWidth) - SIDE_MARGIN);
    const to = Math.ceil((consoleBox.scrollLeft + consoleBox.clientWidth) / columnWidth) + SIDE_MARGIN;
    const texts = [];
    for (let line = first; line <= last; ++line)
        texts.push(session.columns(line, from, to));
    shown.textContent = texts.join('\n');
    // Laid in the spacer so that the line at `top` sits at the top of the
    // view, and column `from` at its place.
    const y = consoleBox.scrollTop + (first - session.firstLine - top) * lineHeight + PAD;
    shown.style.transform = `translate(${from * columnWidth}px, ${y}px)`;
    // The answer field at the end of the last line, where the prompt is.
    const lastY = y + (session.lastLine - first) * lineHeight;
    answer.style.top = `${last === session.lastLine ? lastY : height + PAD}px`;
    answer.style.left = `${session.width(session.lastLine) * columnWidth}px`;
    droppedNote.hidden = session.dropped === 0;
    droppedNote.textContent = session.dropped === 0 ? '' :
        `The console keeps the last ${KEPT / 1048576} MiB of output: the first ` +
        `${(session.dropped / 1048576).toFixed(1)} MiB of this session were dropped.`;
    if (session.marks.length !== marksShown)
        showMarks();
}

function showMarks() {
    for (const mark of session.marks.slice(marksShown)) {
        const option = document.createElement('option');
        option.value = String(mark.line);
        option.textContent = mark.label;
        jump.append(option);
    }
    marksShown = session.marks.length;
    jump.disabled = marksShown === 0;
}

// Scrolls so that the line is near the top of the view, at the left edge.
function goToLine(line) {
    follow = false;
    const offset = line - session.firstLine;
    const height = session.lines * lineHeight;
    if (height <= TALLEST) {
        consoleBox.scrollTop = offset * lineHeight;
    } else {
        const rows = consoleBox.clientHeight / lineHeight;
        consoleBox.scrollTop = offset / Math.max(session.lines - rows, 1) * (TALLEST - consoleBox.clientHeight);
    }
    consoleBox.scrollLeft = 0;
    scheduleDraw();
}

function show(chunk) {
    follow = follow || atBottom();
    session.append(chunk);
    scheduleOutputDraw();
}

function showEcho(line, ahead) {
    follow = true;
    session.echo(line, ahead);
    scheduleDraw();
}

function clearScreen() {
    session = new Session(KEPT, unpackers);
    follow = true;
    marksShown = 0;
    jump.replaceChildren(new Option('Go to a report or a section…', ''));
    jump.disabled = true;
    findStatus.textContent = '';
    found = -1;
    searching = null;
    measure();
    scheduleDraw();
}

// A scroll to where the last draw put the view (the bottom, as output
// comes) needs no draw of its own.
let drawnAtScroll = null;
consoleBox.addEventListener('scroll', () => {
    if (drawnAtScroll !== null && consoleBox.scrollTop === drawnAtScroll[0] && consoleBox.scrollLeft === drawnAtScroll[1])
        return;
    follow = atBottom();
    scheduleDraw();
});
window.addEventListener('resize', scheduleDraw);
jump.addEventListener('change', () => {
    if (jump.value !== '')
        goToLine(Number(jump.value));
});

// Find: the next (or previous) line of the kept session that holds the
// text, from the line after (or before) the last one found. A search of a
// whole long session takes a while (some 0.4 s for a report of size 150),
// so it goes on in slices of FIND_SLICE ms, the page answering between
// them, and a newer search, or a new session, takes over from it.
const FIND_SLICE = 20;
let found = -1;
let searching = null;
function find(backwards) {
    const query = findText.value;
    const from = found >= session.firstLine ? found + (backwards ? -1 : 1)
                                            : (backwards ? session.lastLine : session.firstLine);
    const search = session.find(query, from, backwards);
    searching = search;
    const step = () => {
        if (searching !== search)
            return;
        const until = performance.now() + FIND_SLICE;
        let result = search.next();
        while (!result.done && performance.now() < until)
            result = search.next();
        if (!result.done) {
            findStatus.textContent = `Searching for "${query}"…`;
            setTimeout(step, 0);
            return;
        }
        searching = null;
        const line = result.value;
        if (line < 0) {
            findStatus.textContent = query === '' ? '' : `"${query}" is not found ${backwards ? 'above' : 'below'}.`;
            return;
        }
        found = line;
        findStatus.textContent = `"${query}" on line ${line - session.firstLine + 1} of ${session.lines}.`;
        goToLine(Math.max(line - 2, session.firstLine));
    };
    step();
}
findNext.addEventListener('click', () => find(false));
findPrevious.addEventListener('click', () => find(true));
findText.addEventListener('keydown', event => {
    if (event.key === 'Enter') {
        event.preventDefault();
        find(event.shiftKey);
    }
});
findText.addEventListener('input', () => { found = -1; });

// For the page's tests: the whole kept session as the console shows it.
window.gaussJordan = { text: () => session.text(), lines: () => session.lines,
                       bytes: () => session.total - session.dropped };

// --- the program ----------------------------------------------------------

let worker = null;
let compiled = null;   // the program and the packer, compiled once for every run

// The answer field is never disabled, which would drop the focus to the
// page: once the program has ended it is read-only, and Enter there does
// nothing.
function setState(state, text) {
    document.body.dataset.state = state;
    scheduleDraw();
    status.textContent = text;
    const ended = state === 'ended';
    restart.hidden = !ended;
    stop.hidden = ended;
    answer.readOnly = ended;
    if (document.activeElement === document.body || document.activeElement === stop)
        answer.focus();
}

// The worker is made first, as the page opens and as it starts again after
// Stop: it makes its memory for the packed output ready while the program
// is fetched and compiled, and keeps what is typed meanwhile for the
// program's first read.
function makeWorker() {
    worker = new Worker('worker.js', { type: 'module' });
    // What a stopped worker had sent already is dropped with it.
    worker.onmessage = event => {
        if (event.target === worker)
            receive(event.data);
    };
}

async function startProgram() {
    clearScreen();
    setState('loading', 'The program is loading.');
    answer.focus();
    if (worker === null)
        makeWorker();
    try {
        if (compiled === null) {
            const [program, packer] = await Promise.all(['gauss-jordan.wasm', 'pack.wasm'].map(async name =>
                WebAssembly.compile(await fetchBytes(name))));
            unpackers.push(await Packer.create(packer), await Packer.create(packer));
            compiled = { program, packer };
        }
    } catch (error) {
        setState('ended', String(error.message));
        return;
    }
    setState('running', 'The program is running.');
    worker.postMessage({ type: 'start', program: compiled.program, packer: compiled.packer, file: fileBytes });
}

function receive(message) {
    switch (message.type) {
    case 'output':
        show(message.chunk);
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
    showEcho(line, state !== 'waiting');
    consoleBox.scrollLeft = 0;   // the next report starts at the left edge
    const bytes = new TextEncoder().encode(line);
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
// A Blob takes a copy of its parts as it is made, so each kept block is
// unpacked by the page's packers in turn.
saveCp949.addEventListener('click', () => {
    const parts = [];
    for (const bytes of session.saved())
        parts.push(new Blob([bytes]));
    save(parts, 'report.txt', 'text/plain');
});
saveUtf8.addEventListener('click', () => {
    const decoder = new TextDecoder('euc-kr');
    const parts = [];
    for (const bytes of session.saved())
        parts.push(new Blob([decoder.decode(bytes, { stream: true })]));
    parts.push(decoder.decode());
    save(parts, 'report-utf8.txt', 'text/plain;charset=utf-8');
});

makeWorker();
await loadSample();
await startProgram();
