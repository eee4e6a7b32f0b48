// choices.js - how the student asked for the steps to be told: in the
// page's language, with whole doubles or exact fractions (the steps pane's
// checkboxes). The pane and Save with steps tell them the same way.
//
//   stepOptions() -> the options of explain.js
import { languageCode } from './language.js';

const choices = {
    whole: /** @type {HTMLInputElement} */ (document.getElementById('whole-doubles')),
    fractions: /** @type {HTMLInputElement} */ (document.getElementById('fractions')),
};

/** @returns {import('./explain.js').Options} */
export const stepOptions = () => ({ language: languageCode(), whole: choices.whole.checked,
                                    fractions: choices.fractions.checked });
