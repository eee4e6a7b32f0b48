// datafile.js - the data file's pane: matrix.txt in a text area, a local
// file loaded into it, the sample (with Undo), the file kept in the browser
// between visits (store.js), and the note that says what the program reads
// of it (checker.js, the program's own reader).
//
// The text area shows the file as UTF-8, a byte order mark included; bytes
// loaded from a file, or kept from one, are the data file as they are until
// the text is edited. An edit costs the typing nothing: the bytes are made
// from the text when they are needed, and the note and the kept copy follow
// a moment after the typing stops.
//
//   await openDataFile(fetchBytes)   the kept file, else the sample
//   fileBytes(), fileVersion()       the data file as the program reads it
//   setChecker(checker), readingOf(bytes)
import { explain } from './checker.js';
import { show } from './language.js';
import { keep, recall } from './store.js';

const NOTE_DELAY = 300;           // ms after the last keystroke before the note is made again
const KEEP_DELAY = 1000;          // and before the file is kept

const pane = {
    text: document.getElementById('data'),
    input: document.getElementById('load'),
    loadButton: document.getElementById('load-button'),
    sampleButton: document.getElementById('sample'),
    note: document.getElementById('file-note'),
    undoNote: document.getElementById('undo-note'),
    undoButton: document.getElementById('undo'),
    bytes: new Uint8Array(0),     // the data file, unless `edited`
    edited: false,                // the text changed since `bytes` were made
    loaded: false,                // `bytes` are as loaded (a file, the sample), not made from the text
    version: 0,                   // counts the changes, for what the program read
    sample: null,                 // the sample's bytes, once fetched
    replaced: null,               // { bytes, loaded } that the sample replaced, for Undo
    kept: false,                  // the file shown is the one kept from an earlier visit
    failed: null,                 // why the sample could not be had, as a sentence of the note
    unchecked: null,              // why the checker could not be had, the same way
    fetchBytes: null,
    checker: null,
    noteTimer: null,
    keepTimer: null,
};

export function fileBytes() {
    if (pane.edited) {
        pane.bytes = new TextEncoder().encode(pane.text.value);
        pane.edited = false;
    }
    return pane.bytes;
}

export const fileVersion = () => pane.version;

// The data file's reading, or null while the checker is not there.
export function readingOf(bytes) {
    return pane.checker === null ? null : pane.checker.read(bytes);
}

export function setChecker(checker) {
    pane.checker = checker;
    makeNote();
}

// The checker could not be had: the note says so in its place.
export function checkerFailed(file, status) {
    pane.unchecked = ['couldNotLoad', file, status];
    makeNote();
}

function showFile(bytes, loaded) {
    pane.failed = null;
    pane.bytes = bytes;
    pane.edited = false;
    pane.loaded = loaded;
    pane.version += 1;
    pane.text.value = new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
    makeNote();
    keepLater(0);
}

// The note: what the program reads of the file (or why the sample could
// not be had).
function makeNote() {
    clearTimeout(pane.noteTimer);
    pane.noteTimer = null;
    const bytes = fileBytes();
    const reading = readingOf(bytes);
    const sentences = pane.failed !== null ? [pane.failed] : reading === null ? [] : explain(bytes, reading);
    if (pane.unchecked !== null)
        sentences.push(pane.unchecked);
    if (pane.kept)
        sentences.unshift(['keptFile']);
    showSentences(sentences);
    pane.note.dataset.version = String(pane.version);   // the change of the file that the note is of
}

function showSentences(sentences) {
    const parts = [];
    for (const sentence of sentences) {
        const part = document.createElement('span');
        show(part, ...sentence);
        parts.push(part, document.createTextNode(' '));
    }
    pane.note.replaceChildren(...parts);
}

function keepLater(delay) {
    clearTimeout(pane.keepTimer);
    pane.keepTimer = setTimeout(() => {
        pane.keepTimer = null;
        keep('data-file', { bytes: fileBytes(), loaded: pane.loaded });
    }, delay);
}

function edited() {
    pane.failed = null;
    pane.edited = true;
    pane.loaded = false;
    pane.kept = false;
    pane.version += 1;
    pane.replaced = null;
    pane.undoNote.hidden = true;
    clearTimeout(pane.noteTimer);
    pane.noteTimer = setTimeout(makeNote, NOTE_DELAY);
    keepLater(KEEP_DELAY);
}

async function loadSample() {
    try {
        pane.sample ??= await pane.fetchBytes('matrix.txt');
    } catch (error) {
        pane.failed = ['couldNotLoad', error.file, error.status];
        makeNote();
        return false;
    }
    return true;
}

// The sample in place of the file; what it replaced, unless it was the
// sample already, can be had back with Undo.
async function toSample() {
    if (!(await loadSample()))
        return;
    const now = fileBytes();
    const same = now.length === pane.sample.length && now.every((byte, k) => byte === pane.sample[k]);
    pane.replaced = same ? null : { bytes: now, loaded: pane.loaded };
    pane.kept = false;
    showFile(pane.sample, true);
    pane.undoNote.hidden = pane.replaced === null;
}

// The file kept from an earlier visit, else the sample.
export async function openDataFile(fetchBytes) {
    pane.fetchBytes = fetchBytes;
    const kept = await recall('data-file');
    if (kept !== undefined && kept.bytes instanceof Uint8Array && !pane.edited) {
        pane.kept = true;
        showFile(kept.bytes, kept.loaded === true);
        return;
    }
    if (await loadSample())
        showFile(pane.sample, true);
}

pane.text.addEventListener('input', edited);
pane.loadButton.addEventListener('click', () => pane.input.click());
pane.input.addEventListener('change', async () => {
    if (pane.input.files.length > 0) {
        pane.kept = false;
        pane.replaced = null;
        pane.undoNote.hidden = true;
        showFile(new Uint8Array(await pane.input.files[0].arrayBuffer()), true);
    }
    pane.input.value = '';
});
pane.sampleButton.addEventListener('click', toSample);
pane.undoButton.addEventListener('click', () => {
    if (pane.replaced === null)
        return;
    const { bytes, loaded } = pane.replaced;
    pane.replaced = null;
    pane.undoNote.hidden = true;
    showFile(bytes, loaded);
    pane.text.focus();
});
// What is typed last is kept before the page goes.
window.addEventListener('pagehide', () => {
    if (pane.keepTimer !== null) {
        clearTimeout(pane.keepTimer);
        pane.keepTimer = null;
        keep('data-file', { bytes: fileBytes(), loaded: pane.loaded });
    }
});
