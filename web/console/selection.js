// selection.js - the console's selection and its copying: a selection of
// the session's own (places of lines and columns, not of the page), made
// with the mouse (a drag, past the edges, shift+click, a double and a
// triple click) or taken from the browser's (a touch, a screen reader's),
// Ctrl+A, Escape, and Copy, which copies whole lines and columns whatever
// is laid out. Rendering is the view's: the selection asks it for places
// and lays its marks over the lines through view.onMarks.
//
//   selection(), copyText(text)
import { say } from './announce.js';
import { session } from '../session/session.js';
import * as view from './view.js';

/** @typedef {import('../session/session.js').Place} Place */

const COPY_LIMIT = 64 << 20;      // bytes of the session that a copy takes at most

const selecting = {
    box: /** @type {HTMLElement} */ (document.getElementById('console')),
    answer: /** @type {HTMLInputElement} */ (document.getElementById('answer')),
    /** @type {{ anchor: Place, head: Place } | null} */
    selection: null,
    /** @type {Place | null} */
    anchor: null,                 // where the last click was: a shift+click selects from there
    /** @type {{ x: number, y: number, timer: ReturnType<typeof setInterval> } | null} */
    drag: null,                   // while the mouse selects
    /** @type {string | null} */
    pending: null,                // the text that the next copy event takes
    carrier: makeCarrier(),       // a field out of sight that the browser's Copy copies from
};

/** The selection, for the page's tests. */
export const selection = () => selecting.selection;

/**
 * The selection's places in the session's order, or null.
 * @returns {[Place, Place] | null}
 */
function ordered() {
    const chosen = selecting.selection;
    if (chosen === null)
        return null;
    const { anchor, head } = chosen;
    const forward = anchor.line < head.line || anchor.line === head.line && anchor.column <= head.column;
    return forward ? [anchor, head] : [head, anchor];
}

view.onMarks((first, last) => {
    const selected = ordered();
    const marks = [];
    if (selected !== null)
        for (let line = Math.max(first, selected[0].line); line <= Math.min(last, selected[1].line); ++line) {
            const from = line === selected[0].line ? selected[0].column : 0;
            const to = line === selected[1].line ? selected[1].column : session.width(line) + 1;
            marks.push({ line, from, to, kind: 'selected' });
        }
    return marks;
});

/**
 * The word or the whole line around a place, for a double or triple click.
 * @param {Place} place
 * @param {boolean} whole
 * @returns {[Place, Place]}
 */
function around(place, whole) {
    const width = session.width(place.line);
    if (whole)
        return [{ line: place.line, column: 0 }, { line: place.line, column: width }];
    const blank = (/** @type {number} */ column) => session.textBetween(
        { line: place.line, column }, { line: place.line, column: session.snap(place.line, column + 1, true) },
        view.pageText).trim() === '';
    let from = place.column, to = place.column;
    while (from > 0 && !blank(session.snap(place.line, from - 1)))
        from = session.snap(place.line, from - 1);
    while (to < width && !blank(to))
        to = session.snap(place.line, to + 1, true);
    return [{ line: place.line, column: from }, { line: place.line, column: to }];
}

/** @param {MouseEvent} event */
function selectFrom(event) {
    const place = view.placeAt(event.clientX, event.clientY);
    const anchor = selecting.selection?.anchor ?? selecting.anchor;
    if (event.shiftKey && anchor !== null)
        selecting.selection = { anchor, head: place };
    else if (event.detail >= 2) {
        const [anchor, head] = around(place, event.detail >= 3);
        selecting.selection = { anchor, head };
    } else {
        selecting.selection = { anchor: place, head: place };
        selecting.anchor = place;
    }
    view.redraw();
}

// A drag past the top or bottom edge scrolls the view and takes the
// selection with it, faster the farther the mouse is.
function dragScroll() {
    const { box, drag } = selecting;
    if (drag === null || selecting.selection === null)
        return;
    const area = box.getBoundingClientRect();
    const beyond = drag.y < area.top ? drag.y - area.top : drag.y > area.bottom ? drag.y - area.bottom : 0;
    const aside = drag.x < area.left ? drag.x - area.left : drag.x > area.right ? drag.x - area.right : 0;
    if (beyond !== 0 || aside !== 0) {
        view.scrollBy(aside, beyond);
        selecting.selection.head = view.placeAt(Math.max(area.left, Math.min(area.right, drag.x)),
                                                Math.max(area.top, Math.min(area.bottom - 1, drag.y)));
    }
}

// A click or a drag in the console selects; it does not move the view, and
// the answer field takes the focus where it was not in the console. A
// touch is the browser's own, for scrolling and reading.
selecting.box.addEventListener('mousedown', event => {
    if (event.button !== 0 || event.target === selecting.answer)
        return;
    event.preventDefault();
    if (document.activeElement !== selecting.box)
        selecting.answer.focus({ preventScroll: true });
    if (nativeSelection() !== null)
        window.getSelection()?.removeAllRanges();
    selectFrom(event);
    selecting.drag = { x: event.clientX, y: event.clientY, timer: setInterval(dragScroll, 50) };
});
window.addEventListener('mousemove', event => {
    const { drag, box } = selecting;
    if (drag === null || selecting.selection === null)
        return;
    drag.x = event.clientX;
    drag.y = event.clientY;
    const area = box.getBoundingClientRect();
    if (event.clientY >= area.top && event.clientY < area.bottom && event.clientX >= area.left && event.clientX < area.right) {
        selecting.selection.head = view.placeAt(event.clientX, event.clientY);
        view.redraw();
    }
});
window.addEventListener('mouseup', () => {
    if (selecting.drag === null)
        return;
    clearInterval(selecting.drag.timer);
    selecting.drag = null;
    const chosen = selecting.selection;
    if (chosen !== null && chosen.anchor.line === chosen.head.line && chosen.anchor.column === chosen.head.column)
        selecting.selection = null;
    view.redraw();
});

function selectAll() {
    selecting.selection = { anchor: { line: session.firstLine, column: 0 },
                            head: { line: session.lastLine, column: session.width(session.lastLine) } };
    view.redraw();
}

/**
 * The selected text, or null when nothing is selected; too long a
 * selection is said, and gives null.
 * @returns {string | null}
 */
function selectionText() {
    const chosen = ordered();
    if (chosen === null)
        return null;
    // What Practice covers is not copied.
    const covered = view.coveredFrom();
    if (chosen[0].line >= covered)
        return '';
    const selected = chosen[1].line < covered ? chosen
        : [chosen[0], { line: covered - 1, column: session.width(covered - 1) }];
    const size = session.bytesFrom(selected[0].line, selected[1].line);
    if (size > COPY_LIMIT) {
        say('tooLongToCopy', size);
        return null;
    }
    return session.textBetween(selected[0], selected[1], view.pageText);
}

/**
 * A selection that the browser made over the laid-out lines (a touch, a
 * screen reader's), as the session's places, so that it copies whole.
 * @returns {{ anchor: Place, head: Place } | null}
 */
function nativeSelection() {
    const chosen = window.getSelection();
    if (chosen === null || chosen.isCollapsed || chosen.anchorNode === null || chosen.focusNode === null)
        return null;
    const anchor = view.placeInLines(chosen.anchorNode, chosen.anchorOffset);
    const head = view.placeInLines(chosen.focusNode, chosen.focusOffset);
    return anchor === null || head === null ? null : { anchor, head };
}

// A selection that the browser makes over the lines is the console's from
// then on, so that a newer one is what a copy takes.
document.addEventListener('selectionchange', () => {
    const chosen = nativeSelection();
    if (chosen !== null) {
        selecting.selection = chosen;
        view.redraw();
    }
});

// A browser copies only where something is selected; the console's own
// selection is no selection of the page's, so what the browser's Copy
// copies is a field out of sight, holding the start of the selected text,
// and the copy event then puts the whole of it on the clipboard (as
// xterm.js does it). Under the mouse for a context menu.
function makeCarrier() {
    const carrier = document.createElement('textarea');
    carrier.className = 'carrier';
    carrier.tabIndex = -1;
    carrier.setAttribute('aria-hidden', 'true');
    carrier.readOnly = true;
    document.body.append(carrier);
    return carrier;
}

/**
 * @param {string} text
 * @param {number} x
 * @param {number} y
 */
function carry(text, x = 0, y = 0) {
    const { carrier } = selecting;
    carrier.style.left = `${x}px`;
    carrier.style.top = `${y}px`;
    carrier.value = text.slice(0, 1000) || ' ';
    carrier.focus({ preventScroll: true });
    carrier.select();
}

/**
 * The text to the clipboard, as the browser's Copy would put it there:
 * through a copy event, which a click or a key allows, else the
 * asynchronous clipboard. The focus goes back where it was.
 * @param {string} text
 */
export function copyText(text) {
    const focused = document.activeElement;
    selecting.pending = text;
    carry(text);
    let done = false;
    try {
        done = document.execCommand('copy');
    } catch {
        done = false;
    }
    selecting.pending = null;
    (focused instanceof HTMLElement ? focused : selecting.answer).focus({ preventScroll: true });
    if (!done)
        navigator.clipboard?.writeText(text).catch(() => {});
}

// What a field holds selected is the field's to copy.
function fieldSelection() {
    const field = document.activeElement;
    return (field instanceof HTMLInputElement || field instanceof HTMLTextAreaElement) &&
           field.selectionStart !== null && field.selectionStart !== field.selectionEnd;
}

document.addEventListener('copy', event => {
    let text = selecting.pending;
    if (text === null && (document.activeElement === selecting.carrier || !fieldSelection())) {
        if (selecting.selection === null) {
            const chosen = nativeSelection();
            if (chosen === null)
                return;
            selecting.selection = chosen;
        }
        text = selectionText();
        if (text !== null)
            say('copied', text.split('\n').length, text.length);
    }
    if (text === null || event.clipboardData === null)
        return;
    event.clipboardData.setData('text/plain', text);
    event.preventDefault();
});

// The browser's context menu over a selection offers Copy, of the field
// under the mouse; leaving it, the focus goes back to the prompt.
selecting.box.addEventListener('contextmenu', event => {
    const selected = ordered();
    if (selected !== null)
        carry(session.textBetween(...selected, view.pageText).slice(0, 1000), event.clientX, event.clientY);
});
selecting.carrier.addEventListener('keydown', () => selecting.answer.focus({ preventScroll: true }));

// Ctrl+C (Cmd+C) copies the console's selection from wherever the focus
// is, unless a field holds a selection of its own; with the focus on the
// console, Ctrl+A (Cmd+A) selects the whole session, and Escape nothing.
document.addEventListener('keydown', event => {
    const command = (event.ctrlKey || event.metaKey) && !event.altKey;
    if (command && event.key.toLowerCase() === 'c' && selecting.selection !== null && !fieldSelection()) {
        const text = selectionText();
        event.preventDefault();
        if (text !== null) {
            copyText(text);
            say('copied', text.split('\n').length, text.length);
        }
    } else if (document.activeElement === selecting.box && command && event.key.toLowerCase() === 'a') {
        event.preventDefault();
        selectAll();
    } else if (document.activeElement === selecting.box && event.key === 'Escape') {
        selecting.selection = null;
        view.redraw();
    }
});
