// steps.js - the steps of each report as the engine itself recorded them
// (its step log, steplog.js), kept apart from the session's text, and the
// step that a line of the session shows: the scale factors beside "1.
// Original", a pivot search and exchange, an elimination pass of either
// phase, the divisors of "4. Result", the check of "5. Verification".
//
// Nothing here computes a step again: every figure is a double that the
// engine used. The session says where a line lies (its report and
// section); the report's shape (shape.js's printouts, each the trace's
// label, the pair title, n rows and a blank line) says which printout of
// the section it is.
//
//   addSteps(run, records), stepAt(line)
import { session } from './session.js';
import { STEP, WIDTH } from './steplog.js';
import { TITLES } from './shape.js';

/** @typedef {{ r: number, entry: number, scale: number, measure: number }} Candidate */
/** @typedef {{ r: number, multiplier: number }} Operation */
/**
 * A report's steps: its size, the scale factors of the loaded rows, for each
 * forward column its candidates in the order compared, the row chosen and
 * the row operations below the pivot; the backward phase's row operations
 * by pivot column; the divisors of the rows; the largest |P - I| entry.
 * @typedef {{ n: number, scales: number[],
 *             columns: Array<{ p: number, candidates: Candidate[], pivot: number, operations: Operation[] }>,
 *             backward: Map<number, Operation[]>, divisors: number[], check: number | null }} ReportSteps
 */
/**
 * What a line shows: its report's steps, and the step.
 * @typedef {{ steps: ReportSteps, report: import('./session.js').Report } & (
 *     { kind: 'original' } | { kind: 'exchange', p: number } | { kind: 'forward', p: number } |
 *     { kind: 'backward', p: number } | { kind: 'noElimination' } | { kind: 'result' } |
 *     { kind: 'verification' })} Step
 */

const kept = {
    /** @type {Map<number, Array<Float64Array[]>>} */
    runs: new Map(),              // run -> each report's records, in the parts they came in
    /** @type {{ parts: Float64Array[], partsCount: number, steps: ReportSteps } | null} */
    parsed: null,                 // the report read last, as far as its parts had come
};

/**
 * Records of the step log for the run, in the order the engine made them.
 * @param {number} run
 * @param {Float64Array} records
 */
export function addSteps(run, records) {
    let reports = kept.runs.get(run);
    if (reports === undefined) {
        reports = [];
        kept.runs.set(run, reports);
    }
    let from = 0;
    for (let at = 0; at < records.length; at += WIDTH) {
        if (records[at] !== STEP.report)
            continue;
        if (at > from && reports.length > 0)
            reports[reports.length - 1].push(records.subarray(from, at));
        reports.push([]);
        from = at;
    }
    if (from < records.length && reports.length > 0)
        reports[reports.length - 1].push(records.subarray(from));
}

/**
 * @param {Float64Array[]} parts
 * @returns {ReportSteps}
 */
function parse(parts) {
    if (kept.parsed !== null && kept.parsed.parts === parts && parts.length === kept.parsed.partsCount)
        return kept.parsed.steps;
    /** @type {ReportSteps} */
    const steps = { n: 0, scales: [], columns: [], backward: new Map(), divisors: [], check: null };
    for (const records of parts)
        for (let at = 0; at < records.length; at += WIDTH) {
            const [kind, p, r, value, scale, measure] = records.subarray(at, at + WIDTH);
            if (kind === STEP.report) {
                steps.n = p;
            } else if (kind === STEP.scale) {
                steps.scales[r] = value;
            } else if (kind === STEP.candidate) {
                if (r === p)
                    steps.columns.push({ p, candidates: [], pivot: p, operations: [] });
                steps.columns[steps.columns.length - 1].candidates.push({ r, entry: value, scale, measure });
            } else if (kind === STEP.pivot) {
                steps.columns[steps.columns.length - 1].pivot = r;
            } else if (kind === STEP.multiplier && r > p) {
                steps.columns[p].operations.push({ r, multiplier: value });
            } else if (kind === STEP.multiplier) {
                const operations = steps.backward.get(p) ?? [];
                operations.push({ r, multiplier: value });
                steps.backward.set(p, operations);
            } else if (kind === STEP.divisor) {
                steps.divisors[r] = value;
            } else if (kind === STEP.check) {
                steps.check = value;
            }
        }
    kept.parsed = { parts, steps, partsCount: parts.length };
    return steps;
}

/**
 * The step that a line of the session shows, or null where it shows none
 * (before a report, or where the engine's steps are not there).
 * @param {number} line
 * @returns {Step | null}
 */
export function stepAt(line) {
    const where = session.where(line);
    const report = where.report;
    if (report === null || where.section === null || where.sectionLine === null)
        return null;
    const parts = kept.runs.get(report.run)?.[report.inRun];
    if (parts === undefined || parts.length === 0)
        return null;
    const steps = parse(parts);
    const n = steps.n;
    // A section's printouts start two lines below its title, after its
    // rule; each is the label, the pair title, n rows and a blank line.
    const block = Math.max(0, Math.floor((line - (where.sectionLine + 2)) / (n + 3)));
    switch (where.section) {
    case TITLES[0]:
        return { steps, report, kind: 'original' };
    case TITLES[1]: {
        /** @type {Array<{ kind: 'exchange' | 'forward', p: number }>} */
        const traces = [];
        for (const column of steps.columns) {
            if (column.pivot !== column.p)
                traces.push({ kind: 'exchange', p: column.p });
            traces.push({ kind: 'forward', p: column.p });
        }
        if (traces.length === 0)
            return { steps, report, kind: 'noElimination' };
        return { steps, report, ...traces[Math.min(block, traces.length - 1)] };
    }
    case TITLES[2]:
        if (n < 2)
            return { steps, report, kind: 'noElimination' };
        return { steps, report, kind: 'backward', p: Math.max(1, n - 1 - block) };
    case TITLES[3]:
        return { steps, report, kind: 'result' };
    case TITLES[4]:
        return steps.check === null ? null : { steps, report, kind: 'verification' };
    default:
        return null;
    }
}
