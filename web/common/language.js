// language.js - the page's own texts in the reader's language: the one that
// firstpaint.js chose before the first paint (the language last chosen
// with the switch, which is remembered, else the browser's first of Korean
// and English, else English), and the switch. The program's output is
// Korean whatever the page's language, and marked so (lang="ko").
//
//   t(key, ...figures)       the text of the entry in the page's language
//   show(element, key, ...)  the element's text, kept in step with the language
//   onLanguage(listener)     called after every change of the language
import { LANGUAGES, TABLES as tables, loadTexts, textIn } from './texts.js';

const STORED = 'gauss-jordan.language';

const language = {
    // As firstpaint.js set it on the document.
    code: LANGUAGES.includes(document.documentElement.lang) ? document.documentElement.lang : 'en',
    button: /** @type {HTMLElement} */ (document.getElementById('language')),
    /** @type {Array<(code: string) => void>} */
    listeners: [],
};

export const languageCode = () => language.code;

/**
 * @param {import('./texts.js').TextKey} key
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
 * @param {import('./texts.js').TextKey} key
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
// for their accessible name and placeholder), the title, the switch. What
// is already so is left alone: the page comes with its texts in place
// (index.html, firstpaint.js), and a text set again is laid out again.
function applyTexts() {
    const { documentElement } = document;
    if (documentElement.lang !== language.code)
        documentElement.lang = language.code;
    if (document.title !== t('pageTitle'))
        document.title = t('pageTitle');
    // The document names its entries (index.html's data-text, data-text-label
    // and data-text-placeholder; show's data-text): the texts' test holds
    // that each is an entry.
    const named = (/** @type {string | undefined} */ key) => /** @type {import('./texts.js').TextKey} */ (key ?? '');
    for (const element of document.querySelectorAll('[data-text]'))
        if (element instanceof HTMLElement) {
            const text = t(named(element.dataset.text), ...JSON.parse(element.dataset.figures ?? '[]'));
            if (element.textContent !== text)
                element.textContent = text;
        }
    for (const element of document.querySelectorAll('[data-text-label]'))
        if (element instanceof HTMLElement && element.getAttribute('aria-label') !== t(named(element.dataset.textLabel)))
            element.setAttribute('aria-label', t(named(element.dataset.textLabel)));
    for (const element of document.querySelectorAll('[data-text-placeholder]'))
        if (element instanceof HTMLInputElement && element.placeholder !== t(named(element.dataset.textPlaceholder)))
            element.placeholder = t(named(element.dataset.textPlaceholder));
    // The switch offers the other language, in that language.
    // (An English page has no Korean table: the page came with the switch's
    // name, and it stays.)
    const other = language.code === 'ko' ? 'en' : 'ko';
    const button = language.button;
    const name = tables[other]?.languageName;
    if (name !== undefined && button.textContent !== String(name))
        button.textContent = String(name);
    if (button.lang !== other)
        button.lang = other;
}

/** @param {string} code */
async function setLanguage(code) {
    await loadTexts(code);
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
// The table of the language chosen, before any text is put in: a Korean
// page asked for it as it began (firstpaint.js).
await loadTexts(language.code);
applyTexts();
