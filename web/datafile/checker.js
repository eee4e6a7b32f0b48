// checker.js - what the program reads of a data file, told by the program's
// own reader (check.wasm, web/datafile/check_wasm.cpp: its scanner and decimal
// converter), and where and why the reading stops, said for a person.
//
//   const checker = await Checker.create(module);
//   checker.read(bytes)     -> a Reading
//   noteOf(bytes, reading) -> the note's sentences, as [key, ...figures]
//   characterAt(bytes, offset) -> the character there, named, and what it was probably meant as

/**
 * What the program reads of a data file: reads that gave a number, reads
 * that used something up (entries), the byte offset where the reading ends,
 * how it ends ("blanks" at the end of the data, "ctrl-z", or a "character"
 * that no number can begin with), the offset of the first sign or point
 * without a digit, of the first number beyond a double's range (read as
 * infinity) and of the first one below it (read as 0), each -1 for none.
 * @typedef {{ numbers: number, entries: number, end: number, how: 'blanks' | 'ctrl-z' | 'character',
 *             firstEmpty: number, firstInfinite: number, firstZeroed: number }} Reading
 */
/**
 * check.wasm's exports.
 * @typedef {{ memory: WebAssembly.Memory, file_room: (size: number) => number,
 *             check_file: (size: number) => number }} CheckExports
 */

/** @type {Reading['how'][]} */
const HOW = ['blanks', 'ctrl-z', 'character'];
const ERRNO_BADF = 8;

export class Checker {
    /** @param {WebAssembly.Instance} instance */
    constructor(instance) {
        this.exports = /** @type {CheckExports} */ (/** @type {unknown} */ (instance.exports));
    }

    // The C library's stream calls that the module links but never makes
    // (see check_wasm.cpp) fail if they ever are.
    /** @param {WebAssembly.Module} module */
    static async create(module) {
        const fail = () => ERRNO_BADF;
        const imports = { wasi_snapshot_preview1: { fd_close: fail, fd_seek: fail, fd_write: fail } };
        return new Checker(await WebAssembly.instantiate(module, imports));
    }

    /**
     * The reading of the file. The checker's memory grows as the file
     * needs; a file larger than it can grow to throws.
     * @param {Uint8Array} bytes
     * @returns {Reading}
     */
    read(bytes) {
        const room = this.exports.file_room(bytes.length);
        if (room === 0)
            throw new Error('the data file is too large to check');
        new Uint8Array(this.exports.memory.buffer, room, bytes.length).set(bytes);
        const at = this.exports.check_file(bytes.length);
        const [numbers, entries, end, how, firstEmpty, firstInfinite, firstZeroed] =
            new Float64Array(this.exports.memory.buffer, at, 7);
        return { numbers, entries, end, how: HOW[how], firstEmpty, firstInfinite, firstZeroed };
    }
}

/**
 * Line and column (from 1) of a byte offset, columns counted in the
 * characters of the text as UTF-8 shows it.
 * @param {Uint8Array} bytes
 * @param {number} offset
 */
function placeOf(bytes, offset) {
    let line = 1, start = 0;
    for (let at = bytes.indexOf(10); at >= 0 && at < offset; at = bytes.indexOf(10, at + 1)) {
        ++line;
        start = at + 1;
    }
    const before = new TextDecoder().decode(bytes.subarray(start, offset));
    return { line, column: [...before].length + 1 };
}

// Names of the characters that a data file is likely to hold where a
// number was meant.
const NAMES = new Map([
    [0x00A0, 'NO-BREAK SPACE'], [0x00B7, 'MIDDLE DOT'], [0x00D7, 'MULTIPLICATION SIGN'],
    [0x2010, 'HYPHEN'], [0x2011, 'NON-BREAKING HYPHEN'], [0x2012, 'FIGURE DASH'], [0x2013, 'EN DASH'],
    [0x2014, 'EM DASH'], [0x2009, 'THIN SPACE'], [0x200B, 'ZERO WIDTH SPACE'], [0x202F, 'NARROW NO-BREAK SPACE'],
    [0x2212, 'MINUS SIGN'], [0x3000, 'IDEOGRAPHIC SPACE'], [0xFE63, 'SMALL HYPHEN-MINUS'],
    [0xFEFF, 'ZERO WIDTH NO-BREAK SPACE (BYTE ORDER MARK)'], [0xFF0B, 'FULLWIDTH PLUS SIGN'],
    [0xFF0C, 'FULLWIDTH COMMA'], [0xFF0D, 'FULLWIDTH HYPHEN-MINUS'], [0xFF0E, 'FULLWIDTH FULL STOP'],
    [0xFFFD, 'REPLACEMENT CHARACTER'],
]);
const MINUSES = new Set([0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0x2212, 0xFE63, 0xFF0D]);
const SPACES = new Set([0x00A0, 0x2009, 0x200B, 0x202F, 0x3000]);

/** @param {number} code */
function nameOf(code) {
    if (NAMES.has(code))
        return NAMES.get(code);
    if (code >= 0xFF10 && code <= 0xFF19)
        return `FULLWIDTH DIGIT ${['ZERO', 'ONE', 'TWO', 'THREE', 'FOUR', 'FIVE', 'SIX', 'SEVEN', 'EIGHT', 'NINE'][code - 0xFF10]}`;
    if (code >= 0xAC00 && code <= 0xD7A3)
        return 'HANGUL SYLLABLE';
    return null;
}

/**
 * The character at the offset, for the note: "“−” (U+2212 MINUS SIGN)", a
 * byte that is no UTF-8 by its value, and what it probably was meant as.
 * @param {Uint8Array} bytes
 * @param {number} offset
 * @returns {{ text?: string, byte?: number, meant: import('../common/texts.js').TextKey }}
 */
export function characterAt(bytes, offset) {
    const byte = bytes[offset];
    if (byte < 0x80) {
        const character = String.fromCharCode(byte);
        const shown = byte < 0x20 || byte === 0x7F ? `U+${byte.toString(16).toUpperCase().padStart(4, '0')}`
                                                   : `\u201c${character}\u201d`;
        return { text: shown, meant: meantAscii(bytes, offset) };
    }
    const [character] = new TextDecoder('utf-8', { fatal: false, ignoreBOM: true }).decode(bytes.subarray(offset, offset + 4));
    const code = /** @type {number} */ (character.codePointAt(0));
    if (code === 0xFFFD && !(byte === 0xEF && bytes[offset + 1] === 0xBF && bytes[offset + 2] === 0xBD))
        return { byte, meant: 'meantOther' };
    const name = nameOf(code);
    const hex = `U+${code.toString(16).toUpperCase().padStart(4, '0')}`;
    const shown = code === 0xFEFF || SPACES.has(code) ? hex : `\u201c${character}\u201d (${hex}${name ? ` ${name}` : ''})`;
    const meant = code === 0xFEFF ? 'meantBom' : MINUSES.has(code) ? 'meantMinus' : SPACES.has(code) ? 'meantSpace'
        : code >= 0xFF01 && code <= 0xFF5E ? 'meantFullWidth' : 'meantWord';
    return { text: shown, meant };
}

/**
 * What an ASCII character that stops the reading was probably meant as.
 * @param {Uint8Array} bytes
 * @param {number} offset
 */
function meantAscii(bytes, offset) {
    const text = String.fromCharCode(...bytes.subarray(Math.max(0, offset - 1), offset + 12));
    const after = text.slice(offset > 0 ? 1 : 0);
    const before = offset > 0 ? text[0] : '';
    // A decimal comma has digits on both sides, and no comma right after
    // the digits that follow it.
    if (after[0] === ',')
        return /\d/.test(before) && /^,\d+(?![\d,])/.test(after) ? 'meantDecimalComma' : 'meantCommas';
    if (/^(inf|nan)/i.test(after))
        return 'meantInfinity';
    if (/^x/i.test(after) && before === '0')
        return 'meantHex';
    if (/^[A-Za-z]/.test(after))
        return 'meantWord';
    return 'meantOther';
}

// The number at offset as the file writes it (the reader's form: a sign,
// digits, a point, an exponent), its first 16 characters and "…" beyond.
/**
 * @param {Uint8Array} bytes
 * @param {number} offset
 */
function numberText(bytes, offset) {
    const window = String.fromCharCode(...bytes.subarray(offset, offset + 17));
    const number = /^[+-]?\d*(?:\.\d*)?(?:[eE][+-]?\d*)?/.exec(window)?.[0] ?? '';
    return number.length > 16 ? `${number.slice(0, 16)}\u2026` : number;
}

/**
 * The note on a file: the count, where the reading stops and why, what was
 * probably meant, and the entries that stay 0. Each sentence is
 * [key, ...figures] of the page's texts.
 * @param {Uint8Array} bytes
 * @param {Reading} reading
 * @returns {Array<[import('../common/texts.js').TextKey, ...(string | number)[]]>}
 */
export function noteOf(bytes, reading) {
    /** @type {Array<[import('../common/texts.js').TextKey, ...(string | number)[]]>} */
    const sentences = [['reads', reading.numbers, reading.entries]];
    if (reading.how === 'character') {
        const place = placeOf(bytes, reading.end);
        const character = characterAt(bytes, reading.end);
        if (character.meant === 'meantBom' && reading.end === 0) {
            sentences.push([character.meant]);
        } else {
            sentences.push(character.text !== undefined ? ['stopsAt', place.line, place.column, character.text]
                                                        : ['stopsAtByte', place.line, place.column, character.byte ?? 0]);
            // A mark inside the file is no start of it: most often one
            // left where two files were joined.
            sentences.push([character.meant === 'meantBom' ? 'meantBomInside' : character.meant]);
        }
        sentences.push(['restZero', reading.entries]);
    } else if (reading.how === 'ctrl-z') {
        const place = placeOf(bytes, reading.end);
        sentences.push(['endsAt', place.line, place.column]);
    }
    if (reading.firstEmpty >= 0) {
        const place = placeOf(bytes, reading.firstEmpty);
        sentences.push(['emptyEntry', place.line, place.column]);
    }
    for (const [offset, key] of /** @type {Array<[number, import('../common/texts.js').TextKey]>} */ ([[reading.firstInfinite, 'readAsInfinity'],
                                                                         [reading.firstZeroed, 'readAsZero']]))
        if (offset >= 0) {
            const place = placeOf(bytes, offset);
            sentences.push([key, place.line, place.column, numberText(bytes, offset)]);
        }
    return sentences;
}
