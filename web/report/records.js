// records.js - the step log's records of a report read as its steps, with
// no document and no session: the scale factors, each forward column's
// candidates, pivot and row operations, the backward phase's operations,
// the divisors and the check, each figure a double that the engine used.
// The page reads a report's records here (steps/steps.js) and so does the
// engine's run beside it (student/engine.js).
//
//   readSteps(parts), candidatesOf(steps, column), operationsOf(steps, records)
import { RECORD_WIDTH as WIDTH, STEP } from './layout.js';

/** @typedef {{ r: number, entry: number, scale: number, measure: number }} Candidate */
/** @typedef {{ r: number, multiplier: number }} Operation */
/** @typedef {{ from: number, count: number }} Records  a run of records, by their index in the report's */
/**
 * A report's steps: its size and its records; the scale factors of the
 * loaded rows; for each forward column its candidates in the order
 * compared, the row chosen, the chosen row's entry and the row operations
 * below the pivot (and complete pivoting's column, which every other rule
 * leaves at p); the backward phase's row operations by pivot column; the
 * whole passes of the order that divides first by column; the divisors of
 * the rows; the largest |P - I| entry. A report of size 150 has
 * some 34,000 records: they stay in the blocks of doubles they came in
 * (each part's first record index in `starts`, `part` the one read last),
 * and candidatesOf and operationsOf make objects of those of one step alone.
 * @typedef {{ n: number, parts: Float64Array[], starts: number[], part: number, scales: number[],
 *             columns: Array<{ p: number, pivot: number, pivotColumn: number, pivotEntry: number, candidates: Records,
 *                              operations: Records }>,
 *             backward: Array<Records | undefined>, whole: Array<Records | undefined>, divisors: number[],
 *             check: number | null }} ReportSteps
 */
const read = {
    /** @type {WeakMap<Float64Array[], { partsCount: number, steps: ReportSteps }>} */
    parsed: new WeakMap(),        // a report's records read, as far as its parts had come
};

/**
 * The steps of a report's records, as far as they have come, in the parts
 * they came in (read once for each count of parts).
 * @param {Float64Array[]} parts
 * @returns {ReportSteps}
 */
export function readSteps(parts) {
    const known = read.parsed.get(parts);
    if (known !== undefined && known.partsCount === parts.length)
        return known.steps;
    // The parts are read where they lie: joining the 1.6 MiB of a report of
    // size 150 took longer (5 ms, the new memory's first touch) than
    // reading it.
    const starts = [0];
    for (const part of parts)
        starts.push(starts[starts.length - 1] + part.length / WIDTH);
    /** @type {ReportSteps} */
    const steps = { n: 0, parts: parts.slice(), starts, part: 0, scales: [], columns: [], backward: [], whole: [], divisors: [],
                    check: null };
    const count = starts[starts.length - 1];
    const get = (/** @type {number} */ k, /** @type {number} */ field) => recordField(steps, k, field);
    // A column's candidates, and its row operations of either phase, come
    // in runs of records of one kind and column, of a length known from the
    // size: a run is taken whole once its last record is checked, and read
    // record by record only where it was cut short (a report stopped).
    const runEnd = (/** @type {number} */ k, /** @type {number} */ length) => {
        const kind = get(k, 0), p = get(k, 1);
        const same = (/** @type {number} */ j) => j < count && get(j, 0) === kind && get(j, 1) === p;
        const last = k + length - 1;
        if (last > k && same(last) && !same(last + 1))
            return last + 1;
        let end = k + 1;
        while (same(end))
            ++end;
        return end;
    };
    for (let k = 0; k < count;) {
        const kind = get(k, 0), p = get(k, 1), r = get(k, 2), value = get(k, 3);
        let end = k + 1;
        if (kind === STEP.report) {
            steps.n = p;
        } else if (kind === STEP.scale) {
            steps.scales[r] = value;
        } else if (kind === STEP.candidate) {
            end = runEnd(k, steps.n - p);
            // By its column: a step run alone (a search of column 2) has no
            // column before it.
            steps.columns[p] = { p, pivot: p, pivotColumn: p, pivotEntry: value, candidates: { from: k, count: end - k },
                                 operations: { from: k, count: 0 } };
        } else if (kind === STEP.pivot) {
            const column = steps.columns[p];
            column.pivot = r;
            // The chosen row's candidate: where the rows from p down put
            // it, else (a search from another row, as a slip's) looked for.
            const { from, count: length } = column.candidates;
            let at = from + r - p;
            if (at < from || at >= from + length || get(at, 2) !== r)
                for (at = from; at < from + length && get(at, 2) !== r;)
                    ++at;
            column.pivotEntry = at < from + length ? get(at, 3) : NaN;
        } else if (kind === STEP.column) {
            const column = steps.columns[p];
            if (column !== undefined)
                column.pivotColumn = r;
        } else if (kind === STEP.multiplier) {
            // The whole pass of the order that divides first follows the
            // divisor of its pivot row, and clears the rows above and below.
            const whole = k > 0 && get(k - 1, 0) === STEP.divisor && get(k - 1, 2) === p;
            const forward = r > p;
            end = runEnd(k, whole ? steps.n - 1 : forward ? steps.n - p - 1 : p);
            // A pass below the pivot belongs to its column's search, where
            // there is one; a pass run alone is kept by its column all the
            // same.
            if (whole)
                steps.whole[p] = { from: k, count: end - k };
            else if (forward && steps.columns[p] !== undefined)
                steps.columns[p].operations = { from: k, count: end - k };
            else if (forward)
                steps.columns[p] = { p, pivot: p, pivotColumn: p, pivotEntry: NaN, candidates: { from: k, count: 0 },
                                     operations: { from: k, count: end - k } };
            else
                steps.backward[p] = { from: k, count: end - k };
        } else if (kind === STEP.divisor) {
            steps.divisors[r] = value;
        } else if (kind === STEP.check) {
            steps.check = value;
        }
        k = end;
    }
    read.parsed.set(parts, { partsCount: parts.length, steps });
    return steps;
}

// A field of the report's k-th record, found from the part of the last one
// asked for (the records are mostly asked for in order).
/** @param {ReportSteps} steps @param {number} k @param {number} field */
function recordField(steps, k, field) {
    const { starts } = steps;
    let part = steps.part;
    while (k >= starts[part + 1])
        ++part;
    while (k < starts[part])
        --part;
    steps.part = part;
    return steps.parts[part][(k - starts[part]) * WIDTH + field];
}

/**
 * A forward column's candidates, in the order compared.
 * @param {ReportSteps} steps
 * @param {ReportSteps['columns'][number]} column
 * @returns {Candidate[]}
 */
export function candidatesOf(steps, column) {
    return Array.from({ length: column.candidates.count }, (_, k) => {
        const at = column.candidates.from + k;
        return { r: recordField(steps, at, 2), entry: recordField(steps, at, 3), scale: recordField(steps, at, 4),
                 measure: recordField(steps, at, 5) };
    });
}

/**
 * Row operations in the order made: a forward column's, or a backward one's.
 * @param {ReportSteps} steps
 * @param {Records | undefined} operations
 * @returns {Operation[]}
 */
export function operationsOf(steps, operations) {
    return Array.from({ length: operations?.count ?? 0 }, (_, k) => {
        const at = /** @type {Records} */ (operations).from + k;
        return { r: recordField(steps, at, 2), multiplier: recordField(steps, at, 3) };
    });
}

