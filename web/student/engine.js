// engine.js - the program's elimination over its rules (engine.wasm,
// web/student/engine_wasm.cpp), run beside the report and never in it: a pivot
// rule, an arithmetic (IEEE double, or k digits rounded or chopped) and a
// slip, the rule with one change in one step. What it did comes back as
// the program's own would: its step log's records, read as a report's
// steps are (steps.js), the matrices it left, the pair after the step
// asked for, and the largest entry of A after each forward pass.
//
//   const engine = await Engine.create(module);   or await loadEngine() in the page
//   engine.run(file, n, { rule, digits, chopping, slip, at, keep, order }) -> a Run
//   engine.step(state, n, kind, column, way) -> one step from a state
import { DIGITS, ENGINE_MOST_SIZE, KEPT, ONE_STEPS, ORDERS, PHASES, RECORD_WIDTH, REFUSALS, RULES, SLIPS } from '../report/layout.js';
import { readSteps } from '../report/records.js';

/** @typedef {typeof RULES[number]} Rule  a pivot rule, as the program's enum has them (layout.js) */
/** @typedef {typeof SLIPS[number]} Slip  a slip, the same way */
/** @typedef {typeof ORDERS[number]} Order  an order of the divisions: the program's (divisionsLast), or divideFirst */
/** @typedef {typeof ONE_STEPS[number]} OneStep  a step that the engine runs alone from a state */
/**
 * Where a slip is made, or which step's pair is kept: the scale factors,
 * column p's search and pass below the pivot, column p's pass above it,
 * the divisions.
 * @typedef {{ phase: typeof PHASES[number], column: number }} Place
 */
/**
 * How to run: the rule, the digits (0: IEEE double) and whether they are
 * chopped, the slip and where, the step whose pair to keep, whether the
 * slip without absolute values in a search takes the scale factors
 * without them too (each row's largest entry) or as the rule has them,
 * and the order of the divisions.
 * @typedef {{ rule?: Rule, digits?: number, chopping?: boolean, slip?: Slip, at?: Place, keep?: Place | null,
 *             signedScales?: boolean, order?: Order }} Way
 */
/**
 * A state that a step runs from: the pair [A, B] and the scale factors of
 * the rows at each place, of the loaded rows where they were loaded, and
 * without absolute values (these two may be the first, where no slip
 * needs them).
 * @typedef {{ pair: [number[][], number[][]], scales: number[], loadedScales?: number[], signedScales?: number[] }} State
 */
/**
 * One step run from a state: its records read as a report's steps are, and
 * the state after it.
 * @typedef {{ steps: import('../report/records.js').ReportSteps, records: Float64Array, after: State }} StepRun
 */
/**
 * A run: its steps as a report's are read; A as read (rounded to the
 * digits); A and B as the divisions left them (B the inverse); the pair
 * [A, B] after the step kept (null where no step was asked for); the
 * largest |a_ij| of A as loaded and after each forward pass; the pivot of
 * each column.
 * @typedef {{ steps: import('../report/records.js').ReportSteps, records: Float64Array, loaded: number[][], left: number[][],
 *             right: number[][], pair: [number[][], number[][]] | null, largest: number[], pivots: number[] }} Run
 */

// The program's own (layout.js, written from its enums): no copy here.
export { RULES, SLIPS };
export const MOST_SIZE = ENGINE_MOST_SIZE;
export const FEWEST_DIGITS = DIGITS.fewest;
export const MOST_DIGITS = DIGITS.most;
const ERRNO_BADF = 8;

const loading = {
    /** @type {Promise<Engine> | null} */
    engine: null,                 // the page's engine, fetched the first time it is asked for
};

/**
 * engine.wasm's exports.
 * @typedef {{ memory: WebAssembly.Memory, room: (size: number) => number,
 *             run: (...numbers: number[]) => number, step: (...numbers: number[]) => number, state: () => number,
 *             records: () => number, loaded: () => number, left: () => number,
 *             right: () => number, pair: () => number, largest: () => number, pivots: () => number }} EngineExports
 */

export class Engine {
    /** @param {WebAssembly.Instance} instance */
    constructor(instance) {
        this.exports = /** @type {EngineExports} */ (/** @type {unknown} */ (instance.exports));
    }

    // The C library's stream calls that the module links but never makes
    // (see engine_wasm.cpp) fail if they ever are.
    /** @param {WebAssembly.Module} module */
    static async create(module) {
        const fail = () => ERRNO_BADF;
        const imports = { wasi_snapshot_preview1: { fd_close: fail, fd_seek: fail, fd_write: fail } };
        return new Engine(await WebAssembly.instantiate(module, imports));
    }

    /**
     * The elimination of the data file's first n*n numbers, as the program
     * reads them, the way asked for.
     * @param {Uint8Array} file
     * @param {number} n
     * @param {Way} way
     * @returns {Run}
     */
    run(file, n, way = {}) {
        const { rule = 'scaled', digits = 0, chopping = false, slip = 'none', at = { phase: 'scales', column: 0 },
                keep = null, signedScales = false, order = 'divisionsLast' } = way;
        if (n < 1 || n > MOST_SIZE)
            throw new RangeError(`the engine runs sizes 1 to ${MOST_SIZE}, not ${n}`);
        const { exports } = this;
        const room = exports.room(file.length);
        if (room === 0 && file.length > 0)
            throw new Error('no room for the data file');
        new Uint8Array(exports.memory.buffer, room, file.length).set(file);
        const count = exports.run(file.length, n, RULES.indexOf(rule), digits, chopping ? 1 : 0, SLIPS.indexOf(slip),
                                  PHASES.indexOf(at.phase), at.column, keep === null ? KEPT.scales : KEPT[keep.phase] ?? -2,
                                  keep === null ? -1 : keep.column, signedScales ? 1 : 0, ORDERS.indexOf(order));
        if (count < 0)
            throw new RangeError(refused(count, { n, rule, digits, slip, at, keep, order }));
        const doubles = (/** @type {number} */ pointer, /** @type {number} */ length) =>
            Array.from(new Float64Array(exports.memory.buffer, pointer, length));
        const square = (/** @type {number[]} */ values) =>
            Array.from({ length: n }, (_, r) => values.slice(r * n, r * n + n));
        const records = new Float64Array(exports.memory.buffer, exports.records(), count * RECORD_WIDTH).slice();
        const pair = doubles(exports.pair(), 2 * n * n);
        return {
            steps: readSteps([records]),
            records,
            loaded: square(doubles(exports.loaded(), n * n)),
            left: square(doubles(exports.left(), n * n)),
            right: square(doubles(exports.right(), n * n)),
            pair: keep === null ? null : [square(pair.slice(0, n * n)), square(pair.slice(n * n))],
            largest: doubles(exports.largest(), n),
            pivots: doubles(exports.pivots(), n),
        };
    }

    /**
     * One step of size n from a state, the way asked for: column p's
     * search, its pass below or above the pivot, its whole pass of the
     * order that divides first, or the divisions. In k digits every figure
     * of the state is first taken to its digits, as the engine takes a
     * student's.
     * @param {State} state
     * @param {number} n
     * @param {OneStep} kind
     * @param {number} column
     * @param {Way} way
     * @returns {StepRun}
     */
    step(state, n, kind, column, way = {}) {
        const { rule = 'scaled', digits = 0, chopping = false, slip = 'none', at = { phase: 'scales', column: 0 },
                signedScales = false, order = 'divisionsLast' } = way;
        if (n < 1 || n > MOST_SIZE)
            throw new RangeError(`the engine runs sizes 1 to ${MOST_SIZE}, not ${n}`);
        const { exports } = this;
        const block = new Float64Array(exports.memory.buffer, exports.state(), 2 * n * n + 3 * n);
        block.set([...state.pair[0].flat(), ...state.pair[1].flat(), ...state.scales,
                   ...(state.loadedScales ?? state.scales), ...(state.signedScales ?? state.scales)]);
        const count = exports.step(n, RULES.indexOf(rule), digits, chopping ? 1 : 0, SLIPS.indexOf(slip),
                                   PHASES.indexOf(at.phase), at.column, signedScales ? 1 : 0, ORDERS.indexOf(order),
                                   ONE_STEPS.indexOf(kind), column);
        if (count < 0)
            throw new RangeError(refused(count, { n, rule, digits, slip, at, keep: null, order, kind }));
        const records = new Float64Array(exports.memory.buffer, exports.records(), count * RECORD_WIDTH).slice();
        const after = Array.from(new Float64Array(exports.memory.buffer, exports.state(), 2 * n * n + 3 * n));
        const square = (/** @type {number} */ from) => Array.from({ length: n }, (_, r) => after.slice(from + r * n, from + r * n + n));
        const scalesAt = (/** @type {number} */ k) => after.slice(2 * n * n + k * n, 2 * n * n + (k + 1) * n);
        // The records of one step begin with no report: they are read as a
        // report of size n whose other steps are not there.
        const report = new Float64Array(RECORD_WIDTH);
        report[1] = n;
        const joined = new Float64Array(report.length + records.length);
        joined.set(report);
        joined.set(records, report.length);
        return { steps: readSteps([joined]), records,
                 after: { pair: [square(0), square(n * n)], scales: scalesAt(0), loadedScales: scalesAt(1),
                          signedScales: scalesAt(2) } };
    }
}

/**
 * What the module's run() or step() refused, said with the value it refused.
 * @param {number} code
 * @param {{ n: number, rule: string, digits: number, slip: string, at: Place, keep: Place | null, order: string,
 *           kind?: string }} way
 */
function refused(code, way) {
    /** @type {Record<keyof typeof REFUSALS, string>} */
    const said = {
        size: `the engine runs sizes 1 to ${MOST_SIZE}, not ${way.n}`,
        rule: `no pivot rule ${JSON.stringify(way.rule)}: the rules are ${RULES.join(', ')}`,
        digits: `no arithmetic of ${way.digits} digits: 0 (IEEE double) or ${FEWEST_DIGITS} to ${MOST_DIGITS}`,
        slip: `no slip ${JSON.stringify(way.slip)}: the slips are ${SLIPS.join(', ')}`,
        phase: `no phase ${JSON.stringify(way.at.phase)}: the phases are ${PHASES.join(', ')}`,
        kept: `no step ${JSON.stringify(way.keep?.phase)} to keep: the steps are ${PHASES.join(', ')}`,
        order: `no order of the divisions ${JSON.stringify(way.order)}: the orders are ${ORDERS.join(', ')}`,
        step: `no step ${JSON.stringify(way.kind)} to run alone: the steps are ${ONE_STEPS.join(', ')}`,
    };
    const refusal = /** @type {Array<keyof typeof REFUSALS>} */ (Object.keys(REFUSALS)).find(name => REFUSALS[name] === code);
    return refusal === undefined ? `the engine refused the run (${code})` : said[refusal];
}

/**
 * The page's engine: engine.wasm fetched and compiled the first time it is
 * asked for (a failure is tried again at the next ask).
 * @param {string} url
 * @returns {Promise<Engine>}
 */
export function loadEngine(url = 'engine.wasm') {
    loading.engine ??= (async () => {
        const response = await fetch(url);
        if (!response.ok)
            throw Object.assign(new Error(`${url}: HTTP ${response.status} ${response.statusText}`.trim()),
                                { file: url, status: `${response.status} ${response.statusText}`.trim() });
        return Engine.create(await WebAssembly.compile(await response.arrayBuffer()));
    })().catch(error => {
        loading.engine = null;
        throw error;
    });
    return loading.engine;
}
