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
//   addSteps(run, records), stepsOf(report), stepAt(line), stepFrom(line, direction)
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
 * A step of a report: its report's steps, the step, the line where its
 * printout's trace begins, the first line that shows it (its section's
 * title for a section's first printout) and the line of its pair
 * printout's title.
 * @typedef {{ steps: ReportSteps, report: import('./session.js').Report, line: number, from: number,
 *             printout: number | null } & (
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
 * Every step of a report as far as its output has come, in order, each with
 * the line where its printout's trace begins (for "1. Original", "4. Result"
 * and "5. Verification", their title's line) and the line of the pair
 * printout's title (null for the verification's product). Empty where the
 * engine's steps are not there.
 * @param {import('./session.js').Report} report
 * @returns {Step[]}
 */
export function stepsOf(report) {
    const parts = kept.runs.get(report.run)?.[report.inRun];
    if (parts === undefined || parts.length === 0)
        return [];
    const steps = parse(parts);
    const n = steps.n;
    /** @type {Step[]} */
    const list = [];
    /** @param {any} step */
    const add = step => list.push({ steps, report, ...step });
    for (const section of session.sections) {
        if (section.report !== report)
            continue;
        // A section's printouts start two lines below its title, after its
        // rule; each is the label, the pair title, n rows and a blank line.
        const block = (/** @type {number} */ b) => section.line + 2 + b * (n + 3);
        // The section's title and rule belong to its first printout.
        const from = (/** @type {number} */ b) => (b === 0 ? section.line : block(b));
        if (section.title === TITLES[0]) {
            add({ kind: 'original', line: section.line, from: section.line, printout: section.line + 2 });
        } else if (section.title === TITLES[1]) {
            let b = 0;
            for (const column of steps.columns) {
                if (column.pivot !== column.p) {
                    add({ kind: 'exchange', p: column.p, line: block(b), from: from(b), printout: block(b) + 1 });
                    ++b;
                }
                add({ kind: 'forward', p: column.p, line: block(b), from: from(b), printout: block(b) + 1 });
                ++b;
            }
            if (n < 2)
                add({ kind: 'noElimination', line: section.line, from: section.line, printout: null });
        } else if (section.title === TITLES[2]) {
            for (let p = n - 1; p >= 1; --p)
                add({ kind: 'backward', p, line: block(n - 1 - p), from: from(n - 1 - p), printout: block(n - 1 - p) + 1 });
            if (n < 2)
                add({ kind: 'noElimination', line: section.line, from: section.line, printout: null });
        } else if (section.title === TITLES[3]) {
            add({ kind: 'result', line: section.line, from: section.line, printout: section.line + 2 });
        } else if (section.title === TITLES[4] && steps.check !== null) {
            add({ kind: 'verification', line: section.line, from: section.line, printout: null });
        }
    }
    return list;
}

/**
 * The step that a line of the session shows, or null where it shows none
 * (before a report, or where the engine's steps are not there): the last
 * step of its report that begins at or above it.
 * @param {number} line
 * @returns {Step | null}
 */
export function stepAt(line) {
    const report = session.where(line).report;
    if (report === null)
        return null;
    let found = null;
    for (const step of stepsOf(report))
        if (step.from <= line || found === null)
            found = step;
    return found;
}

/**
 * The step before or after a line's (the first of the next report after a
 * report's last), or null at either end.
 * @param {number} line
 * @param {1 | -1} direction
 * @returns {Step | null}
 */
export function stepFrom(line, direction) {
    const here = stepAt(line);
    const reports = session.reports;
    let k = here === null ? reports.findIndex(report => report.line > line) : reports.indexOf(here.report);
    if (k < 0)
        k = direction > 0 ? reports.length : reports.length - 1;
    if (here === null) {
        const first = direction > 0 ? k : k - 1;
        for (let at = first; at >= 0 && at < reports.length; at += direction) {
            const list = stepsOf(reports[at]);
            if (list.length > 0)
                return direction > 0 ? list[0] : list[list.length - 1];
        }
        return null;
    }
    const list = stepsOf(here.report);
    const index = list.findIndex(step => step.line === here.line && step.kind === here.kind);
    if (index + direction >= 0 && index + direction < list.length)
        return list[index + direction];
    for (let at = k + direction; at >= 0 && at < reports.length; at += direction) {
        const other = stepsOf(reports[at]);
        if (other.length > 0)
            return direction > 0 ? other[0] : other[other.length - 1];
    }
    return null;
}
