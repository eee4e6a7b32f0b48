// exercisepane.js - Hand out this exercise, a part of its own: a link to
// the exercise of the report in view (its matrix, or the seed it was made
// from; Digits; the sheet's route; Practice), copied and shown to copy by
// hand; the code of an exercise made from a seed; and Open an exercise,
// which takes a code. An exercise opened, from a code or a link, puts its
// matrix in the data file (the student's own one Undo away), sets the
// arithmetic, the route and Practice, and runs its report where the prompt
// waits with nothing typed. What comes from outside is refused with its
// note and changes nothing.
//
// Print a class set makes a worksheet for each exercise of a set, from a
// first seed, with its progress shown and Stop.
//
//   openExercise(exercise)    an exercise read from a link or a code, opened
//   refuseExercise(refusal)   the note for a link that could not be read

import { say } from '../console/announce.js';
import { copyText } from '../console/selection.js';
import { byId } from '../common/dom.js';
import { failureOf } from '../common/failure.js';
import { onLanguage, show, t } from '../common/language.js';
import { putExercise } from '../datafile/datafile.js';
import { answerFor } from '../program/run.js';
import { arithmetic, chooseArithmetic, onChoice, practising } from '../steps/choices.js';
import { onStep, stepInView } from '../steps/stepview.js';
import { loadEngine } from './engine.js';
import { differingMatrix, MOST_SEED } from './exercise.js';
import { codeOf, fragmentOf, MOST_LINK_SIZE, readCode, rememberExercise } from './exercisecode.js';
import { printClassSet } from './worksheet.js';

const MOST_CLASS = 60;            // worksheets in a class set, at most

/** @typedef {import('./exercisecode.js').Exercise} Exercise */
/** @typedef {import('./exercisecode.js').Refusal} Refusal */

const handing = {
    copy: /** @type {HTMLButtonElement} */ (byId('exercise-link')),
    url: /** @type {HTMLInputElement} */ (byId('exercise-url')),
    code: byId('exercise-code-shown'),
    typed: /** @type {HTMLInputElement} */ (byId('exercise-code')),
    open: /** @type {HTMLButtonElement} */ (byId('exercise-open')),
    note: byId('exercise-note'),
    seed: /** @type {HTMLInputElement} */ (byId('seed')),
    rule: /** @type {HTMLSelectElement} */ (byId('sheet-rule')),
    order: /** @type {HTMLSelectElement} */ (byId('sheet-order')),
    practice: /** @type {HTMLInputElement} */ (byId('practice')),
    first: /** @type {HTMLInputElement} */ (byId('class-first')),
    count: /** @type {HTMLInputElement} */ (byId('class-count')),
    size: /** @type {HTMLSelectElement} */ (byId('class-size')),
    print: /** @type {HTMLButtonElement} */ (byId('class-print')),
    stop: /** @type {HTMLButtonElement} */ (byId('class-stop')),
    progress: /** @type {HTMLProgressElement} */ (byId('class-progress')),
    classNote: byId('class-note'),
    stopping: false,              // Stop was pressed while a class set is made
    /** @type {Exercise | null} */
    shown: null,                  // the exercise the link and the code are of
    /** @type {{ key: string, seeded: boolean }} */
    seeded: { key: '', seeded: false },   // whether a matrix is the seed's, found once for each
    asked: 0,                     // the last making of it asked for: an older one gives way
};

/**
 * The note under the part, told to a screen reader too.
 * @param {import('../common/texts.js').TextKey} key
 * @param {...(string | number)} figures
 */
function note(key, ...figures) {
    show(handing.note, key, ...figures);
    handing.note.hidden = false;
    say(key, ...figures);
}

/** @param {Refusal} refusal */
export function refuseExercise(refusal) {
    note(refusal.refused, ...refusal.figures);
}

/**
 * The exercise of the report in view, as it would be handed out: from the
 * seed shown in Compare strategies where the report's matrix is that
 * seed's, else its matrix as the program reads it; null where there is no
 * report, or it is too large for a link.
 * @returns {Promise<Exercise | null>}
 */
async function exerciseInView() {
    const step = stepInView();
    if (step === null || step.report.file === null || step.steps.n > MOST_LINK_SIZE || step.steps.n < 1)
        return null;
    const n = step.steps.n;
    const text = new TextDecoder().decode(step.report.file);
    const chosen = arithmetic();
    const settings = { digits: chosen.digits, chopping: chosen.digits !== 0 && chosen.chopping,
                       rule: /** @type {Exercise['rule']} */ (handing.rule.value),
                       order: /** @type {Exercise['order']} */ (handing.order.value), practice: practising() };
    const seed = /^\d{1,10}$/.test(handing.seed.value.trim()) ? Number(handing.seed.value.trim()) : -1;
    if ((n === 3 || n === 4) && seed >= 0 && seed <= MOST_SEED) {
        const key = `${seed}:${n}:${text}`;
        if (handing.seeded.key !== key) {
            let seeded = false;
            try {
                seeded = differingMatrix(seed, await loadEngine(), n).text === text;
            } catch {
                // Without the engine the matrix is handed out as it is.
            }
            handing.seeded = { key, seeded };
        }
        if (handing.seeded.seeded)
            return { matrix: null, seed: { seed, n }, ...settings };
    }
    const words = text.split(/[ \t\n\r\v\f]+/).filter(word => word !== '');
    const rows = Array.from({ length: n }, (_, i) =>
        Array.from({ length: n }, (_, j) => words[i * n + j] ?? '0').join(' '));
    return { matrix: { text: `${rows.join('\n')}\n`, n }, seed: null, ...settings };
}

/** The link of an exercise: this page's address, the exercise in its fragment. @param {Exercise} exercise */
const linkOf = exercise => `${location.origin}${location.pathname}${fragmentOf(exercise)}`;

// The link and the code of the exercise in view, as they stand.
async function showExercise() {
    const asked = ++handing.asked;
    const exercise = await exerciseInView();
    if (asked !== handing.asked)
        return;
    handing.shown = exercise;
    handing.copy.disabled = exercise === null;
    handing.url.value = exercise === null ? '' : linkOf(exercise);
    const step = stepInView();
    if (exercise === null)
        show(handing.code, step !== null && step.steps.n > MOST_LINK_SIZE ? 'exerciseTooLarge' : 'exerciseNone',
             MOST_LINK_SIZE);
    else if (exercise.seed !== null)
        show(handing.code, 'exerciseCodeShown', codeOf(exercise));
    else
        show(handing.code, 'exerciseNoCode');
}

/**
 * An exercise opened: its matrix in the data file, the arithmetic, the
 * route and Practice set, its report run where the prompt waits empty.
 * @param {Exercise} exercise
 */
export async function openExercise(exercise) {
    let text, n;
    if (exercise.seed !== null) {
        try {
            ({ text, n } = differingMatrix(exercise.seed.seed, await loadEngine(), exercise.seed.n));
        } catch (error) {
            const { file, status } = failureOf(error, 'engine.wasm');
            note('couldNotLoad', file, status);
            return;
        }
        handing.seed.value = String(exercise.seed.seed);
        rememberExercise(codeOf(exercise), text);
    } else if (exercise.matrix !== null) {
        ({ text, n } = exercise.matrix);
    } else {
        return;
    }
    putExercise(text, 'exercisePut', n);
    chooseArithmetic(exercise);
    for (const [control, value] of /** @type {const} */ ([[handing.rule, exercise.rule], [handing.order, exercise.order]]))
        if (control.value !== value) {
            control.value = value;
            control.dispatchEvent(new Event('change'));
        }
    if (handing.practice.checked !== exercise.practice) {
        handing.practice.checked = exercise.practice;
        handing.practice.dispatchEvent(new Event('change'));
    }
    note(answerFor(String(n)) ? 'exerciseOpened' : 'exerciseTypeSize', n);
}

handing.copy.addEventListener('click', async () => {
    await showExercise();
    if (handing.shown === null)
        return;
    copyText(handing.url.value);
    const local = /^(localhost|127\.0\.0\.1|\[::1\])$/.test(location.hostname);
    note(local ? 'exerciseCopiedLocal' : 'exerciseCopied');
});
handing.open.addEventListener('click', () => {
    const read = readCode(handing.typed.value);
    if ('refused' in read) {
        handing.typed.setAttribute('aria-invalid', 'true');
        note(read.refused, ...read.figures);
        return;
    }
    handing.typed.removeAttribute('aria-invalid');
    // A code holds no Practice: the reader's own stays.
    openExercise({ ...read.exercise, practice: practising() });
});
/**
 * The class set's note, told to a screen reader too.
 * @param {import('../common/texts.js').TextKey} key
 * @param {...(string | number)} figures
 */
function classNote(key, ...figures) {
    show(handing.classNote, key, ...figures);
    handing.classNote.hidden = false;
    say(key, ...figures);
}

handing.print.addEventListener('click', async () => {
    const first = handing.first.value.trim(), count = handing.count.value.trim();
    if (!/^\d{1,10}$/.test(first) || Number(first) > MOST_SEED) {
        classNote('seedRefused', first, MOST_SEED);
        return;
    }
    if (!/^\d{1,2}$/.test(count) || Number(count) < 1 || Number(count) > MOST_CLASS) {
        classNote('classCountRefused', count, MOST_CLASS);
        return;
    }
    let engine;
    try {
        engine = await loadEngine();
    } catch (error) {
        const { file, status } = failureOf(error, 'engine.wasm');
        classNote('couldNotLoad', file, status);
        return;
    }
    const wanted = Number(count);
    handing.stopping = false;
    handing.print.disabled = true;
    handing.stop.hidden = false;
    handing.progress.hidden = false;
    handing.progress.max = wanted;
    handing.progress.value = 0;
    handing.classNote.hidden = true;
    const chosen = arithmetic();
    const rule = /** @type {'scaled' | 'partial' | 'none'} */ (handing.rule.value);
    try {
        const made = await printClassSet(Number(first), wanted, /** @type {3 | 4} */ (Number(handing.size.value)), rule,
                                         { digits: chosen.digits, chopping: chosen.digits !== 0 && chosen.chopping },
                                         engine, done => {
                                             handing.progress.value = done;
                                             show(handing.classNote, 'classMade', done, wanted);
                                             handing.classNote.hidden = false;
                                             return !handing.stopping;
                                         });
        if (made === 0)
            classNote('classStopped');
        else if (made < wanted)
            classNote('classShort', made, wanted);
        else
            classNote('classMade', made, wanted);
    } finally {
        handing.print.disabled = false;
        handing.stop.hidden = true;
        handing.progress.hidden = true;
    }
});
handing.stop.addEventListener('click', () => {
    handing.stopping = true;
});
handing.typed.addEventListener('keydown', event => {
    if (event.key === 'Enter')
        handing.open.click();
});
handing.typed.addEventListener('input', () => handing.typed.removeAttribute('aria-invalid'));
for (const control of [handing.rule, handing.order, handing.seed])
    control.addEventListener('change', () => showExercise());
onStep(() => showExercise());
onChoice(() => showExercise());
onLanguage(() => showExercise());

// A class set starts at the seed that Compare strategies shows, unless the
// teacher typed another while this part was loaded.
if (handing.first.value === handing.first.defaultValue)
    handing.first.value = handing.seed.value;
showExercise();
