// packer.js - the packer (pack.wasm, web/report/pack.cpp) from JavaScript: the
// worker writes the program's output into its block and takes the block
// packed, with its line feeds; the page unpacks a kept block to show lines.
//
// Memory that the renderer touches for the first time is the dear part of
// keeping a long report (the system maps each of its pages at the first
// touch, some milliseconds a mebibyte; a size of 150 writes 192 MiB), so
// the output is written once into the packer's block, whose memory is used
// again and again, and only the packed block, a seventh of it on the whole
// (a third at most), is kept; it goes into a piece of memory made ready
// beforehand (a spare), when one is at hand and large enough.

// Bytes of a spare. A packed block of a long report is 0.2 to 1.4 MiB and
// takes as many as it needs; the short one that a prompt or a small report
// leaves, or the last bytes of a long one, if fewer than SPARE_SIZE / 4, go
// into new memory of their own length instead.
export const SPARE_SIZE = 64 * 1024;
const SHORT = SPARE_SIZE / 4;
const WARM_PACKED = 2 << 20;             // bytes of the room for a packed block touched at first

// A spare made ready: memory of its own, every page of it touched.
export function makeSpare() {
    const spare = new ArrayBuffer(SPARE_SIZE);
    new Uint8Array(spare).fill(0);
    return spare;
}

export class Packer {
    // instance: pack.wasm instantiated (it imports nothing).
    /** @param {WebAssembly.Instance} instance */
    constructor(instance) {
        /** @type {any} pack.wasm's functions and memory */
        this.exports = instance.exports;
        this.room = this.exports.block_size();
        this.filled = 0;
    }

    // A packer of its own, warmed unless asked not to be (see warm).
    /** @param {WebAssembly.Module} module @param {boolean} [warmed] */
    static async create(module, warmed = true) {
        const packer = new Packer(await WebAssembly.instantiate(module, {}));
        if (warmed)
            packer.warm();
        return packer;
    }

    get full() { return this.filled === this.room; }

    // The block's bytes so far; valid until the block is written again.
    get block() {
        return new Uint8Array(this.exports.memory.buffer, this.exports.block(), this.filled);
    }

    // Copies as much of the bytes into the block as it has room for;
    // returns how many it took.
    /** @param {Uint8Array} bytes @returns {number} */
    write(bytes) {
        const taken = Math.min(bytes.length, this.room - this.filled);
        new Uint8Array(this.exports.memory.buffer, this.exports.block() + this.filled, taken)
            .set(bytes.subarray(0, taken));
        this.filled += taken;
        return taken;
    }

    // The line feeds of the block so far, by their offsets in it.
    lineFeeds() {
        const count = this.exports.line_feeds(this.filled);
        return new Uint32Array(this.exports.memory.buffer, this.exports.feeds(), count).slice();
    }

    // The block packed, in memory of its own: its parts (Uint8Arrays), in
    // spares as long as takeSpare() gives one (an ArrayBuffer from
    // makeSpare) and what is left is not short, and the rest copied into
    // new memory. The block is empty again.
    /** @param {() => ArrayBuffer | undefined} takeSpare @returns {Uint8Array[]} */
    seal(takeSpare) {
        const length = this.exports.pack_block(this.filled);
        const packed = new Uint8Array(this.exports.memory.buffer, this.exports.packed(), length);
        this.filled = 0;
        const parts = [];
        for (let at = 0; at < length;) {
            const spare = length - at >= SHORT ? takeSpare() : undefined;
            if (spare === undefined) {
                parts.push(packed.slice(at));
                break;
            }
            const part = new Uint8Array(spare, 0, Math.min(spare.byteLength, length - at));
            part.set(packed.subarray(at, at + part.length));
            parts.push(part);
            at += part.length;
        }
        return parts;
    }

    // WebAssembly runs first as a baseline compiler's code and is optimized
    // once it proves hot, and a long report would otherwise pack and show
    // its first blocks through code two or three times slower. So this
    // packs and unpacks a block of made-up lines, each the one before with
    // a field changed, as the rows of a report are; the block and the room
    // for the packed block are then memory touched, as a long report will.
    warm() {
        const lines = new Uint8Array(Math.min(1 << 20, this.room));
        let seed = 1;
        for (let k = 0; k < lines.length; ++k) {
            seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
            lines[k] = k % 100 === 99 ? 10 : k >= 100 && seed % 8 !== 0 ? lines[k - 100] : 48 + (seed >>> 28) % 10;
        }
        while (!this.full)
            this.write(lines);
        this.lineFeeds();
        const packed = this.seal(() => undefined);
        new Uint8Array(this.exports.memory.buffer, this.exports.packed(), WARM_PACKED).fill(0);
        this.unpack(packed);
    }

    // The bytes that the parts of a packed block (what seal returned) hold,
    // in the block, valid until the packer is used again.
    /** @param {Uint8Array[]} parts @returns {Uint8Array} */
    unpack(parts) {
        let length = 0;
        for (const part of parts) {
            new Uint8Array(this.exports.memory.buffer, this.exports.packed() + length, part.length).set(part);
            length += part.length;
        }
        length = this.exports.unpack_block(length);
        if (length < 0)
            throw new Error('a kept block of the session is broken');
        this.filled = 0;
        return new Uint8Array(this.exports.memory.buffer, this.exports.block(), length);
    }
}
