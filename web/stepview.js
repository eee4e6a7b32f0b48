// stepview.js - the steps pane beside the console: for the printout in
// view, what the engine did and why, with its own numbers, in the page's
// language and a textbook's notation ("R₁ ↔ R₃", "R₂ ← R₂ − (−0.49591)·R₁",
// "R₁ ← R₁ ÷ 6.11000"); Previous step and Next step (and the keys [ and ]),
// a short sentence for a screen reader at each move, the step's marks over
// the console's lines (the pivot entry, the rows it changed), and the step
// copied as text or LaTeX. Numbers have the report's digits, or the whole
// double, or exact fractions (fractions.js). The pane never touches the
// program's text.
//
//   stepText(step, withPrintout)
import { say } from './announce.js';
import { exactRun, fraction, MOST_SIZE } from './fractions.js';
import { onLanguage, t } from './language.js';
import { copyText } from './selection.js';
import { session } from './session.js';
import { SEPARATOR, fixed } from './shape.js';
import { candidatesOf, operationsOf, stepAt, stepFrom, stepsOf } from './steps.js';
import * as view from './view.js';

/** @typedef {import('./steps.js').Step} Step */
/** @typedef {import('./steps.js').ReportSteps} ReportSteps */

const BOUND = 1e-8;               // the largest |P - I| entry of a trustworthy inverse
const MOST_COPIED = 16 << 20;     // bytes of a run whose steps, printouts and all, a copy takes

/** @param {string} id */
const byId = id => /** @type {HTMLElement} */ (document.getElementById(id));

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
    /** @type {{ report: object, run: ReturnType<typeof exactRun> } | null} */
    exact: null,                  // the exact run of the report shown last
    told: byId('step-told'),
    answer: /** @type {HTMLInputElement} */ (byId('answer')),
    shown: '',                    // the step shown, as a key of its place, language and digits
    /** @type {Step | null} */
    step: null,                   // the step shown
    pending: false,               // the pane is to be made after this frame
};

const SUBSCRIPTS = '₀₁₂₃₄₅₆₇₈₉';
/** Row r (from 0) as the student writes it: R₁. @param {number} r */
const row = r => `R${String(r + 1).replace(/\d/g, digit => SUBSCRIPTS[Number(digit)])}`;
/** An entry's name, a₁₁. @param {number} r @param {number} c */
const entry = (r, c) => `a${[r + 1, c + 1].map(k => String(k).replace(/\d/g, digit => SUBSCRIPTS[Number(digit)])).join(',')}`;

/** A small figure, as 2.22e-16; 0 as 0. @param {number} value */
const small = value => (Number.isNaN(value) ? 'nan' : value === 0 ? '0' : value.toExponential(2));

/**
 * A figure of a step: the report's digits, or the whole double (the
 * shortest decimal that reads back as it) when asked for.
 * @param {number} value
 */
const figure = value => (pane.whole.checked && Number.isFinite(value) ? String(value) : fixed(value));

/**
 * What the pane shows of a step, in parts that the page, the plain text
 * and LaTeX each write their own way.
 * @typedef {{ kind: 'say', text: string, warning?: boolean } |
 *           { kind: 'table', head: string[], rows: string[][], chosen: number } |
 *           { kind: 'operations', items: Array<{ text: string, latex: string }> }} Part
 */

/**
 * Why the search chose its row, as the engine decides it: row k stands
 * unless a later row measures strictly more; a tie keeps the upper row, a
 * NaN never takes the pivot, and row k's own NaN keeps it.
 * @param {ReportSteps['columns'][number]} column
 * @param {import('./steps.js').Candidate[]} candidates  its candidates
 */
function reasons(column, candidates) {
    const { p, pivot } = column;
    const [own, ...below] = candidates;
    const said = [];
    if (Number.isNaN(own.measure))
        said.push(t('stepOwnNaN', p + 1));
    else if (pivot !== p)
        said.push(t('stepExchange', p + 1, pivot + 1, figure(candidates.find(c => c.r === pivot)?.measure ?? NaN),
                    figure(own.measure), `${row(p)} \u2194 ${row(pivot)}`));
    else
        said.push(t('stepKeep', p + 1));
    const chosen = candidates.find(c => c.r === pivot) ?? own;
    const ties = below.filter(c => c.r !== pivot && c.measure === chosen.measure && c.r > chosen.r);
    if (ties.length > 0 && !Number.isNaN(own.measure))
        said.push(t('stepTie', ties.map(c => c.r + 1).join(', '), figure(chosen.measure), chosen.r + 1));
    const nans = below.filter(c => Number.isNaN(c.measure));
    if (nans.length > 0 && !Number.isNaN(own.measure))
        said.push(t('stepNaNBelow', nans.map(c => c.r + 1).join(', ')));
    if (p > 0)
        said.push(t('stepMoved'));
    return said;
}

/** @param {number} r */
const latexRow = r => `R_{${r + 1}}`;

/**
 * @param {Array<{ r: number, multiplier: number }>} operations
 * @param {number} p
 * @param {(k: number) => import('./fractions.js').Fraction | undefined} exactly  the k-th multiplier exactly
 * @param {(double: number, exact: () => import('./fractions.js').Fraction | undefined) => string} num
 * @returns {Part}
 */
const rowOperations = (operations, p, exactly, num) => ({
    kind: 'operations',
    items: operations.map(({ r, multiplier }, k) => {
        const shown = num(multiplier, () => exactly(k));
        return { text: `${row(r)} \u2190 ${row(r)} \u2212 (${shown})\u00b7${row(p)}`,
                 latex: `${latexRow(r)} \\leftarrow ${latexRow(r)} - (${shown})\\,${latexRow(p)}` };
    }),
});

/**
 * The exact run of a step's report, made once a report.
 * @param {Step} step
 */
function exactOf(step) {
    if (pane.exact === null || pane.exact.report !== step.report)
        pane.exact = { report: step.report,
                       run: exactRun(step.report.file, step.steps.n, step.steps.columns.map(column => column.pivot)) };
    return pane.exact.run;
}

/**
 * The parts of a step, its figures the engine's doubles, or where asked
 * for and made, exact fractions.
 * @param {Step} step
 * @param {boolean} exactly
 * @returns {Part[]}
 */
function explain(step, exactly = pane.fractions.checked) {
    const { steps } = step;
    const n = steps.n;
    /** @type {Part[]} */
    const parts = [];
    const tell = (/** @type {string} */ text, warning = false) => parts.push({ kind: 'say', text, warning });
    const made = exactly ? exactOf(step) : null;
    const exact = made !== null && 'columns' in made ? made : null;
    /**
     * @param {number} double
     * @param {() => import('./fractions.js').Fraction | undefined} exactValue
     */
    const num = (double, exactValue) => {
        const value = exact === null ? undefined : exactValue();
        return value === undefined ? figure(double) : fraction(value);
    };
    if (exact !== null) {
        tell(t('fractionsSaid'));
        if (exact.zeroPivot !== null)
            tell(t('fractionsZeroPivot', exact.zeroPivot), true);
    } else if (made !== null && 'refused' in made) {
        tell(t(made.refused, MOST_SIZE));
    }
    switch (step.kind) {
    case 'original':
        if (n > 0)
            tell(t('stepScales', steps.scales.map((s, r) => `s${row(r).slice(1)} = ${num(s, () => exact?.scales[r])}`).join(', ')));
        else
            tell(t('stepNoElimination', n));
        break;
    case 'exchange':
    case 'forward': {
        const column = steps.columns[step.p];
        const { pivotEntry } = column;
        const candidates = candidatesOf(steps, column);
        const exactColumn = exact?.columns[step.p];
        if (step.kind === 'exchange' || column.pivot === column.p) {
            tell(t('stepSearch', step.p + 1));
            parts.push({
                kind: 'table',
                head: ['stepRowHead', 'stepEntryHead', 'stepScaleHead', 'stepMeasureHead'].map(key => t(key, step.p + 1)),
                rows: candidates.map((c, k) => {
                    const entryExact = exactColumn?.entries[k];
                    return [row(c.r) + (c.r === column.pivot ? ` ${t('stepChosen')}` : ''),
                            num(Math.abs(c.entry), () => entryExact && { num: entryExact.num < 0n ? -entryExact.num : entryExact.num,
                                                                         den: entryExact.den }),
                            num(c.scale, () => exactColumn?.scales[k]), num(c.measure, () => exactColumn?.measures[k])];
                }),
                chosen: candidates.findIndex(c => c.r === column.pivot),
            });
            for (const reason of reasons(column, candidates))
                tell(reason);
            if (exactColumn !== undefined && exactColumn.choice !== column.pivot)
                tell(t('fractionsOtherChoice', step.p + 1, exactColumn.choice + 1, column.pivot + 1), true);
            if (step.kind === 'exchange')
                parts.push({ kind: 'operations', items: [{ text: `${row(step.p)} \u2194 ${row(column.pivot)}`,
                                                           latex: `${latexRow(step.p)} \\leftrightarrow ${latexRow(column.pivot)}` }] });
        }
        if (step.kind === 'forward') {
            if (column.pivot !== column.p)
                tell(t('stepAfterExchange', `${row(step.p)} \u2194 ${row(column.pivot)}`));
            tell(t('stepForward', step.p + 1, entry(step.p, step.p),
                   num(pivotEntry, () => exactColumn?.entries[column.pivot - column.p])));
            parts.push(rowOperations(operationsOf(steps, column.operations), step.p, k => exactColumn?.multipliers[k], num));
            if (pivotEntry === 0)
                tell(t('stepZeroPivot', step.p + 1), true);
            if (step.p === n - 2)
                tell(t('stepLastColumn', n));
        }
        break;
    }
    case 'backward': {
        const pivotEntry = steps.divisors[step.p] ?? NaN;
        tell(t('stepBackward', step.p + 1, entry(step.p, step.p), num(pivotEntry, () => exact?.divisors[step.p])));
        parts.push(rowOperations(operationsOf(steps, steps.backward[step.p]), step.p, k => exact?.backward.get(step.p)?.[k], num));
        if (pivotEntry === 0)
            tell(t('stepZeroPivot', step.p + 1), true);
        break;
    }
    case 'noElimination':
        tell(t('stepNoElimination', n));
        break;
    case 'result':
        tell(t('stepResult'));
        parts.push({ kind: 'operations', items: steps.divisors.map((divisor, r) => {
            const shown = num(divisor, () => exact?.divisors[r]);
            return { text: `${row(r)} \u2190 ${row(r)} \u00f7 ${shown}`,
                     latex: `${latexRow(r)} \\leftarrow ${latexRow(r)} \\div ${shown}` };
        }) });
        break;
    case 'verification': {
        const check = /** @type {number} */ (steps.check);
        const within = check <= BOUND;
        tell(t('stepCheck', small(check), within));
        if (!within)
            tell(t(Number.isNaN(check) || !Number.isFinite(check) ? 'stepSingular' : 'stepNearlySingular'), true);
        break;
    }
    }
    // Where a pivot was 0, every later step of the report says from where
    // its infinities and NaNs come.
    if (step.kind !== 'original' && step.kind !== 'exchange') {
        const zero = steps.columns.find(column => column.pivotEntry === 0);
        if (zero !== undefined && !(step.kind === 'forward' && step.p === zero.p))
            tell(t('stepFromZeroPivot', zero.p + 1), true);
    }
    return parts;
}

/**
 * @param {string} tag
 * @param {string} text
 * @param {string} [className]
 */
function element(tag, text = '', className = '') {
    const made = document.createElement(tag);
    made.textContent = text;
    if (className !== '')
        made.className = className;
    return made;
}

/** @param {Part} part */
function partElement(part) {
    if (part.kind === 'say')
        return element('p', part.text, part.warning ? 'warning' : '');
    if (part.kind === 'operations') {
        const list = element('ul', '', 'operations');
        for (const item of part.items)
            list.append(element('li', item.text));
        return list;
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
        for (const cell of cells)
            line.append(element('td', cell));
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
 * A step as plain text: its place, its explanation, and the printout it
 * made unless not asked for.
 * @param {Step} step
 * @param {boolean} withPrintout
 */
export function stepText(step, withPrintout = true) {
    const lines = [t('stepPlace', step.report.number, step.steps.n)];
    for (const part of explain(step)) {
        if (part.kind === 'say')
            lines.push(part.text);
        else if (part.kind === 'operations')
            lines.push(...part.items.map(item => `  ${item.text}`));
        else
            lines.push(...[part.head, ...part.rows].map(cells => `  ${cells.join('\t')}`));
    }
    const printout = withPrintout ? printoutLines(step) : [];
    if (printout.length > 0)
        lines.push('', ...printout);
    return lines.join('\n') + '\n';
}

/**
 * A step in LaTeX: the pair it printed as an augmented matrix, the
 * operation beside it.
 * @param {Step} step
 */
function stepLatex(step) {
    const n = step.steps.n;
    const rows = printoutLines(step).slice(1).map(line => {
        const [left, right] = line.split(SEPARATOR);
        return [...left.trim().split(/\s+/), ...(right ?? '').trim().split(/\s+/)].join(' & ');
    });
    const operations = explain(step).flatMap(part => (part.kind === 'operations' ? part.items.map(item => item.latex) : []));
    const matrix = rows.length === 0 ? '' : `\\left[\\begin{array}{${'c'.repeat(n)}|${'c'.repeat(n)}}\n` +
        rows.map(line => `  ${line}`).join(' \\\\\n') + '\n\\end{array}\\right]';
    const beside = operations.length === 0 ? '' : `\\quad\n\\begin{array}{l}\n` +
        operations.map(operation => `  ${operation}`).join(' \\\\\n') + '\n\\end{array}';
    return `${matrix}${beside}\n`;
}

/** A short sentence for a screen reader: the operation and the pivot row. @param {Step} step */
function sentence(step) {
    const pivot = step.kind === 'exchange' || step.kind === 'forward' ? step.steps.columns[step.p].pivot : 0;
    switch (step.kind) {
    case 'exchange':
        return t('toldExchange', step.p + 1, `${row(step.p)} \u2194 ${row(pivot)}`, pivot + 1);
    case 'forward':
        return t('toldForward', step.p + 1, step.p + 1);
    case 'backward':
        return t('toldBackward', step.p + 1, step.p + 1);
    default:
        return t(`told${step.kind[0].toUpperCase()}${step.kind.slice(1)}`, step.report.number);
    }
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
    if (moved)
        view.redraw();
    const key = step === null ? 'none' : `${step.report.run}:${step.report.inRun}:${step.kind}:${step.line}:` +
        `${step.steps.check ?? ''}:${step.steps.columns.length}:${document.documentElement.lang}:${pane.whole.checked}:` +
        `${pane.fractions.checked}`;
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
        : [element('p', t('stepPlace', step.report.number, step.steps.n), 'where'), ...explain(step).map(partElement),
           element('p', t('stepsSource'), 'source')]));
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
    pane.told.textContent = sentence(step);
    // Made now, the pane goes to the screen in the frame that draws the
    // view there, not one frame later.
    draw();
}

// The marks of the step in view over its printout: the pivot entry, and
// the rows that the step changed. Each row of a pair is n fields of ten
// columns, the separator, then n fields more.
view.onMarks((first, last) => {
    const step = view.followingOutput() ? null : pane.step;
    if (step === null || step.printout === null || step.printout > last || step.printout + step.steps.n < first)
        return [];
    const n = step.steps.n;
    const top = step.printout;
    const width = 20 * n + SEPARATOR.length;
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
    /** @type {import('./view.js').Mark[]} */
    const marks = changed.map(r => ({ line: top + 1 + r, from: 0, to: width, kind: 'step-row' }));
    if (pivot >= 0)
        marks.push({ line: top + 1 + pivot, from: 10 * pivot, to: 10 * pivot + 10, kind: 'step-pivot' });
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
    if (!pane.wholeRun.checked)
        return [pane.step];
    const run = pane.step.report.run;
    if (session.savedSize(run) > MOST_COPIED) {
        say('tooLongToCopy', session.savedSize(run));
        return null;
    }
    return session.reports.filter(report => report.run === run).flatMap(stepsOf);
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
