// handedback.js - sheets handed back to a teacher, each read and marked
// afresh for the class's table: the student's name and the file's, the
// exercise's code (or the matrix's size), the route, the steps right or
// following, the first wrong step, and a flag where the sheet's matrix or
// route is not that of the code it names. A file that is not a sheet
// gets a row that says why. The table goes to a spreadsheet as CSV: UTF-8
// with a byte order mark (so that a spreadsheet reads the Korean), every
// cell quoted, and a cell that a spreadsheet would take for a formula
// written as text. Nothing here reads the document.
//
//   classRow(fileName, text, bytes, engine) -> ClassRow
//   csvOf(rows) -> the CSV's text, its byte order mark first

import { differingMatrix } from './exercise.js';
import { readCode } from './exercisecode.js';
import { markSheet } from './marking.js';
import { readSheet } from './sheetfile.js';

/**
 * A row of the class's table: the file's name; its sheet read, marked, and
 * checked against its code; or why it is no sheet.
 * @typedef {{ file: string, name: string, code: string, sheet: import('./marking.js').Sheet | null,
 *             marking: import('./marking.js').Marking | null, differs: boolean,
 *             refused: import('./sheetfile.js').Refusal | null }} ClassRow
 */

/** The numbers of a matrix as written. @param {string} text */
const wordsOf = text => text.split(/[ \t\n\r\v\f]+/).filter(word => word !== '').join(' ');

/**
 * A file handed back, read for the class's table.
 * @param {string} file  its name
 * @param {string} text  what it holds ('' where it was too large to read)
 * @param {number} bytes  its size
 * @param {import('./engine.js').Engine} engine
 * @returns {ClassRow}
 */
export function classRow(file, text, bytes, engine) {
    const read = readSheet(text, bytes);
    if ('refused' in read)
        return { file, name: '', code: '', sheet: null, marking: null, differs: false, refused: read.refused };
    const { sheet, name, code } = read;
    const marking = markSheet(sheet, engine);
    // The code named: its matrix and its route are the sheet's, or the
    // row says not.
    let differs = false;
    if (code !== '') {
        const named = readCode(code);
        if ('refused' in named || named.exercise.seed === null) {
            differs = true;
        } else {
            const { exercise } = named;
            const { seed, n } = /** @type {NonNullable<typeof exercise.seed>} */ (exercise.seed);
            const route = sheet.route;
            differs = n !== sheet.n || route.rule !== exercise.rule || route.order !== exercise.order ||
                      route.digits !== exercise.digits || route.digits !== 0 && route.chopping !== exercise.chopping ||
                      wordsOf(differingMatrix(seed, engine, n).text) !== wordsOf(new TextDecoder().decode(sheet.file));
        }
    }
    return { file, name, code, sheet, marking, differs, refused: null };
}

// The first characters of a cell that a spreadsheet takes for a formula.
const FORMULA = /^[=+\-@\t\r]/;

/**
 * The table as CSV, its first row the headings: every cell quoted, a
 * quote doubled, and a cell that begins as a formula would begun by an
 * apostrophe, which a spreadsheet shows as text and hides.
 * @param {string[][]} rows
 */
export function csvOf(rows) {
    const cell = (/** @type {string} */ text) => `"${(FORMULA.test(text) ? `'${text}` : text).replace(/"/g, '""')}"`;
    return `\ufeff${rows.map(row => row.map(cell).join(',')).join('\r\n')}\r\n`;
}
