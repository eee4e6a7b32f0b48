// choices.js - how the student asked for the steps to be told and their
// work checked: in the page's language, with whole doubles or exact
// fractions (the steps pane's checkboxes), in the arithmetic they worked
// in (Digits: the program's double, or 2 to 8 digits rounded or chopped),
// and whether to practise (the step in view covered until its figures
// match). The pane, Save with steps and the check all read them here.
//
//   stepOptions() -> the options of explain.js
//   arithmetic() -> { digits, chopping }, practising(), onChoice(listener)
//   chooseArithmetic({ digits, chopping })   as a sheet opened asks (the listeners told)
import { languageCode } from '../common/language.js';

/** @param {string} id */
const input = id => /** @type {HTMLInputElement} */ (document.getElementById(id));

const choices = {
    whole: input('whole-doubles'),
    fractions: input('fractions'),
    digits: /** @type {HTMLSelectElement} */ (document.getElementById('digits')),
    rounding: input('rounding'),
    chopping: input('chopping'),
    practice: input('practice'),
    /** @type {Array<() => void>} */
    listeners: [],
};

/** @returns {import('./explain.js').Options} */
export const stepOptions = () => ({ language: languageCode(), whole: choices.whole.checked,
                                    fractions: choices.fractions.checked });

/** The arithmetic the student worked in: digits 0 for the program's IEEE double. */
export const arithmetic = () => ({ digits: Number(choices.digits.value), chopping: choices.chopping.checked });

/**
 * The arithmetic chosen for the student, as an opened sheet was worked in:
 * the controls set and every listener told, as a change by hand would.
 * @param {{ digits: number, chopping: boolean }} chosen
 */
export function chooseArithmetic(chosen) {
    if (arithmetic().digits === chosen.digits && arithmetic().chopping === chosen.chopping)
        return;
    choices.digits.value = String(chosen.digits);
    (chosen.chopping ? choices.chopping : choices.rounding).checked = true;
    choices.digits.dispatchEvent(new Event('change'));
}

/** Whether the student practises. */
export const practising = () => choices.practice.checked;

/** @param {() => void} listener  called after every change of a choice */
export function onChoice(listener) {
    choices.listeners.push(listener);
}

for (const control of [choices.whole, choices.fractions, choices.digits, choices.rounding, choices.chopping,
                       choices.practice])
    control.addEventListener('change', () => {
        // Rounding or chopping means nothing to the program's double.
        const double = choices.digits.value === '0';
        choices.rounding.disabled = choices.chopping.disabled = double;
        for (const listener of choices.listeners)
            listener();
    });
