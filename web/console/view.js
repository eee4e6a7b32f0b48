// view.js - the console's view of the kept session (session.js): the lines
// in view laid out, the scroll position, following the program's output,
// and the answer field at the prompt. The session tells the view when it
// changes; the view draws it, and the marks that others lay over it (the
// selection, Find's match) through onMarks.
//
// Only the lines in view and a margin are in the page: the spacer gives the
// console the height and width of the whole kept session, and the lines are
// laid where the scroll position shows them, each line a node of its own
// that stays while its line is in the margin, so that a screen reader's
// reading cursor keeps its place as the view follows it. Chromium lays out
// no element taller than about 33 million pixels (a report of size 150 is
// some 69,000 lines, a long session many times that), so past a height of
// its own the scroll position maps onto the lines in proportion. While the
// program writes and the view follows it, only the columns in view and a
// narrow margin are laid out, as a long report comes far faster than it can
// be read; a moment after it stops (SETTLE), so that the prompt is drawn as
// soon as it is there, every line in the margin is laid out whole, up to a
// width far beyond any screen.
//
//   setStreaming(on), followOutput(), followingOutput(), revealPrompt()
//   goToLine(line, focus), showColumns(from, to), topPlace(), goneTo(), focusLine(), scrollBy(x, y), placeAt(x, y),
//   placeInLines(node, offset)
//   onDraw(listener), onMarks(marks), redraw(), drawn(), pageText(pageLine)
//   setCover(line, step), coveredFrom(), stepCovered(line)
import { onLanguage, t } from '../common/language.js';
import { widthOf } from '../report/shape.js';
import { session } from '../session/session.js';

/** @typedef {import('../session/session.js').Place} Place */
/**
 * A mark over the lines: the columns [from, to) of a line, drawn as the
 * CSS class `kind`, and said by `label` to a screen reader where it has one.
 * @typedef {{ line: number, from: number, to: number, kind: string, label?: string }} Mark
 */
/** @typedef {(first: number, last: number) => Mark[]} Marks  the marks on the lines [first, last] */

const TALLEST = 8_000_000;        // pixels of the spacer at most
const MARGIN = 60;                // lines laid out above and below the view at rest
const STREAM_MARGIN = 20;         // and while the view follows the program's output
const SIDE_MARGIN = 40;           // columns laid out beside the view while it follows
const LAID_WHOLE = 1280;               // columns up to which a line is laid out whole at rest (a pair of size 63)
const STREAM_FRAME = 100;         // ms at least between two draws of new output
const SETTLE = 150;               // ms after the output stops before lines are laid out whole
const PAD = 8;                    // pixels above the first line and below the last

const view = {
    box: /** @type {HTMLElement} */ (document.getElementById('console')),
    spacer: /** @type {HTMLElement} */ (document.getElementById('spacer')),
    lines: /** @type {HTMLElement} */ (document.getElementById('lines')),
    marks: /** @type {HTMLElement} */ (document.getElementById('marks')),
    answer: /** @type {HTMLInputElement} */ (document.getElementById('answer')),
    dropped: /** @type {HTMLElement} */ (document.getElementById('dropped')),
    lineHeight: 19,
    columnWidth: 8,
    follow: true,                 // the view stays at the bottom as output comes
    running: false,               // the program writes: the answer field waits below its output
    streaming: false,             // and a moment more: see above
    toLeftEdge: false,            // a line was typed: the next draw shows the left edge
    /** @type {ReturnType<typeof setTimeout> | null} */
    settleTimer: null,
    drawing: false,
    drawnAt: -Infinity,
    /** @type {ReturnType<typeof setTimeout> | null} */
    outputTimer: null,
    /** @type {[number, number] | null} */
    drawnAtScroll: null,          // where the last draw put the view
    /** @type {number[] | null} */
    drawnIn: null,                // and the view's width and height then
    changedFrom: 0,               // the first line whose text changed since the last draw
    /** @type {{ first: number, last: number, window: string, nodes: HTMLElement[] }} */
    laid: { first: 0, last: -1, window: '', nodes: [] },
    top: 0,                       // the line at the top of the view at the last draw
    /** @type {{ line: number, top: number | null } | null} */
    target: null,                 // the line gone to last, while the view stays where it went
    /** @type {Marks[]} */
    markers: [],
    // Practice: the lines from `lines` on are covered, their first by a
    // note; the steps that begin at or after `steps` are covered in the
    // pane. Infinity: nothing is.
    cover: { lines: Infinity, steps: Infinity },
    /** @type {Array<() => void>} */
    listeners: [],
};

/**
 * A line of the page's own in the console (where a new run begins).
 * @param {{ run: number }} pageLine
 */
export const pageText = pageLine => t('runLine', pageLine.run);

// --- the session ------------------------------------------------------------

// Output is drawn on the next frame but not oftener than every STREAM_FRAME
// ms: every draw lays the lines in view out anew, on the main thread that
// the program's worker shares the processor with. A line typed, or a new
// run, brings the view back to the end.
session.onChange((change, line) => {
    view.changedFrom = Math.min(view.changedFrom, line);
    if (change === 'output') {
        view.follow = view.follow || atBottom();
        scheduleOutputDraw();
        return;
    }
    view.follow = true;
    // The next report starts at the left edge.
    if (change === 'typed')
        view.toLeftEdge = true;
    scheduleDraw();
});

/** @param {boolean} on  the program writes */
export function setStreaming(on) {
    if (view.settleTimer !== null)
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

/** The view follows the program again, as a key typed at the prompt asks. */
export function followOutput() {
    if (!view.follow) {
        view.follow = true;
        scheduleDraw();
    }
}

/** Whether the view follows the program while it writes. */
export const followingOutput = () => view.follow && view.running;

/** @param {() => void} listener  called after every draw */
export function onDraw(listener) {
    view.listeners.push(listener);
}

/** @param {Marks} marks  asked at every draw for the marks over the lines laid out */
export function onMarks(marks) {
    view.markers.push(marks);
}

/**
 * Whether the view shows the session as it stands: no draw waiting, none
 * to come once the output settles, and the last one made at the scroll
 * position and the size the view has now.
 */
export function drawn() {
    const at = geometry();
    return !view.drawing && view.outputTimer === null && view.settleTimer === null &&
        view.drawnAtScroll !== null && view.drawnAtScroll[0] === at.top && view.drawnAtScroll[1] === at.left &&
        view.drawnIn !== null && view.drawnIn[0] === at.width && view.drawnIn[1] === at.height;
}

/** A draw at the next frame, as after a change of the marks. */
export const redraw = () => scheduleDraw();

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

// Pixels of scrolling per line. The spacer is a line's height a line, up
// to TALLEST pixels (browsers cap an element's height); past that, the
// scroll range spans the lines but the last view's rows, and a pixel
// scrolls more than a line's height. Both ways between a scroll position
// and a line go through it.
/** @param {number} height  the view's height */
function pixelsPerLine(height) {
    const { lineHeight } = view;
    if (session.lines * lineHeight <= TALLEST)
        return lineHeight;
    return Math.max(TALLEST - height, 0) / Math.max(session.lines - height / lineHeight, 1);
}

// The first line in view, as a fraction of lines from the first kept one:
// where the scroll position puts it.
function topLine(at = geometry()) {
    const perLine = pixelsPerLine(at.height);
    return perLine > 0 ? at.top / perLine : 0;
}

// Where in the spacer a line's top is.
/** @param {number} line @param {ReturnType<typeof geometry>} [at] */
function lineY(line, at = geometry()) {
    return at.top + (line - session.firstLine - topLine(at)) * view.lineHeight + PAD;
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

// The spacer as tall and wide as the session's lines are now; the lines'
// height in it, and the room below them. A draw sizes it, and so does Go
// to before it scrolls: lines that came since the last draw are there to
// go to.
function sizeSpacer() {
    const { lineHeight, columnWidth } = view;
    // While the program writes, the answer field waits on a line of its
    // own below the output, at the left edge: at the end of a row thousands
    // of columns long, a browser would scroll the view sideways to show it
    // (WebKit does), and the prompt would come out of sight.
    const below = view.running ? lineHeight : 0;
    const height = Math.min(session.lines * lineHeight, TALLEST);
    view.spacer.style.height = `${height + below + 2 * PAD}px`;
    view.spacer.style.width = `${(session.widest + 20) * columnWidth}px`;
    return { height, below };
}

function draw() {
    view.drawing = false;
    view.drawnAt = performance.now();
    const { box, lineHeight, columnWidth, answer } = view;
    const { height, below } = sizeSpacer();
    if (view.follow)
        box.scrollTop = box.scrollHeight;
    if (view.toLeftEdge) {
        box.scrollLeft = 0;
        view.toLeftEdge = false;
    }
    const at = geometry();
    view.drawnAtScroll = [at.top, at.left];
    view.drawnIn = [at.width, at.height];
    const top = topLine(at);
    const rows = Math.ceil(at.height / lineHeight);
    const margin = view.streaming && view.follow ? STREAM_MARGIN : MARGIN;
    const first = Math.max(session.firstLine, session.firstLine + Math.floor(top) - margin);
    const last = Math.min(session.lastLine, session.firstLine + Math.floor(top) + rows + margin);
    // A row of a pair of size 150 is 3000 columns, of which a console
    // shows a hundred. Laid out whole, the rows about the view took WebKit
    // 200 ms at each move to another step.
    const windowed = view.streaming && view.follow || session.widest > LAID_WHOLE;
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
    const dropped = session.dropped === 0 ? '' : t('dropped', session.limit / 1048576, session.dropped / 1048576);
    if (view.dropped.textContent !== dropped) {
        view.dropped.textContent = dropped;
        view.dropped.hidden = dropped === '';
    }
    view.changedFrom = Infinity;
    view.top = Math.min(session.lastLine, session.firstLine + Math.round(top));
    // The place gone to stays the view's subject until the view moves away
    // from where the going put it.
    if (view.target !== null) {
        if (view.target.top === null)
            view.target.top = view.top;
        else if (view.target.top !== view.top)
            view.target = null;
    }
    for (const listener of view.listeners)
        listener();
}

// The lines [first, last] in the page, each a node of its own, the columns
// [from, to) of each: the nodes of lines that stay in the margin stay, and
// so do their texts unless the line changed.
/** @param {number} first @param {number} last @param {number} from @param {number} to */
function layLines(first, last, from, to) {
    const { laid } = view;
    const window = `${from}:${to}`;
    // The cover's note takes two short lines, so that it fits a phone's
    // console.
    const note = t('practiceCoverNote').split('\n');
    const text = (/** @type {number} */ line) => (line >= view.cover.lines ? note[line - view.cover.lines] ?? ''
        : to === Infinity ? session.line(line, undefined, pageText) : session.columns(line, from, to));
    const make = (/** @type {number} */ line) => {
        const node = document.createElement('div');
        node.textContent = text(line);
        if (line >= view.cover.lines && line < view.cover.lines + note.length) {
            node.className = 'page-line';
            node.lang = document.documentElement.lang;
        } else if (session.isPageLine(line)) {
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
        laid.nodes.shift()?.remove();
        ++laid.first;
    }
    while (laid.last > last) {
        laid.nodes.pop()?.remove();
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

/**
 * The marks over the lines laid out: each a box of its own; one with a
 * label says it to a screen reader too, as the marks themselves are no text.
 * @param {number} first
 * @param {number} last
 * @param {ReturnType<typeof geometry>} at
 */
function drawMarks(first, last, at) {
    const boxes = [];
    for (const marks of view.markers)
        for (const mark of marks(first, last)) {
            if (mark.line < first || mark.line > last || mark.line >= view.cover.lines)
                continue;
            const box = document.createElement('div');
            box.className = mark.kind;
            box.style.transform = `translate(${mark.from * view.columnWidth}px, ${lineY(mark.line, at)}px)`;
            box.style.width = `${Math.max(mark.to - mark.from, 0) * view.columnWidth}px`;
            box.style.height = `${view.lineHeight}px`;
            boxes.push(box);
        }
    if (boxes.length > 0 || view.marks.firstChild !== null)
        view.marks.replaceChildren(...boxes);
}

/**
 * Practice's cover: the lines from `line` on covered, and the steps that
 * begin at or after `step` (null: nothing covered). What is covered is the
 * view's alone, as the marks are: Find, the copies, the saves and what a
 * screen reader is told pass it by, and the session is untouched.
 * @param {number | null} line
 * @param {number | null} step
 */
export function setCover(line, step = line) {
    const cover = { lines: line ?? Infinity, steps: step ?? Infinity };
    if (cover.lines === view.cover.lines && cover.steps === view.cover.steps)
        return;
    view.cover = cover;
    relay();
    scheduleDraw();
}

/** The first line covered, or Infinity. */
export const coveredFrom = () => view.cover.lines;

/** Whether the step that begins at the line is covered in the pane. @param {number} line */
export const stepCovered = line => line >= view.cover.steps;

// Scrolls so that the line is at the top of the view, at the left edge.
/**
 * @param {number} line
 * @param {number} focus  the line that the going is for (see focusLine)
 */
export function goToLine(line, focus = line) {
    const { box, lineHeight } = view;
    view.follow = false;
    view.target = { line: focus, top: null };
    sizeSpacer();
    // The line's top, PAD below the spacer's, at the view's top.
    box.scrollTop = (line - session.firstLine + PAD / lineHeight) * pixelsPerLine(box.clientHeight);
    box.scrollLeft = 0;
    scheduleDraw();
}

/**
 * The view scrolled sideways, where it must be, so that the columns
 * [from, to) are in it (a mark beyond the right edge of a phone's strip).
 * @param {number} from
 * @param {number} to
 */
export function showColumns(from, to) {
    const { box, columnWidth } = view;
    const pad = view.spacer.offsetLeft;
    const left = pad + from * columnWidth, right = pad + to * columnWidth;
    if (right > box.scrollLeft + box.clientWidth)
        box.scrollLeft = Math.min(left - pad, right - box.clientWidth + pad);
    else if (left < box.scrollLeft)
        box.scrollLeft = Math.max(0, left - pad);
}

// The line at the top of the view, as the last draw put it.
export function topPlace() {
    return Math.min(session.lastLine, view.top);
}

/** The line gone to last, while the view stays where the going put it; else null. */
export const goneTo = () => (view.target !== null ? view.target.line : null);

/**
 * The line that the view is about: the one gone to last, while the view
 * stays where the going put it (a short report at the end of the session
 * cannot come to the top), else the second below the top of the view.
 */
export function focusLine() {
    return goneTo() ?? Math.min(session.lastLine, view.top + 2);
}

/**
 * The view scrolled by so many pixels, as a drag past its edge does; it
 * no longer follows the program.
 * @param {number} x
 * @param {number} y
 */
export function scrollBy(x, y) {
    view.follow = false;
    view.box.scrollTop += y;
    view.box.scrollLeft += x;
    scheduleDraw();
}

/**
 * The place of the session under a point of the screen: its line, and the
 * column between characters nearest to it.
 * @param {number} x
 * @param {number} y
 * @returns {Place}
 */
export function placeAt(x, y) {
    const { spacer, lineHeight, columnWidth } = view;
    const area = spacer.getBoundingClientRect();
    const at = geometry();
    const line = Math.floor(session.firstLine + topLine(at) + (y - area.top - at.top - PAD) / lineHeight);
    const clamped = Math.max(session.firstLine, Math.min(session.lastLine, line));
    const column = Math.max(0, Math.round((x - area.left) / columnWidth));
    return { line: clamped, column: session.snap(clamped, Math.min(column, session.width(clamped))) };
}

/**
 * The place of the session at a point of the laid-out lines (a node and an
 * offset in it, as the browser's own selection gives them), or null
 * outside them.
 * @param {Node} node
 * @param {number} offset
 * @returns {Place | null}
 */
export function placeInLines(node, offset) {
    if (!view.lines.contains(node))
        return null;
    const element = node.nodeType === Node.TEXT_NODE ? node.parentElement : node.childNodes[offset] ?? node;
    const index = element instanceof Element ? view.laid.nodes.indexOf(/** @type {HTMLElement} */ (element.closest('#lines > div'))) : -1;
    if (index < 0)
        return null;
    const line = view.laid.first + index;
    const [from] = view.laid.window.split(':').map(Number);
    const before = node.nodeType === Node.TEXT_NODE ? /** @type {Text} */ (node).data.slice(0, offset) : '';
    let column = from;
    for (const character of before)
        column += widthOf(character);
    return { line, column: session.snap(line, column) };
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
// The answer field given the focus (Tab, a click, a key that brings it)
// is scrolled into view by the browser: the student did not move the
// view, so the line it was about stays its subject, as a place gone to,
// until the student moves the view.
view.answer.addEventListener('focus', () => {
    if (!view.follow)
        view.target = { line: focusLine(), top: null };
});
window.addEventListener('resize', () => {
    measure();
    scheduleDraw();
});
// The console changes its size without the window too: on a phone it
// becomes the strip above the steps, and a note takes its room. It is
// drawn again for its new size, as a draw lays out the rows that it shows.
new ResizeObserver(scheduleDraw).observe(view.box);
// The page's own lines in the console speak the new language too.
onLanguage(() => {
    relay();
    scheduleDraw();
});
window.visualViewport?.addEventListener('resize', () => {
    if (document.activeElement === view.answer)
        revealPrompt();
});


measure();
