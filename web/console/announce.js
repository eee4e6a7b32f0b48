// announce.js - a screen reader follows the session, as a terminal's
// screen-reader mode reads it: what the program wrote since it last waited
// is said once, politely, when it waits again or ends (the prompt, a
// refused answer, the start of a report and how many more lines came),
// and so is the end of the program. The program's text is marked Korean.
// What an action did (a copy, a save) is said in the line under the
// console, #said, which this module alone writes.
//
//   announce(state), resetAnnouncer(line), say(key, ...figures)
import { show, t } from '../common/language.js';
import { session } from '../session/session.js';
import { isRule } from '../report/shape.js';
import { coveredFrom } from './view.js';

const HEAD = 4;                   // lines of a long output said before the count of the rest
const SAID_WHOLE = 8;                  // outputs of up to this many lines are said whole

const announcer = {
    region: /** @type {HTMLElement} */ (document.getElementById('announce')),
    said: /** @type {HTMLElement} */ (document.getElementById('said')),
    line: 0,                      // the first line not yet said
};

/** @param {number} line  the first line that the next announcement says */
export function resetAnnouncer(line = 0) {
    announcer.line = line;
}

/**
 * What an action did, said under the console (a status, which a screen
 * reader says too), in the page's language.
 * @param {import('../common/texts.js').TextKey} key
 * @param {...(string | number | boolean | null)} figures
 */
export function say(key, ...figures) {
    show(announcer.said, key, ...figures);
}

/**
 * Says the lines written since the last time, then the state's text if
 * there is one; the next time starts after the last line, the prompt's.
 * @param {string | null} state
 */
export function announce(state = null) {
    const first = Math.max(announcer.line, session.firstLine);
    // What Practice covers is not read.
    const last = Math.min(session.lastLine, coveredFrom() - 1);
    announcer.line = last + 1;
    // The lines that say something, up to SAID_WHOLE of them from the first,
    // without reading further: a long report has tens of thousands.
    const lines = [];
    let line = first;
    for (; line <= last && lines.length <= SAID_WHOLE; ++line) {
        const text = session.line(line);
        if (text.trim() !== '' && !isRule(text))
            lines.push(text);
    }
    const long = line <= last;
    const parts = [];
    const program = (/** @type {string[]} */ texts) => {
        const part = document.createElement('p');
        part.lang = 'ko';
        part.textContent = texts.join('\n');
        parts.push(part);
    };
    if (!long && lines.length <= SAID_WHOLE) {
        if (lines.length > 0)
            program(lines);
    } else {
        // The head, how many lines follow it, and the last line (the prompt).
        let headLast = first;
        for (let found = 0; found < HEAD; ++headLast) {
            const text = session.line(headLast);
            if (text.trim() !== '' && !isRule(text))
                ++found;
        }
        program(lines.slice(0, HEAD));
        const more = document.createElement('p');
        more.textContent = t('moreLines', last - headLast);
        parts.push(more);
        program([session.line(last)]);
    }
    if (state !== null) {
        const said = document.createElement('p');
        said.textContent = state;
        parts.push(said);
    }
    announcer.region.replaceChildren(...parts);
}
