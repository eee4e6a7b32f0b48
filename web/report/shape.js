// shape.js - what the page reads of the shape of the program's report, from
// its layout as the program's own tables give it (layout.js): a section's
// name from its title, the rules, the width of a pair row, a report's size
// as its first printout shows it, the most it can write, and the chunks of
// output that carry the titles found in them. The worker, the session,
// Find and the announcer all read the report through here.
//
//   sectionNamed(title), isRule(text), fixed(value), rowWidth(n), fieldsOfLine(text, decimals), widthOf(character)
//   sizeOfRow(text), reportSize(n)
//   findTitles(block, feeds, carried), rawChunk(bytes, output), packedChunk(packer, carried, takeSpare)
import { FIELD_WIDTH, PAIR_TITLE, SECTIONS, SEPARATOR } from './layout.js';

/**
 * A chunk of output as the session keeps it: the bytes as written, or the
 * parts of a block packed by a Packer.
 * @typedef {object} Chunk
 * @property {Uint8Array | null} bytes     the bytes, unless packed
 * @property {Uint8Array[] | null} packed  the packed parts, unless bytes
 * @property {number} length               bytes of output
 * @property {ArrayLike<number>} feeds     offsets of its line feeds
 * @property {Array<[number, string]>} titles  [offset, title] of each title line (see findTitles)
 * @property {boolean} output              standard output, which Save saves, not errors
 */

/**
 * The titles in a block, and the start of a line that goes on into the next
 * block: the bytes it holds so far, or null once it is too long to be a title.
 * @typedef {{ titles: Array<[number, string]>, carried: Uint8Array | null }} Titles
 */

/** @typedef {import('./layout.js').SectionName} SectionName */

const NAMES = /** @type {Map<string, SectionName>} */ (new Map(Object.entries(SECTIONS).map(([name, title]) => [title, name])));
// Bytes: the titles are ASCII.
const LONGEST_TITLE = Math.max(...Object.values(SECTIONS).map(title => title.length));
const RULE = /^-{10,}$/;                     // the report's rules
const NOTHING = new Uint8Array(0);

/**
 * The name of the section whose title a line is, or null for a line that
 * is no title.
 * @param {string} title
 * @returns {SectionName | null}
 */
export const sectionNamed = title => NAMES.get(title) ?? null;

/** Whether a line is one of the report's rules, which say nothing read aloud. */
export const isRule = (/** @type {string} */ text) => RULE.test(text);

/**
 * Columns of a row of a pair printout of size n: n fields, the separator,
 * n fields more (each field as wide as its value leaves it, which is
 * FIELD_WIDTH for every value below 10^8).
 * @param {number} n
 */
export const rowWidth = n => 2 * n * FIELD_WIDTH + SEPARATOR.length;

/**
 * The fields of a row of a pair printout (five decimals) or of the
 * product (four), found as the program writes them, not by blanks, which
 * a field wider than FIELD_WIDTH leaves none of: a finite field ends that
 * many digits after its point, and inf, -inf and nan stand alone. Each is
 * its columns [from, to) and its text.
 * @param {string} text
 * @param {number} decimals
 * @returns {Array<{ from: number, to: number, text: string }>}
 */
export function fieldsOfLine(text, decimals = 5) {
    const field = new RegExp(`-?(?:\\d+\\.\\d{${decimals}}|inf)|nan`, 'g');
    return [...text.matchAll(field)].map(found => ({ from: found.index ?? 0, to: (found.index ?? 0) + found[0].length,
                                                     text: found[0] }));
}

/**
 * A character's columns on a Korean console, which are its bytes in code
 * page 949 for the Hangul and ASCII of the report: two for a wide
 * character (every Hangul syllable is one), one for the rest.
 * @param {string} character
 */
export const widthOf = character => ((character.codePointAt(0) ?? 0) >= 0x1100 ? 2 : 1);

// Bytes of code page 949 of a text of Hangul and ASCII.
const bytesOf = (/** @type {string} */ text) => [...text].reduce((sum, character) => sum + widthOf(character), 0);

/**
 * A double with the report's five decimals, rounded as the program rounds
 * (the exact binary value, ties to even), and spelled as it spells the
 * values that are no numbers.
 *
 * The page writes figures of its own (the steps pane, Compare, the
 * worksheet, a LaTeX copy) in its main thread, at once, where no module of
 * the program's runs: the program's writer (src/number.cpp) lives in the
 * worker's instance. Built into a module of the page's alone it weighed
 * 17 KB, which the steps pane would wait for; measured under node, this
 * function writes a figure in about 0.6 µs. So the page keeps it, held to
 * the program's writer figure for figure (fractions.test.mjs: 400 numbers
 * of every size as the program prints them, and the ties).
 * @param {number} value
 */
export function fixed(value) {
    if (Number.isNaN(value))
        return 'nan';
    if (!Number.isFinite(value))
        return value < 0 ? '-inf' : 'inf';
    const negative = value < 0 || Object.is(value, -0);
    // value = mantissa * 2^exponent exactly; then scaled by 10^5 and rounded.
    const bits = new DataView(new ArrayBuffer(8));
    bits.setFloat64(0, Math.abs(value));
    const high = bits.getUint32(0), low = bits.getUint32(4);
    const biased = high >>> 20;
    let mantissa = (BigInt(high & 0xfffff) << 32n) | BigInt(low);
    let exponent = biased - 1075;
    if (biased === 0)
        exponent = -1074;
    else
        mantissa |= 1n << 52n;
    const scaled = mantissa * 100000n;
    let units;
    if (exponent >= 0) {
        units = scaled << BigInt(exponent);
    } else {
        const shift = BigInt(-exponent);
        units = scaled >> shift;
        const rest = scaled - (units << shift);
        const half = 1n << (shift - 1n);
        if (rest > half || rest === half && (units & 1n) === 1n)
            units += 1n;
    }
    const digits = units.toString().padStart(6, '0');
    return `${negative ? '-' : ''}${digits.slice(0, -5)}.${digits.slice(-5)}`;
}

/**
 * The size of a report, from the first row of its "1. Original" printout:
 * its right side is the identity, every field of it one point; a report of
 * size 0 has no row there.
 * @param {string} text
 */
export function sizeOfRow(text) {
    const side = text.indexOf(SEPARATOR);
    return side < 0 ? 0 : text.slice(side + SEPARATOR.length).split('.').length - 1;
}

/**
 * The bytes of output that a report of size n writes at most, as the note
 * on a long report needs it. It writes at most 3n - 1 pair printouts (the
 * original, one after each of at most n - 1 exchanges and after each of the
 * n - 1 passes of both phases, and the result), each a title and n rows of
 * 2n fields of ten columns and the separator; then the product, n rows of
 * n fields. The figure counts 3n printouts: the one more stands for the
 * section headers, the trace's labels and the prompt, which take far less
 * at every size the note speaks of.
 * @param {number} n
 */
export function reportSize(n) {
    const printout = bytesOf(PAIR_TITLE) + 1 + n * (rowWidth(n) + 1);
    return (3 * n) * printout + n * (n * FIELD_WIDTH + 1);
}

/**
 * The sections' titles among the lines of a block of output, for the jump
 * list: [offset in the block, title] of each line that is one. `carried` is
 * what earlier blocks held of the line that goes on into this one (empty
 * at the start of the output, null once it is too long to be a title); the
 * same for the next block comes back with the titles. A title is short, so
 * only a line of LONGEST_TITLE bytes or fewer is looked at.
 * @param {Uint8Array} block
 * @param {ArrayLike<number>} feeds
 * @param {Uint8Array | null} carried
 * @returns {Titles}
 */
export function findTitles(block, feeds, carried) {
    /** @type {Array<[number, string]>} */
    const titles = [];
    let start = 0;
    let before = carried;
    for (let k = 0; k < feeds.length; ++k) {
        const feed = feeds[k];
        if (before !== null && before.length + feed - start <= LONGEST_TITLE) {
            const line = joined(before, block.subarray(start, feed));
            const text = String.fromCharCode(...line);
            if (NAMES.has(text))
                titles.push([start - before.length, text]);
        }
        before = NOTHING;
        start = feed + 1;
    }
    // What goes on into the next block is copied: the block's memory is
    // written again.
    const rest = block.length - start;
    return { titles, carried: before === null || before.length + rest > LONGEST_TITLE ? null
                                                                                    : joined(before, block.subarray(start)).slice() };
}

/**
 * @param {Uint8Array} first
 * @param {Uint8Array} second
 */
function joined(first, second) {
    if (first.length === 0)
        return second;
    const both = new Uint8Array(first.length + second.length);
    both.set(first);
    both.set(second, first.length);
    return both;
}

/**
 * Bytes as written, as a chunk: its line feeds found here, no title looked for.
 * @param {Uint8Array} bytes
 * @param {boolean} output
 * @returns {Chunk}
 */
export function rawChunk(bytes, output) {
    const feeds = [];
    for (let at = bytes.indexOf(10); at >= 0; at = bytes.indexOf(10, at + 1))
        feeds.push(at);
    return { bytes, packed: null, length: bytes.length, feeds, titles: [], output };
}

/**
 * The block that a Packer holds, packed as a chunk of standard output, and
 * the packer's block empty again: its line feeds, its titles with what the
 * block before left carried over (see findTitles), its packed parts in the
 * spares that takeSpare gives (see Packer.seal).
 * @param {import('./packer.js').Packer} packer
 * @param {Uint8Array | null} carried
 * @param {() => ArrayBuffer | undefined} takeSpare
 * @returns {{ chunk: Chunk, carried: Uint8Array | null }}
 */
export function packedChunk(packer, carried, takeSpare) {
    const block = packer.block;
    const feeds = packer.lineFeeds();
    const found = findTitles(block, feeds, carried);
    const length = block.length;
    const packed = packer.seal(takeSpare);
    return { chunk: { bytes: null, packed, length, feeds, titles: found.titles, output: true }, carried: found.carried };
}
