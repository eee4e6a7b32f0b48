// find.js - Find: the next (or previous) line of the kept session that
// holds a text, marked, and where it is said.
import { byId } from '../common/dom.js';
import { placeName } from './goto.js';
import { clear, onLanguage, show, t } from '../common/language.js';
import { widthOf } from '../report/shape.js';
import { session } from '../session/session.js';
import * as view from '../console/view.js';

const FIND_SLICE = 20;            // ms that a search takes before it lets the page answer

const finder = {
    text: /** @type {HTMLInputElement} */ (byId('find-text')),
    matchCase: /** @type {HTMLInputElement} */ (byId('match-case')),
    next: byId('find-next'),
    previous: byId('find-previous'),
    status: byId('find-status'),
    found: -1,                    // the line found last
    /** @type {{ line: number, from: number, to: number } | null} */
    mark: null,                   // the match marked, in columns
    /** @type {Generator<void, { line: number, index: number } | null> | null} */
    searching: null,              // the search going on
};

// --- Find ------------------------------------------------------------------

// The next (or previous) line of the kept session that holds the text,
// from the line after (or before) the one found last. A search of a whole
// long session takes a while (some 0.4 s for a report of size 150), so it
// goes on in slices, the page answering between them, and a newer search,
// or a new session, takes over from it.
/** @param {boolean} backwards */
function find(backwards) {
    const query = finder.text.value;
    // What Practice covers is not searched.
    const last = Math.min(session.lastLine, view.coveredFrom() - 1);
    const from = finder.found >= session.firstLine ? Math.min(finder.found + (backwards ? -1 : 1), last + 1)
                                                   : (backwards ? last : session.firstLine);
    const search = session.find(query, from, backwards, finder.matchCase.checked);
    finder.searching = search;
    const step = () => {
        if (finder.searching !== search)
            return;
        const until = performance.now() + FIND_SLICE;
        let result = search.next();
        while (!result.done && performance.now() < until)
            result = search.next();
        if (!result.done) {
            show(finder.status, 'searching', query);
            setTimeout(step, 0);
            return;
        }
        finder.searching = null;
        const found = result.value !== null && result.value.line <= last ? result.value : null;
        if (found === null) {
            if (query === '')
                clear(finder.status);
            else
                show(finder.status, 'notFound', query, backwards);
            markFound(null);
            return;
        }
        finder.found = found.line;
        const text = session.line(found.line);
        let column = 0;
        for (const character of text.slice(0, found.index))
            column += widthOf(character);
        let width = 0;
        for (const character of text.slice(found.index, found.index + query.length))
            width += widthOf(character);
        markFound({ line: found.line, from: column, to: column + width });
        view.goToLine(Math.max(found.line - 2, session.firstLine), found.line);
        finder.status.dataset.text = 'found';
        finder.status.textContent = t('found', query, placeName(found.line));
    };
    step();
}

/** @param {{ line: number, from: number, to: number } | null} mark */
function markFound(mark) {
    finder.mark = mark;
    view.redraw();
}

view.onMarks(() => (finder.mark === null ? [] : [{ ...finder.mark, kind: 'found' }]));

finder.next.addEventListener('click', () => find(false));
finder.previous.addEventListener('click', () => find(true));
finder.text.addEventListener('keydown', event => {
    if (event.key === 'Enter') {
        event.preventDefault();
        find(event.shiftKey);
    }
});
finder.text.addEventListener('input', () => { finder.found = -1; });
finder.matchCase.addEventListener('change', () => { finder.found = -1; });

onLanguage(() => {
    if (finder.status.dataset.text === 'found')
        clear(finder.status);
});
