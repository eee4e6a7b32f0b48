// find.js - finding one's way in the kept session: Go to (each run, each
// report by its number and size, each of its sections), Find, and the line
// above the console that says where its view is, with what the page knows
// of the report there (the rest of its matrix 0, a very long report).
//
// A report's size is the one the program took, counted from its first
// printout (session.js), never from what was typed; its number counts the
// reports of the kept session.
import { say } from './announce.js';
import { rowName } from './explain.js';
import { clear, onLanguage, show, t } from './language.js';
import { copyText } from './selection.js';
import { session, widthOf } from './session.js';
import { reportSize } from './shape.js';
import { stepsOf } from './steps.js';
import * as view from './view.js';

/** @typedef {import('./session.js').Report} Report */
/** @typedef {{ line: number, focus: number, label: () => string, column?: boolean }} Place */

const LARGE = 64 << 20;           // bytes of a report said to be large
const FIND_SLICE = 20;            // ms that a search takes before it lets the page answer

/** @param {string} id */
const element = id => /** @type {HTMLElement} */ (document.getElementById(id));

const finder = {
    jump: /** @type {HTMLButtonElement} */ (element('jump')),
    menu: element('jump-menu'),
    text: /** @type {HTMLInputElement} */ (element('find-text')),
    matchCase: /** @type {HTMLInputElement} */ (element('match-case')),
    next: element('find-next'),
    previous: element('find-previous'),
    status: element('find-status'),
    where: element('where'),
    reportNote: element('report-note'),
    copyPrintout: element('copy-printout'),
    found: -1,                    // the line found last
    /** @type {{ line: number, from: number, to: number } | null} */
    mark: null,                   // the match marked, in columns
    /** @type {Generator<void, { line: number, index: number } | null> | null} */
    searching: null,              // the search going on
    /** @type {string | null} */
    shownWhere: '',
    /** @type {Place[]} */
    places: [],                   // the places of the menu as last made
    /** @type {Place | null} */
    gone: null,                   // the pivot column that Go to went to last
};

// --- names of places ----------------------------------------------------------

const reportName = (/** @type {Report} */ report) => t('reportEntry', report.number, report.size);

// A place of the session as the page names it: the pivot column that Go
// to went to as the menu named it, else its report and section; and its
// run where the session holds more than one.
/** @param {number} line */
function placeName(line) {
    const where = session.where(line);
    const place = finder.gone?.focus === line && view.goneTo() === line ? finder.gone.label()
        : where.report === null ? t('beforeReports')
        : where.section === null ? reportName(where.report)
        : t('sectionEntry', where.report.number, where.report.size, where.section);
    return session.runs.length > 1 ? t('inRun', where.run.number, place) : place;
}

// The places to go to, in the session's order.
/** @returns {Place[]} */
function places() {
    const list = [];
    for (const run of session.runs.slice(1))
        list.push({ line: run.line, focus: run.line, label: () => t('runEntry', run.number) });
    for (const report of session.reports)
        list.push({ line: Math.max(session.firstLine, report.line - 2), focus: report.line, label: () => reportName(report) });
    for (const section of session.sections)
        list.push({ line: section.line, focus: section.line,
                    label: () => t('sectionEntry', section.report.number, section.report.size, section.title) });
    // Each pivot column: its exchange's printout, or its elimination's
    // where the search kept its row.
    for (const report of session.reports)
        for (const step of stepsOf(report)) {
            if (step.kind !== 'exchange' && step.kind !== 'forward')
                continue;
            const column = step.steps.columns[step.p];
            if (step.kind === 'forward' && column.pivot !== column.p)
                continue;
            const exchange = step.kind === 'exchange' ? `${rowName(step.p)} \u2194 ${rowName(column.pivot)}` : null;
            list.push({ line: Math.max(session.firstLine, step.line - 1), focus: step.line,
                        label: () => t('columnEntry', report.number, report.size, step.p + 1, exchange), column: true });
        }
    return list.sort((a, b) => a.line - b.line);
}

// --- Go to ---------------------------------------------------------------------

function menuItems() {
    return [.../** @type {NodeListOf<HTMLElement>} */ (finder.menu.querySelectorAll('[role=menuitem]'))];
}

function makeMenu() {
    finder.places = places();
    const items = finder.places.map((place, index) => {
        const item = document.createElement('button');
        item.type = 'button';
        item.setAttribute('role', 'menuitem');
        item.tabIndex = -1;
        item.dataset.line = String(place.line);
        item.dataset.focus = String(place.focus);
        item.dataset.place = String(index);
        item.textContent = place.label();
        return item;
    });
    finder.menu.replaceChildren(...items);
}

function openMenu() {
    makeMenu();
    finder.menu.hidden = false;
    finder.jump.setAttribute('aria-expanded', 'true');
    menuItems()[0]?.focus();
}

/** @param {boolean} focusButton */
function closeMenu(focusButton) {
    finder.menu.hidden = true;
    finder.jump.setAttribute('aria-expanded', 'false');
    if (focusButton)
        finder.jump.focus();
}

finder.jump.addEventListener('click', () => (finder.menu.hidden ? openMenu() : closeMenu(false)));
finder.jump.addEventListener('keydown', event => {
    if (event.key === 'ArrowDown' && finder.menu.hidden) {
        event.preventDefault();
        openMenu();
    }
});
// Choosing a place always goes there, also the one chosen last.
finder.menu.addEventListener('click', event => {
    const item = event.target instanceof Element ? event.target.closest('[role=menuitem]') : null;
    if (!(item instanceof HTMLElement))
        return;
    closeMenu(true);
    const place = finder.places[Number(item.dataset.place)];
    finder.gone = place?.column ? place : null;
    view.goToLine(Number(item.dataset.line), Number(item.dataset.focus));
});
finder.menu.addEventListener('keydown', event => {
    const items = menuItems();
    const at = items.indexOf(/** @type {HTMLElement} */ (document.activeElement));
    const move = /** @type {Record<string, number>} */ ({ ArrowDown: 1, ArrowUp: -1, Home: -Infinity, End: Infinity })[event.key];
    if (move !== undefined) {
        event.preventDefault();
        const next = move === -Infinity ? 0 : move === Infinity ? items.length - 1
            : (at + move + items.length) % items.length;
        items[next]?.focus();
    } else if (event.key === 'Escape') {
        event.preventDefault();
        closeMenu(true);
    } else if (event.key === 'Tab') {
        closeMenu(false);
    }
});
document.addEventListener('mousedown', event => {
    if (!finder.menu.hidden && !finder.menu.contains(/** @type {Node} */ (event.target)) && event.target !== finder.jump)
        closeMenu(false);
});

// --- Find ------------------------------------------------------------------

// The next (or previous) line of the kept session that holds the text,
// from the line after (or before) the one found last. A search of a whole
// long session takes a while (some 0.4 s for a report of size 150), so it
// goes on in slices, the page answering between them, and a newer search,
// or a new session, takes over from it.
/** @param {boolean} backwards */
function find(backwards) {
    const query = finder.text.value;
    // What Practice covers is not searched.
    const last = Math.min(session.lastLine, view.coveredFrom() - 1);
    const from = finder.found >= session.firstLine ? Math.min(finder.found + (backwards ? -1 : 1), last + 1)
                                                   : (backwards ? last : session.firstLine);
    const search = session.find(query, from, backwards, finder.matchCase.checked);
    finder.searching = search;
    const step = () => {
        if (finder.searching !== search)
            return;
        const until = performance.now() + FIND_SLICE;
        let result = search.next();
        while (!result.done && performance.now() < until)
            result = search.next();
        if (!result.done) {
            show(finder.status, 'searching', query);
            setTimeout(step, 0);
            return;
        }
        finder.searching = null;
        const found = result.value !== null && result.value.line <= last ? result.value : null;
        if (found === null) {
            if (query === '')
                clear(finder.status);
            else
                show(finder.status, 'notFound', query, backwards);
            markFound(null);
            return;
        }
        finder.found = found.line;
        const text = session.line(found.line);
        let column = 0;
        for (const character of text.slice(0, found.index))
            column += widthOf(character);
        let width = 0;
        for (const character of text.slice(found.index, found.index + query.length))
            width += widthOf(character);
        markFound({ line: found.line, from: column, to: column + width });
        view.goToLine(Math.max(found.line - 2, session.firstLine), found.line);
        finder.status.dataset.text = 'found';
        finder.status.textContent = t('found', query, placeName(found.line));
    };
    step();
}

/** @param {{ line: number, from: number, to: number } | null} mark */
function markFound(mark) {
    finder.mark = mark;
    view.redraw();
}

view.onMarks(() => (finder.mark === null ? [] : [{ ...finder.mark, kind: 'found' }]));

finder.next.addEventListener('click', () => find(false));
finder.previous.addEventListener('click', () => find(true));
finder.text.addEventListener('keydown', event => {
    if (event.key === 'Enter') {
        event.preventDefault();
        find(event.shiftKey);
    }
});
finder.text.addEventListener('input', () => { finder.found = -1; });
finder.matchCase.addEventListener('change', () => { finder.found = -1; });

// --- Copy printout -------------------------------------------------------

// The pair printout at the top of the view ("행렬" and its rows), or the
// first one below it, to the clipboard whole: a student takes the inverse
// of "4. Result" in one click.
finder.copyPrintout.addEventListener('click', () => {
    const printout = session.printoutAt(view.topPlace());
    if (printout === null || printout.line >= view.coveredFrom()) {
        say('noPrintout');
        return;
    }
    const last = Math.min(printout.line + printout.rows, view.coveredFrom() - 1);
    copyText(session.textBetween({ line: printout.line, column: 0 },
                                 { line: last, column: session.width(last) }, view.pageText) + '\n');
    say('copiedPrintout', last - printout.line, placeName(printout.line));
});

// --- where the view is ---------------------------------------------------

// The line above the console: the place gone to (Go to puts a report's
// title two lines below the top of the view, under the end of the one
// before), else the place at the top of the view; and the note on its
// report.
function showWhere() {
    const line = view.goneTo() ?? view.topPlace();
    const name = session.reports.length === 0 && session.runs.length === 1 ? '' : placeName(line);
    if (name !== finder.shownWhere) {
        finder.where.textContent = name;
        finder.shownWhere = name;
    }
    noteReport(session.where(line).report);
    const nowhere = session.reports.length === 0 && session.runs.length === 1;
    if (finder.jump.disabled !== nowhere)
        finder.jump.disabled = nowhere;
}

// What the page knows of the report beyond its printout: the entries that
// the data file did not reach, and the size of a very long report.
/** @param {Report | null} report */
function noteReport(report) {
    const notes = [];
    if (report !== null && report.size !== null) {
        const entries = report.reading?.entries;
        if (entries !== undefined && report.size * report.size > entries)
            notes.push(t('restOfMatrix', reportName(report), report.size, entries));
        const length = reportSize(report.size);
        if (length >= LARGE)
            notes.push(t('largeReport', reportName(report), length));
    }
    const text = notes.join(' ');
    if (finder.reportNote.textContent !== text) {
        finder.reportNote.textContent = text;
        finder.reportNote.hidden = text === '';
    }
}

view.onDraw(showWhere);
onLanguage(() => {
    finder.shownWhere = null;
    showWhere();
    if (finder.status.dataset.text === 'found')
        clear(finder.status);
    if (!finder.menu.hidden)
        makeMenu();
});
