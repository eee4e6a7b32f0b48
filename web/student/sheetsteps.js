// sheetsteps.js - the sheet one step at a time, as a phone shows it: the
// step in view (the others hidden by the style sheet's narrow layout), the
// buttons that move through the steps with the live line that names the
// step, and above the step a copy of the pair it starts from, as the
// student wrote it (the matrix beside the identity before the first pass,
// the rows of a pivot row written exchanged). On a wide screen every step
// is in view and only the step of the focus is kept here. It reads the
// sheet's fields from the document; it writes none of them.
//
//   stepsLaidOut(start, samePlace)   after the sheet's steps are made again
//   showStep(index)                  the step at index in view

import { byId, element } from '../common/dom.js';
import { t } from '../common/language.js';
import { readRow, rowName } from '../common/names.js';

const steps = {
    nav: byId('sheet-steps'),
    body: byId('sheet-body'),
    at: byId('sheet-at'),
    back: /** @type {HTMLButtonElement} */ (byId('sheet-back')),
    on: /** @type {HTMLButtonElement} */ (byId('sheet-on')),
    current: 0,                   // the step in view
    /** @type {string[][]} */
    start: [],                    // the matrix beside the identity, as written
};

/** The sheet's steps, in order. */
const blocks = () => /** @type {HTMLElement[]} */ ([...steps.body.querySelectorAll('.sheet-step')]);

/**
 * The pair a step starts from: the last grid of the steps before it, with
 * the exchange of a pivot row written since; the matrix beside the
 * identity before any.
 * @param {number} index
 * @returns {{ what: string, rows: string[][], split: number }}
 */
function startOf(index) {
    const before = blocks().slice(0, index);
    const n = steps.start.length;
    let what = t('sheetFromMatrix');
    let rows = steps.start.map(row => [...row]);
    let from = 0;
    for (let k = before.length - 1; k >= 0; --k) {
        const grid = before[k].querySelector('table[data-grid]');
        if (grid instanceof HTMLTableElement) {
            const inverse = (grid.dataset.grid ?? '').endsWith('.inverse');
            what = inverse ? t('sheetFromInverse') : grid.getAttribute('aria-label') ?? '';
            rows = [...grid.tBodies[0].rows].map(row => [...row.querySelectorAll('input')].map(field => field.value.trim()));
            from = k + 1;
            break;
        }
    }
    // A search written since: its rows exchanged, as the student goes on
    // from them.
    for (const block of before.slice(from)) {
        const field = block.querySelector('input[data-key$=".pivot"]');
        const p = Number(/\d+$/.exec(block.dataset.step ?? '')?.[0] ?? -1);
        const pivot = field instanceof HTMLInputElement ? readRow(field.value.trim()) : null;
        if (pivot !== null && Number.isInteger(pivot) && pivot - 1 > p && pivot <= rows.length) {
            [rows[p], rows[pivot - 1]] = [rows[pivot - 1], rows[p]];
            what = t('sheetFromExchanged', what, rowName(p), rowName(pivot - 1));
        }
    }
    return { what, rows, split: rows[0]?.length === 2 * n ? n : 0 };
}

// The copy of the pair above the step in view, as it stands now.
function drawStart() {
    const block = blocks()[steps.current];
    if (block === undefined)
        return;
    let shown = block.querySelector('.sheet-from');
    if (shown === null) {
        shown = element('div', '', 'sheet-from');
        block.querySelector('h3')?.after(shown);
    }
    const { what, rows, split } = startOf(steps.current);
    const table = document.createElement('table');
    for (const [i, row] of rows.entries()) {
        const line = table.insertRow();
        line.append(element('th', rowName(i)));
        row.forEach((value, j) => {
            const cell = line.insertCell();
            cell.textContent = value === '' ? '\u00b7' : value;
            if (split > 0 && j === split)
                cell.className = 'right';
        });
    }
    shown.replaceChildren(element('p', t('sheetStartsFrom', what)), table);
}

/**
 * The step at index in view: marked current, named in the live line, the
 * buttons at the ends turned off.
 * @param {number} index
 */
export function showStep(index) {
    const all = blocks();
    steps.nav.hidden = all.length === 0;
    if (all.length === 0)
        return;
    steps.current = Math.max(0, Math.min(index, all.length - 1));
    for (const [k, block] of all.entries())
        block.toggleAttribute('data-current', k === steps.current);
    steps.at.textContent = t('sheetAt', steps.current + 1, all.length);
    steps.back.disabled = steps.current === 0;
    steps.on.disabled = steps.current === all.length - 1;
    drawStart();
}

/**
 * The sheet's steps made again: the matrix it starts from, and whether it
 * is the same sheet (its step in view kept) or another (its first step).
 * @param {string[][]} start  the matrix beside the identity, as written
 * @param {boolean} samePlace
 */
export function stepsLaidOut(start, samePlace) {
    steps.start = start;
    showStep(samePlace ? steps.current : 0);
}

// The buttons stay where the finger is, above the step now in view.
for (const [button, by] of /** @type {Array<[HTMLButtonElement, number]>} */ ([[steps.back, -1], [steps.on, 1]]))
    button.addEventListener('click', () => {
        showStep(steps.current + by);
        steps.nav.scrollIntoView({ block: 'nearest' });
    });
// The focus in a step makes it the one in view, so that a narrower window
// keeps the student's place; a figure typed before it changes its copy.
steps.body.addEventListener('focusin', event => {
    const block = event.target instanceof Element ? event.target.closest('.sheet-step') : null;
    const index = block instanceof HTMLElement ? blocks().indexOf(block) : -1;
    if (index >= 0 && index !== steps.current)
        showStep(index);
});
steps.body.addEventListener('input', drawStart);
