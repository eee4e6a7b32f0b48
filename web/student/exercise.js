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
//   differingMatrix(seed, engine, size) -> { n, rows, text, seed }
//   classSet(first, count, size, engine) -> the exercises of a class set, one at a time
import { largestRelativeError } from './compare.js';
import { exactInverse, exactPivots } from '../steps/fractions.js';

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
    const count = 199 ** middle;                          // the choices of them, each a code
    // In an order of its own, so that the small determinants are not all
    // found at the same first entries. The codes are read in place, with no
    // array of them: this loop is most of the generator's time.
    const start = int(0, count - 1);
    const entries = new Int32Array(middle);
    const base = rows[0][0] * cofactors[0];
    for (let k = 0; k < count; ++k) {
        let code = (start + k) % count;
        let rest = base;
        let large = false;                                // an entry of the row past the first is 20 or more
        for (let m = 0; m < middle; ++m) {
            const entry = code % 199 - 99;
            entries[m] = entry;
            rest += entry * cofactors[m + 1];
            large ||= Math.abs(entry) >= 20;
            code = Math.floor(code / 199);
        }
        for (let side = 0; side < 2; ++side) {
            const x = side === 0 ? Math.floor(-rest / last) : Math.ceil(-rest / last);
            const det = rest + x * last;
            if (Math.abs(x) > 99 || det === 0 || Math.abs(det) > 1000 || !(large || Math.abs(x) >= 20))
                continue;
            rows[0] = [rows[0][0], ...entries, x];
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
    const file = new TextEncoder().encode(textOf(rows));
    const n = rows.length;
    // No pivoting's and scaled pivoting's runs in 4-digit rounding: of the
    // comparison, only what the promise of the errors needs.
    const [none, scaled] = /** @type {const} */ (['none', 'scaled']).map(rule => {
        const run = engine.run(file, n, { rule, digits: 4, chopping: false });
        return { failed: run.pivots.some(pivot => pivot === 0 || Number.isNaN(pivot)), inverse: run.right };
    });
    if (none.failed || scaled.failed)
        return false;
    // Most tries fail that promise: judged first in doubles, against the
    // inverse in IEEE double and a bound of its error, wherever the bound
    // decides; the exact errors below make the rest of the judgement.
    if (surelyTooClose(rows, none.inverse, scaled.inverse, engine.run(file, n).right))
        return false;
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
    const noneError = largestRelativeError(none.inverse, inverse);
    return noneError > 0 && noneError >= 10 * largestRelativeError(scaled.inverse, inverse);
}

/**
 * Whether no pivoting's largest relative error is surely below ten times
 * scaled pivoting's, judged in doubles: the exact inverse E lies within b
 * of the double inverse Y in every entry, b = |Y| |R| / (1 - |R|) in the
 * infinity norm, R = I - A Y bounded with the rounding of its own sums
 * (n + 1 units in the last place of |A| |Y|, twice over). Where an entry
 * of Y is within b of 0 (E may be 0 there, and is then left out) or the
 * bound is too loose, nothing is sure: false.
 * @param {number[][]} A
 * @param {number[][]} none  no pivoting's inverse in 4 digits
 * @param {number[][]} scaled  scaled pivoting's
 * @param {number[][]} Y  the inverse in IEEE double
 */
function surelyTooClose(A, none, scaled, Y) {
    const n = A.length;
    const unit = 2 ** -53;
    const norm = (/** @type {number[][]} */ M) => Math.max(...M.map(row => row.reduce((sum, value) => sum + Math.abs(value), 0)));
    let residual = 0;
    for (let i = 0; i < n; ++i) {
        let row = 0;
        for (let j = 0; j < n; ++j) {
            let sum = i === j ? 1 : 0, size = i === j ? 1 : 0;
            for (let k = 0; k < n; ++k) {
                sum -= A[i][k] * Y[k][j];
                size += Math.abs(A[i][k] * Y[k][j]);
            }
            row += Math.abs(sum) + 2 * (n + 1) * unit * size;
        }
        residual = Math.max(residual, row);
    }
    if (!(residual < 0.5))
        return false;
    const bound = 2 * norm(Y) * residual / (1 - residual);
    // Each error's least and greatest value over the E that the bound allows.
    const range = (/** @type {number[][]} */ X) => {
        let low = 0, high = 0;
        for (let i = 0; i < n; ++i)
            for (let j = 0; j < n; ++j) {
                const magnitude = Math.abs(Y[i][j]);
                if (!Number.isFinite(X[i][j]) || !(magnitude > 2 * bound))
                    return null;
                const off = Math.abs(X[i][j] - Y[i][j]);
                low = Math.max(low, Math.max(0, off - bound) / (magnitude + bound) * (1 - 4 * unit));
                high = Math.max(high, (off + bound) / (magnitude - bound) * (1 + 4 * unit));
            }
        return { low, high };
    };
    const noneRange = range(none), scaledRange = range(scaled);
    return noneRange !== null && scaledRange !== null && noneRange.high < 10 * scaledRange.low;
}

export const MOST_SEED = 2 ** 32 - 1;         // the seeds are the generator's 32 bits: 0 to this

/**
 * The matrix of a seed (a whole number from 0 to MOST_SEED), with its size
 * and its text as the data file holds it: of the size asked for (3 or 4),
 * or, with 0, of the size the seed itself draws. The seed's draw of a size
 * is made either way, so a seed asked for its own size gives the matrix it
 * gives of itself.
 * @param {number} seed
 * @param {import('./engine.js').Engine} engine
 * @param {0 | 3 | 4} size
 */
export function differingMatrix(seed, engine, size = 0) {
    if (!Number.isInteger(seed) || seed < 0 || seed > MOST_SEED)
        throw new RangeError(`a seed is a whole number from 0 to ${MOST_SEED}, not ${seed}`);
    const random = mulberry32(seed);
    const drawn = random() < 0.5 ? 3 : 4;
    const n = size === 0 ? drawn : size;
    for (let tries = 0; tries < MOST_ATTEMPTS; ++tries) {
        const rows = attempt(random, n);
        if (rows !== null && keepsPromises(rows, engine))
            return { n, rows, text: textOf(rows), seed };
    }
    throw new Error(`no matrix where the strategies differ from seed ${seed}`);
}

/**
 * The exercises of a class set, one at a time (so that their maker can
 * show its progress): from the first seed up, each the matrix of its seed
 * at the size asked for; a seed whose matrix is one already in the set is
 * skipped, so every one differs. The set ends at the last seed, short if
 * it must. The same first seed, count and size give the same set in every
 * version (the tests hold a golden table).
 * @param {number} first
 * @param {number} count
 * @param {3 | 4} size
 * @param {import('./engine.js').Engine} engine
 * @returns {Generator<{ n: number, rows: number[][], text: string, seed: number }>}
 */
export function* classSet(first, count, size, engine) {
    /** @type {Set<string>} */
    const made = new Set();
    for (let seed = first; made.size < count && seed <= MOST_SEED; ++seed) {
        const exercise = differingMatrix(seed, engine, size);
        if (made.has(exercise.text))
            continue;
        made.add(exercise.text);
        yield exercise;
    }
}
