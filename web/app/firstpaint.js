// firstpaint.js - the page in its reader's language from its first paint:
// the language last chosen here (the switch remembers it), else the
// browser's first of Korean and English, else English, set on the document
// as its lang; and where it is Korean, the Korean texts put into the
// page's static elements as the parser makes them, before anything is
// painted (a mutation observer's callback runs before the browser paints,
// and so does a frame's callback, where a browser draws before the other).
// index.html holds the English texts already, put in at build time; the
// build (web/tools/prerender.mjs) puts this script into its <head> with the
// Korean texts of those elements, from texts-ko.js. A classic script.
{
    /** @type {Record<string, string>} */
    const korean = /* the Korean texts, by key */ {};
    const stored = 'gauss-jordan.language';
    /** @returns {string} */
    const chosen = () => {
        try {
            const kept = localStorage.getItem(stored);
            if (kept === 'en' || kept === 'ko')
                return kept;
        } catch {
            // No storage (a private window may refuse it): the browser's languages.
        }
        for (const wanted of navigator.languages ?? [navigator.language]) {
            const code = wanted.toLowerCase().split('-')[0];
            if (code === 'en' || code === 'ko')
                return code;
        }
        return 'en';
    };
    const code = chosen();
    document.documentElement.lang = code;
    if (code === 'ko') {
        document.title = korean.pageTitle ?? document.title;
        /** @param {Element} element */
        const apply = element => {
            if (!(element instanceof HTMLElement))
                return;
            const text = element.dataset.text !== undefined ? korean[element.dataset.text] : undefined;
            if (text !== undefined && element.textContent !== text)
                element.textContent = text;
            const label = element.dataset.textLabel !== undefined ? korean[element.dataset.textLabel] : undefined;
            if (label !== undefined && element.getAttribute('aria-label') !== label)
                element.setAttribute('aria-label', label);
            const placeholder = element.dataset.textPlaceholder !== undefined ? korean[element.dataset.textPlaceholder]
                : undefined;
            if (placeholder !== undefined && element instanceof HTMLInputElement && element.placeholder !== placeholder)
                element.placeholder = placeholder;
            // The switch offers the other language, in that language.
            const other = korean.otherLanguage ?? 'English';
            if (element.id === 'language' && element.textContent !== other) {
                element.textContent = other;
                element.lang = 'en';
            }
        };
        const named = '[data-text], [data-text-label], [data-text-placeholder], #language';
        /** @param {Node | null} node */
        const within = node => {
            const element = node instanceof Element ? node : node?.parentElement;
            const owner = element?.closest(named);
            if (owner)
                apply(owner);
            if (node instanceof Element)
                for (const each of node.querySelectorAll(named))
                    apply(each);
        };
        // Every change the parser makes, also the text it puts into an
        // element after the element itself: the element is made Korean again.
        const observer = new MutationObserver(records => {
            for (const record of records) {
                within(record.target);
                for (const node of record.addedNodes)
                    within(node);
            }
        });
        observer.observe(document.documentElement, { childList: true, subtree: true, characterData: true });
        const all = () => {
            for (const element of document.querySelectorAll(named))
                apply(element);
        };
        // WebKit may draw a frame once the parser is done and before the
        // observer's callback or DOMContentLoaded: each frame is made
        // Korean just before it is drawn (a frame's callbacks run before
        // its paint), until the document is loaded.
        const state = { loaded: false };
        const frame = () => {
            all();
            if (!state.loaded)
                requestAnimationFrame(frame);
        };
        requestAnimationFrame(frame);
        document.addEventListener('readystatechange', all);
        document.addEventListener('DOMContentLoaded', () => {
            state.loaded = true;
            observer.disconnect();
            all();
        });
    }
}
