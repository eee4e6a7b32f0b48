// save.js - a run of the session saved as a file: its text as the console
// shows it, the answers typed among it (UTF-8); or the bytes the console
// program writes (code page 949, the same file as gauss-jordan >
// report.txt), as far as the session keeps them; or its text with each
// step's explanation before the printout it made (UTF-8). The run is the
// one at the top of the view; the file is named by the time the run began
// (and its number after the first), and the page says what it saved.
import { say } from '../console/announce.js';
import { stepOptions } from '../steps/choices.js';
import { explanationText } from '../steps/explain.js';
import { session } from '../session/session.js';
import { stepsOf } from '../steps/steps.js';
import * as view from '../console/view.js';

const saver = {
    utf8: /** @type {HTMLElement} */ (document.getElementById('save-utf8')),
    cp949: /** @type {HTMLElement} */ (document.getElementById('save-cp949')),
    steps: /** @type {HTMLElement} */ (document.getElementById('save-steps')),
};

const LINES_A_PART = 8192;        // lines of the run with steps joined into one part of its file

/**
 * 2026-12-17-061503: the local time, in an order that sorts.
 * @param {Date} date
 */
function stamp(date) {
    const two = (/** @type {number} */ value) => String(value).padStart(2, '0');
    return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}-` +
           `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
}

/**
 * @param {Blob[]} parts
 * @param {string} name
 * @param {string} type
 */
function download(parts, name, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob(parts, { type }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

/** @param {import('../session/session.js').Run} run @param {string} kind  the name's ending */
const fileName = (run, kind) => `gauss-jordan-${stamp(run.started)}${run.number > 1 ? `-run${run.number}` : ''}${kind}.txt`;

// The console program's bytes, as far as the session keeps them. A Blob
// takes a copy of its parts as it is made, so each kept block is unpacked
// by the page's packers in turn.
function saveBytes() {
    const run = session.where(view.topPlace()).run;
    const name = fileName(run, '-cp949');
    const parts = [];
    let length = 0;
    // What Practice covers is not saved.
    for (const bytes of session.outputBytes(run.number, view.coveredFrom())) {
        const part = new Blob([/** @type {Uint8Array<ArrayBuffer>} */ (bytes)]);
        length += part.size;
        parts.push(part);
    }
    download(parts, name, 'text/plain');
    say('saved', name, length, false);
}

// The run's lines as the console shows them, the answers typed among them;
// with steps, before the first line of each step's printout, its
// explanation, each line of it marked "» ".
/** @param {boolean} withSteps */
function saveText(withSteps) {
    const run = session.where(view.topPlace()).run;
    const name = fileName(run, withSteps ? '-steps' : '');
    const next = session.runs.find(each => each.number === run.number + 1);
    const first = Math.max(session.firstLine, run.line + (run.number > 1 ? 1 : 0));
    // What Practice covers is not saved.
    const last = Math.min(next === undefined ? session.lastLine : next.line - 1, view.coveredFrom() - 1);
    /** @type {Map<number, string>} */
    const explained = new Map();
    const options = stepOptions();
    // A step of a whole section (its title's line) is told before the
    // section, above its opening rule.
    const titles = new Set(session.sections.map(section => section.line));
    for (const report of withSteps ? session.reports : [])
        if (report.run === run.number)
            for (const step of stepsOf(report))
                if (!view.stepCovered(step.line)) {
                    const told = explanationText(step, options).map(line => `» ${line}`).join('\n');
                    const at = titles.has(step.line) ? step.line - 1 : step.line;
                    explained.set(at, explained.has(at) ? `${explained.get(at)}\n${told}` : told);
                }
    const parts = [];
    let length = 0;
    let lines = [];
    for (let line = first; line <= last; ++line) {
        const step = explained.get(line);
        if (step !== undefined)
            lines.push(step.replace(/\n$/, ''));
        lines.push(session.line(line, undefined, view.pageText));
        if (lines.length >= LINES_A_PART || line === last) {
            const part = new Blob([lines.join('\n') + (line === last ? '' : '\n')]);
            length += part.size;
            parts.push(part);
            lines = [];
        }
    }
    download(parts, name, 'text/plain;charset=utf-8');
    say('saved', name, length, true);
}

saver.utf8.addEventListener('click', () => saveText(false));
saver.steps.addEventListener('click', () => saveText(true));
saver.cp949.addEventListener('click', saveBytes);
