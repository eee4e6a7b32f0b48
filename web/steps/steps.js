// steps.js - the steps of each report as the engine itself recorded them
// (its step log, steplog.js), kept apart from the session's text, and the
// step that a line of the session shows: the scale factors beside "1.
// Original", a pivot search and exchange, an elimination pass of either
// phase, the divisors of "4. Result", the check of "5. Verification".
//
// Nothing here computes a step again: every figure is a double that the
// engine used. The session says where a line lies (its report and
// section); the report's layout (layout.js: each printout of a section is
// a trace's label, the pair title, n rows and a line end) says which
// printout of the section it is.
//
//   addSteps(run, records), stepsOf(report), stepAt(line), stepFrom(line, direction)
//
// The records themselves are read as steps in report/records.js.
import { AFTER_TITLE, RECORD_WIDTH as WIDTH, STEP, TRACE_LINES } from '../report/layout.js';
import { readSteps } from '../report/records.js';
import { session } from '../session/session.js';

/** @typedef {import('../report/records.js').ReportSteps} ReportSteps */

/**
 * A step of a report: its report's steps, the step, the line where its
 * printout's trace begins, the first line that shows it (its section's
 * title for a section's first printout), the line of its pair printout's
 * title, and the line of its section's title.
 * @typedef {{ steps: ReportSteps, report: import('../session/session.js').Report, line: number, from: number,
 *             printout: number | null, section: number } & What} Step
 */
/**
 * What a step is, and its column where it has one.
 * @typedef {{ kind: 'original' } | { kind: 'exchange', p: number } | { kind: 'forward', p: number } |
 *           { kind: 'backward', p: number } | { kind: 'noElimination', backward: boolean } | { kind: 'result' } |
 *           { kind: 'verification' }} What
 */

const kept = {
    /** @type {Map<number, Array<Float64Array[]>>} */
    runs: new Map(),              // run -> each report's records, in the parts they came in
    /** @type {WeakMap<import('../session/session.js').Report, { steps: ReportSteps, sections: string, list: Step[] }>} */
    lists: new WeakMap(),         // a report's steps in order, as far as its sections and records had come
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
 * Every step of a report as far as its output has come, in order, each with
 * the line where its printout's trace begins (for "1. Original", "4. Result"
 * and "5. Verification", their title's line) and the line of the pair
 * printout's title (null for the verification's product). Empty where the
 * engine's steps are not there.
 * @param {import('../session/session.js').Report} report
 * @returns {Step[]}
 */
export function stepsOf(report) {
    const parts = kept.runs.get(report.run)?.[report.inRun];
    if (parts === undefined || parts.length === 0)
        return [];
    const steps = readSteps(parts);
    // Sections are added at the end and dropped from the start.
    const sections = `${session.sections.length}:${session.firstLine}`;
    const known = kept.lists.get(report);
    if (known !== undefined && known.steps === steps && known.sections === sections)
        return known.list;
    /** @type {Step[]} */
    const list = [];
    kept.lists.set(report, { steps, sections, list });
    for (const section of session.sections)
        if (section.report === report)
            SECTION_STEPS[section.name](section, steps, step => list.push({ steps, report, section: section.line, ...step }));
    return list;
}

/**
 * The steps of each section, by its name: every section the program writes
 * has its entry (the types fail without one). A section's first printout
 * starts AFTER_TITLE lines below its title (the title's line and the
 * rule's); each printout of a forward or backward section is a trace of
 * TRACE_LINES + n lines.
 * @typedef {(step: What & { line: number, from: number, printout: number | null }) => void} AddStep
 * @type {Record<import('../report/layout.js').SectionName,
 *               (section: import('../session/session.js').Section, steps: ReportSteps, add: AddStep) => void>}
 */
const SECTION_STEPS = {
    original: (section, _, add) => add({ kind: 'original', line: section.line, from: section.line,
                                         printout: section.line + AFTER_TITLE }),
    forward: (section, steps, add) => {
        const { block, from } = traces(section, steps.n);
        let b = 0;
        for (const column of steps.columns) {
            if (column.pivot !== column.p) {
                add({ kind: 'exchange', p: column.p, line: block(b), from: from(b), printout: block(b) + 1 });
                ++b;
            }
            add({ kind: 'forward', p: column.p, line: block(b), from: from(b), printout: block(b) + 1 });
            ++b;
        }
        if (steps.n < 2)
            add({ kind: 'noElimination', backward: false, line: section.line, from: section.line, printout: null });
    },
    backward: (section, steps, add) => {
        const { block, from } = traces(section, steps.n);
        for (let p = steps.n - 1; p >= 1; --p)
            add({ kind: 'backward', p, line: block(steps.n - 1 - p), from: from(steps.n - 1 - p),
                  printout: block(steps.n - 1 - p) + 1 });
        if (steps.n < 2)
            add({ kind: 'noElimination', backward: true, line: section.line, from: section.line, printout: null });
    },
    result: (section, _, add) => add({ kind: 'result', line: section.line, from: section.line,
                                       printout: section.line + AFTER_TITLE }),
    verification: (section, steps, add) => {
        if (steps.check !== null)
            add({ kind: 'verification', line: section.line, from: section.line, printout: null });
    },
};

/**
 * Where the b-th trace of a section begins, and the first line that shows
 * it: the section's title and rule belong to its first.
 * @param {import('../session/session.js').Section} section
 * @param {number} n
 */
function traces(section, n) {
    const block = (/** @type {number} */ b) => section.line + AFTER_TITLE + b * (TRACE_LINES + n);
    return { block, from: (/** @type {number} */ b) => (b === 0 ? section.line : block(b)) };
}
/**
 * The step that a line of the session shows, or null where it shows none
 * (before a report, in a section with no step, or where the engine's steps
 * are not there): the last step of its section that begins at or above it.
 * @param {number} line
 * @returns {Step | null}
 */
export function stepAt(line) {
    const { report, sectionLine } = session.where(line);
    if (report === null)
        return null;
    let found = null;
    for (const step of stepsOf(report))
        if (step.section === sectionLine && (step.from <= line || found === null))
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
    let next = 0;                  // the first report to look in past this one's steps
    if (here !== null) {
        const list = stepsOf(here.report);
        const index = list.findIndex(step => step.line === here.line && step.kind === here.kind);
        if (index + direction >= 0 && index + direction < list.length)
            return list[index + direction];
        next = reports.indexOf(here.report) + direction;
    } else {
        const after = reports.findIndex(report => report.line > line);
        const k = after < 0 ? reports.length : after;
        next = direction > 0 ? k : k - 1;
    }
    for (let at = next; at >= 0 && at < reports.length; at += direction) {
        const list = stepsOf(reports[at]);
        if (list.length > 0)
            return direction > 0 ? list[0] : list[list.length - 1];
    }
    return null;
}
