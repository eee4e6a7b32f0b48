// early.js - what is typed at the prompt before the page's modules run: the
// answer field has the focus from its first moment (autofocus) and keeps
// the characters itself; each Enter's line is kept here, in order, until
// run.js takes them (earlyInput.take(), which also ends the keeping). A
// classic script, run as the page is parsed: a reload's typeahead is not
// lost while the modules load.
{
    /** @type {string[]} */
    const lines = [];
    /** @param {KeyboardEvent} event */
    const keep = event => {
        const field = event.target;
        if (event.key !== 'Enter' || !(field instanceof HTMLInputElement) || field.id !== 'answer')
            return;
        event.preventDefault();
        lines.push(field.value + '\n');
        field.value = '';
    };
    document.addEventListener('keydown', keep, true);
    /** @type {Window & { earlyInput?: { take: () => string[] } }} */ (window).earlyInput = {
        take() {
            document.removeEventListener('keydown', keep, true);
            return lines.splice(0);
        },
    };
}
