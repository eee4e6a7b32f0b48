// exercise.js - a matrix where the strategies differ, for a class to work
// by hand: of size 3 or 4, integers of at most two digits, on which no
// pivoting, partial and scaled partial pivoting choose three different
// sequences of pivot rows in exact arithmetic, with no tie in any search of
// partial or scaled pivoting; whose exact inverse has no denominator over
// 1000; and where, in 4-digit rounding, no pivoting's largest relative
// error is at least 10 times scaled partial pivoting's. Such matrices are
// rare among random ones, so each is built: its first column is made so
// that the three rules part there, and its first row so that its
// determinant is small. The same seed gives the same matrix in every
// version: the generator (mulberry32, then the steps below) is fixed, and
// the tests hold a table of seeds and their matrices.
//
//   differingMatrix(seed, engine) -> { n, rows, text, seed }
import { compareStrategies } from './compare.js';
import { exactInverse, exactPivots } from './fractions.js';

const MOST_ATTEMPTS = 10000;

/**
 * The numbers of mulberry32 from a seed, each in [0, 1): a generator of 32
 * bits whose steps JavaScript gives the same everywhere.
 * @param {number} seed
 */
function mulberry32(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state + 0x6D2B79F5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

/** @param {number[][]} rows */
const textOf = rows => rows.map(row => row.join(' ')).join('\n') + '\n';
/** @param {number[][]} rows */
const fractionsOf = rows => rows.map(row => row.map(value => ({ num: BigInt(value), den: 1n })));

/**
 * The determinant of an integer matrix, exactly (by cofactors: the sizes
 * are 3 and 4).
 * @param {number[][]} rows
 * @returns {number}
 */
function determinant(rows) {
    const n = rows.length;
    if (n === 1)
        return rows[0][0];
    let sum = 0;
    for (let j = 0; j < n; ++j) {
        const minor = rows.slice(1).map(row => row.filter((_, k) => k !== j));
        sum += (j % 2 === 0 ? 1 : -1) * rows[0][j] * determinant(minor);
    }
    return sum;
}

/**
 * One try: rows 2 to n made so that the rules part in column 1, then row 1
 * chosen, among those the rules allow, for a determinant of at most 1000;
 * null where none is.
 * @param {() => number} random
 * @param {number} n
 * @returns {number[][] | null}
 */
function attempt(random, n) {
    const int = (/** @type {number} */ low, /** @type {number} */ high) => low + Math.floor(random() * (high - low + 1));
    const sign = () => (random() < 0.5 ? -1 : 1);
    const rows = Array.from({ length: n }, () => Array.from({ length: n }, () => int(-99, 99)));
    // Row 2 has the largest |a_r1| (partial pivoting takes it), and an entry
    // larger still, which scaled pivoting's measure divides it by.
    const big = int(50, 97);
    rows[1][0] = sign() * big;
    rows[1][int(1, n - 1)] = sign() * int(big + 1, 99);
    // Row 3's first entry is its largest: it measures 1, the most, and
    // scaled pivoting takes it.
    const own = int(10, 49);
    rows[2] = rows[2].map((_, k) => (k === 0 ? sign() * own : int(-(own - 1), own - 1)));
    // Row 4, of size 4, measures less than 1.
    if (n === 4) {
        const first = int(4, 49);
        rows[3][0] = sign() * first;
        rows[3][int(1, 3)] = sign() * int(first + 1, 99);
    }
    // Row 1: a small first entry, which no pivoting takes, against an entry
    // of 20 or more; the determinant is linear in the row, so for each of
    // its other entries but the last, the last is what brings it nearest 0.
    const cofactors = Array.from({ length: n }, (_, j) =>
        (j % 2 === 0 ? 1 : -1) * determinant(rows.slice(1).map(row => row.filter((_, k) => k !== j))));
    rows[0][0] = sign() * int(1, 3);
    const last = cofactors[n - 1];
    if (last === 0)
        return null;
    const middle = n - 2;                                 // entries between the first and the last
    const choices = Array.from({ length: 199 ** middle }, (_, k) => k);
    // In an order of its own, so that the small determinants are not all
    // found at the same first entries.
    const start = int(0, choices.length - 1);
    for (let k = 0; k < choices.length; ++k) {
        let code = choices[(start + k) % choices.length];
        const entries = [];
        for (let m = 0; m < middle; ++m) {
            entries.push(code % 199 - 99);
            code = Math.floor(code / 199);
        }
        let rest = rows[0][0] * cofactors[0];
        entries.forEach((entry, m) => { rest += entry * cofactors[m + 1]; });
        for (const x of [Math.floor(-rest / last), Math.ceil(-rest / last)]) {
            const det = rest + x * last;
            if (Math.abs(x) > 99 || det === 0 || Math.abs(det) > 1000)
                continue;
            const row = [rows[0][0], ...entries, x];
            if (!row.slice(1).some(entry => Math.abs(entry) >= 20))
                continue;
            rows[0] = row;
            return rows;
        }
    }
    return null;
}

/**
 * Whether a matrix keeps every promise (see the head of this file).
 * @param {number[][]} rows
 * @param {import('./engine.js').Engine} engine
 */
export function keepsPromises(rows, engine) {
    const exact = fractionsOf(rows);
    const runs = /** @type {const} */ (['none', 'partial', 'scaled']).map(rule => exactPivots(exact, rule));
    if (runs.some(run => run.zero) || runs[1].tie || runs[2].tie)
        return false;
    const sequences = new Set(runs.map(run => run.pivots.join(' ')));
    if (sequences.size !== 3)
        return false;
    const inverse = exactInverse(exact);
    if (inverse === null || inverse.some(row => row.some(entry => entry.den > 1000n)))
        return false;
    const compared = compareStrategies(new TextEncoder().encode(textOf(rows)), rows.length, { digits: 4, chopping: false },
                                       engine);
    if ('refused' in compared)
        return false;
    const [none, , scaled] = compared.strategies;
    return none.failed === null && scaled.failed === null && none.error > 0 && none.error >= 10 * scaled.error;
}

/**
 * The matrix of a seed (a whole number), with its size and its text as the
 * data file holds it.
 * @param {number} seed
 * @param {import('./engine.js').Engine} engine
 */
export function differingMatrix(seed, engine) {
    const random = mulberry32(seed);
    const n = random() < 0.5 ? 3 : 4;
    for (let tries = 0; tries < MOST_ATTEMPTS; ++tries) {
        const rows = attempt(random, n);
        if (rows !== null && keepsPromises(rows, engine))
            return { n, rows, text: textOf(rows), seed };
    }
    throw new Error(`no matrix where the strategies differ from seed ${seed}`);
}
