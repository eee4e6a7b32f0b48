// view.js - the console's view of the kept session (session.js): the lines
// in view laid out, the scroll position, the answer field at the prompt,
// and the selection, which is the session's and not the page's, so that it
// copies whole lines and columns whatever is laid out.
//
// Only the lines in view and a margin are in the page: the spacer gives the
// console the height and width of the whole kept session, and the lines are
// laid where the scroll position shows them, each line a node of its own
// that stays while its line is in the margin, so that a screen reader's
// reading cursor keeps its place as the view follows it. Chromium lays out
// no element taller than about 33 million pixels (a report of size 150 is
// some two million lines), so past a height of its own the scroll position
// maps onto the lines in proportion. While the program writes and the view
// follows it, only the columns in view and a narrow margin are laid out, as
// a long report comes far faster than it can be read; a moment after it
// stops (SETTLE), so that the prompt is drawn as soon as it is there, every
// line in the margin is laid out whole, up to a width far beyond any screen.
//
//   session(), sessionText(), append(chunk, reading), echo(text, ahead), startRun()
//   goToLine(line), topPlace(), markFound(found), setStreaming(on)
//   copyText(text), revealPrompt(), onDraw(listener), selection()
import { onLanguage, t } from './language.js';
import { Session } from './session.js';

const KEPT = 512 * 1024 * 1024;   // bytes of output kept; older ones are dropped
const TALLEST = 8_000_000;        // pixels of the spacer at most
const MARGIN = 60;                // lines laid out above and below the view at rest
const STREAM_MARGIN = 20;         // and while the view follows the program's output
const SIDE_MARGIN = 40;           // columns laid out beside the view while it follows
const WHOLE = 8192;               // columns up to which a line is laid out whole at rest
const STREAM_FRAME = 100;         // ms at least between two draws of new output
const SETTLE = 150;               // ms after the output stops before lines are laid out whole
const PAD = 8;                    // pixels above the first line and below the last
const COPY_LIMIT = 64 << 20;      // bytes of the session that a copy takes at most

const view = {
    box: document.getElementById('console'),
    spacer: document.getElementById('spacer'),
    lines: document.getElementById('lines'),
    marks: document.getElementById('marks'),
    answer: document.getElementById('answer'),
    dropped: document.getElementById('dropped'),
    said: document.getElementById('said'),
    unpackers: [],                // Packers of the page's own, for the kept blocks (see session.js)
    session: null,
    lineHeight: 19,
    columnWidth: 8,
    follow: true,                 // the view stays at the bottom as output comes
    running: false,               // the program writes: the answer field waits below its output
    streaming: false,             // and a moment more: see above
    settleTimer: null,
    drawing: false,
    drawnAt: -Infinity,
    outputTimer: null,
    drawnAtScroll: null,          // where the last draw put the view
    changedFrom: 0,               // the first line whose text changed since the last draw
    laid: { first: 0, last: -1, window: '', nodes: [] },
    selection: null,              // { anchor, head }: places { line, column } of the session
    found: null,                  // { line, from, to }: the match that Find marks
    drag: null,                   // { x, y, timer } while the mouse selects
    top: 0,                       // the line at the top of the view at the last draw
    pending: null,                // the text that the next copy event takes
    carrier: makeCarrier(),       // a field out of sight that the browser's Copy copies from
    listeners: [],
};
view.session = new Session(KEPT, view.unpackers);

export const session = () => view.session;
// The whole kept session as the console shows it.
export const sessionText = () => view.session.text(pageText);
export const unpackers = view.unpackers;

// A line of the page's own in the console (where a new run begins).
const pageText = pageLine => t('runLine', pageLine.run);

// --- the session ------------------------------------------------------------

// Output, drawn on the next frame but not oftener than every STREAM_FRAME
// ms: every draw lays the lines in view out anew, on the main thread that
// the program's worker shares the processor with.
export function append(chunk, reading) {
    view.follow = view.follow || atBottom();
    view.changedFrom = Math.min(view.changedFrom, view.session.lastLine);
    view.session.append(chunk, reading);
    scheduleOutputDraw();
}

export function echo(text, ahead) {
    view.follow = true;
    view.changedFrom = Math.min(view.changedFrom, view.session.lastLine);
    view.session.echo(text, ahead);
    scheduleDraw();
}

export function startRun() {
    view.follow = true;
    view.changedFrom = Math.min(view.changedFrom, view.session.lastLine);
    view.session.startRun();
    scheduleDraw();
}

export function setStreaming(on) {
    clearTimeout(view.settleTimer);
    view.settleTimer = null;
    view.running = on;
    if (on)
        view.streaming = true;
    else if (view.streaming)
        view.settleTimer = setTimeout(() => {
            view.settleTimer = null;
            view.streaming = false;
            scheduleDraw();
        }, SETTLE);
    scheduleDraw();
}

export function onDraw(listener) {
    view.listeners.push(listener);
}

// --- layout -------------------------------------------------------------------

// The console's line height and column width, from ten lines of a hundred
// columns laid out as the lines are.
function measure() {
    const probe = document.createElement('div');
    probe.style.position = 'absolute';
    probe.style.visibility = 'hidden';
    probe.style.height = 'auto';
    probe.textContent = ('x'.repeat(100) + '\n').repeat(9) + 'x'.repeat(100);
    view.lines.append(probe);
    const box = probe.getBoundingClientRect();
    view.columnWidth = box.width / 100 || view.columnWidth;
    view.lineHeight = box.height / 10 || view.lineHeight;
    probe.remove();
    // Each line laid out as high as the lines are counted, so that a line
    // far from the first laid out is where the scroll position puts it.
    view.lines.style.setProperty('--line', `${view.lineHeight}px`);
    relay();
}

// Everything laid out again at the next draw.
function relay() {
    view.laid = { first: 0, last: -1, window: '', nodes: [] };
    view.lines.replaceChildren();
}

// The console's scroll position and size, read at once: a draw reads them
// before it writes anything, so that the browser lays the page out once.
function geometry() {
    const { box } = view;
    return { top: box.scrollTop, left: box.scrollLeft, height: box.clientHeight, width: box.clientWidth };
}

// The first line in view, as a fraction of lines from the first kept one:
// where the scroll position puts it.
function topLine(at = geometry()) {
    const { session, lineHeight } = view;
    const rows = at.height / lineHeight;
    const height = session.lines * lineHeight;
    if (height <= TALLEST)
        return at.top / lineHeight;
    const room = TALLEST - at.height;
    return room > 0 ? at.top / room * Math.max(session.lines - rows, 0) : 0;
}

// Where in the spacer a line's top is.
function lineY(line, at = geometry()) {
    return at.top + (line - view.session.firstLine - topLine(at)) * view.lineHeight + PAD;
}

function atBottom() {
    const { box } = view;
    return box.scrollTop + box.clientHeight >= box.scrollHeight - 4;
}

function scheduleDraw() {
    if (!view.drawing) {
        view.drawing = true;
        requestAnimationFrame(draw);
    }
}

function scheduleOutputDraw() {
    if (view.drawing || view.outputTimer !== null)
        return;
    const wait = view.drawnAt + STREAM_FRAME - performance.now();
    if (wait <= 0) {
        scheduleDraw();
        return;
    }
    view.outputTimer = setTimeout(() => {
        view.outputTimer = null;
        scheduleDraw();
    }, wait);
}

function draw() {
    view.drawing = false;
    view.drawnAt = performance.now();
    const { box, session, lineHeight, columnWidth, answer } = view;
    // While the program writes, the answer field waits on a line of its
    // own below the output, at the left edge: at the end of a row thousands
    // of columns long, a browser would scroll the view sideways to show it
    // (WebKit does), and the prompt would come out of sight.
    const below = view.running ? lineHeight : 0;
    const height = Math.min(session.lines * lineHeight, TALLEST);
    view.spacer.style.height = `${height + below + 2 * PAD}px`;
    view.spacer.style.width = `${(session.widest + 20) * columnWidth}px`;
    if (view.follow)
        box.scrollTop = box.scrollHeight;
    const at = geometry();
    view.drawnAtScroll = [at.top, at.left];
    const top = topLine(at);
    const rows = Math.ceil(at.height / lineHeight);
    const margin = view.streaming && view.follow ? STREAM_MARGIN : MARGIN;
    const first = Math.max(session.firstLine, session.firstLine + Math.floor(top) - margin);
    const last = Math.min(session.lastLine, session.firstLine + Math.floor(top) + rows + margin);
    // A row of a pair of size 150 is 3000 columns, of which a console
    // shows a hundred.
    const windowed = view.streaming && view.follow || session.widest > WHOLE;
    const from = windowed ? Math.max(0, Math.floor(at.left / columnWidth) - SIDE_MARGIN) : 0;
    const to = windowed ? Math.ceil((at.left + at.width) / columnWidth) + SIDE_MARGIN : Infinity;
    layLines(first, last, from, to);
    view.lines.style.transform = `translate(${from * columnWidth}px, ${lineY(first, at)}px)`;
    // The answer field at the end of the last line, where the prompt is, as
    // wide as the view leaves it.
    const left = view.running ? 0 : session.width(session.lastLine) * columnWidth;
    answer.style.top = `${(last === session.lastLine ? lineY(session.lastLine, at) : height + PAD) + below}px`;
    answer.style.left = `${left}px`;
    const room = at.left + at.width - left - columnWidth;
    answer.style.width = `${Math.max(6, Math.min(16, Math.floor(room / columnWidth))) * columnWidth}px`;
    drawMarks(first, last, at);
    const dropped = session.dropped === 0 ? '' : t('dropped', KEPT / 1048576, session.dropped / 1048576);
    if (view.dropped.textContent !== dropped) {
        view.dropped.textContent = dropped;
        view.dropped.hidden = dropped === '';
    }
    view.changedFrom = Infinity;
    view.top = Math.min(session.lastLine, session.firstLine + Math.round(top));
    for (const listener of view.listeners)
        listener();
}

// The lines [first, last] in the page, each a node of its own, the columns
// [from, to) of each: the nodes of lines that stay in the margin stay, and
// so do their texts unless the line changed.
function layLines(first, last, from, to) {
    const { session, laid } = view;
    const window = `${from}:${to}`;
    const text = line => (to === Infinity ? session.line(line, undefined, pageText) : session.columns(line, from, to));
    const make = line => {
        const node = document.createElement('div');
        node.textContent = text(line);
        if (session.pageLines.has(line)) {
            node.className = 'page-line';
            node.lang = document.documentElement.lang;
        }
        return node;
    };
    // While the output streams past, the lines are one text, as cheap to
    // lay out as can be.
    if (view.streaming && view.follow) {
        const texts = [];
        for (let line = first; line <= last; ++line)
            texts.push(text(line));
        view.lines.textContent = texts.join('\n');
        view.laid = { first: 0, last: -1, window: 'stream', nodes: [] };
        return;
    }
    if (window !== laid.window || last < laid.first || first > laid.last || laid.last < laid.first) {
        const nodes = [];
        for (let line = first; line <= last; ++line)
            nodes.push(make(line));
        view.lines.replaceChildren(...nodes);
        view.laid = { first, last, window, nodes };
        return;
    }
    while (laid.first < first) {
        laid.nodes.shift().remove();
        ++laid.first;
    }
    while (laid.last > last) {
        laid.nodes.pop().remove();
        --laid.last;
    }
    for (let line = Math.max(laid.first, view.changedFrom); line <= laid.last; ++line) {
        const node = laid.nodes[line - laid.first];
        const now = text(line);
        if (node.textContent !== now)
            node.textContent = now;
    }
    const before = [];
    for (let line = first; line < laid.first; ++line)
        before.push(make(line));
    view.lines.prepend(...before);
    laid.nodes.unshift(...before);
    laid.first = first;
    const after = [];
    for (let line = laid.last + 1; line <= last; ++line)
        after.push(make(line));
    view.lines.append(...after);
    laid.nodes.push(...after);
    laid.last = last;
}

// The selection and the match of Find, over the lines laid out.
function drawMarks(first, last, at) {
    const rectangles = [];
    const mark = (line, from, to, kind) => {
        const box = document.createElement('div');
        box.className = kind;
        box.style.transform = `translate(${from * view.columnWidth}px, ${lineY(line, at)}px)`;
        box.style.width = `${Math.max(to - from, 0) * view.columnWidth}px`;
        box.style.height = `${view.lineHeight}px`;
        rectangles.push(box);
    };
    const selected = ordered();
    if (selected !== null)
        for (let line = Math.max(first, selected[0].line); line <= Math.min(last, selected[1].line); ++line) {
            const from = line === selected[0].line ? selected[0].column : 0;
            const to = line === selected[1].line ? selected[1].column : view.session.width(line) + 1;
            mark(line, from, to, 'selected');
        }
    if (view.found !== null && view.found.line >= first && view.found.line <= last)
        mark(view.found.line, view.found.from, view.found.to, 'found');
    if (rectangles.length > 0 || view.marks.firstChild !== null)
        view.marks.replaceChildren(...rectangles);
}

// Scrolls so that the line is at the top of the view, at the left edge.
export function goToLine(line) {
    const { box, session, lineHeight } = view;
    view.follow = false;
    const offset = line - session.firstLine;
    const height = session.lines * lineHeight;
    if (height <= TALLEST) {
        box.scrollTop = offset * lineHeight + PAD;
    } else {
        const rows = box.clientHeight / lineHeight;
        box.scrollTop = offset / Math.max(session.lines - rows, 1) * (TALLEST - box.clientHeight);
    }
    box.scrollLeft = 0;
    scheduleDraw();
}

// The line at the top of the view, as the last draw put it.
export function topPlace() {
    return Math.min(view.session.lastLine, view.top);
}

// The match that Find marks: { line, from, to } in columns, or null.
export function markFound(found) {
    view.found = found;
    scheduleDraw();
}

// The answer field on screen, inside what the screen shows of the page (a
// phone's on-screen keyboard and a zoomed view leave less than the window),
// when the view follows the program.
export function revealPrompt() {
    if (!view.follow)
        return;
    const field = view.answer.getBoundingClientRect();
    const screen = window.visualViewport;
    const top = screen ? screen.offsetTop : 0;
    const height = screen ? screen.height : window.innerHeight;
    const margin = Math.min(16, height / 8);
    if (field.bottom > top + height - margin)
        window.scrollBy(0, field.bottom - (top + height) + margin);
    else if (field.top < top + margin)
        window.scrollBy(0, field.top - top - margin);
}

// --- the selection --------------------------------------------------------------

// The selection's places in the session's order, or null.
function ordered() {
    const selection = view.selection;
    if (selection === null)
        return null;
    const { anchor, head } = selection;
    const forward = anchor.line < head.line || anchor.line === head.line && anchor.column <= head.column;
    return forward ? [anchor, head] : [head, anchor];
}

// The place of the session under a point of the screen: its line, and the
// column between characters nearest to it.
function placeAt(x, y) {
    const { session, spacer, lineHeight, columnWidth } = view;
    const area = spacer.getBoundingClientRect();
    const at = geometry();
    const line = Math.floor(session.firstLine + topLine(at) + (y - area.top - at.top - PAD) / lineHeight);
    const clamped = Math.max(session.firstLine, Math.min(session.lastLine, line));
    const column = Math.max(0, Math.round((x - area.left) / columnWidth));
    return { line: clamped, column: session.snap(clamped, Math.min(column, session.width(clamped))) };
}

// The word or the whole line around a place, for a double or triple click.
function around(place, whole) {
    const { session } = view;
    const width = session.width(place.line);
    if (whole)
        return [{ line: place.line, column: 0 }, { line: place.line, column: width }];
    const blank = column => session.textBetween({ line: place.line, column }, { line: place.line,
                                                                                column: session.snap(place.line, column + 1, true) }, pageText).trim() === '';
    let from = place.column, to = place.column;
    while (from > 0 && !blank(session.snap(place.line, from - 1)))
        from = session.snap(place.line, from - 1);
    while (to < width && !blank(to))
        to = session.snap(place.line, to + 1, true);
    return [{ line: place.line, column: from }, { line: place.line, column: to }];
}

function selectFrom(event) {
    const place = placeAt(event.clientX, event.clientY);
    if (event.shiftKey && view.selection !== null)
        view.selection.head = place;
    else if (event.detail >= 2) {
        const [anchor, head] = around(place, event.detail >= 3);
        view.selection = { anchor, head };
    } else {
        view.selection = { anchor: place, head: place };
    }
    scheduleDraw();
}

// A drag past the top or bottom edge scrolls the view and takes the
// selection with it, faster the farther the mouse is.
function dragScroll() {
    const { box, drag } = view;
    const area = box.getBoundingClientRect();
    const beyond = drag.y < area.top ? drag.y - area.top : drag.y > area.bottom ? drag.y - area.bottom : 0;
    const aside = drag.x < area.left ? drag.x - area.left : drag.x > area.right ? drag.x - area.right : 0;
    if (beyond !== 0 || aside !== 0) {
        view.follow = false;
        box.scrollTop += beyond;
        box.scrollLeft += aside;
        view.selection.head = placeAt(Math.max(area.left, Math.min(area.right, drag.x)),
                                      Math.max(area.top, Math.min(area.bottom - 1, drag.y)));
        scheduleDraw();
    }
}

// A click or a drag in the console selects; it does not move the view, and
// the answer field takes the focus where it was not in the console. A
// touch is the browser's own, for scrolling and reading.
view.box.addEventListener('mousedown', event => {
    if (event.button !== 0 || event.target === view.answer)
        return;
    event.preventDefault();
    if (document.activeElement !== view.box)
        view.answer.focus({ preventScroll: true });
    selectFrom(event);
    view.drag = { x: event.clientX, y: event.clientY, timer: setInterval(dragScroll, 50) };
});
window.addEventListener('mousemove', event => {
    if (view.drag === null)
        return;
    view.drag.x = event.clientX;
    view.drag.y = event.clientY;
    const area = view.box.getBoundingClientRect();
    if (event.clientY >= area.top && event.clientY < area.bottom && event.clientX >= area.left && event.clientX < area.right) {
        view.selection.head = placeAt(event.clientX, event.clientY);
        scheduleDraw();
    }
});
window.addEventListener('mouseup', () => {
    if (view.drag === null)
        return;
    clearInterval(view.drag.timer);
    view.drag = null;
    const { anchor, head } = view.selection;
    if (anchor.line === head.line && anchor.column === head.column)
        view.selection = null;
    scheduleDraw();
});

export const selection = () => view.selection;

function selectAll() {
    const { session } = view;
    view.selection = { anchor: { line: session.firstLine, column: 0 },
                       head: { line: session.lastLine, column: session.width(session.lastLine) } };
    scheduleDraw();
}

// The selected text, or null when nothing is selected; too long a
// selection is said, and gives null.
function selectionText() {
    const selected = ordered();
    if (selected === null)
        return null;
    const { session } = view;
    const size = session.starts[Math.min(selected[1].line, session.lastLine) - session.firstLine] -
                 session.starts[Math.max(selected[0].line, session.firstLine) - session.firstLine];
    if (size > COPY_LIMIT) {
        tell('tooLongToCopy', size);
        return null;
    }
    return session.textBetween(selected[0], selected[1], pageText);
}

// A selection that the browser made over the laid-out lines (a touch, a
// screen reader's), as the session's places, so that it copies whole.
function nativeSelection() {
    const chosen = window.getSelection();
    if (chosen === null || chosen.isCollapsed || !view.lines.contains(chosen.anchorNode) ||
        !view.lines.contains(chosen.focusNode))
        return null;
    const placeOf = (node, offset) => {
        const element = node.nodeType === Node.TEXT_NODE ? node.parentElement : node.childNodes[offset] ?? node;
        const index = view.laid.nodes.indexOf(element.closest('#lines > div'));
        if (index < 0)
            return null;
        const line = view.laid.first + index;
        const [from] = view.laid.window.split(':').map(Number);
        const before = node.nodeType === Node.TEXT_NODE ? node.data.slice(0, offset) : '';
        let column = from;
        for (const character of before)
            column += character.codePointAt(0) >= 0x1100 ? 2 : 1;
        return { line, column: view.session.snap(line, column) };
    };
    const anchor = placeOf(chosen.anchorNode, chosen.anchorOffset);
    const head = placeOf(chosen.focusNode, chosen.focusOffset);
    return anchor === null || head === null ? null : { anchor, head };
}

function tell(key, ...figures) {
    view.said.dataset.text = key;
    view.said.dataset.figures = JSON.stringify(figures);
    view.said.textContent = t(key, ...figures);
}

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

function carry(text, x = 0, y = 0) {
    const { carrier } = view;
    carrier.style.left = `${x}px`;
    carrier.style.top = `${y}px`;
    carrier.value = text.slice(0, 1000) || ' ';
    carrier.focus({ preventScroll: true });
    carrier.select();
}

// The text to the clipboard, as the browser's Copy would put it there:
// through a copy event, which a click or a key allows, else the
// asynchronous clipboard. The focus goes back where it was.
export function copyText(text) {
    const focused = document.activeElement;
    view.pending = text;
    carry(text);
    let done = false;
    try {
        done = document.execCommand('copy');
    } catch {
        done = false;
    }
    view.pending = null;
    (focused instanceof HTMLElement ? focused : view.answer).focus({ preventScroll: true });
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
    let text = view.pending;
    if (text === null && (document.activeElement === view.carrier || !fieldSelection())) {
        if (view.selection === null) {
            const chosen = nativeSelection();
            if (chosen === null)
                return;
            view.selection = chosen;
        }
        text = selectionText();
        if (text !== null)
            tell('copied', text.split('\n').length, text.length);
    }
    if (text === null)
        return;
    event.clipboardData.setData('text/plain', text);
    event.preventDefault();
});

// The browser's context menu over a selection offers Copy, of the field
// under the mouse; leaving it, the focus goes back to the prompt.
view.box.addEventListener('contextmenu', event => {
    if (view.selection !== null)
        carry(view.session.textBetween(...ordered(), pageText).slice(0, 1000), event.clientX, event.clientY);
});
view.carrier.addEventListener('keydown', () => view.answer.focus({ preventScroll: true }));

// Ctrl+C (Cmd+C) copies the console's selection from wherever the focus
// is, unless a field holds a selection of its own; with the focus on the
// console, Ctrl+A (Cmd+A) selects the whole session, and Escape nothing.
document.addEventListener('keydown', event => {
    const command = (event.ctrlKey || event.metaKey) && !event.altKey;
    if (command && event.key.toLowerCase() === 'c' && view.selection !== null && !fieldSelection()) {
        const text = selectionText();
        event.preventDefault();
        if (text !== null) {
            copyText(text);
            tell('copied', text.split('\n').length, text.length);
        }
    } else if (document.activeElement === view.box && command && event.key.toLowerCase() === 'a') {
        event.preventDefault();
        selectAll();
    } else if (document.activeElement === view.box && event.key === 'Escape') {
        view.selection = null;
        scheduleDraw();
    }
});

// --- following the program ---------------------------------------------------

// A scroll to where the last draw put the view (the bottom, as output
// comes) needs no draw of its own.
view.box.addEventListener('scroll', () => {
    const at = view.drawnAtScroll;
    if (at !== null && view.box.scrollTop === at[0] && view.box.scrollLeft === at[1])
        return;
    view.follow = atBottom();
    scheduleDraw();
});
window.addEventListener('resize', () => {
    measure();
    scheduleDraw();
});
// The page's own lines in the console speak the new language too.
onLanguage(() => {
    relay();
    scheduleDraw();
});
window.visualViewport?.addEventListener('resize', () => {
    if (document.activeElement === view.answer)
        revealPrompt();
});

// Typing at the prompt brings the view back to it.
view.answer.addEventListener('keydown', event => {
    if (event.key.length === 1 || event.key === 'Enter' || event.key === 'Backspace') {
        if (!view.follow) {
            view.follow = true;
            scheduleDraw();
        }
    }
});

measure();
