// goto.js - Go to: the menu of the places of the kept session (each run,
// each report by its number and size, each of its sections and each pivot
// column), and the name of any place as the page gives it.
//
// A report's size is the one the program took, counted from its first
// printout (session.js), never from what was typed; its number counts the
// reports of the kept session.
//
//   placeName(line), reportName(report)
import { byId } from '../common/dom.js';
import { rowName } from '../common/names.js';
import { onLanguage, t } from '../common/language.js';
import { session } from '../session/session.js';
import { stepsOf } from '../steps/steps.js';
import * as view from '../console/view.js';

/** @typedef {import('../session/session.js').Report} Report */
/** @typedef {{ line: number, focus: number, label: () => string, column?: boolean }} Place */

const going = {
    jump: /** @type {HTMLButtonElement} */ (byId('jump')),
    menu: byId('jump-menu'),
    /** @type {Place[]} */
    places: [],                   // the places of the menu as last made
    /** @type {Place | null} */
    gone: null,                   // the pivot column that Go to went to last
};

// --- names of places ----------------------------------------------------------

export const reportName = (/** @type {Report} */ report) => t('reportEntry', report.number, report.size);

// A place of the session as the page names it: the pivot column that Go
// to went to as the menu named it, else its report and section; and its
// run where the session holds more than one.
/** @param {number} line */
export function placeName(line) {
    const where = session.where(line);
    const place = going.gone?.focus === line && view.goneTo() === line ? going.gone.label()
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
    return [.../** @type {NodeListOf<HTMLElement>} */ (going.menu.querySelectorAll('[role=menuitem]'))];
}

function makeMenu() {
    going.places = places();
    const items = going.places.map((place, index) => {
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
    going.menu.replaceChildren(...items);
}

function openMenu() {
    makeMenu();
    going.menu.hidden = false;
    going.jump.setAttribute('aria-expanded', 'true');
    menuItems()[0]?.focus();
}

/** @param {boolean} focusButton */
function closeMenu(focusButton) {
    going.menu.hidden = true;
    going.jump.setAttribute('aria-expanded', 'false');
    if (focusButton)
        going.jump.focus();
}

going.jump.addEventListener('click', () => (going.menu.hidden ? openMenu() : closeMenu(false)));
going.jump.addEventListener('keydown', event => {
    if (event.key === 'ArrowDown' && going.menu.hidden) {
        event.preventDefault();
        openMenu();
    }
});
// Choosing a place always goes there, also the one chosen last.
going.menu.addEventListener('click', event => {
    const item = event.target instanceof Element ? event.target.closest('[role=menuitem]') : null;
    if (!(item instanceof HTMLElement))
        return;
    closeMenu(true);
    const place = going.places[Number(item.dataset.place)];
    going.gone = place?.column ? place : null;
    view.goToLine(Number(item.dataset.line), Number(item.dataset.focus));
});
going.menu.addEventListener('keydown', event => {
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
    if (!going.menu.hidden && !going.menu.contains(/** @type {Node} */ (event.target)) && event.target !== going.jump)
        closeMenu(false);
});

// The session's first report makes Go to a place to go; the menu open
// speaks the page's language.
view.onDraw(() => {
    const nowhere = session.reports.length === 0 && session.runs.length === 1;
    if (going.jump.disabled !== nowhere)
        going.jump.disabled = nowhere;
});
onLanguage(() => {
    if (!going.menu.hidden)
        makeMenu();
});
