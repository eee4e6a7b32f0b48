// lines.js - the session's lines over the kept output (chunks.js): where
// each line starts, what was typed at its end, the lines that the page
// itself adds between two runs; a line's text and its columns as the
// console shows them.
//
// Nothing is decoded when it comes: a line is decoded from code page 949
// (the WHATWG euc-kr decoder) only when it is shown, searched or copied.
//
// A place is a line number (from firstLine to lastLine) and a column: a
// byte of the program's output takes a column, and a Hangul syllable, two
// bytes of code page 949, two, as in the console's coding font; a typed
// character takes one, or two if it is wide.
//
//   addOutput(start, feeds), addEcho(text, ahead), addPageLine(run), dropBefore(offset),
//   line(line), columns(line, from, to), width(line), snap(line, column), textBetween(from, to),
//   bytesOf(line), range(line), lineAt(offset), startOf(line), isPageLine(line), hasEcho(line),
//   holdsNothing()

import { widthOf } from '../report/shape.js';

/** @typedef {{ line: number, column: number }} Place */
/** @typedef {(pageLine: { run: number }) => string} PageText  the text of a line of the page's own */

/** @type {PageText} */
const runLine = pageLine => `-- ${pageLine.run} --`;

export class LineIndex {
    /** @param {import('./chunks.js').ChunkStore} store */
    constructor(store) {
        this.store = store;
        this.starts = new Float64Array(1024);   // line starts, offsets of the store
        this.count = 1;                    // lines kept, the last one open
        this.base = 0;                     // lines dropped before the first kept
        /** @type {Map<number, string>} */
        this.echoes = new Map();           // line number -> what was typed there
        /** @type {Set<number>} */
        this.unfed = new Set();            // lines that end with no line feed of the output
        /** @type {Map<number, { run: number }>} */
        this.pageLines = new Map();        // line number -> a line of the page's own
        this.widest = 0;                   // columns of the widest line
        this.decoder = new TextDecoder('euc-kr');
    }

    get lines() { return this.count; }
    get firstLine() { return this.base; }
    get lastLine() { return this.base + this.count - 1; }

    /**
     * Output added to the store at the offset `start`, with line feeds at
     * these places in it.
     * @param {number} start
     * @param {ArrayLike<number>} feeds
     */
    addOutput(start, feeds) {
        for (let k = 0; k < feeds.length; ++k)
            this.endLine(start + feeds[k], start + feeds[k] + 1);
        this.widen(this.starts[this.count - 1], this.store.total);
    }

    // What was typed, Enter included; its line comes back. At the prompt
    // the open line takes it and ends, and the next line starts where the
    // output goes on; typed while the program writes (ahead), it is a line
    // of its own before the open line, which would otherwise be a row cut
    // in two.
    /** @param {string} text @param {boolean} ahead */
    addEcho(text, ahead) {
        const line = this.lastLine;
        const typed = text.replace(/\n$/, '');
        const at = ahead ? this.starts[this.count - 1] : this.store.total;
        this.echoes.set(line, typed);
        this.unfed.add(line);
        this.widen(this.starts[this.count - 1], at + typed.length);
        this.endLine(at, at);
        return line;
    }

    // The page's own line that marks where the run begins, on a line of
    // its own; its number comes back.
    /** @param {number} run */
    addPageLine(run) {
        if (this.width(this.lastLine) > 0)
            this.endPageLine();
        const line = this.lastLine;
        this.pageLines.set(line, { run });
        this.endPageLine();
        return line;
    }

    /** Whether no output is kept and nothing was typed. */
    holdsNothing() {
        return this.count === 1 && this.echoes.size === 0 && this.store.total === this.store.dropped;
    }

    // The lines that start before `offset` leave, the open one aside; a
    // line cut in two is dropped whole.
    /** @param {number} offset */
    dropBefore(offset) {
        let k = 0;
        while (k < this.count - 1 && this.starts[k] < offset)
            ++k;
        this.starts.copyWithin(0, k, this.count);
        this.count -= k;
        this.base += k;
        for (const lines of [this.echoes, this.pageLines])
            for (const line of lines.keys())
                if (line < this.base)
                    lines.delete(line);
        for (const line of this.unfed)
            if (line < this.base)
                this.unfed.delete(line);
    }

    // The text of line number `line`, from the bytes of its output when the
    // caller has them already; a line of the page's own is its own text,
    // as `pageText` gives it.
    /** @param {number} line @param {Uint8Array} [bytes] @param {PageText} [pageText] @returns {string} */
    line(line, bytes = this.bytesOf(line), pageText = runLine) {
        const page = this.pageLines.get(line);
        if (page !== undefined)
            return pageText(page);
        return this.decoder.decode(line === this.lastLine ? whole(bytes) : bytes) + (this.echoes.get(line) ?? '');
    }

    // The columns [from, to) of a line, as the console shows them. A
    // syllable cut at the left edge gives way to a space, so that every
    // line shown starts at the same column.
    /** @param {number} line @param {number} from @param {number} to @returns {string} */
    columns(line, from, to) {
        const [start, end] = this.range(line);
        const bytes = this.store.bytes(start, Math.min(end, start + to + 1));
        let first = 0;
        while (first < from && first < bytes.length)
            first = characterEnd(bytes, first);
        let last = first;
        while (last < to && last < bytes.length)
            last = characterEnd(bytes, last);
        if (last > bytes.length)
            last -= 2;
        const pad = first > from && first <= bytes.length ? ' ' : '';
        const echo = this.echoes.get(line);
        const typed = echo === undefined || to <= end - start ? ''
            : typedColumns(echo, from - (end - start), to - (end - start));
        return pad + this.decoder.decode(bytes.subarray(first, Math.max(first, last))) + typed;
    }

    // Columns of the line, its echo included.
    /** @param {number} line @returns {number} */
    width(line) {
        const [start, end] = this.range(line);
        const echo = this.echoes.get(line);
        return end - start + (echo === undefined ? 0 : typedWidth(echo));
    }

    // The column where the character at `column` of the line begins (or,
    // with `after`, where the next begins): a place between two columns of
    // one syllable belongs to the syllable.
    /** @param {number} line @param {number} column @param {boolean} [after] @returns {number} */
    snap(line, column, after = false) {
        const [start, end] = this.range(line);
        const bytes = this.store.bytes(start, Math.min(end, start + column + 1));
        let at = 0;
        while (at < bytes.length) {
            const next = characterEnd(bytes, at);
            if (next > column)
                return after && at < column ? next : at;
            at = next;
        }
        if (column <= end - start)
            return column;
        const echo = this.echoes.get(line);
        let typed = end - start;
        for (const character of echo ?? '') {
            const size = widthOf(character);
            if (typed + size > column)
                return after && typed < column ? typed + size : typed;
            typed += size;
        }
        return Math.min(column, typed);
    }

    // The text between two places, in the order given: whole lines, or
    // their columns, a line feed between two lines.
    /** @param {Place} from @param {Place} to @param {PageText} [pageText] @returns {string} */
    textBetween(from, to, pageText) {
        const lines = [];
        for (let line = Math.max(from.line, this.firstLine); line <= Math.min(to.line, this.lastLine); ++line) {
            const first = line === from.line ? from.column : 0;
            const last = line === to.line ? to.column : Infinity;
            if (first === 0 && last >= this.width(line))
                lines.push(this.line(line, undefined, pageText));
            else if (this.pageLines.has(line))
                lines.push([...this.line(line, undefined, pageText)].slice(first, last).join(''));
            else
                lines.push(this.columns(line, first, Math.min(last, this.width(line))));
        }
        return lines.join('\n');
    }

    // The bytes of a line's output, its line feed left out.
    /** @param {number} line */
    bytesOf(line) {
        return this.store.bytes(...this.range(line));
    }

    // The offsets [start, end) of a line's output, its line feed left out.
    /** @param {number} line @returns {[number, number]} */
    range(line) {
        const k = line - this.base;
        const start = this.starts[k];
        const end = k + 1 < this.count ? this.starts[k + 1] - (this.unfed.has(line) ? 0 : 1) : this.store.total;
        return [start, end];
    }

    // The offset where a line starts, the line taken within the lines kept.
    /** @param {number} line */
    startOf(line) {
        return this.starts[Math.min(Math.max(line, this.firstLine), this.lastLine) - this.base];
    }

    // The line that holds the byte at `offset`.
    /** @param {number} offset @returns {number} */
    lineAt(offset) {
        let low = 0, high = this.count - 1;
        while (low < high) {
            const middle = (low + high + 1) >> 1;
            if (this.starts[middle] <= offset)
                low = middle;
            else
                high = middle - 1;
        }
        return this.base + low;
    }

    /** Whether the line is one of the page's own, between two runs. @param {number} line */
    isPageLine(line) {
        return this.pageLines.has(line);
    }

    /** Whether something was typed at the line's end. @param {number} line */
    hasEcho(line) {
        return this.echoes.has(line);
    }

    // --- private ---------------------------------------------------------

    // The line in hand ends at `end`; the next starts at `next`.
    /** @param {number} end @param {number} next */
    endLine(end, next) {
        this.widen(this.starts[this.count - 1], end);
        if (this.count === this.starts.length) {
            const grown = new Float64Array(this.starts.length * 2);
            grown.set(this.starts);
            this.starts = grown;
        }
        this.starts[this.count++] = next;
    }

    // The open line ends here, with no line feed of the output.
    endPageLine() {
        this.unfed.add(this.lastLine);
        this.endLine(this.store.total, this.store.total);
    }

    // Columns: bytes count columns (see columns()).
    /** @param {number} start @param {number} end */
    widen(start, end) {
        if (end - start > this.widest)
            this.widest = end - start;
    }
}

// Where the character at `at` of a line's code page 949 bytes ends: a byte
// from 0x81 up leads a two-byte character, two columns wide.
/** @param {Uint8Array} bytes @param {number} at */
const characterEnd = (bytes, at) => at + (bytes[at] >= 0x81 ? 2 : 1);

// The bytes of the line that is still being written, without the first
// byte of a character whose second has not come yet.
/** @param {Uint8Array} bytes */
function whole(bytes) {
    let at = 0;
    while (at < bytes.length)
        at = characterEnd(bytes, at);
    return at > bytes.length ? bytes.subarray(0, at - 2) : bytes;
}


/** @param {string} text */
function typedWidth(text) {
    let columns = 0;
    for (const character of text)
        columns += widthOf(character);
    return columns;
}

// The characters of typed text that lie whole in the columns [from, to).
/** @param {string} text @param {number} from @param {number} to */
function typedColumns(text, from, to) {
    let column = 0, shown = '';
    for (const character of text) {
        if (column >= from && column + widthOf(character) <= to)
            shown += character;
        column += widthOf(character);
    }
    return shown;
}
