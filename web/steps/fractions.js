// fractions.js - the one computation of the steps outside the engine's runs:
// the same elimination in exact fractions of the data file's numbers as
// written (0.1 is 1/10, not the double nearest it), along the program's own
// exchanges, for the steps pane's Fractions. It says where exact arithmetic
// would have chosen another pivot row, or found an exact zero pivot where
// the doubles did not. The exact inverse is one function here, which the
// pane, the comparison of strategies and the check of a student's work use.
//
//   exactRun(file, n, pivots) -> an ExactRun, or { refused: key } where it is not made
//   exactMatrix(file, n)      -> the data file's matrix as written, or null
//   exactInverse(matrix)      -> its inverse, or null where it is singular
//   exactPivots(matrix, rule) -> the rows a pivot rule chooses in exact arithmetic, and whether a search tied
//   exactStep(state, kind, p, rule) -> one step of a route run from a state, or null at an exact 0 pivot
//   exactNumber(word)         -> a plain number as written, or null
//   fromDouble(value), toNumber(value), sub, mul, abs, less, norm(matrix)
//   fraction(value)           -> "5/12", "-3", "0"

/** A fraction num/den in lowest terms, den > 0. @typedef {{ num: bigint, den: bigint }} Fraction */
/**
 * The exact run of a report: the scale factors, for each forward column
 * the candidates' entries, scale factors and measures (none for a zero
 * row's 0/0) and the row exact arithmetic would choose, the multipliers of
 * both phases, the divisors, the inverse (null where the matrix is
 * singular), and the pair [A, B] after each pass ("forward:p",
 * "backward:p") and after the divisions ("divisions"). It ends at an exact
 * zero pivot, whose column it names.
 * @typedef {{ scales: Fraction[],
 *             columns: Array<{ entries: Fraction[], measures: Array<Fraction | undefined>, scales: Fraction[],
 *                              choice: number, multipliers: Fraction[] }>,
 *             backward: Map<number, Fraction[]>, divisors: Fraction[], zeroPivot: number | null,
 *             inverse: Fraction[][] | null, pairs: Map<string, [Fraction[][], Fraction[][]]> }} ExactRun
 */

export const MOST_SIZE = 8;                // sizes the fractions are made for
const MOST_DIGITS = 15;                    // significant digits of a number
const MOST_EXPONENT = 20;                  // and the size of its exponent

const ZERO = { num: 0n, den: 1n };
const ONE = { num: 1n, den: 1n };

/** @param {bigint} a @param {bigint} b */
function gcd(a, b) {
    let x = a < 0n ? -a : a, y = b < 0n ? -b : b;
    while (y !== 0n)
        [x, y] = [y, x % y];
    return x;
}

/** @param {bigint} num @param {bigint} den @returns {Fraction} */
function make(num, den) {
    if (den < 0n)
        [num, den] = [-num, -den];
    const common = gcd(num, den) || 1n;
    return { num: num / common, den: den / common };
}

/** @param {Fraction} a @param {Fraction} b */
export const add = (a, b) => make(a.num * b.den + b.num * a.den, a.den * b.den);
/** @param {Fraction} a @param {Fraction} b */
export const sub = (a, b) => make(a.num * b.den - b.num * a.den, a.den * b.den);
/** @param {Fraction} a @param {Fraction} b */
export const mul = (a, b) => make(a.num * b.num, a.den * b.den);
/** @param {Fraction} a @param {Fraction} b @returns {Fraction | null} null for a division by zero */
export const div = (a, b) => (b.num === 0n ? null : make(a.num * b.den, a.den * b.num));
/** @param {Fraction} a */
export const abs = a => ({ num: a.num < 0n ? -a.num : a.num, den: a.den });
/** @param {Fraction} a @param {Fraction} b  a < b */
export const less = (a, b) => a.num * b.den < b.num * a.den;

/**
 * The exact value of a finite double, as a fraction.
 * @param {number} value
 * @returns {Fraction}
 */
export function fromDouble(value) {
    const bits = new DataView(new ArrayBuffer(8));
    bits.setFloat64(0, value);
    const high = bits.getUint32(0), low = bits.getUint32(4);
    const biased = (high >>> 20) & 0x7ff;
    let mantissa = (BigInt(high & 0xfffff) << 32n) | BigInt(low);
    let exponent = biased - 1075;
    if (biased === 0)
        exponent = -1074;
    else
        mantissa |= 1n << 52n;
    if (high >>> 31)
        mantissa = -mantissa;
    return exponent >= 0 ? make(mantissa << BigInt(exponent), 1n) : make(mantissa, 1n << BigInt(-exponent));
}

/** @param {bigint} value */
const bitLength = value => (value === 0n ? 0 : value.toString(2).length);

/**
 * A fraction's value as the nearest double, or near it: its quotient taken
 * to 62 bits, then scaled.
 * @param {Fraction} value
 */
export function toNumber(value) {
    if (value.num === 0n)
        return 0;
    const negative = value.num < 0n;
    let num = negative ? -value.num : value.num, den = value.den;
    const shift = bitLength(num) - bitLength(den) - 62;
    if (shift > 0)
        den <<= BigInt(shift);
    else
        num <<= BigInt(-shift);
    const magnitude = Number(num / den) * 2 ** shift;
    return negative ? -magnitude : magnitude;
}

/**
 * The infinity norm of a matrix of fractions: its largest row sum of
 * magnitudes.
 * @param {Fraction[][]} matrix
 */
export function norm(matrix) {
    let largest = ZERO;
    for (const row of matrix) {
        const sum = row.reduce((total, entry) => add(total, abs(entry)), ZERO);
        if (less(largest, sum))
            largest = sum;
    }
    return largest;
}

/**
 * The rows that a pivot rule chooses in exact arithmetic (no pivoting: the
 * first row from the pivot's down whose entry is not 0; partial: the
 * largest |a_rp|; scaled: the largest |a_rp| / s_r, the scale factors of
 * the loaded rows moved with them; the upper row on a tie), whether any of
 * its searches tied, and whether it met a pivot of 0.
 * @param {Fraction[][]} matrix
 * @param {'none' | 'partial' | 'scaled'} rule
 * @returns {{ pivots: number[], tie: boolean, zero: boolean }}
 */
export function exactPivots(matrix, rule) {
    const n = matrix.length;
    const A = matrix.map(row => [...row]);
    const s = A.map(row => row.reduce((largest, entry) => (less(largest, abs(entry)) ? abs(entry) : largest), ZERO));
    const pivots = [];
    let tie = false;
    for (let p = 0; p < n - 1; ++p) {
        let best = p;
        if (rule === 'none') {
            while (best < n && A[best][p].num === 0n)
                ++best;
            if (best === n)
                best = p;
        } else {
            /** @type {Array<Fraction | null>} */
            const measures = A.slice(p).map((row, k) => (rule === 'partial' ? abs(row[p]) : div(abs(row[p]), s[p + k])));
            let most = measures[0];
            for (let k = 1; k < measures.length; ++k) {
                const measure = measures[k];
                if (measure === null || most === null)
                    continue;
                if (less(most, measure)) {
                    most = measure;
                    best = p + k;
                }
            }
            tie = tie || measures.some((measure, k) => most !== null && measure !== null && k !== best - p &&
                                                        !less(measure, most) && !less(most, measure));
        }
        pivots.push(best);
        [A[p], A[best]] = [A[best], A[p]];
        [s[p], s[best]] = [s[best], s[p]];
        if (A[p][p].num === 0n)
            return { pivots, tie, zero: true };
        for (let r = p + 1; r < n; ++r) {
            const ratio = /** @type {Fraction} */ (div(A[r][p], A[p][p]));
            A[r] = A[r].map((entry, k) => sub(entry, mul(ratio, A[p][k])));
        }
    }
    return { pivots, tie, zero: A[n - 1][n - 1].num === 0n };
}

/**
 * A fraction as the student writes it, which a screen reader reads too.
 * @param {Fraction} value
 */
export function fraction(value) {
    return value.den === 1n ? String(value.num) : `${value.num}/${value.den}`;
}

/**
 * A plain number as written (a decimal, an exponent), exactly; null where
 * it is anything else, or beyond the bounds.
 * @param {string} word
 * @returns {Fraction | null}
 */
export function exactNumber(word) {
    const found = /^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/.exec(word);
    if (found === null || found[2] === '' && (found[3] ?? '') === '')
        return null;
    const [, sign, whole, part = '', power = '0'] = found;
    const digits = (whole + part).replace(/^0+/, '');
    if (digits.length > MOST_DIGITS || Math.abs(Number(power)) > MOST_EXPONENT)
        return null;
    const exponent = Number(power) - part.length;
    let num = BigInt(whole + part || '0');
    let den = 1n;
    if (exponent >= 0)
        num *= 10n ** BigInt(exponent);
    else
        den = 10n ** BigInt(-exponent);
    return make(sign === '-' ? -num : num, den);
}

/**
 * The data file's first n*n numbers as written, or null where the file
 * holds anything but plain numbers and blanks, or a number beyond the
 * bounds; entries beyond the file's numbers are 0, as the program has them.
 * @param {Uint8Array} file
 * @param {number} n
 * @returns {Fraction[][] | null}
 */
export function exactMatrix(file, n) {
    const text = new TextDecoder().decode(file);
    const words = text.split(/[ \t\n\r\v\f]+/).filter(word => word !== '');
    /** @type {Fraction[]} */
    const values = [];
    for (const word of words.slice(0, n * n)) {
        const value = exactNumber(word);
        if (value === null)
            return null;
        values.push(value);
    }
    while (values.length < n * n)
        values.push(ZERO);
    return Array.from({ length: n }, (_, r) => values.slice(r * n, r * n + n));
}

/**
 * The exact run along the program's exchanges (pivots[k]: the row the
 * program chose for column k).
 * @param {Uint8Array | null} file
 * @param {number} n
 * @param {number[]} pivots
 * @returns {ExactRun | { refused: import('../common/texts.js').TextKey }}
 */
export function exactRun(file, n, pivots) {
    if (n > MOST_SIZE)
        return { refused: 'fractionsTooLarge' };
    const A = file === null ? null : exactMatrix(file, n);
    if (A === null)
        return { refused: 'fractionsNotPlain' };
    const inverse = exactInverse(A);
    /** @type {ExactRun['pairs']} */
    const pairs = new Map();
    const keep = (/** @type {string} */ key) => pairs.set(key, [A.map(row => [...row]), B.map(row => [...row])]);
    const B = Array.from({ length: n }, (_, r) => Array.from({ length: n }, (_, c) => (r === c ? ONE : ZERO)));
    const s = A.map(row => row.reduce((largest, entry) => (less(abs(largest), abs(entry)) ? abs(entry) : largest), abs(row[0])));
    const scales = [...s];
    /** @type {ExactRun['columns']} */
    const columns = [];
    for (let p = 0; p < n - 1; ++p) {
        /** @type {Fraction[]} */
        const entries = [];
        /** @type {Array<Fraction | undefined>} */
        const measures = [];
        let choice = p;
        /** @type {Fraction | null} */
        let best = null;
        for (let r = p; r < n; ++r) {
            entries.push(A[r][p]);
            const measure = div(abs(A[r][p]), s[r]);
            measures.push(measure ?? undefined);
            // The same rule as the program's: strictly more wins, and a row
            // of zeros (0/0) never does; its own stands.
            if (r === p)
                best = measure;
            else if (measure !== null && best !== null && less(best, measure)) {
                best = measure;
                choice = r;
            }
        }
        const before = s.slice(p);
        const pivot = pivots[p] ?? p;
        [A[p], A[pivot]] = [A[pivot], A[p]];
        [B[p], B[pivot]] = [B[pivot], B[p]];
        [s[p], s[pivot]] = [s[pivot], s[p]];
        const multipliers = [];
        for (let r = p + 1; r < n; ++r) {
            const ratio = div(A[r][p], A[p][p]);
            if (ratio === null) {
                columns.push({ entries, measures, scales: before, choice, multipliers });
                return { scales, columns, backward: new Map(), divisors: [], zeroPivot: p + 1, inverse, pairs };
            }
            multipliers.push(ratio);
            A[r] = A[r].map((entry, k) => sub(entry, mul(ratio, A[p][k])));
            B[r] = B[r].map((entry, k) => sub(entry, mul(ratio, B[p][k])));
        }
        columns.push({ entries, measures, scales: before, choice, multipliers });
        keep(`forward:${p}`);
    }
    /** @type {Map<number, Fraction[]>} */
    const backward = new Map();
    for (let p = n - 1; p >= 1; --p) {
        const multipliers = [];
        for (let r = p - 1; r >= 0; --r) {
            const ratio = div(A[r][p], A[p][p]);
            if (ratio === null)
                return { scales, columns, backward, divisors: [], zeroPivot: p + 1, inverse, pairs };
            multipliers.push(ratio);
            A[r] = A[r].map((entry, k) => sub(entry, mul(ratio, A[p][k])));
            B[r] = B[r].map((entry, k) => sub(entry, mul(ratio, B[p][k])));
        }
        backward.set(p, multipliers);
        keep(`backward:${p}`);
    }
    const divisors = A.map((row, r) => row[r]);
    for (let r = 0; r < n; ++r) {
        A[r] = A[r].map(entry => /** @type {Fraction} */ (div(entry, divisors[r])));
        B[r] = B[r].map(entry => /** @type {Fraction} */ (div(entry, divisors[r])));
    }
    keep('divisions');
    return { scales, columns, backward, divisors, zeroPivot: null, inverse, pairs };
}

/**
 * A state of the elimination in fractions: the pair [A, B], the scale
 * factors moved with their rows, and those of the loaded rows.
 * @typedef {{ pair: [Fraction[][], Fraction[][]], scales: Fraction[], loadedScales: Fraction[] }} ExactState
 */
/**
 * A step's figures in fractions: the scale factors; a search's candidates
 * (the measure undefined for a zero row's 0/0) and pivot row; a pass's
 * multipliers by row; the divisors by row; and the state after it.
 * @typedef {{ scales: Fraction[], candidates: Array<{ r: number, entry: Fraction, scale: Fraction,
 *                                                     measure: Fraction | undefined }>,
 *             pivot: number, multipliers: Map<number, Fraction>, divisors: Map<number, Fraction>,
 *             after: ExactState }} ExactStep
 */

/**
 * One step of a route in exact fractions, run from a state, as the engine
 * runs it from one in doubles (the same rows, the same order, the same
 * tie rule: the upper row wins, a zero row never does); null where it
 * would divide by an exact 0. A whole solution is marked with it where
 * the student works in fractions.
 * @param {ExactState} state
 * @param {'scales' | 'search' | 'below' | 'above' | 'whole' | 'divisions'} kind
 * @param {number} p  the column
 * @param {'none' | 'partial' | 'scaled'} rule
 * @returns {ExactStep | null}
 */
export function exactStep(state, kind, p, rule) {
    const A = state.pair[0].map(row => [...row]), B = state.pair[1].map(row => [...row]);
    const n = A.length;
    /** @type {ExactStep} */
    const step = { scales: [], candidates: [], pivot: p, multipliers: new Map(), divisors: new Map(),
                   after: { pair: [A, B], scales: [...state.scales], loadedScales: [...state.loadedScales] } };
    // Row r takes m times row p away, from column `from` of A (the pass
    // below starts at the pivot's column, as the engine's does).
    const clear = (/** @type {number} */ r, /** @type {number} */ from) => {
        const m = div(A[r][p], A[p][p]);
        if (m === null)
            return false;
        step.multipliers.set(r, m);
        A[r] = A[r].map((entry, k) => (k < from ? entry : sub(entry, mul(m, A[p][k]))));
        B[r] = B[r].map((entry, k) => sub(entry, mul(m, B[p][k])));
        return true;
    };
    const divideRow = (/** @type {number} */ r) => {
        const divisor = A[r][r];
        if (divisor.num === 0n)
            return false;
        step.divisors.set(r, divisor);
        A[r] = A[r].map(entry => /** @type {Fraction} */ (div(entry, divisor)));
        B[r] = B[r].map(entry => /** @type {Fraction} */ (div(entry, divisor)));
        return true;
    };
    if (kind === 'scales') {
        step.scales = A.map(row => row.reduce((largest, entry) => (less(largest, abs(entry)) ? abs(entry) : largest), ZERO));
        step.after.scales = [...step.scales];
        step.after.loadedScales = [...step.scales];
    } else if (kind === 'search') {
        const s = step.after.scales;
        /** @type {Fraction | undefined} */
        let best;
        for (let r = p; r < n; ++r) {
            const scale = rule === 'scaled' ? s[r] : ONE;
            const measure = rule === 'scaled' ? div(abs(A[r][p]), scale) ?? undefined : abs(A[r][p]);
            step.candidates.push({ r, entry: A[r][p], scale, measure });
            if (rule === 'none') {
                if (A[r][p].num !== 0n) {
                    step.pivot = r;
                    break;
                }
            } else if (r === p) {
                best = measure;
            } else if (measure !== undefined && best !== undefined && less(best, measure)) {
                best = measure;
                step.pivot = r;
            }
        }
        const row = step.pivot;
        [A[p], A[row]] = [A[row], A[p]];
        [B[p], B[row]] = [B[row], B[p]];
        [s[p], s[row]] = [s[row], s[p]];
    } else if (kind === 'below') {
        for (let r = p + 1; r < n; ++r)
            if (!clear(r, p))
                return null;
    } else if (kind === 'above') {
        for (let r = p - 1; r >= 0; --r)
            if (!clear(r, 0))
                return null;
    } else if (kind === 'whole') {
        if (!divideRow(p))
            return null;
        for (let r = 0; r < n; ++r)
            if (r !== p && !clear(r, 0))
                return null;
    } else {
        for (let r = 0; r < n; ++r)
            if (!divideRow(r))
                return null;
    }
    return step;
}

/**
 * The inverse of a matrix of fractions, exactly: Gauss-Jordan elimination
 * with the first row whose entry is not 0 as each pivot (any pivot gives
 * the one inverse); null where the matrix is singular.
 * @param {Fraction[][]} matrix
 * @returns {Fraction[][] | null}
 */
export function exactInverse(matrix) {
    const n = matrix.length;
    const A = matrix.map(row => [...row]);
    const B = Array.from({ length: n }, (_, r) => Array.from({ length: n }, (_, c) => (r === c ? ONE : ZERO)));
    for (let p = 0; p < n; ++p) {
        let pivot = p;
        while (pivot < n && A[pivot][p].num === 0n)
            ++pivot;
        if (pivot === n)
            return null;
        [A[p], A[pivot]] = [A[pivot], A[p]];
        [B[p], B[pivot]] = [B[pivot], B[p]];
        const divisor = A[p][p];
        A[p] = A[p].map(entry => /** @type {Fraction} */ (div(entry, divisor)));
        B[p] = B[p].map(entry => /** @type {Fraction} */ (div(entry, divisor)));
        for (let r = 0; r < n; ++r) {
            if (r === p || A[r][p].num === 0n)
                continue;
            const factor = A[r][p];
            A[r] = A[r].map((entry, k) => sub(entry, mul(factor, A[p][k])));
            B[r] = B[r].map((entry, k) => sub(entry, mul(factor, B[p][k])));
        }
    }
    return B;
}
