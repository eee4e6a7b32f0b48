// stepview.js - the steps pane beside the console: for the printout in
// view, what the engine did and why (explain.js tells it), rendered;
// Previous step and Next step (and the keys [ and ]), a short sentence for
// a screen reader at each move, the step's marks over the console's lines
// (the pivot entry, the rows it changed), and the step copied as text or
// LaTeX. The pane never touches the program's text. What Practice covers
// (view.js) it does not show, nor copy.
//
//   onStep(listener), onPane(listener), stepInView(), paneMade()
import { say } from '../console/announce.js';
import { stepOptions } from './choices.js';
import { byId, element } from '../common/dom.js';
import { explain, explanationText, told } from './explain.js';
import { MOST_SIZE } from './fractions.js';
import { BEFORE_PRODUCT, TRACE_LINES } from '../report/layout.js';
import { onLanguage, t } from '../common/language.js';
import { copyText } from '../console/selection.js';
import { session } from '../session/session.js';
import { fieldsOfLine, rowWidth } from '../report/shape.js';
import { stepAt, stepFrom, stepsOf } from './steps.js';
import * as view from '../console/view.js';

/** @typedef {import('./steps.js').Step} Step */
/** @typedef {import('./explain.js').Part} Part */

const MOST_COPIED = 16 << 20;     // bytes of a run whose steps, printouts and all, a copy takes

const pane = {
    body: byId('steps'),
    previous: /** @type {HTMLButtonElement} */ (byId('previous-step')),
    next: /** @type {HTMLButtonElement} */ (byId('next-step')),
    copy: /** @type {HTMLButtonElement} */ (byId('copy-step')),
    latex: /** @type {HTMLButtonElement} */ (byId('latex-step')),
    whole: /** @type {HTMLInputElement} */ (byId('whole-doubles')),
    wholeRun: /** @type {HTMLInputElement} */ (byId('whole-run')),
    fractions: /** @type {HTMLInputElement} */ (byId('fractions')),
    fractionsNote: byId('fractions-note'),
    told: byId('step-told'),
    answer: /** @type {HTMLInputElement} */ (byId('answer')),
    shown: '',                    // the step shown, as a key of its place, language and digits
    /** @type {Step | null} */
    step: null,                   // the step shown
    pending: false,               // the pane is to be made after this frame
    /** @type {Array<(step: Step | null) => void>} */
    stepListeners: [],            // told when another step comes into view
    /** @type {Array<(step: Step | null) => void>} */
    paneListeners: [],            // told when the pane is made anew
    fitting: false,               // the tables are to be fitted in the next frame (see fitTables)
};

/** Whether the pane is made for the view as it was drawn last: no make or fitting waiting. */
export const paneMade = () => !pane.pending && !pane.fitting;

/** @param {(step: Step | null) => void} listener  told when another step comes into view */
export function onStep(listener) {
    pane.stepListeners.push(listener);
}

/** @param {(step: Step | null) => void} listener  told when the pane is made anew */
export function onPane(listener) {
    pane.paneListeners.push(listener);
}

/** The step in view, as the pane shows it. */
export const stepInView = () => pane.step;

/** @param {Part} part */
function partElement(part) {
    if (part.kind === 'say') {
        const said = element('p', '', part.warning ? 'warning' : '');
        let at = 0;
        for (const span of part.spans ?? []) {
            const figure = element('span', part.text.slice(span.from, span.to));
            figure.dataset.figure = span.key;
            said.append(part.text.slice(at, span.from), figure);
            at = span.to;
        }
        said.append(part.text.slice(at));
        return said;
    }
    if (part.kind === 'operations') {
        const list = element('ul', '', 'operations');
        for (const item of part.items) {
            const operation = element('li', item.text);
            if (item.key !== undefined)
                operation.dataset.figure = item.key;
            list.append(operation);
        }
        return list;
    }
    if (part.kind === 'matrix') {
        const table = /** @type {HTMLTableElement} */ (element('table', '', 'matrix'));
        const body = table.createTBody();
        for (const cells of part.rows) {
            const line = body.insertRow();
            for (const cell of cells)
                line.append(element('td', cell));
        }
        return table;
    }
    const table = /** @type {HTMLTableElement} */ (element('table', '', 'candidates'));
    const head = table.createTHead().insertRow();
    for (const text of part.head)
        head.append(element('th', text));
    const body = table.createTBody();
    part.rows.forEach((cells, k) => {
        const line = body.insertRow();
        if (k === part.chosen)
            line.className = 'pivot';
        cells.forEach((cell, c) => {
            const made = element('td', cell);
            const key = part.keys?.[k]?.[c];
            if (key)
                made.dataset.figure = key;
            line.append(made);
        });
    });
    return table;
}

/**
 * The lines of a step's pair printout, as the console shows them (its
 * title, then n rows), or none.
 * @param {Step} step
 */
function printoutLines(step) {
    if (step.printout === null)
        return [];
    const lines = [];
    for (let line = step.printout; line <= step.printout + step.steps.n && line <= session.lastLine; ++line)
        lines.push(session.line(line, undefined, view.pageText));
    return lines;
}

/**
 * The rows of the verification's product.
 * @param {Step} step
 */
function productLines(step) {
    const lines = [];
    const first = step.line + BEFORE_PRODUCT;
    for (let line = first; line < first + step.steps.n && line <= session.lastLine; ++line)
        lines.push(session.line(line));
    return lines;
}

/**
 * A step as plain text: its place, its explanation, and the printout it made.
 * @param {Step} step
 */
function stepText(step) {
    const lines = explanationText(step, stepOptions());
    const printout = printoutLines(step);
    if (printout.length > 0)
        lines.push('', ...printout);
    return lines.join('\n') + '\n';
}

/**
 * A step in LaTeX: the pair it printed as an augmented matrix, the
 * operation beside it; the verification's product as a matrix. The
 * fields are found as the program writes them: one wider than its column
 * leaves no blank before the next.
 * @param {Step} step
 */
function stepLatex(step) {
    const n = step.steps.n;
    const product = step.kind === 'verification';
    const lines = product ? productLines(step) : printoutLines(step).slice(1);
    const rows = lines.map(line => fieldsOfLine(line, product ? 4 : 5).map(field => field.text).join(' & '));
    const operations = explain(step, stepOptions()).flatMap(part => (part.kind === 'operations' ? part.items.map(item => item.latex) : []));
    const columns = product ? 'c'.repeat(n) : `${'c'.repeat(n)}|${'c'.repeat(n)}`;
    const matrix = rows.length === 0 ? '' : `\\left[\\begin{array}{${columns}}\n` +
        rows.map(line => `  ${line}`).join(' \\\\\n') + '\n\\end{array}\\right]';
    const beside = operations.length === 0 ? '' : `\\quad\n\\begin{array}{l}\n` +
        operations.map(operation => `  ${operation}`).join(' \\\\\n') + '\n\\end{array}';
    return `${matrix}${beside}\n`;
}

// The printout in view: the one that holds the line the view is about.
// The pane is made after the view's frame, never in it (the frame that
// shows the prompt after a long report would wait for it); while the view
// follows a report as it is written, it waits for the report to stop, as
// the printouts go by faster than they can be read. A new step draws the
// view again, for its marks.
function schedule() {
    if (pane.pending || view.followingOutput())
        return;
    pane.pending = true;
    setTimeout(() => {
        pane.pending = false;
        draw();
    }, 0);
}

function draw() {
    if (view.followingOutput())
        return;
    const step = stepAt(view.focusLine());
    const moved = step?.line !== pane.step?.line || step?.report !== pane.step?.report;
    pane.step = step;
    if (moved) {
        view.redraw();
        for (const listener of pane.stepListeners)
            listener(step);
    }
    const covered = step !== null && view.stepCovered(step.line);
    const key = step === null ? 'none' : `${step.report.run}:${step.report.inRun}:${step.kind}:${step.line}:` +
        `${step.steps.check ?? ''}:${step.steps.columns.length}:${document.documentElement.lang}:${pane.whole.checked}:` +
        `${pane.fractions.checked}:${covered}`;
    pane.copy.disabled = pane.latex.disabled = step === null;
    // Fractions are made for small sizes alone; the control says why not.
    const large = step !== null && step.steps.n > MOST_SIZE;
    pane.fractions.disabled = large;
    const why = large ? t('fractionsTooLarge', MOST_SIZE) : '';
    if (pane.fractionsNote.textContent !== why)
        pane.fractionsNote.textContent = why;
    if (key === pane.shown)
        return;
    pane.shown = key;
    pane.body.replaceChildren(...(step === null ? [element('p', t('stepsIdle'), 'idle')]
        : covered ? [element('p', t('stepPlace', step.report.number, step.steps.n), 'where'),
                     element('p', t('practiceCovered'), 'idle')]
        : [element('p', t('stepPlace', step.report.number, step.steps.n), 'where'),
           ...explain(step, stepOptions()).map(partElement),
           element('p', t('stepsSource'), 'source')]));
    fitLater();
    for (const listener of pane.paneListeners)
        listener(step);
}

// A figure of a table stays whole, on one line, while the table fits the
// pane so; a table that would not (whole doubles in a narrow pane) breaks
// its figures where it must. The tables are measured in the next frame,
// before its draws, where the layout that the last frame painted is there
// to read: a step made while the output streams forces no layout of its
// own. The same when the pane's size changes.
function fitLater() {
    if (pane.fitting)
        return;
    pane.fitting = true;
    requestAnimationFrame(() => {
        pane.fitting = false;
        fitTables();
    });
}
new ResizeObserver(fitLater).observe(pane.body);

function fitTables() {
    for (const table of pane.body.querySelectorAll('table')) {
        table.classList.remove('breaks');
        if (table.offsetWidth > pane.body.clientWidth)
            table.classList.add('breaks');
    }
}

/**
 * The view to the step before or after the one in view.
 * @param {1 | -1} direction
 */
function move(direction) {
    const step = stepFrom(view.focusLine(), direction);
    if (step === null)
        return;
    view.goToLine(Math.max(session.firstLine, step.line - 1), step.line);
    pane.told.textContent = told(step, stepOptions());
    // Made now, the pane goes to the screen in the frame that draws the
    // view there, not one frame later.
    draw();
    // A step that Practice covers shows the pair before it, which the
    // student works from, above the cover.
    if (view.stepCovered(step.line))
        view.goToLine(Math.max(session.firstLine, view.coveredFrom() - step.steps.n - TRACE_LINES - 1), step.line);
}

// The marks of the step in view under its printout: the pivot entry, and
// the rows that the step changed. Each row of a pair is n fields, the
// separator, then n fields more.
view.onMarks((first, last) => {
    const step = view.followingOutput() ? null : pane.step;
    // A phase with nothing to eliminate has no printout: its title is marked.
    if (step !== null && step.kind === 'noElimination')
        return [{ line: step.line, from: 0, to: session.width(step.line), kind: 'step-row' }];
    if (step === null || step.printout === null || step.printout > last || step.printout + step.steps.n < first)
        return [];
    const n = step.steps.n;
    const top = step.printout;
    const width = rowWidth(n);
    /** @type {number[]} */
    let changed = [];
    let pivot = -1;
    if (step.kind === 'exchange') {
        pivot = step.p;
        changed = [step.p, step.steps.columns[step.p].pivot];
    } else if (step.kind === 'forward') {
        pivot = step.p;
        changed = Array.from({ length: n - step.p - 1 }, (_, k) => step.p + 1 + k);
    } else if (step.kind === 'backward') {
        pivot = step.p;
        changed = Array.from({ length: step.p }, (_, k) => k);
    } else if (step.kind === 'result') {
        changed = Array.from({ length: n }, (_, k) => k);
    }
    /** @type {import('../console/view.js').Mark[]} */
    const marks = changed.map(r => ({ line: top + 1 + r, from: 0, to: width, kind: 'step-row' }));
    // The pivot's mark covers its figure, not the blanks before it: the
    // field as the row writes it, where a wide figure may widen it.
    if (pivot >= 0 && top + 1 + pivot <= session.lastLine) {
        const field = fieldsOfLine(session.line(top + 1 + pivot))[pivot];
        if (field !== undefined)
            marks.push({ line: top + 1 + pivot, from: field.from, to: field.to, kind: 'step-pivot' });
    }
    return marks;
});

view.onDraw(schedule);
onLanguage(() => {
    pane.shown = '';
    draw();
});
for (const control of [pane.whole, pane.fractions])
    control.addEventListener('change', () => {
        pane.shown = '';
        draw();
    });
pane.previous.addEventListener('click', () => move(-1));
pane.next.addEventListener('click', () => move(1));
/**
 * The steps that a copy takes: the one in view, or with "The whole run"
 * every step of the run in view; null where that run is too long to copy.
 * @returns {Step[] | null}
 */
function copied() {
    if (pane.step === null)
        return [];
    // What Practice covers is not copied.
    if (!pane.wholeRun.checked)
        return view.stepCovered(pane.step.line) ? [] : [pane.step];
    const run = pane.step.report.run;
    if (session.outputSize(run) > MOST_COPIED) {
        say('tooLongToCopy', session.outputSize(run));
        return null;
    }
    return session.reports.filter(report => report.run === run).flatMap(stepsOf)
        .filter(step => !view.stepCovered(step.line));
}

pane.copy.addEventListener('click', () => {
    const steps = copied();
    if (steps !== null && steps.length > 0) {
        copyText(steps.map(step => stepText(step)).join('\n'));
        say('copiedSteps', steps.length, false);
    }
});
pane.latex.addEventListener('click', () => {
    const steps = copied();
    if (steps !== null && steps.length > 0) {
        copyText(steps.map(step => stepLatex(step)).join('\n'));
        say('copiedSteps', steps.length, true);
    }
});
// [ and ] move by a step, wherever the focus is but in a field that takes
// text: the answer field only while it is empty, as a size never holds
// them. Heard before the field, whose keys then never see them.
document.addEventListener('keydown', event => {
    if (event.key !== '[' && event.key !== ']' || event.ctrlKey || event.metaKey || event.altKey)
        return;
    const field = document.activeElement;
    if ((field instanceof HTMLTextAreaElement || field instanceof HTMLInputElement && field.type !== 'checkbox') &&
        !(field === pane.answer && pane.answer.value === ''))
        return;
    event.preventDefault();
    event.stopPropagation();
    move(event.key === ']' ? 1 : -1);
}, true);
