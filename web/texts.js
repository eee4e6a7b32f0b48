// texts.js - the page's own texts in each language it speaks (one table a
// language: texts-en.js, texts-ko.js), looked up by key. The modules that
// need no document, such as the steps' explanation, take their texts here;
// language.js keeps the page in the language chosen.
//
//   textIn(code, key, ...figures)   the entry's text in that language
import en from './texts-en.js';
import ko from './texts-ko.js';

/**
 * A table of texts: each entry a text, or a function of the figures that
 * go into it.
 * @typedef {Record<string, string | ((...figures: any[]) => string)>} TextTable
 */

/** @type {Record<string, TextTable>} */
export const TABLES = { en, ko };

/**
 * The text of an entry in a language (English where the language lacks it).
 * @param {string} code
 * @param {string} key
 * @param {...any} figures
 * @returns {string}
 */
export function textIn(code, key, ...figures) {
    const text = TABLES[code]?.[key] ?? TABLES.en[key];
    return typeof text === 'function' ? text(...figures) : text;
}
