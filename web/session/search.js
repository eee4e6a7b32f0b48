// search.js - Find's search through the session's lines (lines.js), a
// batch of lines at a time, so that the page's thread is given back on the
// way through a long session.
//
//   search(lines, query, from, backwards, matchCase)

const FIND_BATCH = 256;                // lines looked at between two yields

// The next line at or after `from` (before it when backwards) whose text
// holds `query`, case aside unless matchCase: a generator that returns
// { line, index } (the index in the line's text), or null, and yields after
// every FIND_BATCH lines. Lines are decoded one at a time, and the lines
// dropped meanwhile are passed over. An ASCII character is a byte of its
// own in code page 949, so a line can hold an ASCII query only if its
// bytes hold the query's: the others are not decoded. (The second byte of
// a syllable can be a letter, so the decoded line decides.)
/**
 * @param {import('./lines.js').LineIndex} lines
 * @param {string} query
 * @param {number} from
 * @param {boolean} backwards
 * @param {boolean} [matchCase]
 * @returns {Generator<void, { line: number, index: number } | null, void>}
 */
export function* search(lines, query, from, backwards, matchCase = false) {
    if (query === '')
        return null;
    const wanted = matchCase ? query : query.toLowerCase();
    const ascii = /^[\x00-\x7f]*$/.test(query) ? new TextEncoder().encode(query) : null;
    const step = backwards ? -1 : 1;
    for (let line = from, looked = 1; ; line += step, ++looked) {
        if (!backwards && line < lines.firstLine)
            line = lines.firstLine;
        if (line < lines.firstLine || line > lines.lastLine)
            return null;
        if (!lines.isPageLine(line)) {
            const bytes = lines.bytesOf(line);
            if (ascii === null || lines.hasEcho(line) || holds(bytes, ascii, matchCase)) {
                const text = lines.line(line, bytes);
                const index = (matchCase ? text : text.toLowerCase()).indexOf(wanted);
                if (index >= 0)
                    return { line, index };
            }
        }
        if (looked % FIND_BATCH === 0)
            yield;
    }
}

// Whether the bytes hold the bytes of `part`, one after another, ASCII
// letters matched in either case unless matchCase. The first byte is found
// by indexOf, in each of its cases.
/** @param {Uint8Array} bytes @param {Uint8Array} part @param {boolean} matchCase */
function holds(bytes, part, matchCase) {
    const fold = (/** @type {number} */ byte) => (!matchCase && byte >= 0x41 && byte <= 0x5a ? byte + 32 : byte);
    const firsts = new Set([part[0], fold(part[0]), matchCase ? part[0] : unfold(part[0])]);
    for (const first of firsts)
        for (let at = bytes.indexOf(first); at >= 0 && at + part.length <= bytes.length; at = bytes.indexOf(first, at + 1)) {
            let k = 1;
            while (k < part.length && fold(bytes[at + k]) === fold(part[k]))
                ++k;
            if (k === part.length)
                return true;
        }
    return false;
}

/** @param {number} byte */
const unfold = byte => (byte >= 0x61 && byte <= 0x7a ? byte - 32 : byte);
