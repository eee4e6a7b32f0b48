// handedbackpane.js - Sheets handed back, in Hand out this exercise: the
// files a class saved, opened several at once (or dropped), each marked
// afresh in a table of the class (handedback.js), a row a file, sorted by
// any column, told to a screen reader as a table; a row opens its sheet
// in Work on the page, the teacher's own data file one Undo away. The
// table lives in this page alone: it holds the students' names, and is not
// kept; Save as CSV writes it to this computer. A file's text is only ever
// text in the page.
//
//   openSheets(files)   the files handed back, read into the table

import { say } from '../console/announce.js';
import { byId, element } from '../common/dom.js';
import { failureOf } from '../common/failure.js';
import { onLanguage, show, t } from '../common/language.js';
import { loadEngine } from './engine.js';
import { classRow, csvOf } from './handedback.js';
import { MOST_SHEET_BYTES } from './sheetfile.js';
import { SLIP_NAMES } from './check.js';
import { heading, openSheet, routeText } from './sheetpane.js';

/** @typedef {import('./handedback.js').ClassRow} ClassRow */

const MOST_FILES = 200;           // files in the table, at most: a class or a few

const back = {
    open: /** @type {HTMLButtonElement} */ (byId('back-open')),
    files: /** @type {HTMLInputElement} */ (byId('back-files')),
    csv: /** @type {HTMLButtonElement} */ (byId('back-csv')),
    table: byId('back-table'),
    note: byId('back-note'),
    /** @type {ClassRow[]} */
    rows: [],                     // the files read, in the order they came
    sortedBy: -1,                 // the column sorted by (-1: as they came)
    descending: false,
};

/** @type {Array<import('../common/texts.js').TextKey>} */
const HEADINGS = ['backStudent', 'backFile', 'backExercise', 'backRoute', 'backMarked', 'backFirst', 'backFlag'];

/**
 * A row's cells as the table and the CSV say them, and the values they
 * sort by.
 * @param {ClassRow} row
 * @returns {Array<{ text: string, key: string | number }>}
 */
function cellsOf(row) {
    if (row.refused !== null || row.sheet === null || row.marking === null) {
        const [key, ...figures] = /** @type {import('./sheetfile.js').Refusal} */ (row.refused);
        const why = t('backNotSheet', t(key, ...figures));
        return [{ text: '', key: '' }, { text: row.file, key: row.file }, { text: why, key: why },
                ...Array.from({ length: 4 }, () => ({ text: '', key: '' }))];
    }
    const { sheet, marking } = row;
    const good = marking.right + marking.follows;
    const first = marking.firstWrong;
    // The first wrong step and the slips that explain it, in short; its
    // whole mark is the sheet's, once the row is opened.
    const slips = first === null ? [] : (marking.marks.get(first.id)?.slips ?? [])
        .filter(slip => slip !== 'none' && slip !== 'divideFirst')
        .map(slip => t(SLIP_NAMES[/** @type {keyof typeof SLIP_NAMES} */ (slip)]));
    const wrong = first === null ? t('backNone') : t('backWrongAt', heading(first), slips);
    const exercise = row.code !== '' ? row.code : t('backMatrix', sheet.n);
    const flag = row.code === '' ? '' : row.differs ? t('backDiffers') : t('backSame');
    return [{ text: row.name, key: row.name.toLocaleLowerCase() }, { text: row.file, key: row.file },
            { text: exercise, key: exercise }, { text: routeText(sheet.route), key: routeText(sheet.route) },
            { text: t('backCount', good, marking.steps.length), key: good }, { text: wrong, key: first === null ? '' : wrong },
            { text: flag, key: row.differs ? 0 : 1 }];
}

/** The rows in the order asked for. */
function ordered() {
    const rows = [...back.rows];
    if (back.sortedBy < 0)
        return rows;
    const by = back.sortedBy;
    const keyOf = (/** @type {ClassRow} */ row) => cellsOf(row)[by].key;
    rows.sort((a, b) => {
        const x = keyOf(a), y = keyOf(b);
        const order = typeof x === 'number' && typeof y === 'number' ? x - y : String(x).localeCompare(String(y));
        return back.descending ? -order : order;
    });
    return rows;
}

// The table of the class, as the rows and their order stand.
function draw() {
    back.csv.disabled = back.rows.length === 0;
    if (back.rows.length === 0) {
        back.table.replaceChildren();
        return;
    }
    const table = document.createElement('table');
    table.createCaption().textContent = t('backCaption', back.rows.length);
    const head = table.createTHead().insertRow();
    HEADINGS.forEach((key, k) => {
        const cell = element('th');
        cell.setAttribute('scope', 'col');
        if (back.sortedBy === k)
            cell.setAttribute('aria-sort', back.descending ? 'descending' : 'ascending');
        const button = element('button', t(key));
        button.setAttribute('type', 'button');
        button.addEventListener('click', () => {
            back.descending = back.sortedBy === k && !back.descending;
            back.sortedBy = k;
            draw();
            /** @type {HTMLButtonElement | undefined} */ (back.table.querySelectorAll('thead button')[k])?.focus();
        });
        cell.append(button);
        head.append(cell);
    });
    head.append(element('td'));
    const body = table.createTBody();
    for (const row of ordered()) {
        const line = body.insertRow();
        if (row.differs)
            line.dataset.differs = '';
        for (const { text } of cellsOf(row))
            line.insertCell().textContent = text;
        const place = line.insertCell();
        if (row.sheet !== null) {
            const button = element('button', t('backOpenRow'));
            button.setAttribute('type', 'button');
            button.setAttribute('aria-label', t('backOpenName', row.file));
            const { sheet, name } = { sheet: row.sheet, name: row.name };
            button.addEventListener('click', () => openRow(sheet, name));
            place.append(button);
        }
    }
    back.table.replaceChildren(table);
}

/**
 * A row's sheet opened in Work on the page, marked afresh there.
 * @param {import('./marking.js').Sheet} sheet
 * @param {string} name
 */
async function openRow(sheet, name) {
    const part = /** @type {HTMLDetailsElement} */ (byId('sheet'));
    part.open = true;
    await openSheet(sheet, name);
    part.scrollIntoView({ block: 'start' });
}

/**
 * The files handed back, each read and marked into the table (after the
 * rows already there).
 * @param {File[]} files
 */
export async function openSheets(files) {
    let engine;
    try {
        engine = await loadEngine();
    } catch (error) {
        const { file, status } = failureOf(error, 'engine.wasm');
        show(back.note, 'couldNotLoad', file, status);
        back.note.hidden = false;
        return;
    }
    let refused = 0;
    const room = Math.max(0, MOST_FILES - back.rows.length);
    for (const file of files.slice(0, room)) {
        // One too large is refused by its size, not read.
        const text = file.size > MOST_SHEET_BYTES ? '' : await file.text();
        const row = classRow(file.name, text, file.size, engine);
        if (row.refused !== null)
            refused += 1;
        back.rows.push(row);
    }
    draw();
    const taken = Math.min(files.length, room);
    if (taken < files.length) {
        show(back.note, 'backTooMany', taken, files.length, MOST_FILES);
        say('backTooMany', taken, files.length, MOST_FILES);
    } else {
        show(back.note, 'backRead', taken, refused);
        say('backRead', taken, refused);
    }
    back.note.hidden = false;
}

back.open.addEventListener('click', () => back.files.click());
back.files.addEventListener('change', async () => {
    const chosen = [...(back.files.files ?? [])];
    back.files.value = '';
    if (chosen.length > 0)
        await openSheets(chosen);
});
back.csv.addEventListener('click', () => {
    const text = csvOf([HEADINGS.map(key => t(key)), ...ordered().map(row => cellsOf(row).map(cell => cell.text))]);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/csv;charset=utf-8' }));
    link.download = 'gauss-jordan-class.csv';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    say('saved', link.download, new TextEncoder().encode(text).length, true);
});
onLanguage(draw);
