// checkpane.js - Check my work, in the steps pane: the fields of the step
// in view (check.js says which), what the student typed in them kept for
// each step, the verdict told once to a screen reader, the first figure
// that differs marked in its field and where the engine's figure stands
// (the pane's cell, or the console's entry of the pair), and Practice,
// which covers the console from the step in view on (view.js's cover)
// until the student's figures for it match, their sheet marks it right or
// following, or they ask to see it. The engine runs in engine.wasm, fetched
// the first time it is needed (engine.js).
//
//   uncoverMarked(report, markOf)   the steps that the student's sheet marked right or following, uncovered
import { arithmetic, onChoice, practising, stepOptions } from '../steps/choices.js';
import { checkStep, fieldsOf } from './check.js';
import { sheetStepsOf } from './marking.js';
import { rowName } from '../common/names.js';
import { byId, element } from '../common/dom.js';
import { loadEngine } from './engine.js';
import { languageCode, onLanguage, t } from '../common/language.js';
import { MOST_SIZE } from '../steps/fractions.js';
import { fieldsOfLine } from '../report/shape.js';
import { session } from '../session/session.js';
import { stepsOf } from '../steps/steps.js';
import { onPane, onStep, stepInView } from '../steps/stepview.js';
import * as view from '../console/view.js';
import { failureOf } from '../common/failure.js';

/** @typedef {import('../steps/steps.js').Step} Step */

const checking = {
    panel: /** @type {HTMLDetailsElement} */ (byId('check')),
    fields: byId('check-fields'),
    button: /** @type {HTMLButtonElement} */ (byId('check-button')),
    show: /** @type {HTMLButtonElement} */ (byId('practice-show')),
    verdict: byId('check-verdict'),
    panes: byId('steps'),
    /** @type {Step | null} */
    step: null,                   // the step whose fields are shown
    shownFor: '',                 // its key, with the language of the fields
    /** @type {Map<string, Map<string, string>>} */
    typed: new Map(),             // step key -> field key -> what was typed
    /** @type {Map<string, import('./check.js').Verdict>} */
    verdicts: new Map(),          // step key -> its last verdict
    /** @type {Set<string>} */
    revealed: new Set(),          // steps that Practice no longer covers
    /** @type {Step | null} */
    covering: null,               // the step at Practice's cover
    practising: false,            // Practice was on at the last choice
};

/** @param {Step} step */
const keyOf = step => `${step.report.run}:${step.report.inRun}:${step.kind}:${step.line}`;

/** Why the step in view cannot be checked, or null. @param {Step | null} step */
function refusal(step) {
    if (step === null)
        return t('stepsIdle');
    if (step.steps.n > MOST_SIZE)
        return t('checkTooLarge', MOST_SIZE);
    if (step.report.file === null)
        return t('checkNoFile');
    if (fieldsOf(step, languageCode()).length === 0)
        return t('checkNone');
    return null;
}

// The fields of the step in view, with what was typed in them before.
function showFields() {
    const step = stepInView();
    const key = step === null ? 'none' : `${keyOf(step)}:${languageCode()}`;
    if (key === checking.shownFor)
        return;
    checking.shownFor = key;
    checking.step = step;
    const why = refusal(step);
    checking.button.disabled = why !== null;
    if (step === null || why !== null) {
        checking.fields.replaceChildren(element('p', why ?? '', 'hint'));
        checking.verdict.replaceChildren();
        return;
    }
    const typed = typedFor(step);
    const input = (/** @type {import('./check.js').Field} */ field) => {
        const made = field.block === null ? document.createElement('input') : document.createElement('textarea');
        made.id = `check-${field.key}`;
        made.dataset.key = field.key;
        made.setAttribute('aria-label', field.name);
        made.autocomplete = 'off';
        made.spellcheck = false;
        if (made instanceof HTMLInputElement)
            made.inputMode = 'decimal';
        else
            made.rows = field.block?.rows ?? 3;
        made.value = typed.get(field.key) ?? '';
        return made;
    };
    const fields = fieldsOf(step, languageCode());
    const byKey = new Map(fields.map(field => [field.key, field]));
    /** @type {HTMLElement[]} */
    const nodes = [];
    for (const field of fields) {
        const candidate = /^(entry|scale|measure)(\d+)$/.exec(field.key);
        if (candidate !== null) {
            // A search's figures as the worksheet has them: a row a candidate.
            if (!nodes.some(node => node.classList.contains('search-fields')))
                nodes.push(searchTable(step, fields.filter(each => each.key.startsWith('entry')).map(each => {
                    const r = each.key.slice('entry'.length);
                    return [r, [each, byKey.get(`scale${r}`), byKey.get(`measure${r}`)].map(cell =>
                        (cell === undefined ? null : input(cell)))];
                })));
            continue;
        }
        const label = element('label', '', field.block === null ? '' : 'block');
        label.append(element('span', field.label), input(field));
        nodes.push(label);
    }
    checking.fields.replaceChildren(...nodes);
    showVerdict(checking.verdicts.get(keyOf(step)) ?? null, false);
}

/**
 * The fields of a pivot search as a table: a row for each candidate (its
 * row, |a_rk|, s_r and its measure), under headings that say the column.
 * @param {Step} step
 * @param {Array<[string, Array<HTMLInputElement | HTMLTextAreaElement | null>]>} rows
 */
function searchTable(step, rows) {
    const table = /** @type {HTMLTableElement} */ (element('table', '', 'search-fields'));
    const p = step.kind === 'original' ? 0 : 'p' in step ? step.p : 0;
    const head = table.createTHead().insertRow();
    for (const text of [t('stepRowHead', p + 1), `|a_r${p + 1}|`, 's_r', t('stepMeasureHead')]) {
        const cell = element('th', text);
        cell.setAttribute('scope', 'col');
        head.append(cell);
    }
    const body = table.createTBody();
    for (const [r, cells] of rows) {
        const row = body.insertRow();
        const name = element('th', rowName(Number(r)));
        name.setAttribute('scope', 'row');
        row.append(name);
        for (const cell of cells) {
            const place = row.insertCell();
            if (cell !== null)
                place.append(cell);
        }
    }
    return table;
}

/** @param {Step} step */
function typedFor(step) {
    let typed = checking.typed.get(keyOf(step));
    if (typed === undefined) {
        typed = new Map();
        checking.typed.set(keyOf(step), typed);
    }
    return typed;
}

/**
 * The verdict under the fields, and its marks; told to a screen reader
 * once, as the live region says what is put in it.
 * @param {import('./check.js').Verdict | null} verdict
 * @param {boolean} fresh  just made, to be told
 */
function showVerdict(verdict, fresh) {
    for (const input of checking.fields.querySelectorAll('[aria-invalid]'))
        input.removeAttribute('aria-invalid');
    if (verdict === null) {
        if (fresh || checking.verdict.firstChild !== null)
            checking.verdict.replaceChildren();
    } else {
        const sentences = verdict.sentences.map((sentence, k) =>
            element('p', sentence, k === 0 && verdict.matched ? 'matched' : ''));
        checking.verdict.replaceChildren(...sentences);
        if (verdict.first !== null)
            byId(`check-${verdict.first.key}`)?.setAttribute('aria-invalid', 'true');
    }
    markPane();
    view.redraw();
}

// The engine's figure where the student's first differs: its cell in the
// pane (the pane is made anew at each draw, so this is laid again then).
function markPane() {
    for (const cell of checking.panes.querySelectorAll('.differs'))
        cell.classList.remove('differs');
    const verdict = checking.step === null ? null : checking.verdicts.get(keyOf(checking.step));
    const first = verdict?.first;
    if (first === null || first === undefined || first.key === 'pair' || first.key === 'inverse')
        return;
    checking.panes.querySelector(`[data-figure="${first.key}"]`)?.classList.add('differs');
}

/**
 * The console's entry of the pair (or of the inverse, at "4. Result")
 * where the student's first figure differs, or null.
 * @param {Step | null} step
 * @returns {{ line: number, from: number, to: number } | null}
 */
function consoleEntry(step) {
    const verdict = step === null ? null : checking.verdicts.get(keyOf(step));
    const first = verdict?.first;
    if (step === null || step.printout === null || first === null || first === undefined ||
        (first.key !== 'pair' && first.key !== 'inverse'))
        return null;
    const line = step.printout + 1 + first.row;
    if (line > session.lastLine)
        return null;
    const column = first.key === 'inverse' ? step.steps.n + first.column : first.column;
    const field = fieldsOfLine(session.line(line))[column];
    return field === undefined ? null : { line, from: field.from, to: field.to };
}

view.onMarks(() => {
    const entry = consoleEntry(checking.step);
    return entry === null ? [] : [{ ...entry, kind: 'check-entry' }];
});

async function check() {
    const step = checking.step;
    if (step === null || refusal(step) !== null)
        return;
    const typed = typedFor(step);
    for (const input of checking.fields.querySelectorAll('[data-key]'))
        if (input instanceof HTMLInputElement || input instanceof HTMLTextAreaElement)
            typed.set(input.dataset.key ?? '', input.value);
    let made;
    try {
        made = await loadEngine();
    } catch (error) {
        const { file, status } = failureOf(error, 'engine.wasm');
        checking.verdict.replaceChildren(element('p', t('couldNotLoad', file, status)));
        return;
    }
    if (checking.step !== step)
        return;
    const verdict = checkStep(step, typed, { language: languageCode(), ...arithmetic(),
                                             fractions: stepOptions().fractions, engine: made });
    checking.verdicts.set(keyOf(step), verdict);
    if (verdict.matched)
        checking.revealed.add(keyOf(step));
    showVerdict(verdict, true);
    cover();
    // The entry marked in the console is scrolled into view sideways (a
    // phone's strip shows a few columns of a wide pair).
    const entry = consoleEntry(step);
    if (entry !== null)
        view.showColumns(entry.from, entry.to);
}

// --- Practice -----------------------------------------------------------------

/**
 * The first line that Practice covers for a step: its own printout on,
 * the pair after it; for "1. Original", whose printout is the matrix the
 * student starts from, what follows its printout.
 * @param {Step} step
 */
function coverLine(step) {
    if (step.kind === 'original' && step.printout !== null)
        return step.printout + step.steps.n + 1;
    return step.line;
}

// The steps of every report, in order.
function* allSteps() {
    for (const report of session.reports)
        yield* stepsOf(report);
}

/** @param {Step} a @param {Step} b */
const same = (a, b) => a.report === b.report && a.line === b.line && a.kind === b.kind;

// The console covered from the first step of the session that the student
// has not yet matched nor asked to see, wherever the view goes: stepping
// past it, scrolling to the end or a report that follows shows nothing
// beyond it. When the cover comes to a step, the view shows the pair the
// student starts from, the printout before it, above the cover.
function cover() {
    const step = stepInView();
    if (!practising()) {
        checking.covering = null;
        checking.show.hidden = true;
        view.setCover(null);
        return;
    }
    /** @type {Step | null} */
    let before = null, next = null;
    let beyond = false;           // the step in view is the cover's or after it
    for (const each of allSteps()) {
        if (next === null && !checking.revealed.has(keyOf(each)))
            next = each;
        if (next !== null && step !== null && same(each, step))
            beyond = true;
        if (next === null)
            before = each;
        else if (beyond)
            break;
    }
    checking.covering = next;
    // The Show button shows the step at the cover, from it or beyond it.
    checking.show.hidden = next === null || !beyond;
    if (next === null) {
        view.setCover(null);
        return;
    }
    const line = coverLine(next);
    if (line === view.coveredFrom())
        return;
    view.setCover(line, next.line);
    const from = before === null || before.report !== next.report ? next.from
        : before.printout === null ? before.line : before.printout - 1;
    if (!view.followingOutput() && (view.topPlace() > from || view.topPlace() >= line))
        view.goToLine(Math.max(session.firstLine, from), next.line);
}

// Practice begins at the step in view when it is turned on: the steps
// before it are the student's to read.
function practiseFromHere() {
    const step = practising() && !checking.practising ? stepInView() : null;
    checking.practising = practising();
    if (step === null)
        return;
    for (const each of allSteps()) {
        if (same(each, step))
            break;
        checking.revealed.add(keyOf(each));
    }
}

/**
 * The steps of a report whose figures the student's sheet (on the
 * program's route) marked right or following, every one of the step's:
 * uncovered, as a match uncovers them.
 * @param {import('../session/reports.js').Report} report
 * @param {(id: string) => string | undefined} markOf  a sheet step's mark
 */
export function uncoverMarked(report, markOf) {
    for (const step of stepsOf(report)) {
        const ids = sheetStepsOf(step);
        if (ids.length > 0 && ids.every(id => markOf(id) === 'right' || markOf(id) === 'follows'))
            checking.revealed.add(keyOf(step));
    }
    cover();
}

checking.show.addEventListener('click', () => {
    if (checking.covering !== null)
        checking.revealed.add(keyOf(checking.covering));
    cover();
});

// --- events -------------------------------------------------------------------

onStep(() => {
    showFields();
    cover();
});
onPane(() => {
    showFields();
    markPane();
});
onChoice(() => {
    practiseFromHere();
    cover();
    checking.verdicts.clear();
    checking.shownFor = '';
    showFields();
});
onLanguage(() => {
    checking.shownFor = '';
    showFields();
});
checking.button.addEventListener('click', () => check());
checking.fields.addEventListener('input', event => {
    const input = event.target;
    if (checking.step !== null && (input instanceof HTMLInputElement || input instanceof HTMLTextAreaElement))
        typedFor(checking.step).set(input.dataset.key ?? '', input.value);
});
// Enter checks from a field; in a text area, whose Enter begins a row,
// Ctrl+Enter does.
checking.fields.addEventListener('keydown', event => {
    const input = event.target;
    if (event.key !== 'Enter' || input instanceof HTMLTextAreaElement && !(event.ctrlKey || event.metaKey))
        return;
    event.preventDefault();
    check();
});
// On a phone the field stays in view above its on-screen keyboard.
checking.fields.addEventListener('focusin', event => {
    const input = event.target;
    if (input instanceof HTMLElement)
        input.scrollIntoView({ block: 'nearest' });
});
window.visualViewport?.addEventListener('resize', () => {
    const input = document.activeElement;
    if (input instanceof HTMLElement && checking.fields.contains(input))
        input.scrollIntoView({ block: 'nearest' });
});

// Loaded when the panel is first opened, or Practice first asked for.
showFields();
practiseFromHere();
cover();
