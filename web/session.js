// session.js - the console's session as it is kept: the program's output
// once, as the bytes it wrote, packed a block at a time (packer.js), with an
// index of line starts, the echoes of what was typed, the lines that the
// page itself adds (a new run), and the reports and sections in it.
//
// Nothing is decoded when it comes: a block is unpacked, and a line decoded
// from code page 949 (the WHATWG euc-kr decoder), only when it is shown,
// searched or copied, so the cost of a report on the page is the cost of
// indexing the line feeds that the worker found. Past `limit` bytes the
// oldest output is dropped, whole chunks at a time.
//
// A place in the session is a line number (from firstLine to lastLine) and
// a column: a byte of the program's output takes a column, and a Hangul
// syllable, two bytes of code page 949, two, as in the console's coding
// font; a typed character takes one, or two if it is wide.

import { AFTER_TITLE, PAIR_TITLE, SEPARATOR } from './layout.js';
import { sectionNamed, sizeOfRow } from './shape.js';

const KEPT = 512 * 1024 * 1024;        // bytes of output the page's session keeps; older ones are dropped
const FIND_BATCH = 256;                // lines a search looks at between two yields
const NOTHING = new Uint8Array(0);

/** @typedef {import('./shape.js').Chunk} Chunk */
/** @typedef {import('./packer.js').Packer} Packer */
/**
 * A chunk as the session keeps it: where it starts in the session's bytes,
 * and which run it is of.
 * @typedef {{ bytes: Uint8Array | null, packed: Uint8Array[] | null, start: number, length: number,
 *             output: boolean, run: number }} KeptChunk
 */
/** @typedef {{ line: number, column: number }} Place */
/** @typedef {{ number: number, line: number, started: Date, reports: number }} Run  line: where it begins */
/**
 * A report: its number in the kept session, its run and its place among
 * that run's reports (from 0), the line of its "1. Original", its size once
 * its first row is there, and what the program read of the data file for
 * it (null where the page does not know) and the bytes it read.
 * @typedef {{ number: number, run: number, inRun: number, line: number, size: number | null,
 *             reading: import('./checker.js').Reading | null, file: Uint8Array | null }} Report
 */
/**
 * A section of a report: the line of its title, the title as the program
 * wrote it, the section's name (layout.js), its report.
 * @typedef {{ line: number, title: string, name: import('./layout.js').SectionName, report: Report }} Section
 */
/**
 * What changed: "output" came, a line was "typed" (echoed), or a new "run"
 * began; `line` is the first line whose text changed.
 * @typedef {(change: 'output' | 'typed' | 'run', line: number) => void} Listener
 */

export class Session {
    /**
     * @param {number} limit        bytes of output kept
     * @param {Packer[]} unpackers  Packers that unpack the packed chunks (see unpackWith)
     */
    constructor(limit, unpackers = []) {
        this.limit = limit;
        this.unpackers = unpackers;
        /** @type {KeptChunk[]} */
        this.chunks = [];                  // in order
        this.total = 0;                    // bytes written since the session began
        this.dropped = 0;                  // of them, dropped from the front
        this.starts = new Float64Array(1024);   // line starts, absolute offsets
        this.count = 1;                    // lines kept, the last one open
        this.base = 0;                     // lines dropped before the first kept
        /** @type {Map<number, string>} */
        this.echoes = new Map();           // line number -> what was typed there
        /** @type {Set<number>} */
        this.unfed = new Set();            // lines that end with no line feed of the output
        /** @type {Map<number, { run: number }>} */
        this.pageLines = new Map();        // line number -> a line of the page's own
        this.widest = 0;                   // columns of the widest line
        this.run = 1;                      // the run that output goes to now
        /** @type {Run[]} */
        this.runs = [{ number: 1, line: 0, started: new Date(), reports: 0 }];
        /** @type {Report[]} */
        this.reports = [];
        this.reportCount = 0;              // reports begun, those dropped too
        /** @type {Section[]} */
        this.sections = [];
        /** @type {Array<{ packer: Packer, chunk: KeptChunk | null, bytes: Uint8Array, used: number }>} */
        this.unpacked = [];
        this.uses = 0;
        this.decoder = new TextDecoder('euc-kr');
        /** @type {Listener[]} */
        this.listeners = [];
    }

    /**
     * Packed chunks are unpacked by these Packers of the page's own, once
     * they are made (before any packed chunk comes).
     * @param {Packer[]} packers
     */
    unpackWith(packers) {
        this.unpackers = packers;
    }

    /** Whether the session has its unpackers yet. */
    unpacks() {
        return this.unpackers.length > 0;
    }

    /** Each unpacker warmed in a task of its own (see warm). */
    warmLater() {
        for (const unpacker of this.unpackers)
            setTimeout(() => this.warm(unpacker), 0);
    }

    /** @param {Listener} listener  told after every change */
    onChange(listener) {
        this.listeners.push(listener);
    }

    /**
     * @param {'output' | 'typed' | 'run'} change
     * @param {number} line
     */
    changed(change, line) {
        for (const listener of this.listeners)
            listener(change, line);
    }

    get lines() { return this.count; }
    get firstLine() { return this.base; }
    get lastLine() { return this.base + this.count - 1; }

    /**
     * A chunk of output (shape.js), in the order written. A report's size
     * is what the program took, counted from its first printout (see
     * sizeOfRow); `reading` is what the program read of the data file for
     * the reports that begin in the chunk.
     * @param {Chunk} chunk
     * @param {Report['reading']} reading
     * @param {Report['file']} file  the data file's bytes that the program read for them
     */
    append(chunk, reading = null, file = null) {
        if (chunk.length === 0)
            return;
        const changedFrom = this.lastLine;
        const start = this.total;
        this.chunks.push({ bytes: chunk.bytes, packed: chunk.packed, start, length: chunk.length,
                           output: chunk.output, run: this.run });
        this.total += chunk.length;
        for (let k = 0; k < chunk.feeds.length; ++k)
            this.endLine(start + chunk.feeds[k], start + chunk.feeds[k] + 1);
        this.widen(this.starts[this.count - 1], this.total);
        for (const [offset, title] of chunk.titles) {
            const line = this.lineAt(start + offset);
            const name = sectionNamed(title);
            if (name === null)
                continue;
            if (name === 'original')
                this.reports.push({ number: ++this.reportCount, run: this.run,
                                    inRun: this.runs[this.runs.length - 1].reports++, line, size: null, reading, file });
            const report = this.reports.at(-1);
            if (report !== undefined && report.run === this.run)
                this.sections.push({ line, title, name, report });
        }
        // The first row of a report's first printout, below its title.
        const firstRow = AFTER_TITLE + 1;
        for (const report of this.reports)
            if (report.size === null && report.line + firstRow < this.lastLine)
                report.size = sizeOfRow(this.line(report.line + firstRow));
        this.drop();
        this.changed('output', changedFrom);
    }

    // What was typed, Enter included. At the prompt the open line takes it
    // and ends, and the next line starts where the output goes on; typed
    // while the program writes (ahead), it is a line of its own before the
    // open line, which would otherwise be a row cut in two.
    /**
     * @param {string} text
     * @param {boolean} ahead
     */
    echo(text, ahead = false) {
        const line = this.lastLine;
        const typed = text.replace(/\n$/, '');
        const at = ahead ? this.starts[this.count - 1] : this.total;
        this.echoes.set(line, typed);
        this.unfed.add(line);
        this.widen(this.starts[this.count - 1], at + typed.length);
        this.endLine(at, at);
        this.changed('typed', line);
    }

    // A new run of the program: the lines before stay, the page's own line
    // marks where the new one begins, and its output starts on a line of
    // its own.
    startRun() {
        const changedFrom = this.lastLine;
        // A run that wrote nothing, and saw nothing typed, is not kept.
        if (this.total === this.dropped && this.count === 1 && this.echoes.size === 0) {
            this.runs[this.runs.length - 1].started = new Date();
            this.changed('run', changedFrom);
            return;
        }
        if (this.width(this.lastLine) > 0)
            this.endPageLine();
        this.run += 1;
        const line = this.lastLine;
        this.pageLines.set(line, { run: this.run });
        this.endPageLine();
        this.runs.push({ number: this.run, line, started: new Date(), reports: 0 });
        this.changed('run', changedFrom);
    }

    // The text of line number `line` (from firstLine to lastLine), from the
    // bytes of its output when the caller has them already; a line of the
    // page's own is its own text, as `pageText` gives it.
    /** @param {number} line @param {Uint8Array} [bytes] @param {(pageLine: { run: number }) => string} [pageText] @returns {string} */
    line(line, bytes = this.bytes(...this.range(line)), pageText = pageLine => `-- ${pageLine.run} --`) {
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
        const bytes = this.bytes(start, Math.min(end, start + to + 1));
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
        const bytes = this.bytes(start, Math.min(end, start + column + 1));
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
    /** @param {Place} from @param {Place} to @param {(pageLine: { run: number }) => string} [pageText] @returns {string} */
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

    // The bytes [start, end) of the kept output, from as many chunks as
    // they span.
    /** @param {number} start @param {number} end @returns {Uint8Array} */
    bytes(start, end) {
        let k = this.chunkAt(start);
        if (k < 0 || end <= start)
            return new Uint8Array(0);
        const first = this.chunks[k];
        if (end <= first.start + first.length)
            return this.chunkBytes(first).subarray(start - first.start, end - first.start);
        const joined = new Uint8Array(end - start);
        for (let at = start; at < end; ++k) {
            const chunk = this.chunks[k];
            const piece = this.chunkBytes(chunk).subarray(at - chunk.start,
                                                          Math.min(end, chunk.start + chunk.length) - chunk.start);
            joined.set(piece, at - start);
            at += piece.length;
        }
        return joined;
    }

    // The whole kept session as text, the echoes in their places.
    /** @param {(pageLine: { run: number }) => string} [pageText] @returns {string} */
    text(pageText) {
        const lines = [];
        for (let line = this.firstLine; line <= this.lastLine; ++line)
            lines.push(this.line(line, undefined, pageText));
        return lines.join('\n');
    }

    // What Save saves of a run: standard output as it was written, as far
    // as kept and up to the line `before` (not saved), a chunk at a time;
    // each part is valid until the next is asked for.
    *outputBytes(run = this.run, before = Infinity) {
        const end = before > this.lastLine ? Infinity : this.starts[Math.max(before, this.firstLine) - this.base];
        for (const chunk of this.chunks)
            if (chunk.output && chunk.run === run && chunk.start < end)
                yield this.chunkBytes(chunk).subarray(0, Math.max(0, Math.min(chunk.length, end - chunk.start)));
    }

    // Bytes that Save saves of a run.
    outputSize(run = this.run) {
        let size = 0;
        for (const chunk of this.chunks)
            if (chunk.output && chunk.run === run)
                size += chunk.length;
        return size;
    }

    // The run, the report and the section that a line lies in (null where
    // there is none), as the jump list names them.
    /** @param {number} line */
    where(line) {
        let run = this.runs[0];
        for (const each of this.runs)
            if (each.line <= line)
                run = each;
        let section = null;
        for (const each of this.sections)
            if (each.line <= line)
                section = each;
        if (section !== null && section.report.run !== run.number)
            section = null;
        return { run, report: section?.report ?? null, section: section?.title ?? null,
                 sectionLine: section?.line ?? null };
    }

    // The pair printout ("행렬" and its rows) that holds the line, or else
    // the first one after it: { line, rows } (the line of its title and how
    // many rows follow it), or null.
    /** @param {number} line */
    printoutAt(line) {
        let title = null;
        if (this.line(line).includes(SEPARATOR)) {
            let above = line - 1;
            while (above > this.firstLine && this.line(above).includes(SEPARATOR))
                --above;
            if (this.line(above) === PAIR_TITLE)
                title = above;
        }
        for (let at = line; title === null && at <= this.lastLine; ++at)
            if (this.line(at) === PAIR_TITLE)
                title = at;
        if (title === null)
            return null;
        let rows = 0;
        while (title + rows < this.lastLine && this.line(title + rows + 1).includes(SEPARATOR))
            ++rows;
        return { line: title, rows };
    }

    // The next line at or after `from` (before it when backwards) whose
    // text holds `query`, case aside unless matchCase: a generator that
    // returns { line, index } (the index in the line's text), or null, and
    // yields after every FIND_BATCH lines so that a caller can give the
    // thread back on the way. Lines are decoded one at a time, and the
    // lines dropped meanwhile are passed over. An ASCII character is a byte
    // of its own in code page 949, so a line can hold an ASCII query only if
    // its bytes hold the query's: the others are not decoded. (The second
    // byte of a syllable can be a letter, so the decoded line decides.)
    /** @param {string} query @param {number} from @param {boolean} backwards @param {boolean} [matchCase] */
    *find(query, from, backwards, matchCase = false) {
        if (query === '')
            return null;
        const wanted = matchCase ? query : query.toLowerCase();
        const ascii = /^[\x00-\x7f]*$/.test(query) ? new TextEncoder().encode(query) : null;
        const step = backwards ? -1 : 1;
        for (let line = from, looked = 1; ; line += step, ++looked) {
            if (!backwards && line < this.firstLine)
                line = this.firstLine;
            if (line < this.firstLine || line > this.lastLine)
                return null;
            if (!this.pageLines.has(line)) {
                const bytes = this.bytes(...this.range(line));
                if (ascii === null || this.echoes.has(line) || holds(bytes, ascii, matchCase)) {
                    const text = this.line(line, bytes);
                    const index = (matchCase ? text : text.toLowerCase()).indexOf(wanted);
                    if (index >= 0)
                        return { line, index };
                }
            }
            if (looked % FIND_BATCH === 0)
                yield;
        }
    }

    // --- private ---------------------------------------------------------

    // The byte offsets [start, end) of a line's output, its line feed left out.
    /** @param {number} line @returns {[number, number]} */
    range(line) {
        const k = line - this.base;
        const start = this.starts[k];
        const end = k + 1 < this.count ? this.starts[k + 1] - (this.unfed.has(line) ? 0 : 1) : this.total;
        return [start, end];
    }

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
        this.endLine(this.total, this.total);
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

    // Columns: bytes count columns (see columns()).
    /** @param {number} start @param {number} end */
    widen(start, end) {
        if (end - start > this.widest)
            this.widest = end - start;
    }

    // A chunk's bytes as written: unpacked by the packer that has held
    // packed chunks longest unused, into its own memory; the chunk that
    // each packer holds is kept there until another needs it.
    /**
     * @param {Session['chunks'][number]} chunk
     * @returns {Uint8Array}
     */
    chunkBytes(chunk) {
        if (chunk.packed === null)
            return /** @type {Uint8Array} */ (chunk.bytes);
        let entry = this.unpacked.find(entry => entry.chunk === chunk);
        if (entry === undefined) {
            const free = this.unpackers.find(packer => !this.unpacked.some(entry => entry.packer === packer));
            if (free !== undefined) {
                entry = { packer: free, chunk: null, bytes: NOTHING, used: 0 };
                this.unpacked.push(entry);
            } else {
                entry = this.unpacked.reduce((oldest, entry) => (entry.used < oldest.used ? entry : oldest));
            }
            entry.chunk = chunk;
            entry.bytes = entry.packer.unpack(chunk.packed);
        }
        entry.used = ++this.uses;
        return entry.bytes;
    }

    // An unpacker warmed (see Packer.warm): what it held unpacked is
    // forgotten, as warming writes over it.
    /** @param {Packer} packer */
    warm(packer) {
        packer.warm();
        this.unpacked = this.unpacked.filter(entry => entry.packer !== packer);
    }

    /**
     * The bytes of output from the start of line `from` to the start of
     * line `to`, both within the lines kept.
     * @param {number} from
     * @param {number} to
     */
    bytesFrom(from, to) {
        const at = (/** @type {number} */ line) =>
            this.starts[Math.min(Math.max(line, this.firstLine), this.lastLine) - this.firstLine];
        return at(to) - at(from);
    }

    /** Whether the line is one of the page's own, between two runs. @param {number} line */
    isPageLine(line) {
        return this.pageLines.has(line);
    }

    /** @param {number} offset */
    chunkAt(offset) {
        let low = 0, high = this.chunks.length - 1;
        while (low <= high) {
            const middle = (low + high) >> 1;
            const chunk = this.chunks[middle];
            if (offset < chunk.start)
                high = middle - 1;
            else if (offset >= chunk.start + chunk.length)
                low = middle + 1;
            else
                return middle;
        }
        return -1;
    }

    // Whole chunks leave from the front, and with them the lines that
    // started in them; a line cut in two is dropped whole.
    drop() {
        let cut = 0;
        while (this.total - this.dropped > this.limit && this.chunks.length - cut > 1) {
            this.dropped = this.chunks[cut + 1].start;
            ++cut;
        }
        if (cut === 0)
            return;
        const gone = new Set(this.chunks.splice(0, cut));
        for (const entry of this.unpacked)
            if (entry.chunk !== null && gone.has(entry.chunk))
                entry.chunk = null;
        let k = 0;
        while (k < this.count - 1 && this.starts[k] < this.dropped)
            ++k;
        this.starts.copyWithin(0, k, this.count);
        this.count -= k;
        this.base += k;
        // The section that the first kept line is in stays, and its report,
        // though their titles are gone: the lines kept are still theirs.
        const into = this.sections.filter(section => section.line < this.base).at(-1);
        this.sections = this.sections.filter(section => section.line >= this.base || section === into);
        this.reports = this.reports.filter(report => report.line >= this.base || report === into?.report);
        for (const lines of [this.echoes, this.pageLines])
            for (const line of lines.keys())
                if (line < this.base)
                    lines.delete(line);
        for (const line of this.unfed)
            if (line < this.base)
                this.unfed.delete(line);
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

/** @param {number} byte */
const unfold = byte => (byte >= 0x61 && byte <= 0x7a ? byte - 32 : byte);

// Typed text in columns: two for a wide character (every Hangul syllable
// is one), one for the rest.
/** @param {string} character */
export const widthOf = character => ((character.codePointAt(0) ?? 0) >= 0x1100 ? 2 : 1);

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

// The page's session: the run feeds it, the view draws it, and Find, Save
// and the announcer read it.
export const session = new Session(KEPT);
