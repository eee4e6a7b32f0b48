// session.js - the console's session as it is kept: the program's output
// once, as the bytes it wrote (chunks.js), its lines and the echoes of what
// was typed (lines.js), the runs, reports and sections in them
// (reports.js), and Find's search (search.js). The run feeds it; the view,
// Go to, Find, the steps and Save read it through the methods here, and
// each change is told to those who listen.
//
// Nothing is decoded when it comes: the cost of a report on the page is
// the cost of indexing the line feeds that the worker found. Past `limit`
// bytes the oldest output is dropped, whole chunks at a time, and the
// lines, reports and sections that were in it with them.
//
//   append(chunk, reading, file), echo(text, ahead), startRun(), onChange(listener),
//   line, columns, width, snap, textBetween, text, where, printoutAt, find,
//   outputBytes, outputSize, bytesFrom, isPageLine

import { ChunkStore } from './chunks.js';
import { LineIndex } from './lines.js';
import { ReportIndex } from './reports.js';
import { search } from './search.js';

const KEPT = 512 * 1024 * 1024;        // bytes of output the page's session keeps; older ones are dropped

/** @typedef {import('../report/shape.js').Chunk} Chunk */
/** @typedef {import('../report/packer.js').Packer} Packer */
/** @typedef {import('./lines.js').Place} Place */
/** @typedef {import('./lines.js').PageText} PageText */
/** @typedef {import('./reports.js').Run} Run */
/** @typedef {import('./reports.js').Report} Report */
/** @typedef {import('./reports.js').Section} Section */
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
        this.store = new ChunkStore(limit, unpackers);
        this.lineIndex = new LineIndex(this.store);
        this.reportIndex = new ReportIndex(this.lineIndex);
        /** @type {Listener[]} */
        this.listeners = [];
    }

    /**
     * Packed chunks are unpacked by these Packers of the page's own, once
     * they are made (before any packed chunk comes).
     * @param {Packer[]} packers
     */
    unpackWith(packers) { this.store.unpackWith(packers); }

    /** Whether the session has its unpackers yet. */
    unpacks() { return this.store.unpacks(); }

    /** Each unpacker warmed in a task of its own (see Packer.warm). */
    warmLater() { this.store.warmLater(); }

    /** @param {Listener} listener  told after every change */
    onChange(listener) {
        this.listeners.push(listener);
    }

    get lines() { return this.lineIndex.lines; }
    get firstLine() { return this.lineIndex.firstLine; }
    get lastLine() { return this.lineIndex.lastLine; }
    /** Columns of the widest line. */
    get widest() { return this.lineIndex.widest; }
    /** Bytes of output kept at most. */
    get limit() { return this.store.limit; }
    /** Bytes of output written since the session began. */
    get total() { return this.store.total; }
    /** Of them, the bytes dropped from the front. */
    get dropped() { return this.store.dropped; }
    /** The run that output goes to now. */
    get run() { return this.reportIndex.run; }
    /** @returns {Run[]} */
    get runs() { return this.reportIndex.runs; }
    /** @returns {Report[]} */
    get reports() { return this.reportIndex.reports; }
    /** @returns {Section[]} */
    get sections() { return this.reportIndex.sections; }

    /**
     * A chunk of output (shape.js), in the order written. A report's size
     * is what the program took, counted from its first printout;
     * `reading` is what the program read of the data file for the reports
     * that begin in the chunk.
     * @param {Chunk} chunk
     * @param {Report['reading']} reading
     * @param {Report['file']} file  the data file's bytes that the program read for them
     */
    append(chunk, reading = null, file = null) {
        if (chunk.length === 0)
            return;
        const changedFrom = this.lastLine;
        const start = this.store.add(chunk, this.run);
        this.lineIndex.addOutput(start, chunk.feeds);
        this.reportIndex.addTitles(chunk.titles.map(([offset, title]) =>
            [this.lineIndex.lineAt(start + offset), title]), reading, file);
        this.reportIndex.sizeReports();
        if (this.store.dropOver()) {
            this.lineIndex.dropBefore(this.store.dropped);
            this.reportIndex.dropBefore(this.firstLine);
        }
        this.changed('output', changedFrom);
    }

    // What was typed, Enter included (see LineIndex.addEcho).
    /** @param {string} text @param {boolean} ahead */
    echo(text, ahead = false) {
        this.changed('typed', this.lineIndex.addEcho(text, ahead));
    }

    // A new run of the program: the lines before stay, the page's own line
    // marks where the new one begins, and its output starts on a line of
    // its own. A run that wrote nothing, and saw nothing typed, is not kept.
    startRun() {
        const changedFrom = this.lastLine;
        if (this.lineIndex.holdsNothing())
            this.reportIndex.startAgain();
        else
            this.reportIndex.addRun(this.lineIndex.addPageLine(this.run + 1));
        this.changed('run', changedFrom);
    }

    /** The text of a line (see LineIndex.line). @param {number} line @param {Uint8Array} [bytes] @param {PageText} [pageText] */
    line(line, bytes, pageText) { return this.lineIndex.line(line, bytes, pageText); }

    /** The columns [from, to) of a line, as the console shows them. @param {number} line @param {number} from @param {number} to */
    columns(line, from, to) { return this.lineIndex.columns(line, from, to); }

    /** Columns of the line, its echo included. @param {number} line */
    width(line) { return this.lineIndex.width(line); }

    /** Where the character at a column begins (see LineIndex.snap). @param {number} line @param {number} column @param {boolean} [after] */
    snap(line, column, after) { return this.lineIndex.snap(line, column, after); }

    /** The text between two places, in the order given. @param {Place} from @param {Place} to @param {PageText} [pageText] */
    textBetween(from, to, pageText) { return this.lineIndex.textBetween(from, to, pageText); }

    // The whole kept session as text, the echoes in their places.
    /** @param {PageText} [pageText] @returns {string} */
    text(pageText) {
        const lines = [];
        for (let line = this.firstLine; line <= this.lastLine; ++line)
            lines.push(this.line(line, undefined, pageText));
        return lines.join('\n');
    }

    /** The run, report and section that a line lies in. @param {number} line */
    where(line) { return this.reportIndex.where(line); }

    /** The pair printout that holds the line, or the first after it. @param {number} line */
    printoutAt(line) { return this.reportIndex.printoutAt(line); }

    /**
     * The next line from `from` that holds `query` (see search.js).
     * @param {string} query @param {number} from @param {boolean} backwards @param {boolean} [matchCase]
     */
    find(query, from, backwards, matchCase) { return search(this.lineIndex, query, from, backwards, matchCase); }

    // What Save saves of a run: standard output as it was written, as far
    // as kept and up to the line `before` (not saved), a chunk at a time;
    // each part is valid until the next is asked for.
    outputBytes(run = this.run, before = Infinity) {
        return this.store.outputBytes(run, before > this.lastLine ? Infinity : this.lineIndex.startOf(before));
    }

    /** Bytes that Save saves of a run. */
    outputSize(run = this.run) { return this.store.outputSize(run); }

    /**
     * The bytes of output from the start of line `from` to the start of
     * line `to`, both taken within the lines kept.
     * @param {number} from
     * @param {number} to
     */
    bytesFrom(from, to) { return this.lineIndex.startOf(to) - this.lineIndex.startOf(from); }

    /** Whether the line is one of the page's own, between two runs. @param {number} line */
    isPageLine(line) { return this.lineIndex.isPageLine(line); }

    /**
     * @param {'output' | 'typed' | 'run'} change
     * @param {number} line
     */
    changed(change, line) {
        for (const listener of this.listeners)
            listener(change, line);
    }
}

// The page's session: the run feeds it, the view draws it, and Find, Save
// and the announcer read it.
export const session = new Session(KEPT);
