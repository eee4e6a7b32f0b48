// checkpane.js - Check my work, in the steps pane: the fields of the step
// in view (check.js says which), what the student typed in them kept for
// each step, the verdict told once to a screen reader, the first figure
// that differs marked in its field and where the engine's figure stands
// (the pane's cell, or the console's entry of the pair), and Practice,
// which covers the console from the step in view on (view.js's cover)
// until the student's figures for it match or they ask to see it. The
// engine runs in engine.wasm, fetched the first time it is needed
// (engine.js).
import { arithmetic, onChoice, practising, stepOptions } from './choices.js';
import { checkStep, fieldsOf } from './check.js';
import { byId } from './dom.js';
import { loadEngine } from './engine.js';
import { languageCode, onLanguage, t } from './language.js';
import { fieldsOfLine } from './shape.js';
import { session } from './session.js';
import { stepsOf } from './steps.js';
import { onPane, onStep, stepInView } from './stepview.js';
import * as view from './view.js';

/** @typedef {import('./steps.js').Step} Step */

const MOST_SIZE = 8;              // sizes the check is made for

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
};

/** @param {Step} step */
const keyOf = step => `${step.report.run}:${step.report.inRun}:${step.kind}:${step.line}`;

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
    const nodes = fieldsOf(step, languageCode()).map(field => {
        const label = element('label', '', field.block === null ? '' : 'block');
        label.append(element('span', field.label));
        const input = field.block === null ? document.createElement('input') : document.createElement('textarea');
        input.id = `check-${field.key}`;
        input.dataset.key = field.key;
        input.setAttribute('aria-label', field.name);
        input.autocomplete = 'off';
        input.spellcheck = false;
        if (input instanceof HTMLInputElement)
            input.inputMode = 'decimal';
        else
            input.rows = field.block?.rows ?? 3;
        input.value = typed.get(field.key) ?? '';
        label.append(input);
        return label;
    });
    checking.fields.replaceChildren(...nodes);
    showVerdict(checking.verdicts.get(keyOf(step)) ?? null, false);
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

// The console's entry of the pair (or of the inverse, at "4. Result")
// where the student's first differs.
view.onMarks(() => {
    const step = checking.step;
    const verdict = step === null ? null : checking.verdicts.get(keyOf(step));
    const first = verdict?.first;
    if (step === null || step.printout === null || first === null || first === undefined ||
        (first.key !== 'pair' && first.key !== 'inverse'))
        return [];
    const line = step.printout + 1 + first.row;
    if (line > session.lastLine)
        return [];
    const column = first.key === 'inverse' ? step.steps.n + first.column : first.column;
    const field = fieldsOfLine(session.line(line))[column];
    return field === undefined ? [] : [{ line, from: field.from, to: field.to, kind: 'check-entry' }];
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
        checking.verdict.replaceChildren(element('p', t('couldNotLoad', error.file ?? 'engine.wasm', error.status ?? '')));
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

// The console covered from the first step, at or after the one in view in
// its report, that the student has not yet matched nor asked to see.
function cover() {
    const step = stepInView();
    checking.show.hidden = true;
    if (!practising() || step === null) {
        view.setCover(null);
        return;
    }
    const steps = stepsOf(step.report);
    const from = steps.findIndex(each => each.line === step.line && each.kind === step.kind);
    const next = steps.slice(Math.max(from, 0)).find(each => !checking.revealed.has(keyOf(each)));
    if (next === undefined) {
        view.setCover(null);
        return;
    }
    view.setCover(coverLine(next), next.line);
    checking.show.hidden = next !== step;
}

checking.show.addEventListener('click', () => {
    const step = stepInView();
    if (step !== null)
        checking.revealed.add(keyOf(step));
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
cover();
