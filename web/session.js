// session.js - the console's session as it is kept: the program's output
// once, as the bytes it wrote, with an index of line starts, the echoes of
// what was typed, and the places a reader jumps to.
//
// Nothing is decoded when it comes: a line is decoded from code page 949
// (the WHATWG euc-kr decoder) only when it is shown or searched, so the
// cost of a report on the page is the cost of indexing its line feeds.
// Past `limit` bytes the oldest output is dropped, whole chunks at a time.

const LINE_FEED = 10;
const TITLES = ['1. Original', '2. Forward', '3. Backward', '4. Result', '5. Verification'];

export class Session {
    constructor(limit) {
        this.limit = limit;
        this.chunks = [];                  // { bytes, start, saved }, in order
        this.total = 0;                    // bytes written since the session began
        this.dropped = 0;                  // of them, dropped from the front
        this.starts = new Float64Array(1024);   // line starts, absolute offsets
        this.count = 1;                    // lines kept, the last one open
        this.base = 0;                     // lines dropped before the first kept
        this.echoes = new Map();           // line number -> what was typed there
        this.widest = 0;                   // columns of the widest line
        this.marks = [];                   // { line, label }: sizes and sections
        this.size = null;                  // the size answered last
        this.decoder = new TextDecoder('euc-kr');
    }

    get lines() { return this.count; }
    get firstLine() { return this.base; }
    get lastLine() { return this.base + this.count - 1; }

    // Bytes the program wrote; saved: standard output (what Save saves).
    append(bytes, saved) {
        if (bytes.length === 0)
            return;
        const start = this.total;
        this.chunks.push({ bytes, start, saved });
        this.total += bytes.length;
        for (let at = bytes.indexOf(LINE_FEED); at >= 0; at = bytes.indexOf(LINE_FEED, at + 1))
            this.endLine(start + at, start + at + 1, bytes, at);
        this.widen(this.starts[this.count - 1], this.total);
        this.drop();
    }

    // What was typed at the prompt, Enter included: the open line takes it
    // and ends, and the next line starts where the output goes on.
    echo(text) {
        const line = this.lastLine;
        const typed = text.replace(/\n$/, '');
        this.echoes.set(line, typed);
        this.size = typed.trim();
        this.marks.push({ line, label: `size ${this.size || '(none)'}` });
        this.widen(this.starts[this.count - 1], this.total + typed.length);
        this.endLine(this.total, this.total, null, 0);
    }

    // The text of line number `line` (from firstLine to lastLine).
    line(line) {
        const k = line - this.base;
        const start = this.starts[k];
        const end = k + 1 < this.count ? this.starts[k + 1] - (this.echoes.has(line) ? 0 : 1) : this.total;
        return this.decoder.decode(this.bytes(start, end)) + (this.echoes.get(line) ?? '');
    }

    // The bytes [start, end) of the kept output, from as many chunks as
    // they span.
    bytes(start, end) {
        let k = this.chunkAt(start);
        if (k < 0 || end <= start)
            return new Uint8Array(0);
        const first = this.chunks[k];
        if (end <= first.start + first.bytes.length)
            return first.bytes.subarray(start - first.start, end - first.start);
        const joined = new Uint8Array(end - start);
        for (let at = start; at < end; ++k) {
            const chunk = this.chunks[k];
            const piece = chunk.bytes.subarray(at - chunk.start, Math.min(end, chunk.start + chunk.bytes.length) - chunk.start);
            joined.set(piece, at - start);
            at += piece.length;
        }
        return joined;
    }

    // The whole kept session as text, the echoes in their places.
    text() {
        const lines = [];
        for (let line = this.firstLine; line <= this.lastLine; ++line)
            lines.push(this.line(line));
        return lines.join('\n');
    }

    // What Save saves: standard output as it was written, as far as kept.
    saved() {
        return this.chunks.filter(chunk => chunk.saved).map(chunk => chunk.bytes);
    }

    // The next line at or after `from` (before it when backwards) whose
    // text holds `query`, or -1. Lines are decoded one at a time.
    find(query, from, backwards) {
        if (query === '')
            return -1;
        const step = backwards ? -1 : 1;
        for (let line = from; line >= this.firstLine && line <= this.lastLine; line += step)
            if (this.line(line).includes(query))
                return line;
        return -1;
    }

    // --- private ---------------------------------------------------------

    // The line in hand ends at `end` (its line feed at bytes[at], when it
    // has one); the next starts at `next`. Per line of a long report, so
    // only a line that looks like a section's title ("1. " to "5. ", at
    // most 15 bytes) is decoded, for the jump list.
    endLine(end, next, bytes, at) {
        const start = this.starts[this.count - 1];
        const length = end - start;
        this.widen(start, end);
        if (bytes !== null && length >= 9 && length <= 15 && at >= length &&
            bytes[at - length + 1] === 0x2E && bytes[at - length] >= 0x31 && bytes[at - length] <= 0x35) {
            const title = this.decoder.decode(bytes.subarray(at - length, at));
            if (TITLES.includes(title))
                this.marks.push({ line: this.lastLine, label: `size ${this.size ?? '?'}: ${title}` });
        }
        if (this.count === this.starts.length) {
            const grown = new Float64Array(this.starts.length * 2);
            grown.set(this.starts);
            this.starts = grown;
        }
        this.starts[this.count++] = next;
    }

    // Columns: in the console's coding font a Hangul syllable, two bytes of
    // code page 949, takes two columns, so bytes count columns.
    widen(start, end) {
        if (end - start > this.widest)
            this.widest = end - start;
    }

    chunkAt(offset) {
        let low = 0, high = this.chunks.length - 1;
        while (low <= high) {
            const middle = (low + high) >> 1;
            const chunk = this.chunks[middle];
            if (offset < chunk.start)
                high = middle - 1;
            else if (offset >= chunk.start + chunk.bytes.length)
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
        this.chunks.splice(0, cut);
        let k = 0;
        while (k < this.count - 1 && this.starts[k] < this.dropped)
            ++k;
        this.starts.copyWithin(0, k, this.count);
        this.count -= k;
        this.base += k;
        this.marks = this.marks.filter(mark => mark.line >= this.base);
        for (const line of this.echoes.keys())
            if (line < this.base)
                this.echoes.delete(line);
    }
}
