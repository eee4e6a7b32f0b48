// worksheet.js - a worksheet to print (the browser's own print, and PDF):
// the matrix of the report in view with empty tables for what the student
// writes, the figures of the check of their work (the scale factors, each
// column's search and pivot row, the multipliers, the divisors, the
// inverse), for a strategy and an arithmetic; and the key on a page of its
// own, from the engine's figures, written as fractions where their
// denominators have at most three digits. The print layout shows the
// worksheet alone (style.css).
//
//   printWorksheet(report, comparison, rule, arithmetic, engine)
import { t } from './language.js';
import { STRATEGY_NAMES } from './texts.js';
import { fixed } from './shape.js';
import { candidatesOf, operationsOf } from './steps.js';

/** @typedef {import('./engine.js').Rule} Rule */

const MOST_DENOMINATOR = 999;

const SUBSCRIPTS = '₀₁₂₃₄₅₆₇₈₉';
/** @param {number} k */
const subscript = k => String(k).replace(/\d/g, digit => SUBSCRIPTS[Number(digit)]);

/**
 * A double as a fraction of a denominator of at most three digits, where
 * one is it (to the last bits of the double), by continued fractions; else null.
 * @param {number} value
 */
export function smallFraction(value) {
    if (!Number.isFinite(value))
        return null;
    const x = Math.abs(value);
    let [h0, h1, k0, k1] = [0, 1, 1, 0];
    let y = x;
    for (let step = 0; step < 40; ++step) {
        const a = Math.floor(y);
        [h0, h1] = [h1, a * h1 + h0];
        [k0, k1] = [k1, a * k1 + k0];
        if (k1 > MOST_DENOMINATOR)
            return null;
        if (Math.abs(x - h1 / k1) <= 1e-12 * Math.max(1, x))
            return `${value < 0 && h1 !== 0 ? '-' : ''}${h1}${k1 === 1 ? '' : `/${k1}`}`;
        if (y === a)
            return null;
        y = 1 / (y - a);
    }
    return null;
}

/**
 * A figure of the key: a fraction where it has a small denominator (in the
 * program's double), the k digits of k-digit arithmetic, else the report's.
 * @param {number} value
 * @param {{ digits: number, chopping: boolean }} arithmetic
 */
function keyFigure(value, arithmetic) {
    if (arithmetic.digits > 0)
        return Number.isFinite(value) ? String(Number(value.toPrecision(arithmetic.digits))) : fixed(value);
    return smallFraction(value) ?? fixed(value);
}

/**
 * @param {string} tag
 * @param {string} text
 * @param {string} [className]
 */
function element(tag, text = '', className = '') {
    const made = document.createElement(tag);
    made.textContent = text;
    if (className !== '')
        made.className = className;
    return made;
}

/**
 * A table of labelled rows: a head, and for each row its label and cells
 * (empty on the worksheet, figures in the key).
 * @param {string[]} head
 * @param {Array<[string, string[]]>} rows
 */
function grid(head, rows) {
    const table = /** @type {HTMLTableElement} */ (element('table'));
    if (head.length > 0) {
        const line = table.createTHead().insertRow();
        for (const text of head)
            line.append(element('th', text));
    }
    const body = table.createTBody();
    for (const [label, cells] of rows) {
        const line = body.insertRow();
        if (label !== '')
            line.append(element('th', label));
        for (const cell of cells)
            line.append(element('td', cell));
    }
    return table;
}

/**
 * The worksheet's parts, empty, or filled with the run's figures.
 * @param {import('./engine.js').Run} run
 * @param {number} n
 * @param {Rule} rule
 * @param {{ digits: number, chopping: boolean }} arithmetic
 * @param {boolean} filled
 */
function parts(run, n, rule, arithmetic, filled) {
    const fill = (/** @type {number} */ value) => (filled ? keyFigure(value, arithmetic) : '');
    const row = (/** @type {number} */ r) => `R${subscript(r + 1)}`;
    const { steps } = run;
    const made = [];
    if (rule === 'scaled') {
        made.push(element('h3', t('worksheetScales')),
                  grid(steps.scales.map((_, r) => `s${subscript(r + 1)}`), [['', steps.scales.map(fill)]]));
    }
    steps.columns.forEach((column, p) => {
        made.push(element('h3', t('worksheetColumn', p + 1)));
        if (rule === 'partial' || rule === 'scaled') {
            const head = [t('stepRowHead', p + 1), `|a_r${p + 1}|`, ...(rule === 'scaled' ? ['s_r', t('stepMeasureHead')] : [])];
            const candidates = candidatesOf(steps, column);
            made.push(grid(head, candidates.map(c => [row(c.r), [fill(Math.abs(c.entry)),
                ...(rule === 'scaled' ? [fill(c.scale), fill(c.measure)] : [])]])));
        }
        made.push(element('p', `${t('worksheetPivotRow')} ${filled ? row(column.pivot) : '________'}`));
        const operations = operationsOf(steps, column.operations);
        made.push(grid(operations.map(({ r }) => `m${subscript(r + 1)}${subscript(p + 1)}`),
                       [['', operations.map(({ multiplier }) => fill(multiplier))]]));
    });
    for (let p = n - 1; p >= 1; --p) {
        const operations = operationsOf(steps, steps.backward[p]);
        made.push(element('h3', t('worksheetBackward', p + 1)),
                  grid(operations.map(({ r }) => `m${subscript(r + 1)}${subscript(p + 1)}`),
                       [['', operations.map(({ multiplier }) => fill(multiplier))]]));
    }
    made.push(element('h3', t('worksheetDivisors')),
              grid(steps.divisors.map((_, r) => row(r)), [['', steps.divisors.map(fill)]]),
              element('h3', t('worksheetInverse')),
              grid([], run.right.map(values => ['', values.map(fill)])));
    return made;
}

/**
 * The worksheet of the report, for the strategy and arithmetic, to print.
 * @param {import('./session.js').Report} report
 * @param {import('./compare.js').Comparison} comparison
 * @param {Rule} rule
 * @param {{ digits: number, chopping: boolean }} arithmetic
 * @param {import('./engine.js').Engine} engine
 */
export function printWorksheet(report, comparison, rule, arithmetic, engine) {
    const n = comparison.n;
    const file = /** @type {Uint8Array} */ (report.file);
    const run = engine.run(file, n, { rule, ...arithmetic });
    const strategy = t(STRATEGY_NAMES[rule]);
    const how = arithmetic.digits === 0 ? t('arithmeticDouble') : t('arithmeticDigits', arithmetic.digits, arithmetic.chopping);
    const title = t('worksheetTitle', report.number, n);
    const sheet = element('section');
    sheet.id = 'worksheet';
    sheet.lang = document.documentElement.lang;
    const matrix = grid([], run.loaded.map(values => ['', values.map(value =>
        (arithmetic.digits > 0 ? String(Number(value.toPrecision(arithmetic.digits))) : String(value)))]));
    matrix.className = 'matrix';
    const key = element('div', '', 'key');
    key.append(element('h2', `${t('worksheetKey')}: ${title}`), element('p', `${strategy}, ${how}`),
               ...parts(run, n, rule, arithmetic, true));
    sheet.append(element('h2', title), element('p', `${strategy}, ${how}`), element('p', t('worksheetName')),
                 element('h3', t('worksheetMatrix')), matrix, ...parts(run, n, rule, arithmetic, false), key);
    document.getElementById('worksheet')?.remove();
    document.body.append(sheet);
    window.print();
}
