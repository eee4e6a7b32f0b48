// datafile.js - the data file's pane: matrix.txt in a text area, a local
// file loaded into it, the sample (with Undo), the file kept in the browser
// between visits (store.js), and the note that says what the program reads
// of it (checker.js, the program's own reader).
//
// The text area shows the file as UTF-8, a byte order mark included; bytes
// loaded from a file, or kept from one, are the data file as they are until
// the text is edited. An edit costs the typing nothing: the bytes are made
// from the text when they are needed, and the note and the kept copy follow
// a moment after the typing stops, or at once when the page goes.
//
// Every tab of the page keeps the same file: the newest change in any of
// them. A tab shows a newer one kept by another, and says so.
//
// Each version of the file is checked once: the note and the reports of
// that version share the reading.
//
//   await openDataFile(fetchBytes)   the kept file, else the sample
//   fileBytes(), fileVersion()       the data file as the program reads it
//   await loadFile(file)             a file of the student's as the data file
//   putMatrix(text, key, ...figures) another matrix in its place, with Undo, the note saying what
//   putExercise(text, key, ...figures)  the same for an exercise's matrix, which is not the student's own
//   setChecker(checker), checkerFailed(file, status), readingOf(version, bytes)
import { say } from '../console/announce.js';
import { noteOf } from './checker.js';
import { byId } from '../common/dom.js';
import { show } from '../common/language.js';
import { askToLast, forget, keepAtOnce, keepNewer, onKept, recall, recallNewest } from './store.js';
import { failureOf } from '../common/failure.js';

/** @typedef {import('./checker.js').Reading} Reading */
/** @typedef {[import('../common/texts.js').TextKey, ...(string | number | null)[]]} Sentence  a key of the page's texts and its figures */

const NOTE_DELAY = 300;           // ms after the last keystroke before the note is made again
const KEEP_DELAY = 300;           // and before the file is kept (a page that goes keeps it at once)
const KEPT = 'data-file';         // the name it is kept by
const ASIDE = 'data-file-own';    // the student's own file, kept aside while an exercise's matrix is in its place

// This tab, whose id lasts through a reload (session storage is the tab's
// own): a file kept by another tab is said to be that tab's.
const tab = (() => {
    try {
        const known = sessionStorage.getItem('gauss-jordan:tab');
        const id = known ?? Math.random().toString(36).slice(2);
        sessionStorage.setItem('gauss-jordan:tab', id);
        return { id, known: known !== null };
    } catch {
        return { id: Math.random().toString(36).slice(2), known: false };
    }
})();

const pane = {
    text: /** @type {HTMLTextAreaElement} */ (byId('data')),
    input: /** @type {HTMLInputElement} */ (byId('load')),
    loadButton: byId('load-button'),
    sampleButton: byId('sample'),
    note: byId('file-note'),
    undoNote: byId('undo-note'),
    undoText: byId('undo-text'),
    undoButton: byId('undo'),
    bytes: /** @type {Uint8Array} */ (new Uint8Array(0)),   // the data file, unless `edited`
    edited: false,                // the text changed since `bytes` were made
    loaded: false,                // `bytes` are as loaded (a file, the sample), not made from the text
    had: false,                   // a file is in the pane: the kept one, the sample, or what was typed
    own: false,                   // it is the student's: typed, pasted, loaded or asked for, not the sample
    put: false,                   // the page put it (a matrix asked for), over the file that `replaced` holds
    version: 0,                   // counts the changes, for what the program read
    /** @type {Uint8Array | null} */
    sample: null,                 // the sample's bytes, once fetched
    /** @type {{ bytes: Uint8Array, loaded: boolean, own: boolean } | null} */
    replaced: null,               // what the sample (or a matrix asked for) replaced, for Undo
    aside: false,                 // `replaced` is the student's own file, kept aside (ASIDE) for the next visit
    kept: false,                  // the file shown is the one kept from an earlier visit
    elsewhere: false,             // and another tab changed it last
    changed: 0,                   // when the file shown was changed (ms since 1970), in whichever tab
    unkept: false,                // a change of this tab's is not yet kept
    mine: 0,                      // when this tab changed the file shown, 0 where it came from elsewhere
    taken: 0,                     // the newest change that this tab took from elsewhere (kept, another tab)
    /** @type {Sentence | null} */
    failed: null,                 // why the sample could not be had, as a sentence of the note
    /** @type {Sentence | null} */
    unchecked: null,              // why the checker could not be had, the same way
    /** @type {((name: string) => Promise<Uint8Array>) | null} */
    fetchBytes: null,
    /** @type {import('./checker.js').Checker | null} */
    checker: null,
    /** @type {{ version: number, reading: Reading | null, failed: boolean } | null} */
    checked: null,                // the reading of the version checked last
    /** @type {ReturnType<typeof setTimeout> | null} */
    noteTimer: null,
    /** @type {ReturnType<typeof setTimeout> | null} */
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

/**
 * What the program reads of a version of the data file: checked once, or
 * null while the checker is not there or when it could not check it.
 * @param {number} version
 * @param {Uint8Array} bytes  that version's bytes
 * @returns {Reading | null}
 */
export function readingOf(version, bytes) {
    return checked(version, bytes).reading;
}

/**
 * @param {number} version
 * @param {Uint8Array} bytes
 */
function checked(version, bytes) {
    if (pane.checked !== null && pane.checked.version === version)
        return pane.checked;
    if (pane.checker === null)
        return { version, reading: null, failed: false };
    try {
        pane.checked = { version, reading: pane.checker.read(bytes), failed: false };
    } catch {
        // Too large for the memory the checker can have: the note says that
        // the file could not be checked, and no report says anything of it.
        pane.checked = { version, reading: null, failed: true };
    }
    return pane.checked;
}

/** @param {import('./checker.js').Checker} checker */
export function setChecker(checker) {
    pane.checker = checker;
    makeNote();
}

/**
 * The checker could not be had: the note says so in its place.
 * @param {string} file
 * @param {string} status
 */
export function checkerFailed(file, status) {
    pane.unchecked = ['couldNotLoad', file, status];
    makeNote();
}

/**
 * A file in the pane: a change made now, which is kept unless asked not
 * to be, or one that was kept already (its time is the time of its change).
 * @param {Uint8Array} bytes
 * @param {boolean} loaded
 * @param {number | null} keptAt
 * @param {boolean} keep
 */
function showFile(bytes, loaded, keptAt = null, keep = true) {
    pane.had = true;
    pane.mine = keptAt === null && keep ? Date.now() : 0;
    if (keptAt !== null)
        pane.taken = Math.max(pane.taken, keptAt);
    pane.failed = null;
    pane.bytes = bytes;
    pane.edited = false;
    pane.loaded = loaded;
    pane.version += 1;
    pane.text.value = new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
    makeNote();
    if (keptAt === null) {
        pane.changed = Date.now();
        if (keep)
            keepLater(0);
    } else {
        pane.changed = keptAt;
    }
}

// The note: what the program reads of the file (or why the sample could
// not be had).
function makeNote() {
    if (pane.noteTimer !== null)
        clearTimeout(pane.noteTimer);
    pane.noteTimer = null;
    const bytes = fileBytes();
    // Until the file and the checker have come, the note stays as it was:
    // the page comes with the sample's, and a note that went and came back
    // would move everything under it.
    if ((pane.checker === null || !pane.had) && pane.failed === null && pane.unchecked === null && !pane.kept)
        return;
    const { reading, failed } = checked(pane.version, bytes);
    /** @type {Sentence[]} */
    const sentences = pane.failed !== null ? [pane.failed] : failed ? [['notChecked']]
        : reading === null ? [] : noteOf(bytes, reading);
    if (pane.unchecked !== null)
        sentences.push(pane.unchecked);
    if (pane.kept)
        sentences.unshift([pane.elsewhere ? 'changedInAnotherTab' : 'keptFile']);
    showSentences(sentences);
    pane.note.dataset.version = String(pane.version);   // the change of the file that the note is of
}

/** @param {Sentence[]} sentences */
function showSentences(sentences) {
    const parts = [];
    for (const sentence of sentences) {
        const part = document.createElement('span');
        show(part, ...sentence);
        parts.push(part, document.createTextNode(' '));
    }
    pane.note.replaceChildren(...parts);
}

// A kept file says which change of another tab's it was made over (base):
// a tab whose own change is newer than that sees it replaced unseen.
const keptValue = () => ({ bytes: fileBytes(), loaded: pane.loaded, time: pane.changed, tab: tab.id, own: pane.own,
                           base: pane.taken });

/** @param {number} delay */
function keepLater(delay) {
    pane.unkept = true;
    if (pane.keepTimer !== null)
        clearTimeout(pane.keepTimer);
    pane.keepTimer = setTimeout(async () => {
        pane.keepTimer = null;
        const time = pane.changed;
        await keepNewer(KEPT, keptValue());
        if (pane.changed === time && pane.keepTimer === null)
            pane.unkept = false;
    }, delay);
}

// The page goes (a reload, a closed tab) or is hidden, after which it may
// be ended unasked: a change not yet kept is kept at once, as well as the
// page's last moments allow.
function keepBeforeGoing() {
    if (!pane.unkept)
        return;
    if (pane.keepTimer !== null)
        clearTimeout(pane.keepTimer);
    pane.keepTimer = null;
    const value = keptValue();
    keepAtOnce(KEPT, value);
    keepNewer(KEPT, value);
}

// The student's own file kept aside is let go once nothing brings it back.
function dropAside() {
    if (!pane.aside)
        return;
    pane.aside = false;
    forget(ASIDE);
}

// A file of the student's own is kept: the browser is asked to keep it
// for good, and a refusal is said.
async function ownFile() {
    if (await askToLast() === false)
        say('notLasting');
}

function edited() {
    pane.had = true;
    pane.own = true;
    ownFile();
    pane.failed = null;
    pane.edited = true;
    pane.loaded = false;
    pane.kept = false;
    pane.elsewhere = false;
    pane.changed = Date.now();
    pane.mine = pane.changed;
    pane.version += 1;
    pane.replaced = null;
    dropAside();
    pane.put = false;
    pane.undoNote.hidden = true;
    if (pane.noteTimer !== null)
        clearTimeout(pane.noteTimer);
    pane.noteTimer = setTimeout(makeNote, NOTE_DELAY);
    keepLater(KEEP_DELAY);
}

async function loadSample() {
    try {
        pane.sample ??= await /** @type {NonNullable<typeof pane.fetchBytes>} */ (pane.fetchBytes)('matrix.txt');
    } catch (error) {
        const { file, status } = failureOf(error, 'matrix.txt');
        pane.failed = ['couldNotLoad', file, status];
        makeNote();
        return false;
    }
    return true;
}

// The sample in place of the file; what it replaced, unless it was the
// sample already, can be had back with Undo.
async function toSample() {
    if (!(await loadSample()) || pane.sample === null)
        return;
    const sample = pane.sample;
    const now = fileBytes();
    const same = now.length === sample.length && now.every((byte, k) => byte === sample[k]);
    if (!pane.put || pane.replaced === null)
        pane.replaced = same ? null : { bytes: now, loaded: pane.loaded, own: pane.own };
    pane.put = pane.replaced !== null;
    pane.kept = false;
    // Kept, so that the file it replaced does not come back at the next
    // visit, but not as the student's.
    pane.own = false;
    showFile(sample, true);
    show(pane.undoText, 'sampleReplaced');
    pane.undoNote.hidden = pane.replaced === null;
}

/**
 * A matrix that the student asked for (A matrix where they differ) in
 * place of the file, kept as theirs; what it replaced can be had back with
 * Undo, and the note beside Undo says what replaced it.
 * @param {string} text
 * @param {import('../common/texts.js').TextKey} key  the note's text
 * @param {...(string | number)} figures
 */
export function putMatrix(text, key, ...figures) {
    put(text, true, key, figures);
}

/**
 * An exercise's matrix (a link's, a code's) in place of the file, with Undo
 * as for a matrix put: kept, so that the other tabs are told, but not as
 * the student's own file (as the sample is not).
 * @param {string} text
 * @param {import('../common/texts.js').TextKey} key  the note's text
 * @param {...(string | number)} figures
 */
export function putExercise(text, key, ...figures) {
    put(text, false, key, figures);
}

/**
 * @param {string} text
 * @param {boolean} own
 * @param {import('../common/texts.js').TextKey} key
 * @param {Array<string | number>} figures
 */
function put(text, own, key, figures) {
    // The student's own file stays one Undo away, however many matrices
    // the page puts after it.
    if (!pane.put || pane.replaced === null)
        pane.replaced = { bytes: fileBytes(), loaded: pane.loaded, own: pane.own };
    pane.kept = false;
    pane.own = own;
    // An exercise's matrix is kept in the file's place so that the other
    // tabs are told; the student's own file is kept aside, so that after a
    // reload too it is one Undo away.
    if (!own && pane.replaced.own && !pane.aside) {
        pane.aside = true;
        keepNewer(ASIDE, { bytes: pane.replaced.bytes, loaded: pane.replaced.loaded, time: Date.now(), tab: tab.id,
                           own: true });
    }
    showFile(new TextEncoder().encode(text), true);
    if (own)
        ownFile();
    pane.put = true;
    show(pane.undoText, key, ...figures);
    pane.undoNote.hidden = false;
}

/**
 * A file of the student's loaded as the data file, its bytes as they are
 * (Load a file, or a file dropped on the page).
 * @param {Blob} file
 */
export async function loadFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    pane.kept = false;
    pane.own = true;
    pane.replaced = null;
    dropAside();
    pane.put = false;
    pane.undoNote.hidden = true;
    showFile(bytes, true);
    ownFile();
}

/**
 * The file kept from an earlier visit, else the sample.
 * @param {(name: string) => Promise<Uint8Array>} fetchBytes
 */
export async function openDataFile(fetchBytes) {
    pane.fetchBytes = fetchBytes;
    // A file typed, pasted or loaded while these are had is the file: the
    // kept one and the sample come too late to replace it.
    const version = pane.version;
    const kept = await recallNewest(KEPT);
    if (pane.version !== version)
        return;
    // A kept file is the student's unless it is the sample that they asked
    // for again (a file kept before the page said whose is theirs).
    if (kept !== undefined && kept.bytes instanceof Uint8Array) {
        pane.own = kept.own !== false;
        pane.kept = pane.own;
        pane.elsewhere = tab.known && kept.tab !== tab.id;
        showFile(kept.bytes, kept.loaded === true, kept.time ?? 0);
        // This tab's own change, kept as it went: still its own.
        if (kept.tab === tab.id)
            pane.mine = kept.time ?? 0;
        // An exercise's matrix in the place of the student's own file,
        // kept aside: one Undo away again.
        const aside = await recall(ASIDE);
        if (aside !== undefined && aside.bytes instanceof Uint8Array && pane.version === version + 1) {
            if (pane.own) {
                forget(ASIDE);
            } else {
                pane.replaced = { bytes: aside.bytes, loaded: aside.loaded === true, own: true };
                pane.put = true;
                pane.aside = true;
                show(pane.undoText, 'ownAside');
                pane.undoNote.hidden = false;
            }
        }
        return;
    }
    // The sample, untouched, is not kept: it is no file of the student's.
    if (await loadSample() && pane.sample !== null && pane.version === version)
        showFile(pane.sample, true, null, false);
}

pane.text.addEventListener('input', edited);
pane.loadButton.addEventListener('click', () => pane.input.click());
pane.input.addEventListener('change', async () => {
    const chosen = pane.input.files?.[0];
    pane.input.value = '';
    if (chosen !== undefined)
        await loadFile(chosen);
});
pane.sampleButton.addEventListener('click', toSample);
pane.undoButton.addEventListener('click', () => {
    if (pane.replaced === null)
        return;
    const { bytes, loaded, own } = pane.replaced;
    pane.replaced = null;
    dropAside();
    pane.put = false;
    pane.undoNote.hidden = true;
    pane.own = own;
    showFile(bytes, loaded);
    pane.text.focus();
});
window.addEventListener('pagehide', keepBeforeGoing);
document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden')
        keepBeforeGoing();
});
// A newer file kept by another tab takes the place of this one's (which is
// older, and is not kept); one that a tab kept at once as it went is kept
// here too, as its own write may not have finished.
onKept(async (name, atOnce) => {
    if (name !== KEPT)
        return;
    const kept = atOnce ?? await recall(name);
    if (kept === undefined || !(kept.bytes instanceof Uint8Array) || !(kept.time > pane.changed))
        return;
    if (pane.keepTimer !== null)
        clearTimeout(pane.keepTimer);
    pane.keepTimer = null;
    pane.unkept = false;
    // A change of this tab's that the other tab never saw is not lost
    // without a word: Undo has it back.
    const now = fileBytes();
    const unseen = pane.mine > 0 && !((kept.base ?? 0) >= pane.mine) &&
        !(now.length === kept.bytes.length && now.every((byte, k) => byte === kept.bytes[k]));
    const replaced = unseen ? { bytes: now, loaded: pane.loaded, own: pane.own } : null;
    pane.own = kept.own !== false;
    pane.kept = true;
    pane.elsewhere = true;
    pane.replaced = replaced;
    pane.put = false;
    showFile(kept.bytes, kept.loaded === true, kept.time);
    show(pane.undoText, 'replacedInAnotherTab');
    pane.undoNote.hidden = replaced === null;
    if (replaced !== null)
        say('replacedInAnotherTab');
    if (atOnce !== null)
        keepNewer(KEPT, atOnce);
});
