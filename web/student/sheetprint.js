// sheetprint.js - a student's sheet laid out to print under the
// worksheet's print rules (style.css's #worksheet): its title (the name,
// the size, the route), the matrix, then each step a block that no page
// break splits, its figures as typed beside their labels, its grids as
// tables, and its mark where it was marked. What was typed is only ever
// text in the page.
//
//   sheetPrintOf(printed) -> the sheet's element, not yet in the page
import { element } from '../common/dom.js';
import { rowName } from '../common/names.js';

/**
 * What the printed sheet holds: each step's heading, its fields (a label
 * and what was typed, or a grid's rows) and its mark's words.
 * @typedef {{ heading: string, mark: string,
 *             fields: Array<{ label: string, text: string } | { grid: string, rows: string[][], n: number }> }} PrintedStep
 * @typedef {{ title: string, route: string, name: string, matrix: string[][], steps: PrintedStep[] }} Printed
 */

/**
 * A table of rows of texts, each row named; a pair's right side apart.
 * @param {string[][]} rows
 * @param {number} n  the size: a row of 2n cells is a pair
 * @param {string} className
 */
function table(rows, n, className) {
    const made = /** @type {HTMLTableElement} */ (element('table', '', className));
    const pair = rows[0]?.length === 2 * n;
    const head = made.createTHead().insertRow();
    head.insertCell();
    for (let j = 0; j < (rows[0]?.length ?? 0); ++j)
        head.append(element('th', pair && j >= n ? `${j + 1 - n}\u2032` : `${j + 1}`));
    const body = made.createTBody();
    rows.forEach((cells, i) => {
        const row = body.insertRow();
        row.append(element('th', rowName(i)));
        cells.forEach((text, j) => {
            const cell = row.insertCell();
            cell.textContent = text;
            if (pair && j === n)
                cell.className = 'right';
        });
    });
    return made;
}

/** @param {Printed} printed */
export function sheetPrintOf(printed) {
    const sheet = element('section', '', 'sheet-print');
    sheet.id = 'worksheet';
    sheet.lang = document.documentElement.lang;
    const n = printed.matrix.length;
    sheet.append(element('h2', printed.title), element('p', printed.route));
    if (printed.name !== '')
        sheet.append(element('p', printed.name));
    const matrix = element('section', '', 'block');
    matrix.append(table(printed.matrix, n, 'matrix'));
    sheet.append(matrix);
    for (const step of printed.steps) {
        const block = element('section', '', 'block');
        block.append(element('h3', step.heading));
        const figures = step.fields.flatMap(field => ('label' in field ? [[field.label, field.text]] : []));
        if (figures.length > 0) {
            const list = /** @type {HTMLTableElement} */ (element('table', '', 'figures'));
            const body = list.createTBody();
            for (const [label, text] of figures) {
                const row = body.insertRow();
                row.append(element('th', label));
                row.insertCell().textContent = text;
            }
            block.append(list);
        }
        for (const field of step.fields)
            if ('grid' in field)
                block.append(element('p', field.grid), table(field.rows, field.n, field.rows[0]?.length === 2 * n ? 'pair' : 'inverse'));
        if (step.mark !== '')
            block.append(element('p', step.mark, 'mark'));
        sheet.append(block);
    }
    return sheet;
}
