// errors.js - an error that no code of the page caught is said on the page:
// kept in window.pageErrors, in the order met, and shown in the status line
// (in the browser's words: this script runs before the page's texts are
// there), so that a page broken in one browser says so instead of waiting
// forever. A classic script, run before the page's modules, so that it
// also hears the error of a module that fails as it loads.
/** @type {Window & { pageErrors?: string[] }} */
const page = window;
page.pageErrors = [];

/** @param {string} message */
function pageError(message) {
    page.pageErrors?.push(message);
    const status = document.getElementById('status');
    if (status !== null)
        status.textContent = `\u26a0 ${message}`;
}

// Capturing, to hear a script that could not be loaded too.
window.addEventListener('error', event => {
    if (event.target !== window && event.target instanceof HTMLScriptElement)
        pageError(event.target.src);
    else if (event.target === window)
        pageError(event.message || String(event.error));
}, true);
window.addEventListener('unhandledrejection', event => pageError(String(event.reason?.message ?? event.reason)));
