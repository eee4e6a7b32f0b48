// worksheet.js - a worksheet to print (the browser's own print, and PDF):
// the matrix of the report in view with empty tables for what the student
// writes at each step, the figures of the check of their work (the scale
// factors; each column's search, a row a candidate, and its pivot; the
// multipliers and the pair after each pass, a box an entry; the divisors;
// the inverse; the verification's figure), for a strategy and an
// arithmetic; and the key on a page of its own, from the engine's figures,
// written as fractions where their denominators have at most three
// digits. A strategy that meets a pivot of 0 stops there, on the sheet and
// in the key, and both say so. Each heading and its tables are one block,
// which print keeps on one page (style.css).
//
//   printWorksheet(report, comparison, rule, arithmetic, engine, seed)   titled with the seed and the exercise's code
//   worksheetOf(file, n, rule, arithmetic, failed, title, engine) -> the sheet's element, not yet in the page
//   await printClassSet(first, count, size, rule, arithmetic, engine, told) -> how many were printed, 0 if stopped
//   smallFraction(value)
import { element } from '../common/dom.js';
import { t } from '../common/language.js';
import { rowName, subscript } from '../common/names.js';
import { STRATEGY_NAMES } from '../common/texts.js';
import { fixed } from '../report/shape.js';
import { candidatesOf, operationsOf } from '../report/records.js';
import { codeOf } from './exercisecode.js';
import { classSet } from './exercise.js';

/** @typedef {import('./engine.js').Rule} Rule */
/** @typedef {{ digits: number, chopping: boolean }} Arithmetic */

const MOST_DENOMINATOR = 999;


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
 * @param {Arithmetic} arithmetic
 */
function keyFigure(value, arithmetic) {
    if (arithmetic.digits > 0)
        return Number.isFinite(value) ? String(Number(value.toPrecision(arithmetic.digits))) : fixed(value);
    return smallFraction(value) ?? fixed(value);
}

/**
 * A table of labelled rows: a head, and for each row its label and cells
 * (empty on the worksheet, figures in the key).
 * @param {string[]} head
 * @param {Array<[string, string[]]>} rows
 * @param {string} [className]
 */
function grid(head, rows, className = '') {
    const table = /** @type {HTMLTableElement} */ (element('table', '', className));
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
 * A heading and what belongs under it: one block, which print keeps whole.
 * @param {string} heading
 * @param {...HTMLElement} parts
 */
function block(heading, ...parts) {
    const made = element('section', '', 'block');
    made.append(element('h3', heading), ...parts);
    return made;
}

/**
 * A pair of n rows of 2n entries, the left side and the right, as boxes
 * under the columns' numbers; each row named.
 * @param {number[][] | null} left
 * @param {number[][] | null} right
 * @param {number} n
 * @param {(value: number) => string} fill
 */
function pairGrid(left, right, n, fill) {
    const head = ['', ...Array.from({ length: 2 * n }, (_, k) => (k < n ? `${k + 1}` : `${k + 1 - n}\u2032`))];
    const table = grid(head, Array.from({ length: n }, (_, r) => [rowName(r),
        [...(left?.[r] ?? Array(n).fill(NaN)), ...(right?.[r] ?? Array(n).fill(NaN))]
            .map(value => (left === null ? '' : fill(value)))]), 'pair');
    for (const row of table.rows)
        row.cells[n + 1]?.classList.add('right');
    return table;
}

/**
 * The pairs after each pass of the strategy's run, by step: the forward
 * passes by column, then the backward ones; null where a run was not made
 * (the sheet's empty boxes need none).
 * @typedef {Map<string, [number[][], number[][]]> | null} Pairs
 */

/**
 * The worksheet's blocks, empty, or filled with the run's figures.
 * @param {import('./engine.js').Run} run
 * @param {number} n
 * @param {Rule} rule
 * @param {Arithmetic} arithmetic
 * @param {number | null} failed  the column (from 1) whose pivot is 0, where the sheet stops
 * @param {Pairs} pairs
 * @param {number} check  the verification's figure
 */
function blocks(run, n, rule, arithmetic, failed, pairs, check) {
    const filled = pairs !== null;
    const fill = (/** @type {number} */ value) => (filled ? keyFigure(value, arithmetic) : '');
    const { steps } = run;
    // A pass of column p: its multipliers, then the pair after it.
    const pass = (/** @type {string} */ heading, /** @type {number} */ p,
                  /** @type {import('../report/records.js').Records | undefined} */ records,
                  /** @type {'forward' | 'backward'} */ phase) => {
        const operations = operationsOf(steps, records);
        const pair = pairs?.get(`${phase}:${p}`) ?? null;
        return block(heading, grid(operations.map(({ r }) => `m${subscript(r + 1)}${subscript(p + 1)}`),
                                   [['', operations.map(({ multiplier }) => fill(multiplier))]]),
                     element('p', t('worksheetPairAfter')),
                     pairGrid(filled ? pair?.[0] ?? null : null, pair?.[1] ?? null, n, fill));
    };
    /** @type {HTMLElement[]} */
    const made = [];
    if (rule === 'scaled')
        made.push(block(t('worksheetScales'),
                        grid(steps.scales.map((_, r) => `s${subscript(r + 1)}`), [['', steps.scales.map(fill)]])));
    const stop = failed === null ? Infinity : failed - 1;
    for (const [p, column] of steps.columns.entries()) {
        const search = [];
        if (rule === 'partial' || rule === 'scaled') {
            const head = [t('stepRowHead', p + 1), `|a_r${p + 1}|`, ...(rule === 'scaled' ? ['s_r', t('stepMeasureHead')] : [])];
            const candidates = candidatesOf(steps, column);
            search.push(grid(head, candidates.map(c => [rowName(c.r), [fill(Math.abs(c.entry)),
                ...(rule === 'scaled' ? [fill(c.scale), fill(c.measure)] : [])]]), 'search'));
        }
        const pivot = rule === 'complete'
            ? t('worksheetPivotAt', filled ? t('comparePivotAt', rowName(column.pivot), column.pivotColumn + 1) : '________')
            : `${t('worksheetPivotRow')} ${filled ? rowName(column.pivot) : '________'}`;
        search.push(element('p', pivot));
        made.push(block(t('worksheetSearch', p + 1), ...search));
        if (p >= stop) {
            made.push(element('p', t('worksheetFailed', p + 1), 'failed'));
            return made;
        }
        made.push(pass(t('worksheetColumn', p + 1), p, column.operations, 'forward'));
    }
    // The last column has no search: its pivot is what the forward phase
    // left, and a 0 there stops the sheet before the passes above it.
    if (failed !== null) {
        made.push(element('p', t('worksheetFailed', failed), 'failed'));
        return made;
    }
    for (let p = n - 1; p >= 1; --p) {
        made.push(pass(t('worksheetBackward', p + 1), p, steps.backward[p], 'backward'));
    }
    made.push(block(t('worksheetDivisors'), grid(steps.divisors.map((_, r) => rowName(r)), [['', steps.divisors.map(fill)]])),
              block(t('worksheetInverse'), grid([], run.right.map((values, r) => [rowName(r), values.map(fill)]), 'inverse')),
              block(t('worksheetVerification'), grid([t('checkLargest')], [['', [filled ? keyFigure(check, arithmetic) : '']]])));
    return made;
}

/**
 * The largest |P - I| entry of P = A X, A as the run read it, summed as
 * the program sums it (NaN once an entry is NaN).
 * @param {number[][]} A
 * @param {number[][]} X
 */
function largestDeviation(A, X) {
    const n = A.length;
    let largest = 0;
    for (let i = 0; i < n; ++i)
        for (let j = 0; j < n; ++j) {
            let sum = 0;
            for (let k = 0; k < n; ++k)
                sum = sum + A[i][k] * X[k][j];
            const deviation = Math.abs(sum - (i === j ? 1 : 0));
            if (!Number.isNaN(largest) && (Number.isNaN(deviation) || deviation > largest))
                largest = deviation;
        }
    return largest;
}

/**
 * The worksheet and its key as one element, for the run of a strategy and
 * an arithmetic, its title said; not yet in the page.
 * @param {Uint8Array} file
 * @param {number} n
 * @param {Rule} rule
 * @param {Arithmetic} arithmetic
 * @param {number | null} failed
 * @param {string} title
 * @param {import('./engine.js').Engine} engine
 */
export function worksheetOf(file, n, rule, arithmetic, failed, title, engine) {
    const run = engine.run(file, n, { rule, ...arithmetic });
    /** @type {Map<string, [number[][], number[][]]>} */
    const pairs = new Map();
    for (let p = 0; p < n - 1; ++p) {
        const kept = engine.run(file, n, { rule, ...arithmetic, keep: { phase: 'forward', column: p } }).pair;
        if (kept !== null)
            pairs.set(`forward:${p}`, kept);
    }
    for (let p = n - 1; p >= 1; --p) {
        const kept = engine.run(file, n, { rule, ...arithmetic, keep: { phase: 'backward', column: p } }).pair;
        if (kept !== null)
            pairs.set(`backward:${p}`, kept);
    }
    const check = largestDeviation(run.loaded, run.right);
    const strategy = t(STRATEGY_NAMES[rule]);
    const sheet = element('section');
    sheet.id = 'worksheet';
    sheet.lang = document.documentElement.lang;
    const matrix = grid([], run.loaded.map((values, r) => [rowName(r), values.map(value =>
        (arithmetic.digits > 0 ? String(Number(value.toPrecision(arithmetic.digits))) : String(value)))]), 'matrix');
    const key = element('div', '', 'key');
    key.append(element('h2', `${t('worksheetKey')}: ${title}`), element('p', strategy),
               ...blocks(run, n, rule, arithmetic, failed, pairs, check));
    sheet.append(element('h2', title), element('p', strategy), element('p', t('worksheetName')),
                 block(t('worksheetMatrix'), matrix), ...blocks(run, n, rule, arithmetic, failed, null, check), key);
    return sheet;
}

/**
 * The worksheet of the report, for the strategy and arithmetic, printed;
 * its title names the report, the arithmetic and the seed the matrix was
 * made from, where it was (null where not).
 * @param {import('../session/session.js').Report} report
 * @param {import('./compare.js').Comparison} comparison
 * @param {Rule} rule
 * @param {Arithmetic} arithmetic
 * @param {import('./engine.js').Engine} engine
 * @param {number | null} seed
 */
export function printWorksheet(report, comparison, rule, arithmetic, engine, seed = null) {
    const n = comparison.n;
    const how = arithmetic.digits === 0 ? t('arithmeticNameDouble')
        : t('arithmeticNameDigits', arithmetic.digits, arithmetic.chopping);
    // A seed's exercise is titled with its code too, on the sheet's route
    // of this strategy (which complete pivoting, exchanging columns, has not).
    const code = seed === null || rule === 'complete' || (n !== 3 && n !== 4) ? ''
        : codeOf({ matrix: null, seed: { seed, n }, digits: arithmetic.digits, chopping: arithmetic.chopping, rule,
                   order: 'divisionsLast', practice: false });
    const title = seed === null ? t('worksheetTitle', report.number, n, how)
        : t('worksheetSeedTitle', report.number, n, how, seed, code);
    const failed = comparison.strategies.find(strategy => strategy.rule === rule)?.failed ?? null;
    const sheet = worksheetOf(/** @type {Uint8Array} */ (report.file), n, rule, arithmetic, failed, title, engine);
    document.getElementById('worksheet')?.remove();
    document.body.append(sheet);
    window.print();
}

/**
 * A class set printed: a worksheet for each exercise of the set (the
 * generator's, from the first seed), each titled with its code, then the
 * key booklet, each key under its code. It is made an exercise at a time,
 * the page told after each (`told`, which answers whether to stop); a set
 * stopped is not printed. How many were printed, 0 where it was stopped.
 * @param {number} first
 * @param {number} count
 * @param {3 | 4} size
 * @param {Exclude<Rule, 'complete'>} rule
 * @param {Arithmetic} arithmetic
 * @param {import('./engine.js').Engine} engine
 * @param {(made: number) => boolean} told  after each exercise: true to go on
 */
export async function printClassSet(first, count, size, rule, arithmetic, engine, told) {
    const how = arithmetic.digits === 0 ? t('arithmeticNameDouble')
        : t('arithmeticNameDigits', arithmetic.digits, arithmetic.chopping);
    const set = element('section', '', 'class-set');
    set.id = 'worksheet';
    set.lang = document.documentElement.lang;
    /** @type {HTMLElement[]} */
    const keys = [];
    let made = 0;
    for (const exercise of classSet(first, count, size, engine)) {
        const code = codeOf({ matrix: null, seed: { seed: exercise.seed, n: size }, ...arithmetic, rule,
                              order: 'divisionsLast', practice: false });
        const title = t('classSetTitle', made + 1, count, size, how, code);
        const file = new TextEncoder().encode(exercise.text);
        // A pivot of 0 in the arithmetic stops the sheet there, as the
        // comparison's would.
        const zero = engine.run(file, size, { rule, ...arithmetic }).pivots
            .findIndex(pivot => pivot === 0 || Number.isNaN(pivot));
        const sheet = worksheetOf(file, size, rule, arithmetic, zero < 0 ? null : zero + 1, title, engine);
        const key = /** @type {HTMLElement} */ (sheet.querySelector('.key'));
        key.remove();
        keys.push(key);
        sheet.removeAttribute('id');
        sheet.className = 'exercise-sheet';
        set.append(sheet);
        made += 1;
        // The page draws its progress and hears Stop between two.
        await new Promise(resolve => setTimeout(resolve, 0));
        if (!told(made))
            return 0;
    }
    set.append(...keys);
    document.getElementById('worksheet')?.remove();
    document.body.append(set);
    window.print();
    return made;
}
