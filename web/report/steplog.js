// steplog.js - the program's step log (src/steps.h) as its host keeps it:
// the records of doubles (their layout in layout.js) that the WebAssembly
// program writes into its memory as its engine works, handed over a block at a time through the
// import "gauss_jordan_steps.flush" and kept in a growing block here. The
// page's worker sends the records with the output; node's runner
// (tests/e2e/run_wasi.mjs) keeps them the same way, so that a run under
// node pays what the page's run pays.
//
//   const log = new StepLog();   instance imports: { gauss_jordan_steps: stepImports(log) }
//   log.memory = instance.exports.memory
//   log.take()                   the records so far, and the log empty again

import { RECORD_WIDTH as WIDTH } from './layout.js';

export class StepLog {
    constructor() {
        this.records = new Float64Array(WIDTH * 4096);
        this.count = 0;                    // records kept
        /** @type {WebAssembly.Memory | null} */
        this.memory = null;                // the program's, where it writes its records
    }

    /** @param {Float64Array} records  whole records, copied in */
    addAll(records) {
        const at = this.count * WIDTH;
        if (at + records.length > this.records.length) {
            let length = this.records.length * 2;
            while (length < at + records.length)
                length *= 2;
            const grown = new Float64Array(length);
            grown.set(this.records.subarray(0, at));
            this.records = grown;
        }
        this.records.set(records, at);
        this.count += records.length / WIDTH;
    }

    /** The records so far, in a block of their own; the log is empty again. */
    take() {
        const taken = this.records.slice(0, this.count * WIDTH);
        this.count = 0;
        return taken;
    }
}

/**
 * The program's import of its step log: a block of records in its memory
 * (src/steps_wasi.cpp), each kept in the log. The memory is the
 * instance's, given once it is made (log.memory).
 * @param {StepLog} log
 */
export function stepImports(log) {
    return {
        flush: (/** @type {number} */ pointer, /** @type {number} */ count) => {
            const records = new Float64Array(/** @type {WebAssembly.Memory} */ (log.memory).buffer, pointer, count * WIDTH);
            log.addAll(records);
        },
    };
}
