// panes.js - the page's parts on a phone: the bar of links to the console,
// the steps and the data file, and the part the student is in
// (document.body.dataset.pane: "console", "steps", "data", "compare" or "sheet"),
// which the layout follows (style.css): stepping, the console's marked printout
// stays in view above the steps. On a wide screen the parts stand side by
// side, and the bar and the part change nothing.

const panes = {
    narrow: window.matchMedia('(max-width: 800px)'),
    bar: /** @type {HTMLElement} */ (document.getElementById('panes')),
    console: /** @type {HTMLElement} */ (document.querySelector('.console-pane')),
    answer: /** @type {HTMLInputElement} */ (document.getElementById('answer')),
};

// The height a part takes from the top of the screen while it sticks
// there; none where the layout lets it scroll away.
/** @param {HTMLElement} part */
const stays = part => (getComputedStyle(part).position === 'sticky' ? part.offsetHeight : 0);

// A part entered while a finger or the mouse is down is entered once it is
// up, after the click it makes: the strip that stepping makes would move
// the page under it, and the click would land elsewhere.
const pointer = {
    down: false,
    /** @type {string | null} */
    pending: null,
};
document.addEventListener('pointerdown', () => { pointer.down = true; }, true);
for (const type of ['pointerup', 'pointercancel'])
    document.addEventListener(type, () => {
        pointer.down = false;
        const pane = pointer.pending;
        pointer.pending = null;
        if (pane !== null)
            setTimeout(() => enter(pane), 0);
    }, true);

/** @param {string} pane */
function enter(pane) {
    if (pointer.down) {
        pointer.pending = pane;
        return;
    }
    if (document.body.dataset.pane !== pane)
        document.body.dataset.pane = pane;
    // The console is a strip from the steps on, until the console or the
    // data file is the student's again; Compare and the sheet leave it as it was.
    const strip = pane === 'steps' ? 'on' : pane === 'compare' || pane === 'sheet' ? document.body.dataset.strip : 'off';
    if (document.body.dataset.strip !== strip)
        document.body.dataset.strip = strip ?? 'off';
}

// The part that takes the focus, or a touch, is the student's; Compare
// strategies and Work on the page are parts of their own, with the whole
// screen (no strip above them).
for (const [selector, pane] of [['.console-pane', 'console'], ['.steps-pane', 'steps'], ['.data', 'data'],
                                ['.compare', 'compare'], ['.sheet-part', 'sheet']]) {
    const part = /** @type {HTMLElement} */ (document.querySelector(selector));
    part.addEventListener('focusin', () => enter(pane));
    part.addEventListener('pointerdown', () => enter(pane));
}

// A link of the bar goes to its part's heading, just under the bar, or,
// for the steps, under the console's strip where it stays above them.
for (const link of /** @type {NodeListOf<HTMLAnchorElement>} */ (panes.bar.querySelectorAll('a')))
    link.addEventListener('click', event => {
        event.preventDefault();
        const pane = /** @type {string} */ (link.dataset.pane);
        enter(pane);
        const target = /** @type {HTMLElement} */ (document.querySelector(/** @type {string} */ (link.getAttribute('href'))));
        const above = stays(panes.bar) + (pane === 'steps' ? stays(panes.console) : 0);
        window.scrollTo({ top: window.scrollY + target.getBoundingClientRect().top - above });
    });

// An answer begins a report: on a phone the console's part comes whole
// into view, so that the prompt, Stop and the status stay in it.
panes.answer.addEventListener('keydown', event => {
    if (event.key !== 'Enter' || !panes.narrow.matches)
        return;
    enter('console');
    const box = panes.console.getBoundingClientRect();
    const bar = stays(panes.bar);
    if (box.top < bar - 1 || box.bottom > window.innerHeight + 1)
        window.scrollTo({ top: window.scrollY + box.top - bar });
});
