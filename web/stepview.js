// stepview.js - the steps pane beside the console: for the printout at the
// top of the view, what the engine did and why, with its own numbers, in
// the page's language and a textbook's notation ("R₁ ↔ R₃",
// "R₂ ← R₂ − (−0.49591)·R₁", "R₁ ← R₁ ÷ 6.11000"). Numbers have the
// report's digits. The pane is drawn after the view is, and never touches
// the program's text.
import { onLanguage, t } from './language.js';
import { stepAt } from './steps.js';
import * as view from './view.js';

/** @typedef {import('./steps.js').Step} Step */
/** @typedef {import('./steps.js').ReportSteps} ReportSteps */

const BOUND = 1e-8;               // the largest |P - I| entry of a trustworthy inverse

const pane = {
    body: /** @type {HTMLElement} */ (document.getElementById('steps')),
    shown: '',                    // the step shown, as a key of its place and language
};

const SUBSCRIPTS = '₀₁₂₃₄₅₆₇₈₉';
/** Row r (from 0) as the student writes it: R₁. @param {number} r */
const row = r => `R${String(r + 1).replace(/\d/g, digit => SUBSCRIPTS[Number(digit)])}`;
/** An entry's name, a₁₁. @param {number} r @param {number} c */
const entry = (r, c) => `a${[r + 1, c + 1].map(k => String(k).replace(/\d/g, d => SUBSCRIPTS[Number(d)])).join(',')}`;

/**
 * A double with the report's five decimals, rounded as the program rounds
 * (the exact binary value, ties to even), and spelled as it spells the
 * values that are no numbers.
 * @param {number} value
 */
export function fixed(value) {
    if (Number.isNaN(value))
        return 'nan';
    if (!Number.isFinite(value))
        return value < 0 ? '-inf' : 'inf';
    const negative = value < 0 || Object.is(value, -0);
    // value = mantissa * 2^exponent exactly; then scaled by 10^5 and rounded.
    const view64 = new DataView(new ArrayBuffer(8));
    view64.setFloat64(0, Math.abs(value));
    const high = view64.getUint32(0), low = view64.getUint32(4);
    const biased = high >>> 20;
    let mantissa = (BigInt(high & 0xfffff) << 32n) | BigInt(low);
    let exponent = biased - 1075;
    if (biased === 0)
        exponent = -1074;
    else
        mantissa |= 1n << 52n;
    let scaled = mantissa * 100000n;
    let units;
    if (exponent >= 0) {
        units = scaled << BigInt(exponent);
    } else {
        const shift = BigInt(-exponent);
        units = scaled >> shift;
        const rest = scaled - (units << shift);
        const half = 1n << (shift - 1n);
        if (rest > half || rest === half && (units & 1n) === 1n)
            units += 1n;
    }
    const digits = units.toString().padStart(6, '0');
    return `${negative ? '-' : ''}${digits.slice(0, -5)}.${digits.slice(-5)}`;
}

/** A small figure, as 2.22e-16; 0 as 0. @param {number} value */
const small = value => (Number.isNaN(value) ? 'nan' : value === 0 ? '0' : value.toExponential(2));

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

/**
 * The table of a pivot search: each candidate, in the order compared, the
 * winner marked.
 * @param {ReportSteps['columns'][number]} column
 */
function candidates(column) {
    const table = /** @type {HTMLTableElement} */ (element('table', '', 'candidates'));
    const head = table.createTHead().insertRow();
    for (const key of ['stepRowHead', 'stepEntryHead', 'stepScaleHead', 'stepMeasureHead'])
        head.append(element('th', t(key, column.p + 1)));
    const body = table.createTBody();
    for (const candidate of column.candidates) {
        const line = body.insertRow();
        if (candidate.r === column.pivot)
            line.className = 'pivot';
        line.append(element('td', row(candidate.r) + (candidate.r === column.pivot ? ` ${t('stepChosen')}` : '')),
                    element('td', fixed(Math.abs(candidate.entry))), element('td', fixed(candidate.scale)),
                    element('td', fixed(candidate.measure)));
    }
    return table;
}

/**
 * Why the search chose its row, as the engine decides it: row k stands
 * unless a later row measures strictly more; a tie keeps the upper row, a
 * NaN never takes the pivot, and row k's own NaN keeps it.
 * @param {ReportSteps['columns'][number]} column
 */
function reasons(column) {
    const { p, pivot } = column;
    const [own, ...below] = column.candidates;
    const said = [];
    if (Number.isNaN(own.measure))
        said.push(t('stepOwnNaN', p + 1));
    else if (pivot !== p)
        said.push(t('stepExchange', p + 1, pivot + 1, fixed(column.candidates.find(c => c.r === pivot)?.measure ?? NaN),
                    fixed(own.measure), `${row(p)} \u2194 ${row(pivot)}`));
    else
        said.push(t('stepKeep', p + 1));
    const chosen = column.candidates.find(c => c.r === pivot) ?? own;
    const ties = below.filter(c => c.r !== pivot && c.measure === chosen.measure && c.r > chosen.r);
    if (ties.length > 0 && !Number.isNaN(own.measure))
        said.push(t('stepTie', ties.map(c => c.r + 1).join(', '), fixed(chosen.measure), chosen.r + 1));
    const nans = below.filter(c => Number.isNaN(c.measure));
    if (nans.length > 0 && !Number.isNaN(own.measure))
        said.push(t('stepNaNBelow', nans.map(c => c.r + 1).join(', ')));
    if (p > 0)
        said.push(t('stepMoved'));
    return said;
}

/**
 * The row operations of a pass, one a line.
 * @param {Array<{ r: number, multiplier: number }>} operations
 * @param {number} p
 */
function operationList(operations, p) {
    const list = element('ul', '', 'operations');
    for (const { r, multiplier } of operations)
        list.append(element('li', `${row(r)} \u2190 ${row(r)} \u2212 (${fixed(multiplier)})\u00b7${row(p)}`));
    return list;
}

/**
 * The pane's contents for a step.
 * @param {Step} step
 * @returns {HTMLElement[]}
 */
function explain(step) {
    const { steps } = step;
    const n = steps.n;
    const parts = [element('p', t('stepPlace', step.report.number, n), 'where')];
    const say = (/** @type {string} */ text, className = '') => parts.push(element('p', text, className));
    switch (step.kind) {
    case 'original':
        if (n > 0)
            say(t('stepScales', steps.scales.map((s, r) => `s${row(r).slice(1)} = ${fixed(s)}`).join(', ')));
        else
            say(t('stepNoElimination', n));
        break;
    case 'exchange':
    case 'forward': {
        const column = steps.columns[step.p];
        const pivotEntry = column.candidates.find(c => c.r === column.pivot)?.entry ?? NaN;
        if (step.kind === 'exchange' || column.pivot === column.p) {
            say(t('stepSearch', step.p + 1));
            parts.push(candidates(column));
            for (const reason of reasons(column))
                say(reason);
        }
        if (step.kind === 'forward') {
            if (column.pivot !== column.p)
                say(t('stepAfterExchange', `${row(step.p)} \u2194 ${row(column.pivot)}`));
            say(t('stepForward', step.p + 1, entry(step.p, step.p), fixed(pivotEntry)));
            parts.push(operationList(column.operations, step.p));
            if (pivotEntry === 0)
                say(t('stepZeroPivot', step.p + 1), 'warning');
            if (step.p === n - 2)
                say(t('stepLastColumn', n));
        }
        break;
    }
    case 'backward': {
        const pivotEntry = steps.divisors[step.p] ?? NaN;
        say(t('stepBackward', step.p + 1, entry(step.p, step.p), fixed(pivotEntry)));
        parts.push(operationList(steps.backward.get(step.p) ?? [], step.p));
        if (pivotEntry === 0)
            say(t('stepZeroPivot', step.p + 1), 'warning');
        break;
    }
    case 'noElimination':
        say(t('stepNoElimination', n));
        break;
    case 'result': {
        say(t('stepResult'));
        const list = element('ul', '', 'operations');
        steps.divisors.forEach((divisor, r) => list.append(element('li', `${row(r)} \u2190 ${row(r)} \u00f7 ${fixed(divisor)}`)));
        parts.push(list);
        break;
    }
    case 'verification': {
        const check = /** @type {number} */ (steps.check);
        const within = check <= BOUND;
        say(t('stepCheck', small(check), within));
        if (!within)
            say(t(Number.isNaN(check) || !Number.isFinite(check) ? 'stepSingular' : 'stepNearlySingular'), 'warning');
        break;
    }
    }
    // Where a pivot was 0, every later step of the report says from where
    // its infinities and NaNs come.
    if (step.kind !== 'original' && step.kind !== 'exchange') {
        const zero = steps.columns.find(column => (column.candidates.find(c => c.r === column.pivot)?.entry ?? 1) === 0);
        if (zero !== undefined && !(step.kind === 'forward' && step.p === zero.p))
            say(t('stepFromZeroPivot', zero.p + 1), 'warning');
    }
    parts.push(element('p', t('stepsSource'), 'source'));
    return parts;
}

// The printout in view: the one that holds the line the view is about.
function draw() {
    const step = stepAt(view.focusLine());
    const key = step === null ? 'none' : `${step.report.run}:${step.report.inRun}:${step.kind}:` +
        `${'p' in step ? step.p : ''}:${step.steps.check ?? ''}:${step.steps.columns.length}:${document.documentElement.lang}`;
    if (key === pane.shown)
        return;
    pane.shown = key;
    pane.body.replaceChildren(...(step === null ? [element('p', t('stepsIdle'), 'idle')] : explain(step)));
}

view.onDraw(draw);
onLanguage(() => {
    pane.shown = '';
    draw();
});
