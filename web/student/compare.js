// compare.js - the strategies side by side on one matrix, in one
// arithmetic: no pivoting, partial, scaled partial (the program's) and
// complete pivoting, each the program's elimination run again beside the
// report (engine.js). For each: its pivot rows column by column, the
// largest relative error of an entry of its inverse against the exact
// inverse, the residual ||A X - I|| (infinity norm) computed exactly with A
// as the data file writes it, and its growth factor; or the column whose
// pivot was 0. Beside them the condition number of A. Nothing here reads
// the document.
//
//   compareStrategies(file, n, arithmetic, engine) -> a Comparison, or { refused: key }
//   largestRelativeError(X, E)
import { RULES } from './engine.js';
import { abs, add, exactInverse, exactMatrix, fromDouble, MOST_SIZE, mul, norm, sub, toNumber } from '../steps/fractions.js';

/** @typedef {import('../steps/fractions.js').Fraction} Fraction */
/**
 * A strategy's run: its rule, the row each column's search chose (from
 * 0) and the column it took the pivot from (complete pivoting's; p for
 * the others), the column (from 1) whose pivot was 0 or null, its
 * inverse, the largest relative error of an entry (of those of the exact
 * inverse that are not 0), the residual and the growth factor.
 * @typedef {{ rule: import('./engine.js').Rule, pivots: number[], columns: number[], failed: number | null,
 *             inverse: number[][], error: number, residual: number, growth: number }} Strategy
 */
/**
 * @typedef {{ n: number, strategies: Strategy[], parted: number, condition: number, exact: Fraction[][] }} Comparison
 *   parted: the first column (from 0) where the strategies' pivots part, by row or by column, or -1
 */

// The sizes the comparison is made for: those of the exact fractions,
// which give the exact inverse it needs.
export { MOST_SIZE };

const MINUS_ONE = { num: -1n, den: 1n };
const ZERO = { num: 0n, den: 1n };

/**
 * The largest of |X_ij - E_ij| / |E_ij| over the entries of E that are not
 * 0: the norm of the whole would hide a small entry gone wrong, which is
 * what a bad pivot does. Infinite where X holds an infinity or a NaN.
 * @param {number[][]} X
 * @param {Fraction[][]} E
 */
export function largestRelativeError(X, E) {
    let largest = 0;
    for (let i = 0; i < E.length; ++i)
        for (let j = 0; j < E.length; ++j) {
            if (E[i][j].num === 0n)
                continue;
            if (!Number.isFinite(X[i][j]))
                return Infinity;
            const error = toNumber(abs(sub(fromDouble(X[i][j]), E[i][j]))) / Math.abs(toNumber(E[i][j]));
            largest = Math.max(largest, error);
        }
    return largest;
}

/**
 * ||A X - I|| in the infinity norm, exactly: A as written, X the doubles
 * as they are.
 * @param {Fraction[][]} A
 * @param {number[][]} X
 */
function residual(A, X) {
    if (X.some(row => row.some(value => !Number.isFinite(value))))
        return Infinity;
    const exact = X.map(row => row.map(fromDouble));
    const n = A.length;
    const product = Array.from({ length: n }, (_, i) => Array.from({ length: n }, (_, j) => {
        let sum = i === j ? MINUS_ONE : ZERO;
        for (let k = 0; k < n; ++k)
            sum = add(sum, mul(A[i][k], exact[k][j]));
        return sum;
    }));
    return toNumber(norm(product));
}

/**
 * The four strategies run on the data file's first n*n numbers in the
 * arithmetic; refused past the sizes and the numbers that Fractions takes
 * (the exact inverse is needed), and for a singular matrix.
 * @param {Uint8Array} file
 * @param {number} n
 * @param {{ digits: number, chopping: boolean }} arithmetic
 * @param {import('./engine.js').Engine} engine
 * @returns {Comparison | { refused: import('../common/texts.js').TextKey }}
 */
export function compareStrategies(file, n, arithmetic, engine) {
    if (n > MOST_SIZE)
        return { refused: 'compareTooLarge' };
    if (n < 1)
        return { refused: 'compareEmpty' };
    const A = exactMatrix(file, n);
    if (A === null)
        return { refused: 'fractionsNotPlain' };
    const exact = exactInverse(A);
    if (exact === null)
        return { refused: 'compareSingular' };
    const strategies = RULES.map(rule => {
        const run = engine.run(file, n, { rule, ...arithmetic });
        const pivots = run.steps.columns.map(column => column.pivot);
        const columns = run.steps.columns.map(column => column.pivotColumn);
        const zero = run.pivots.findIndex(pivot => pivot === 0 || Number.isNaN(pivot));
        const largest = Math.max(...run.largest);
        return { rule, pivots, columns, failed: zero < 0 ? null : zero + 1, inverse: run.right,
                 error: largestRelativeError(run.right, exact), residual: residual(A, run.right),
                 growth: run.largest[0] === 0 ? NaN : largest / run.largest[0] };
    });
    let parted = -1;
    for (let p = 0; p < n - 1 && parted < 0; ++p)
        if (new Set(strategies.map(strategy => `${strategy.pivots[p]}:${strategy.columns[p]}`)).size > 1)
            parted = p;
    return { n, strategies, parted, condition: toNumber(mul(norm(A), norm(exact))), exact };
}
