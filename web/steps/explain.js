// explain.js - what the steps pane says of a step: what the engine did and
// why, with its own numbers, in a language and a textbook's notation ("R₁ ↔
// R₃", "R₂ ← R₂ − (−0.49591)·R₁", "R₁ ← R₁ ÷ 6.11000"), as parts (sentences,
// the table of a pivot search, the row operations) that the pane, the plain
// text and LaTeX each write their own way. Numbers have the report's
// digits, or the whole double, or exact fractions (fractions.js). Nothing
// here reads the document: the pane renders what this gives.
//
//   explain(step, options) -> Part[], explanationText(step, options), told(step, options)
import { exactRun, fraction, MOST_SIZE } from './fractions.js';
import { fixed } from '../report/shape.js';
import { candidatesOf, operationsOf } from '../report/records.js';
import { entryName, rowName, subscript } from '../common/names.js';
import { textIn } from '../common/texts.js';

/** @typedef {import('./steps.js').Step} Step */
/** @typedef {import('../report/records.js').ReportSteps} ReportSteps */
/** @typedef {import('./fractions.js').Fraction} Fraction */
/**
 * How a step is told: in which language, with whole doubles, with exact
 * fractions where they are made.
 * @typedef {{ language: string, whole: boolean, fractions: boolean }} Options
 */
/**
 * What the pane shows of a step, in parts that the page, the plain text
 * and LaTeX each write their own way. A figure that the check of the
 * student's work names (check.js's field keys) is marked where it stands:
 * a span of a sentence, a cell of the table, an operation.
 * @typedef {{ kind: 'say', text: string, warning?: boolean, spans?: Array<{ key: string, from: number, to: number }> } |
 *           { kind: 'table', head: string[], rows: string[][], chosen: number, keys?: Array<Array<string | null>> } |
 *           { kind: 'operations', items: Array<{ text: string, latex: string, key?: string }> } |
 *           { kind: 'matrix', rows: string[][] }} Part
 */

const BOUND = 1e-8;               // the largest |P - I| entry of a trustworthy inverse

const explained = {
    /** @type {{ report: object, run: ReturnType<typeof exactRun> } | null} */
    exact: null,                  // the exact run of the report asked for last
};

/** @param {number} r */
const latexRow = r => `R_{${r + 1}}`;

/** A small figure, as 2.22e-16; 0 as 0; NaN and infinity as the program writes them. @param {number} value */
const small = value => (Number.isNaN(value) ? 'nan' : value === Infinity ? 'inf' : value === 0 ? '0' : value.toExponential(2));

/**
 * The exact run of a step's report, made once a report.
 * @param {Step} step
 */
function exactOf(step) {
    if (explained.exact === null || explained.exact.report !== step.report)
        explained.exact = { report: step.report,
                            run: exactRun(step.report.file, step.steps.n, step.steps.columns.map(column => column.pivot)) };
    return explained.exact.run;
}

/**
 * Why the search chose its row, as the engine decides it: row k stands
 * unless a later row measures strictly more; a tie keeps the upper row, a
 * NaN never takes the pivot, and row k's own NaN keeps it.
 * @param {ReportSteps} steps
 * @param {ReportSteps['columns'][number]} column
 * @param {import('../report/records.js').Candidate[]} candidates  its candidates
 * @param {(key: import('../common/texts.js').TextKey, ...figures: any[]) => string} t
 * @param {(value: number) => string} figure
 */
function reasons(steps, column, candidates, t, figure) {
    const { p, pivot } = column;
    const [own, ...below] = candidates;
    const said = [];
    if (Number.isNaN(own.measure))
        said.push(t('stepOwnNaN', p + 1));
    else if (pivot !== p)
        said.push(t('stepExchange', p + 1, pivot + 1, figure(candidates.find(c => c.r === pivot)?.measure ?? NaN),
                    figure(own.measure), `${rowName(p)} \u2194 ${rowName(pivot)}`));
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
        said.push(t(steps.columns.slice(0, p).some(before => before.pivot !== before.p) ? 'stepMoved' : 'stepUnmoved'));
    return said;
}

/**
 * @param {Array<{ r: number, multiplier: number }>} operations
 * @param {number} p
 * @param {(k: number) => Fraction | undefined} exactly  the k-th multiplier exactly
 * @param {(double: number, exact: () => Fraction | undefined) => string} num
 * @returns {Part}
 */
const rowOperations = (operations, p, exactly, num) => ({
    kind: 'operations',
    items: operations.map(({ r, multiplier }, k) => {
        const shown = num(multiplier, () => exactly(k));
        return { text: `${rowName(r)} \u2190 ${rowName(r)} \u2212 (${shown})\u00b7${rowName(p)}`,
                 latex: `${latexRow(r)} \\leftarrow ${latexRow(r)} - (${shown})\\,${latexRow(p)}`, key: `m${r}` };
    }),
});

/**
 * The parts of a step, its figures the engine's doubles, or where asked
 * for and made, exact fractions.
 * @param {Step} step
 * @param {Options} options
 * @returns {Part[]}
 */
export function explain(step, options) {
    const t = (/** @type {import('../common/texts.js').TextKey} */ key, /** @type {any[]} */ ...figures) => textIn(options.language, key, ...figures);
    const figure = (/** @type {number} */ value) => (options.whole && Number.isFinite(value) ? String(value) : fixed(value));
    const { steps } = step;
    const n = steps.n;
    /** @type {Part[]} */
    const parts = [];
    const tell = (/** @type {string} */ text, warning = false) => parts.push({ kind: 'say', text, warning });
    const made = options.fractions ? exactOf(step) : null;
    const exact = made !== null && 'columns' in made ? made : null;
    /**
     * @param {number} double
     * @param {() => Fraction | undefined} exactValue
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
        if (n > 0) {
            const items = steps.scales.map((s, r) => `s${subscript(r + 1)} = ${num(s, () => exact?.scales[r])}`);
            const list = items.join(', ');
            const text = t('stepScales', list);
            let at = text.indexOf(list);
            const spans = items.map((item, r) => {
                const span = { key: `s${r}`, from: at + item.indexOf('=') + 2, to: at + item.length };
                at += item.length + 2;
                return span;
            });
            parts.push({ kind: 'say', text, spans });
        } else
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
                head: /** @type {const} */ (['stepRowHead', 'stepEntryHead', 'stepScaleHead', 'stepMeasureHead']).map(key => t(key, step.p + 1)),
                rows: candidates.map((c, k) => {
                    const entryExact = exactColumn?.entries[k];
                    return [rowName(c.r) + (c.r === column.pivot ? ` ${t('stepChosen')}` : ''),
                            num(Math.abs(c.entry), () => entryExact && { num: entryExact.num < 0n ? -entryExact.num : entryExact.num,
                                                                         den: entryExact.den }),
                            num(c.scale, () => exactColumn?.scales[k]), num(c.measure, () => exactColumn?.measures[k])];
                }),
                chosen: candidates.findIndex(c => c.r === column.pivot),
                keys: candidates.map(c => [null, `entry${c.r}`, `scale${c.r}`, `measure${c.r}`]),
            });
            for (const reason of reasons(steps, column, candidates, t, figure))
                tell(reason);
            if (exactColumn !== undefined && exactColumn.choice !== column.pivot)
                tell(t('fractionsOtherChoice', step.p + 1, exactColumn.choice + 1, column.pivot + 1), true);
            if (step.kind === 'exchange')
                parts.push({ kind: 'operations', items: [{ text: `${rowName(step.p)} \u2194 ${rowName(column.pivot)}`,
                                                           latex: `${latexRow(step.p)} \\leftrightarrow ${latexRow(column.pivot)}` }] });
        }
        if (step.kind === 'forward') {
            if (column.pivot !== column.p)
                tell(t('stepAfterExchange', `${rowName(step.p)} \u2194 ${rowName(column.pivot)}`));
            tell(t('stepForward', step.p + 1, entryName(step.p, step.p),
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
        tell(t('stepBackward', step.p + 1, entryName(step.p, step.p), num(pivotEntry, () => exact?.divisors[step.p])));
        parts.push(rowOperations(operationsOf(steps, steps.backward[step.p]), step.p, k => exact?.backward.get(step.p)?.[k], num));
        if (pivotEntry === 0)
            tell(t('stepZeroPivot', step.p + 1), true);
        break;
    }
    case 'noElimination':
        tell(t(step.backward ? 'stepNoBackward' : 'stepNoForward', n));
        break;
    case 'result':
        tell(t('stepResult'));
        parts.push({ kind: 'operations', items: steps.divisors.map((divisor, r) => {
            const shown = num(divisor, () => exact?.divisors[r]);
            return { text: `${rowName(r)} \u2190 ${rowName(r)} \u00f7 ${shown}`,
                     latex: `${latexRow(r)} \\leftarrow ${latexRow(r)} \\div ${shown}`, key: `divisor${r}` };
        }) });
        if (exact !== null && exact.inverse !== null) {
            tell(t('fractionsInverse'));
            parts.push({ kind: 'matrix', rows: exact.inverse.map(cells => cells.map(fraction)) });
        }
        break;
    case 'verification': {
        const check = /** @type {number} */ (steps.check);
        const within = check <= BOUND;
        tell(t('stepCheck', small(check), within));
        if (!within)
            tell(t(Number.isNaN(check) || !Number.isFinite(check) ? 'stepSingular' : 'stepNearlySingular'), true);
        break;
    }
    default:
        unknownStep(step);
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
 * A step's place and its explanation as plain text, a line a sentence,
 * an operation or a row of the table (its cells between tabs).
 * @param {Step} step
 * @param {Options} options
 * @returns {string[]}
 */
export function explanationText(step, options) {
    const lines = [textIn(options.language, 'stepPlace', step.report.number, step.steps.n)];
    for (const part of explain(step, options)) {
        if (part.kind === 'say')
            lines.push(part.text);
        else if (part.kind === 'operations')
            lines.push(...part.items.map(item => `  ${item.text}`));
        else if (part.kind === 'matrix')
            lines.push(...part.rows.map(cells => `  ${cells.join('\t')}`));
        else
            lines.push(...[part.head, ...part.rows].map(cells => `  ${cells.join('\t')}`));
    }
    return lines;
}

/**
 * A short sentence for a screen reader: the operation and the pivot row.
 * @param {Step} step
 * @param {Options} options
 */
export function told(step, options) {
    const t = (/** @type {import('../common/texts.js').TextKey} */ key, /** @type {any[]} */ ...figures) => textIn(options.language, key, ...figures);
    const pivot = step.kind === 'exchange' || step.kind === 'forward' ? step.steps.columns[step.p].pivot : 0;
    switch (step.kind) {
    case 'exchange':
        return t('toldExchange', step.p + 1, `${rowName(step.p)} \u2194 ${rowName(pivot)}`, pivot + 1);
    case 'forward':
        return t('toldForward', step.p + 1, step.p + 1);
    case 'backward':
        return t('toldBackward', step.p + 1, step.p + 1);
    case 'original':
        return t('toldOriginal', step.report.number);
    case 'noElimination':
        return t('toldNoElimination', step.report.number, step.backward);
    case 'result':
        return t('toldResult', step.report.number);
    case 'verification':
        return t('toldVerification', step.report.number);
    default:
        return unknownStep(step);
    }
}

/**
 * A step of a kind that the switches above do not name: the type check
 * refuses the call where a kind is added and not told (its step is not
 * never there), and a step that comes anyway is said to be unknown.
 * @param {never} step
 * @returns {never}
 */
function unknownStep(step) {
    throw new Error(`a step of a kind the page does not tell: ${JSON.stringify(/** @type {any} */ (step).kind)}`);
}
