// language.js - the page's own texts in the reader's language: Korean for a
// browser whose first Korean or English language is Korean (ko, ko-KR...),
// English otherwise, or the language last chosen with the switch, which is
// remembered. The program's output is Korean whatever the page's language,
// and marked so (lang="ko").
//
//   t(key, ...figures)       the text of the entry in the page's language
//   show(element, key, ...)  the element's text, kept in step with the language
//   onLanguage(listener)     called after every change of the language
import { TABLES as tables, textIn } from './texts.js';

const STORED = 'gauss-jordan.language';

const language = {
    code: chosen(),
    button: /** @type {HTMLElement} */ (document.getElementById('language')),
    /** @type {Array<(code: string) => void>} */
    listeners: [],
};

// The language last chosen here, else the browser's first of Korean and
// English, else English.
function chosen() {
    try {
        const stored = localStorage.getItem(STORED);
        if (stored !== null && stored in tables)
            return stored;
    } catch {
        // No storage (a private window may refuse it): the browser's languages.
    }
    for (const wanted of navigator.languages ?? [navigator.language]) {
        const code = wanted.toLowerCase().split('-')[0];
        if (code in tables)
            return code;
    }
    return 'en';
}

export const languageCode = () => language.code;

/**
 * @param {string} key
 * @param {...any} figures
 * @returns {string}
 */
export function t(key, ...figures) {
    return textIn(language.code, key, ...figures);
}

// The element shows the entry's text, now and after every change of the
// language. The figures must be what JSON keeps (numbers, strings, null).
/**
 * @param {HTMLElement} element
 * @param {string} key
 * @param {...(string | number | boolean | null)} figures
 */
export function show(element, key, ...figures) {
    element.dataset.text = key;
    element.dataset.figures = JSON.stringify(figures);
    element.textContent = t(key, ...figures);
}

// Nothing, now and after every change of the language.
/** @param {HTMLElement} element */
export function clear(element) {
    delete element.dataset.text;
    delete element.dataset.figures;
    element.textContent = '';
}

// Every text of the page's own in the page's language: the elements that
// name an entry (data-text, and data-text-label and data-text-placeholder
// for their accessible name and placeholder), the title, the switch.
function applyTexts() {
    document.documentElement.lang = language.code;
    document.title = t('pageTitle');
    for (const element of document.querySelectorAll('[data-text]'))
        if (element instanceof HTMLElement)
            element.textContent = t(element.dataset.text ?? '', ...JSON.parse(element.dataset.figures ?? '[]'));
    for (const element of document.querySelectorAll('[data-text-label]'))
        if (element instanceof HTMLElement)
            element.setAttribute('aria-label', t(element.dataset.textLabel ?? ''));
    for (const element of document.querySelectorAll('[data-text-placeholder]'))
        if (element instanceof HTMLInputElement)
            element.placeholder = t(element.dataset.textPlaceholder ?? '');
    // The switch offers the other language, in that language.
    const other = language.code === 'ko' ? 'en' : 'ko';
    const button = language.button;
    button.textContent = String(tables[other].languageName);
    button.lang = other;
}

/** @param {string} code */
function setLanguage(code) {
    language.code = code;
    try {
        localStorage.setItem(STORED, code);
    } catch {
        // Not remembered, then: the choice holds for this visit.
    }
    applyTexts();
    for (const listener of language.listeners)
        listener(code);
}

/** @param {(code: string) => void} listener */
export function onLanguage(listener) {
    language.listeners.push(listener);
}

language.button.addEventListener('click', () =>
    setLanguage(language.code === 'ko' ? 'en' : 'ko'));
applyTexts();
