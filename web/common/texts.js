// texts.js - the page's own texts in each language it speaks (one table a
// language: texts-en.js, texts-ko.js), looked up by key. English is always
// here; Korean comes when asked for (loadTexts), so that an English page
// does not wait for its table. The modules that need no document, such as
// the steps' explanation, take their texts here; language.js keeps the
// page in the language chosen.
//
//   await loadTexts(code)           the language's table, had
//   textIn(code, key, ...figures)   the entry's text in that language
import en from './texts-en.js';

/**
 * An entry of a table of texts: a text, or a function of the figures that
 * go into it.
 * @typedef {string | ((...figures: any[]) => string)} TextEntry
 */
/** @typedef {Record<string, TextEntry>} TextTable  a table of texts */
/** @typedef {keyof typeof en} TextKey  the name of an entry, which every table has */

/**
 * The entry that names each pivoting strategy.
 * @type {Record<import('../student/engine.js').Rule, TextKey>}
 */
export const STRATEGY_NAMES = { none: 'strategyNone', partial: 'strategyPartial', scaled: 'strategyScaled',
                                 complete: 'strategyComplete' };
/**
 * The short name of each, where a word must do (the chart's bars).
 * @type {Record<import('../student/engine.js').Rule, TextKey>}
 */
export const STRATEGY_SHORT_NAMES = { none: 'strategyNoneShort', partial: 'strategyPartialShort',
                                       scaled: 'strategyScaledShort', complete: 'strategyCompleteShort' };

/** The languages the page speaks, and the tables had so far. */
export const LANGUAGES = ['en', 'ko'];
/** @type {Record<string, TextTable>} */
export const TABLES = { en };

/**
 * A language's table, fetched the first time it is asked for.
 * @param {string} code
 */
export async function loadTexts(code) {
    if (code === 'ko' && TABLES.ko === undefined)
        TABLES.ko = (await import('./texts-ko.js')).default;
}

/**
 * The text of an entry in a language (English where the language lacks it
 * or its table has not come).
 * @param {string} code
 * @param {TextKey} key
 * @param {...any} figures
 * @returns {string}
 */
export function textIn(code, key, ...figures) {
    const text = TABLES[code]?.[key] ?? TABLES.en[key];
    return typeof text === 'function' ? text(...figures) : text;
}
