// sheetfile.js - a student's sheet as a file they hand in, and such a file
// read back. The file is JSON: its kind and version, the student's name,
// the matrix as the data file writes it, its size, the route, every figure
// as typed, and the marks. A file from outside is untrusted: one over 1
// MiB, of another kind or version, or malformed (a key such as __proto__,
// a figure of more than 100 characters, figures for another size or
// route) is refused with the reason, as a text key of the page's and its
// figures; nothing in it is ever read as markup.
//
//   sheetText(sheet, name, marks, code) -> the file's text
//   readSheet(text) -> { sheet, name, code } or { refused: [key, ...figures] }
//
// The code is that of the exercise the sheet was worked on, where it was
// opened from one ('' where not); a teacher's page checks it.

import { stepsOfRoute } from './marking.js';

export const SHEET_KIND = 'gauss-jordan sheet';
export const SHEET_VERSION = 1;
export const MOST_SHEET_BYTES = 1 << 20;
const MOST_FIGURE = 100;           // characters of a figure as typed
const MOST_NAME = 200;             // and of the student's name
const MOST_CODE = 40;              // and of an exercise's code as written
const MOST_SIZE = 8;
const RULES = ['scaled', 'partial', 'none'];
const ORDERS = ['divisionsLast', 'divideFirst'];

/** @typedef {import('./marking.js').Sheet} Sheet */
/** @typedef {import('./marking.js').Route} Route */
/** @typedef {[import('../common/texts.js').TextKey, ...(string | number)[]]} Refusal */

/**
 * Every key of a sheet of size n on the route, a grid's by its cells.
 * @param {number} n
 * @param {Route} route
 */
export function keysOf(n, route) {
    const keys = new Set();
    for (const step of stepsOfRoute(n, route))
        for (const field of step.fields) {
            const grid = field.grid;
            if (grid === null)
                keys.add(field.key);
            else
                for (let i = 0; i < grid.rows; ++i)
                    for (let j = 0; j < grid.columns; ++j)
                        keys.add(`${field.key}.${i}.${j}`);
        }
    return keys;
}

/**
 * The file of a sheet: what the student typed on its route as they typed
 * it, with the marks the page gave it (a teacher's page marks it afresh).
 * @param {Sheet} sheet
 * @param {string} name
 * @param {Record<string, string>} marks  each step's mark by its id
 * @param {string} [code]  the exercise's code, where it was opened from one
 */
export function sheetText(sheet, name, marks, code = '') {
    // Only the route's own figures: those typed on another route before
    // the student changed it have no place on this one (and would make
    // the file refused when it is read back).
    const keys = keysOf(sheet.n, sheet.route);
    return `${JSON.stringify({
        kind: SHEET_KIND, version: SHEET_VERSION, name, matrix: new TextDecoder().decode(sheet.file), n: sheet.n,
        route: sheet.route, ...(code === '' ? {} : { exercise: code }), marks,
        figures: Object.fromEntries([...sheet.figures].filter(([key, text]) => text !== '' && keys.has(key))),
    }, null, 1)}\n`;
}

// The names that JSON.parse would make an object's own but that a page's
// code must never take from a file.
const FORBIDDEN = new Set(['__proto__', 'constructor', 'prototype']);

/**
 * Whether a parsed value holds a forbidden key at any depth.
 * @param {unknown} value
 * @returns {boolean}
 */
function holdsForbidden(value) {
    if (Array.isArray(value))
        return value.some(holdsForbidden);
    if (typeof value === 'object' && value !== null)
        return Object.keys(value).some(key => FORBIDDEN.has(key) || holdsForbidden(/** @type {any} */ (value)[key]));
    return false;
}

/**
 * A sheet file read back, or the reason it is refused.
 * @param {string} text
 * @param {number} [bytes]  the file's size, where it is known
 * @returns {{ sheet: Sheet, name: string, code: string } | { refused: Refusal }}
 */
export function readSheet(text, bytes = new TextEncoder().encode(text).length) {
    if (bytes > MOST_SHEET_BYTES)
        return { refused: ['sheetTooLarge', Math.round(bytes / 1024), MOST_SHEET_BYTES / 1048576] };
    let value;
    try {
        value = JSON.parse(text);
    } catch {
        return { refused: ['sheetNotJson'] };
    }
    if (typeof value !== 'object' || value === null || Array.isArray(value))
        return { refused: ['sheetNotJson'] };
    if (holdsForbidden(value))
        return { refused: ['sheetForbiddenKey'] };
    if (value.kind !== SHEET_KIND)
        return { refused: ['sheetOtherKind', String(value.kind ?? '').slice(0, 40)] };
    if (value.version !== SHEET_VERSION)
        return { refused: ['sheetOtherVersion', String(value.version ?? '').slice(0, 20), SHEET_VERSION] };
    const { n, route, figures, matrix } = value;
    const name = typeof value.name === 'string' ? value.name.slice(0, MOST_NAME) : '';
    const code = typeof value.exercise === 'string' ? value.exercise.slice(0, MOST_CODE) : '';
    if (!Number.isInteger(n) || n < 1 || n > MOST_SIZE)
        return { refused: ['sheetBadSize', String(n).slice(0, 20), MOST_SIZE] };
    if (typeof matrix !== 'string' || matrix.length > MOST_SHEET_BYTES)
        return { refused: ['sheetBadMatrix'] };
    if (typeof route !== 'object' || route === null || !RULES.includes(route.rule) || !ORDERS.includes(route.order) ||
        !(route.digits === 0 || Number.isInteger(route.digits) && route.digits >= 2 && route.digits <= 8) ||
        typeof route.chopping !== 'boolean')
        return { refused: ['sheetBadRoute'] };
    if (typeof figures !== 'object' || figures === null || Array.isArray(figures))
        return { refused: ['sheetBadFigures'] };
    /** @type {Route} */
    const taken = { rule: route.rule, digits: route.digits, chopping: route.chopping, order: route.order };
    const keys = keysOf(n, taken);
    /** @type {Map<string, string>} */
    const read = new Map();
    for (const [key, figure] of Object.entries(figures)) {
        if (!keys.has(key))
            return { refused: ['sheetForeignFigure', key.slice(0, 40), n] };
        if (typeof figure !== 'string' || figure.length > MOST_FIGURE)
            return { refused: ['sheetLongFigure', key.slice(0, 40), MOST_FIGURE] };
        read.set(key, figure);
    }
    return { sheet: { file: new TextEncoder().encode(matrix), n, route: taken, figures: read }, name, code };
}
