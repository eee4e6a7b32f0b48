// steplog.js - the program's step log (src/steps.h) as its host keeps it:
// the imports of the module "gauss_jordan_steps" that the WebAssembly
// program calls as its engine works, each call a record of six doubles in a
// growing block. The page's worker sends the records with the output;
// node's runner (tests/e2e/run_wasi.mjs) keeps them the same way, so that a
// run under node pays what the page's run pays.
//
//   const log = new StepLog();   instance imports: { gauss_jordan_steps: stepImports(log) }
//   log.take()                   the records so far, and the log empty again

/** The kinds of record, as the first double of each. */
export const STEP = { report: 0, scale: 1, candidate: 2, pivot: 3, multiplier: 4, divisor: 5, check: 6 };
/** Doubles a record: kind, column (or n), row, value, scale factor, measure. */
export const WIDTH = 6;

export class StepLog {
    constructor() {
        this.records = new Float64Array(WIDTH * 4096);
        this.count = 0;                    // records kept
    }

    /**
     * @param {number} kind
     * @param {number} p
     * @param {number} r
     * @param {number} value
     * @param {number} scale
     * @param {number} measure
     */
    add(kind, p, r, value, scale, measure) {
        let at = this.count * WIDTH;
        if (at + WIDTH > this.records.length) {
            const grown = new Float64Array(this.records.length * 2);
            grown.set(this.records);
            this.records = grown;
        }
        const records = this.records;
        records[at++] = kind;
        records[at++] = p;
        records[at++] = r;
        records[at++] = value;
        records[at++] = scale;
        records[at] = measure;
        ++this.count;
    }

    /** The records so far, in a block of their own; the log is empty again. */
    take() {
        const taken = this.records.slice(0, this.count * WIDTH);
        this.count = 0;
        return taken;
    }
}

/**
 * The program's imports of its step log, each kept in the log.
 * @param {StepLog} log
 */
export function stepImports(log) {
    return {
        report: (/** @type {number} */ n) => log.add(STEP.report, n, 0, 0, 0, 0),
        scale: (/** @type {number} */ r, /** @type {number} */ scale) => log.add(STEP.scale, 0, r, scale, 0, 0),
        candidate: (/** @type {number} */ p, /** @type {number} */ r, /** @type {number} */ entry,
                    /** @type {number} */ scale, /** @type {number} */ measure) =>
            log.add(STEP.candidate, p, r, entry, scale, measure),
        pivot: (/** @type {number} */ p, /** @type {number} */ row) => log.add(STEP.pivot, p, row, 0, 0, 0),
        multiplier: (/** @type {number} */ p, /** @type {number} */ r, /** @type {number} */ multiplier) =>
            log.add(STEP.multiplier, p, r, multiplier, 0, 0),
        divisor: (/** @type {number} */ r, /** @type {number} */ divisor) => log.add(STEP.divisor, 0, r, divisor, 0, 0),
        check: (/** @type {number} */ largest) => log.add(STEP.check, 0, 0, largest, 0, 0),
    };
}
