// chunks.js - the program's output as the session keeps it: chunks of the
// bytes it wrote, in order, packed a block at a time (packer.js) or as
// they came, unpacked only when read; past a limit the oldest are dropped,
// whole chunks at a time.
//
// An offset is a byte's place in all the output written since the session
// began, the dropped bytes counted too.
//
//   add(chunk, run), bytes(start, end), outputBytes(run, end), outputSize(run),
//   dropOver(), unpackWith(packers), unpacks(), warmLater(), warm(packer)

const NOTHING = new Uint8Array(0);

/** @typedef {import('../report/shape.js').Chunk} Chunk */
/** @typedef {import('../report/packer.js').Packer} Packer */
/**
 * A chunk as the store keeps it: where it starts, and which run it is of.
 * @typedef {{ bytes: Uint8Array | null, packed: Uint8Array[] | null, start: number, length: number,
 *             output: boolean, run: number }} KeptChunk
 */

export class ChunkStore {
    /**
     * @param {number} limit        bytes kept
     * @param {Packer[]} unpackers  Packers that unpack the packed chunks (see unpackWith)
     */
    constructor(limit, unpackers = []) {
        this.limit = limit;
        this.unpackers = unpackers;
        /** @type {KeptChunk[]} */
        this.chunks = [];                  // in order
        this.total = 0;                    // bytes written since the session began
        this.dropped = 0;                  // of them, dropped from the front
        /** @type {Array<{ packer: Packer, chunk: KeptChunk | null, bytes: Uint8Array, used: number }>} */
        this.unpacked = [];
        this.uses = 0;
    }

    /**
     * Packed chunks are unpacked by these Packers of the page's own, once
     * they are made (before any packed chunk comes).
     * @param {Packer[]} packers
     */
    unpackWith(packers) {
        this.unpackers = packers;
    }

    /** Whether the store has its unpackers yet. */
    unpacks() {
        return this.unpackers.length > 0;
    }

    /** Each unpacker warmed in a task of its own (see warm). */
    warmLater() {
        for (const unpacker of this.unpackers)
            setTimeout(() => this.warm(unpacker), 0);
    }

    // An unpacker warmed (see Packer.warm): what it held unpacked is
    // forgotten, as warming writes over it.
    /** @param {Packer} packer */
    warm(packer) {
        packer.warm();
        this.unpacked = this.unpacked.filter(entry => entry.packer !== packer);
    }

    /**
     * A chunk of output of the run, after the others; its first byte's
     * offset comes back.
     * @param {Chunk} chunk
     * @param {number} run
     */
    add(chunk, run) {
        const start = this.total;
        this.chunks.push({ bytes: chunk.bytes, packed: chunk.packed, start, length: chunk.length,
                           output: chunk.output, run });
        this.total += chunk.length;
        return start;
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

    // What Save saves of a run: standard output as it was written, as far
    // as kept and up to the offset `end` (not saved), a chunk at a time;
    // each part is valid until the next is asked for.
    /** @param {number} run @param {number} end */
    *outputBytes(run, end) {
        for (const chunk of this.chunks)
            if (chunk.output && chunk.run === run && chunk.start < end)
                yield this.chunkBytes(chunk).subarray(0, Math.max(0, Math.min(chunk.length, end - chunk.start)));
    }

    // Bytes that Save saves of a run.
    /** @param {number} run */
    outputSize(run) {
        let size = 0;
        for (const chunk of this.chunks)
            if (chunk.output && chunk.run === run)
                size += chunk.length;
        return size;
    }

    // Whole chunks leave from the front while more than `limit` bytes are
    // kept, the last one always kept; whether any left.
    dropOver() {
        let cut = 0;
        while (this.total - this.dropped > this.limit && this.chunks.length - cut > 1) {
            this.dropped = this.chunks[cut + 1].start;
            ++cut;
        }
        if (cut === 0)
            return false;
        const gone = new Set(this.chunks.splice(0, cut));
        for (const entry of this.unpacked)
            if (entry.chunk !== null && gone.has(entry.chunk))
                entry.chunk = null;
        return true;
    }

    // --- private ---------------------------------------------------------

    // A chunk's bytes as written: unpacked by the packer that has held
    // packed chunks longest unused, into its own memory; the chunk that
    // each packer holds is kept there until another needs it.
    /**
     * @param {KeptChunk} chunk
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
}
