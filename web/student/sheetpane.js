// sheetpane.js - Work on the page: the sheet of the report in view (sizes
// up to 8), in a part of its own as wide as the page. The printed
// worksheet's tables as fields: the scale factors; each column's search, a
// row a candidate; its multipliers and the pair after its pass as a grid;
// the passes above the pivots, the divisions, the inverse as a grid, the
// verification's figure. A grid is one stop of Tab, whose arrow keys move
// from cell to cell; a paste of rows fills it from the cell it lands in.
// The route is the student's: the pivot rule, the order of the divisions
// and the arithmetic of Digits. Mark my sheet marks every step
// (marking.js); the marks lie on the steps and the summary is told once.
// A sheet is kept from its first keystroke, by its matrix, and listed;
// Save my sheet writes it as a file, and Open a sheet reads one back
// (sheetfile.js), its matrix put in the data file; Print my sheet prints
// it marked (sheetprint.js).
//
//   openSheetFile(file), openSheet(sheet, name)   a sheet from outside, opened and marked
//   heading(step), routeText(route)   as the sheet says them, which the class's table shares
import { say } from '../console/announce.js';
import { byId, element } from '../common/dom.js';
import { failureOf } from '../common/failure.js';
import { languageCode, onLanguage, show, t } from '../common/language.js';
import { STRATEGY_NAMES } from '../common/texts.js';
import { rowName } from '../common/names.js';
import { putMatrix } from '../datafile/datafile.js';
import { forget, keepAtOnce, keepNewer, onKept, recall, recallAll, recallNewest } from '../datafile/store.js';
import { arithmetic, chooseArithmetic, onChoice, practising, stepOptions } from '../steps/choices.js';
import { fraction, MOST_SIZE } from '../steps/fractions.js';
import { onStep, stepInView } from '../steps/stepview.js';
import { SLIP_NAMES, shown } from './check.js';
import { loadEngine } from './engine.js';
import { markSheet, stepsOfRoute } from './marking.js';
import { rememberedCode } from './exercisecode.js';
import { MOST_SHEET_BYTES, readSheet, sheetText } from './sheetfile.js';
import { sheetPrintOf } from './sheetprint.js';
import { showStep, stepsLaidOut } from './sheetsteps.js';

/** @typedef {import('./marking.js').Route} Route */
/** @typedef {import('./marking.js').SheetStep} SheetStep */
/** @typedef {import('./marking.js').Marking} Marking */

const KEEP_DELAY = 300;           // ms after the last keystroke before the sheet is kept
const PREFIX = 'sheet:';          // the names of the kept sheets

// This tab, as the data file names it: a sheet kept by another tab says so.
const tab = (() => {
    try {
        return sessionStorage.getItem('gauss-jordan:tab') ?? 'tab';
    } catch {
        return 'tab';
    }
})();

const sheets = {
    panel: /** @type {HTMLDetailsElement} */ (byId('sheet')),
    body: byId('sheet-body'),
    rule: /** @type {HTMLSelectElement} */ (byId('sheet-rule')),
    order: /** @type {HTMLSelectElement} */ (byId('sheet-order')),
    name: /** @type {HTMLInputElement} */ (byId('sheet-name')),
    mark: /** @type {HTMLButtonElement} */ (byId('sheet-mark')),
    save: /** @type {HTMLButtonElement} */ (byId('sheet-save')),
    open: /** @type {HTMLButtonElement} */ (byId('sheet-open')),
    print: /** @type {HTMLButtonElement} */ (byId('sheet-print')),
    file: /** @type {HTMLInputElement} */ (byId('sheet-file')),
    forget: /** @type {HTMLButtonElement} */ (byId('sheet-forget')),
    summary: byId('sheet-summary'),
    toWrong: /** @type {HTMLButtonElement} */ (byId('sheet-to-wrong')),
    note: byId('sheet-note'),
    list: byId('sheet-list'),
    /** @type {{ id: string, n: number, file: Uint8Array, figures: Map<string, string>, time: number } | null} */
    sheet: null,                  // the sheet shown
    /** @type {Marking | null} */
    marking: null,                // its marks, where it was marked
    shown: '',                    // what the fields show: the sheet, its route and the language
    /** @type {ReturnType<typeof setTimeout> | null} */
    keepTimer: null,
    unkept: false,                // a change not yet kept
    opened: false,                // the sheet shown was opened (a file, the list), not the report in view's
    laidOut: '',                  // the sheet whose steps were last laid out
};

/** The route the sheet is marked on: its rule and order, and Digits' arithmetic. @returns {Route} */
function route() {
    const chosen = arithmetic();
    return { rule: /** @type {Route['rule']} */ (sheets.rule.value), order: /** @type {Route['order']} */ (sheets.order.value),
             digits: chosen.digits, chopping: chosen.chopping };
}

/**
 * A sheet's name among the kept ones: its size and the numbers of its
 * matrix as the program reads them.
 * @param {number} n
 * @param {Uint8Array} file
 */
function sheetId(n, file) {
    const numbers = new TextDecoder().decode(file).split(/[ \t\n\r\v\f]+/).filter(word => word !== '').slice(0, n * n);
    let hash = 0x811c9dc5;
    for (const byte of new TextEncoder().encode(`${n}:${numbers.join(' ')}`))
        hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
    return `${PREFIX}${n}:${hash.toString(16).padStart(8, '0')}`;
}

// --- the fields ---------------------------------------------------------------

/** A step's heading, as the worksheet heads it. @param {SheetStep} step */
export function heading(step) {
    const k = step.p + 1;
    switch (step.kind) {
    case 'scales':
        return t('worksheetScales');
    case 'search':
        return t('worksheetSearch', k);
    case 'below':
        return t('worksheetColumn', k);
    case 'above':
        return t('worksheetBackward', k);
    case 'whole':
        return t('sheetWhole', k);
    case 'divisions':
        return t('worksheetDivisors');
    case 'inverse':
        return t('worksheetInverse');
    case 'verification':
        return t('worksheetVerification');
    }
    return '';
}

/**
 * A field's input, with what was typed in it.
 * @param {string} key
 * @param {string} name  its accessible name
 */
function input(key, name) {
    const made = document.createElement('input');
    made.dataset.key = key;
    made.id = `sheet-${key.replace(/\./g, '-')}`;
    made.setAttribute('aria-label', name);
    made.autocomplete = 'off';
    made.spellcheck = false;
    made.inputMode = 'decimal';
    made.value = sheets.sheet?.figures.get(key) ?? '';
    return made;
}

/**
 * A grid of fields: one stop of Tab, its rows and columns headed, each
 * cell named by its grid, row and column.
 * @param {string} key
 * @param {string} name
 * @param {number} rows
 * @param {number} columns
 * @param {number} n  the size: a pair's right side is headed apart
 */
function gridOf(key, name, rows, columns, n) {
    const table = /** @type {HTMLTableElement} */ (element('table', '', 'sheet-grid'));
    table.setAttribute('role', 'grid');
    table.setAttribute('aria-label', name);
    table.dataset.grid = key;
    const head = table.createTHead().insertRow();
    head.insertCell();
    for (let j = 0; j < columns; ++j) {
        const cell = element('th', columns > n ? (j < n ? `${j + 1}` : `${j + 1 - n}\u2032`) : `${j + 1}`);
        cell.setAttribute('scope', 'col');
        head.append(cell);
    }
    const body = table.createTBody();
    for (let i = 0; i < rows; ++i) {
        const row = body.insertRow();
        const label = element('th', rowName(i));
        label.setAttribute('scope', 'row');
        row.append(label);
        for (let j = 0; j < columns; ++j) {
            const cell = row.insertCell();
            cell.setAttribute('role', 'gridcell');
            if (columns > n && j === n)
                cell.className = 'right';
            const field = input(`${key}.${i}.${j}`, t('sheetCell', name, i + 1, j + 1));
            field.tabIndex = i === 0 && j === 0 ? 0 : -1;
            cell.append(field);
        }
    }
    return table;
}

/** A grid's name, as its cells say it. @param {SheetStep} step */
function gridName(step) {
    return step.kind === 'divisions' || step.kind === 'inverse' ? t('worksheetInverse') : t('sheetPairAfter', heading(step));
}

/** A field's visible label, which is also its name. @param {SheetStep} step @param {import('./marking.js').SheetField} field */
function labelOf(step, field) {
    const r = /(?:entry|scale|measure|divisor|m)(\d+)$/.exec(field.key);
    const row = r === null ? 0 : Number(r[1]);
    if (field.key.endsWith('.pivot'))
        return t('checkPivotRow');
    if (/\.measure\d+$/.test(field.key))
        return t('checkMeasure', rowName(row));
    if (/\.divisor\d*$/.test(field.key))
        return t('checkDivisor', rowName(step.kind === 'whole' ? step.p : row));
    if (field.key === 'verification.check')
        return t('checkLargest');
    return field.label;
}

// The sheet's steps laid out, with what was typed; marks where it was marked.
function showSheet() {
    const sheet = sheets.sheet;
    const key = sheet === null ? 'none' : `${sheet.id}:${JSON.stringify(route())}:${stepOptions().fractions}:${languageCode()}`;
    if (key === sheets.shown)
        return;
    sheets.shown = key;
    sheets.marking = null;
    sheets.summary.replaceChildren();
    sheets.toWrong.hidden = true;
    const why = refusal();
    for (const button of [sheets.mark, sheets.save, sheets.print])
        button.disabled = why !== null;
    if (sheet === null || why !== null) {
        sheets.body.replaceChildren(element('p', why ?? '', 'hint'));
        stepsLaidOut([], false);
        return;
    }
    const chosen = arithmetic();
    const said = element('p', t('sheetArithmetic', chosen.digits === 0 ? t('arithmeticNameDouble')
        : t('arithmeticNameDigits', chosen.digits, chosen.chopping)), 'hint');
    const blocks = stepsOfRoute(sheet.n, route()).map(step => {
        const block = element('section', '', 'sheet-step');
        block.dataset.step = step.id;
        block.append(element('h3', heading(step)));
        // The figures of the step first, each with its label, a search's a
        // line for each candidate row; then its grid.
        /** @type {Map<string, HTMLElement>} */
        const lines = new Map();
        for (const field of step.fields.filter(each => each.grid === null)) {
            const line = step.kind === 'search' ? (/(\d+)$/.exec(field.key)?.[1] ?? 'pivot') : '';
            if (!lines.has(line))
                lines.set(line, element('div', '', 'sheet-fields'));
            const label = element('label');
            label.append(element('span', labelOf(step, field)), input(field.key, labelOf(step, field)));
            lines.get(line)?.append(label);
        }
        block.append(...lines.values());
        for (const field of step.fields)
            if (field.grid !== null)
                block.append(gridOf(field.key, gridName(step), field.grid.rows, field.grid.columns, sheet.n));
        block.append(element('p', '', 'sheet-mark'));
        return block;
    });
    sheets.body.replaceChildren(said, ...blocks);
    // The matrix as written, beside the identity: what the first step starts from.
    const numbers = new TextDecoder().decode(sheet.file).split(/[ \t\n\r\v\f]+/).filter(word => word !== '');
    const start = Array.from({ length: sheet.n }, (_, i) => [
        ...Array.from({ length: sheet.n }, (_, j) => numbers[i * sheet.n + j] ?? '0'),
        ...Array.from({ length: sheet.n }, (_, j) => (i === j ? '1' : '0'))]);
    stepsLaidOut(start, sheets.laidOut === sheet.id);
    sheets.laidOut = sheet.id;
}

/** Why the report in view has no sheet, or null. */
function refusal() {
    if (sheets.opened)
        return null;
    const step = stepInView();
    if (step === null)
        return t('stepsIdle');
    if (step.steps.n > MOST_SIZE)
        return t('checkTooLarge', MOST_SIZE);
    if (step.report.file === null)
        return t('checkNoFile');
    return null;
}

// The sheet of the report in view: the one kept for its matrix, else a new
// one, made at its first keystroke.
async function sheetInView() {
    const step = stepInView();
    // A sheet opened stays until a report of another matrix is in view.
    if (sheets.opened && (step === null || step.report.file === null))
        return;
    if (step === null || step.report.file === null || step.steps.n > MOST_SIZE) {
        sheets.opened = false;
        sheets.sheet = null;
        showSheet();
        return;
    }
    const id = sheetId(step.steps.n, step.report.file);
    if (sheets.sheet?.id !== id) {
        sheets.opened = false;
        keepNow();
        const kept = await recallNewest(id);
        /** @type {Map<string, string>} */
        const figures = new Map();
        let time = 0;
        if (kept !== undefined) {
            const read = readSheet(new TextDecoder().decode(kept.bytes));
            if ('sheet' in read) {
                for (const [key, value] of read.sheet.figures)
                    figures.set(key, value);
                sheets.name.value = read.name;
                sheets.rule.value = read.sheet.route.rule;
                sheets.order.value = read.sheet.route.order;
            }
            time = kept.time;
        }
        if (stepInView()?.report !== step.report)
            return;
        sheets.sheet = { id, n: step.steps.n, file: step.report.file, figures, time };
    }
    showSheet();
}

// --- kept ---------------------------------------------------------------------

/** The sheet as it is kept: its file's text, with no marks. */
function keptValue() {
    const sheet = /** @type {NonNullable<typeof sheets.sheet>} */ (sheets.sheet);
    return { time: sheet.time, tab, bytes: new TextEncoder().encode(sheetText({ ...sheet, route: route() }, sheets.name.value, {})) };
}

async function keep() {
    sheets.keepTimer = null;
    if (sheets.sheet === null || !sheets.unkept)
        return;
    sheets.unkept = false;
    const value = keptValue();
    const kept = await keepNewer(sheets.sheet.id, value);
    // Not kept: another tab kept a newer change of this sheet, or storage
    // is refused or full. Either is said, so that nobody believes the work
    // kept.
    if (!kept) {
        const other = await recall(sheets.sheet.id);
        show(sheets.note, other !== undefined && other.time > value.time ? 'sheetNewerElsewhere' : 'sheetNotKept');
        sheets.note.hidden = false;
    } else if (sheets.note.dataset.text === 'sheetNotKept' || sheets.note.dataset.text === 'sheetNewerElsewhere') {
        sheets.note.hidden = true;
    }
    listKept();
}

// A page that goes keeps its change at once.
function keepNow() {
    if (sheets.sheet !== null && sheets.unkept)
        keepAtOnce(sheets.sheet.id, keptValue());
}

function changed() {
    if (sheets.sheet === null)
        return;
    sheets.sheet.time = Date.now();
    sheets.unkept = true;
    if (sheets.keepTimer !== null)
        clearTimeout(sheets.keepTimer);
    sheets.keepTimer = setTimeout(keep, KEEP_DELAY);
}

// The kept sheets, each to open or delete.
async function listKept() {
    const kept = await recallAll(PREFIX);
    const items = [...kept].sort(([, a], [, b]) => b.time - a.time).map(([id, value]) => {
        const read = readSheet(new TextDecoder().decode(value.bytes));
        const item = element('li');
        const title = 'sheet' in read ? t('sheetListed', read.sheet.n, read.name === '' ? t('sheetNoName') : read.name,
                                             new Date(value.time).toLocaleString(languageCode()))
            : t('sheetListedBroken');
        item.append(element('span', title));
        if ('sheet' in read) {
            const open = element('button', t('sheetOpenKept'));
            open.setAttribute('type', 'button');
            open.setAttribute('aria-label', `${t('sheetOpenKept')}: ${title}`);
            open.addEventListener('click', () => openSheet(read.sheet, read.name));
            item.append(' ', open);
        }
        const remove = element('button', t('sheetDelete'));
        remove.setAttribute('type', 'button');
        remove.setAttribute('aria-label', `${t('sheetDelete')}: ${title}`);
        remove.addEventListener('click', async () => {
            await forget(id);
            if (sheets.sheet?.id === id)
                sheets.sheet.figures.clear();
            sheets.shown = '';
            showSheet();
            listKept();
        });
        item.append(' ', remove);
        return item;
    });
    const list = element('ul');
    list.append(...items);
    sheets.list.replaceChildren(...(items.length > 0 ? [element('h3', t('sheetKept')), list] : []));
    sheets.forget.disabled = items.length === 0;
}

// --- marked -------------------------------------------------------------------

/** @type {Record<'right' | 'follows', import('../common/texts.js').TextKey>} */
const MARK_TEXTS = { right: 'sheetRight', follows: 'sheetFollows' };
/** @type {Record<Route['order'], import('../common/texts.js').TextKey>} */
const ORDER_TEXTS = { divisionsLast: 'sheetOrderLast', divideFirst: 'sheetOrderFirst' };
/** @type {Record<import('./marking.js').Mark['from'], import('../common/texts.js').TextKey>} */
const FROM_TEXTS = { yours: 'sheetFromYours', engine: 'sheetFromEngine' };

/**
 * A mark as the step says it: right, following, wrong with its first
 * figure and slips, or blank.
 * @param {import('./marking.js').Mark} mark
 * @param {SheetStep} step
 */
function markText(mark, step) {
    if (mark.mark === 'blank')
        return t('sheetBlank');
    // The first step stands on the matrix alone; every later one says whose
    // figures before it it was run from.
    const from = step.id === sheets.marking?.steps[0]?.id ? ''
        : ` ${t(FROM_TEXTS[mark.from])}`;
    if (mark.mark !== 'wrong')
        return `${t(MARK_TEXTS[mark.mark])}${from}`;
    const field = step.fields.find(each => mark.first !== null && (mark.first === each.key || mark.first.startsWith(`${each.key}.`)));
    const place = field === undefined ? '' : field.grid === null ? labelOf(step, field)
        : t('sheetCell', gridName(step), ...(/** @type {string} */ (mark.first)).split('.').slice(-2).map(k => Number(k) + 1));
    const slips = mark.slips.filter(slip => slip !== 'none' && slip !== 'divideFirst')
        .map(slip => t(SLIP_NAMES[/** @type {keyof typeof SLIP_NAMES} */ (slip)]));
    // Off the program's route the console has no printout of the step: the
    // engine's figure is said here.
    const engine = mark.first === null ? undefined : mark.figures.get(mark.first);
    const exact = mark.first === null ? undefined : mark.exacts.get(mark.first);
    const figure = engine === undefined ? '' : /\.pivot$/.test(mark.first ?? '') ? rowName(engine - 1)
        : exact !== undefined ? fraction(exact) : shown(engine);
    return `${t('sheetWrong', place, figure)}${slips.length > 0 ? ` ${t('checkSlips', slips)}` : ''}${from}`;
}

async function mark() {
    const sheet = sheets.sheet;
    if (sheet === null)
        return;
    let engine;
    try {
        engine = await loadEngine();
    } catch (error) {
        const { file, status } = failureOf(error, 'engine.wasm');
        sheets.summary.replaceChildren(element('p', t('couldNotLoad', file, status)));
        return;
    }
    const marking = markSheet({ file: sheet.file, n: sheet.n, route: route(), figures: sheet.figures }, engine,
                              stepOptions().fractions);
    sheets.marking = marking;
    for (const field of sheets.body.querySelectorAll('[aria-invalid]'))
        field.removeAttribute('aria-invalid');
    for (const step of marking.steps) {
        const given = /** @type {import('./marking.js').Mark} */ (marking.marks.get(step.id));
        const block = sheets.body.querySelector(`[data-step="${step.id}"]`);
        const said = block?.querySelector('.sheet-mark');
        if (block instanceof HTMLElement)
            block.dataset.mark = given.mark;
        if (said instanceof HTMLElement)
            said.textContent = markText(given, step);
        if (given.first !== null)
            sheets.body.querySelector(`[data-key="${given.first}"]`)?.setAttribute('aria-invalid', 'true');
    }
    const first = marking.firstWrong;
    const sentences = [t('sheetSummary', marking.right, marking.follows, marking.wrong, marking.blank)];
    if (first !== null)
        sentences.push(t('sheetFirstWrong', heading(first), markText(/** @type {import('./marking.js').Mark} */ (marking.marks.get(first.id)), first)));
    if (marking.otherRoute !== null)
        sentences.push(t('sheetOtherRoute', t(STRATEGY_NAMES[marking.otherRoute])));
    sheets.summary.replaceChildren(...sentences.map(sentence => element('p', sentence)));
    sheets.toWrong.hidden = first === null || marking.marks.get(first.id)?.first === null;
    // Practice uncovers the console's steps that the sheet marked right or
    // following, where the sheet is the report's on the program's route.
    const report = stepInView()?.report;
    if (practising() && !sheets.opened && report !== undefined && route().rule === 'scaled' &&
        route().order === 'divisionsLast') {
        const { uncoverMarked } = await import('./checkpane.js');
        uncoverMarked(report, id => marking.marks.get(id)?.mark);
    }
}

/**
 * A route as the sheet says it: its pivoting, its order of the divisions
 * and its arithmetic.
 * @param {Route} way
 */
export function routeText(way) {
    const how = way.digits === 0 ? t('arithmeticNameDouble') : t('arithmeticNameDigits', way.digits, way.chopping);
    return `${t(STRATEGY_NAMES[way.rule])}, ${t(ORDER_TEXTS[way.order])}, ${how}`;
}

// --- printed ------------------------------------------------------------------

// The sheet marked afresh, then printed with its figures and marks.
async function printSheet() {
    const sheet = sheets.sheet;
    if (sheet === null)
        return;
    await mark();
    const chosen = arithmetic();
    const how = chosen.digits === 0 ? t('arithmeticNameDouble') : t('arithmeticNameDigits', chosen.digits, chosen.chopping);
    const numbers = new TextDecoder().decode(sheet.file).split(/[ \t\n\r\v\f]+/).filter(word => word !== '');
    const steps = stepsOfRoute(sheet.n, route());
    const printed = sheetPrintOf({
        title: t('sheetPrintTitle', sheet.n),
        route: `${t(STRATEGY_NAMES[route().rule])}, ${t(ORDER_TEXTS[route().order])}, ${how}`,
        name: sheets.name.value === '' ? '' : `${t('sheetName')}: ${sheets.name.value}`,
        matrix: Array.from({ length: sheet.n }, (_, i) => Array.from({ length: sheet.n }, (_, j) => numbers[i * sheet.n + j] ?? '')),
        steps: steps.map(step => {
            const given = sheets.marking?.marks.get(step.id);
            return {
                heading: heading(step),
                mark: given === undefined ? '' : markText(given, step),
                fields: step.fields.map(field => (field.grid === null
                    ? { label: labelOf(step, field), text: sheet.figures.get(field.key) ?? '' }
                    : { grid: gridName(step), n: sheet.n,
                        rows: Array.from({ length: /** @type {{ rows: number }} */ (field.grid).rows }, (_, i) =>
                            Array.from({ length: /** @type {{ columns: number }} */ (field.grid).columns }, (_, j) =>
                                sheet.figures.get(`${field.key}.${i}.${j}`) ?? '')) })),
            };
        }),
    });
    document.getElementById('worksheet')?.remove();
    document.body.append(printed);
    window.print();
}

// --- files --------------------------------------------------------------------

function saveSheet() {
    const sheet = sheets.sheet;
    if (sheet === null)
        return;
    const marks = Object.fromEntries([...(sheets.marking?.marks ?? [])].map(([id, given]) => [id, given.mark]));
    // The code of the exercise it was worked on, where this tab opened one.
    const code = rememberedCode(new TextDecoder().decode(sheet.file));
    const text = sheetText({ ...sheet, route: route() }, sheets.name.value, marks, code);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    link.download = `gauss-jordan-sheet-${sheets.name.value.replace(/[^\p{L}\p{N}]+/gu, '-').slice(0, 40) || sheet.n}.json`;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    say('saved', link.download, text.length, true);
}

/**
 * A sheet opened: its matrix in the data file (the student's own one Undo
 * away), its route and figures, marked afresh.
 * @param {import('./marking.js').Sheet} sheet
 * @param {string} name
 */
export async function openSheet(sheet, name) {
    keepNow();
    putMatrix(new TextDecoder().decode(sheet.file), 'sheetPut', sheet.n);
    sheets.rule.value = sheet.route.rule;
    sheets.order.value = sheet.route.order;
    chooseArithmetic(sheet.route);
    sheets.name.value = name;
    sheets.sheet = { id: sheetId(sheet.n, sheet.file), n: sheet.n, file: sheet.file, figures: new Map(sheet.figures),
                     time: Date.now() };
    sheets.opened = true;
    sheets.shown = '';
    // Kept at once: the sheet comes back when its report is in view.
    sheets.unkept = true;
    await keep();
    show(sheets.note, 'sheetOpened', sheet.n);
    sheets.note.hidden = false;
    say('sheetOpened', sheet.n);
    showSheet();
    await mark();
}

/** @param {File} file */
export async function openSheetFile(file) {
    // One too large is refused by its size, not read.
    const read = readSheet(file.size > MOST_SHEET_BYTES ? '' : await file.text(), file.size);
    if ('refused' in read) {
        show(sheets.note, ...read.refused);
        sheets.note.hidden = false;
        say(...read.refused);
        return;
    }
    await openSheet(read.sheet, read.name);
}

// --- keys and pastes ----------------------------------------------------------

/**
 * The cell of a grid beside one, or null at the grid's edge.
 * @param {HTMLInputElement} field
 * @param {number} down
 * @param {number} across
 */
function cellBeside(field, down, across) {
    const [, i, j] = /\.(\d+)\.(\d+)$/.exec(field.dataset.key ?? '') ?? [];
    const key = (field.dataset.key ?? '').replace(/\.\d+\.\d+$/, `.${Number(i) + down}.${Number(j) + across}`);
    const found = sheets.body.querySelector(`[data-key="${key}"]`);
    return found instanceof HTMLInputElement ? found : null;
}

/** @param {HTMLInputElement} field */
function focusCell(field) {
    const grid = field.closest('table');
    for (const each of grid?.querySelectorAll('input') ?? [])
        each.tabIndex = -1;
    field.tabIndex = 0;
    field.focus();
}

sheets.body.addEventListener('keydown', event => {
    const field = event.target;
    if (!(field instanceof HTMLInputElement) || field.closest('table[role="grid"]') === null)
        return;
    const atStart = field.selectionStart === 0 && field.selectionEnd === 0;
    const atEnd = field.selectionStart === field.value.length && field.selectionEnd === field.value.length;
    /** @type {Record<string, [number, number, boolean]>} */
    const moves = { ArrowUp: [-1, 0, true], ArrowDown: [1, 0, true], ArrowLeft: [0, -1, atStart], ArrowRight: [0, 1, atEnd] };
    const move = moves[event.key];
    if (move === undefined || !move[2])
        return;
    const next = cellBeside(field, move[0], move[1]);
    if (next === null)
        return;
    event.preventDefault();
    focusCell(next);
});

// A paste of rows fills a grid from the cell it lands in: blanks, tabs and
// line ends between the numbers, the console's own printout ("행렬" and
// "|") taken too; what would run past the grid's edge is not taken.
sheets.body.addEventListener('paste', event => {
    const field = event.target;
    const text = event.clipboardData?.getData('text/plain') ?? '';
    if (!(field instanceof HTMLInputElement) || field.closest('table[role="grid"]') === null || !/\s/.test(text.trim()))
        return;
    event.preventDefault();
    const rows = text.split(/\r?\n/).map(line => line.replace(/\|/g, ' ').trim())
        .filter(line => line !== '' && !/^[^\d+\-.]*$/.test(line)).map(line => line.split(/\s+/));
    let cut = false;
    rows.forEach((row, down) => row.forEach((figure, across) => {
        const cell = cellBeside(field, down, across);
        if (cell === null) {
            cut = true;
            return;
        }
        cell.value = figure;
        sheets.sheet?.figures.set(cell.dataset.key ?? '', figure);
    }));
    changed();
    if (cut) {
        show(sheets.note, 'sheetPasteCut');
        sheets.note.hidden = false;
        say('sheetPasteCut');
    }
});

sheets.body.addEventListener('input', event => {
    const field = event.target;
    if (!(field instanceof HTMLInputElement) || sheets.sheet === null)
        return;
    sheets.sheet.figures.set(field.dataset.key ?? '', field.value);
    changed();
});
sheets.body.addEventListener('focusin', event => {
    if (event.target instanceof HTMLInputElement && event.target.closest('table[role="grid"]') !== null)
        focusCell(event.target);
});

// --- events -------------------------------------------------------------------

sheets.name.addEventListener('input', changed);
for (const control of [sheets.rule, sheets.order])
    control.addEventListener('change', () => {
        changed();
        showSheet();
    });
sheets.mark.addEventListener('click', () => mark());
// To the first wrong figure: its step in view (on a phone, the one shown),
// the focus in its field.
sheets.toWrong.addEventListener('click', () => {
    const first = sheets.marking?.firstWrong ?? null;
    const key = first === null ? null : sheets.marking?.marks.get(first.id)?.first ?? null;
    if (first === null || key === null)
        return;
    showStep(sheets.marking?.steps.indexOf(first) ?? 0);
    /** @type {HTMLInputElement | null} */ (sheets.body.querySelector(`[data-key="${key}"]`))?.focus();
});
sheets.save.addEventListener('click', saveSheet);
sheets.print.addEventListener('click', () => printSheet());
sheets.open.addEventListener('click', () => sheets.file.click());
sheets.file.addEventListener('change', async () => {
    const chosen = sheets.file.files?.[0];
    sheets.file.value = '';
    if (chosen !== undefined)
        await openSheetFile(chosen);
});
sheets.forget.addEventListener('click', async () => {
    for (const id of (await recallAll(PREFIX)).keys())
        await forget(id);
    sheets.sheet?.figures.clear();
    sheets.name.value = '';
    sheets.shown = '';
    showSheet();
    listKept();
    say('sheetForgotten');
});
onStep(() => sheetInView());
// Another tab kept this sheet: its figures shown here, where this tab has
// no change of its own to keep (else the note above says which is kept),
// the focus left in the field it was in.
onKept(async name => {
    if (!name.startsWith(PREFIX))
        return;
    if (name !== sheets.sheet?.id || sheets.unkept) {
        listKept();
        return;
    }
    const kept = await recall(name);
    const read = kept === undefined ? null : readSheet(new TextDecoder().decode(kept.bytes));
    if (sheets.sheet?.id !== name || sheets.unkept || kept === undefined || read === null || !('sheet' in read))
        return;
    const focused = document.activeElement instanceof HTMLInputElement ? document.activeElement.dataset.key : undefined;
    sheets.sheet.figures = new Map(read.sheet.figures);
    sheets.sheet.time = kept.time;
    sheets.name.value = read.name;
    sheets.rule.value = read.sheet.route.rule;
    sheets.order.value = read.sheet.route.order;
    sheets.shown = '';
    showSheet();
    if (focused !== undefined)
        /** @type {HTMLInputElement | null} */ (sheets.body.querySelector(`[data-key="${focused}"]`))?.focus();
    show(sheets.note, 'sheetFromOtherTab');
    sheets.note.hidden = false;
    listKept();
});
onChoice(() => {
    sheets.shown = '';
    showSheet();
});
onLanguage(() => {
    sheets.shown = '';
    showSheet();
    listKept();
});
window.addEventListener('pagehide', keepNow);
document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden')
        keepNow();
});

// Loaded when the part is first opened.
sheetInView();
listKept();
