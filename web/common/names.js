// names.js - the names the page gives rows and entries, as the steps write
// them: R₁ for row 1, a₂,₃ for the entry in row 2 and column 3, with the
// digits as subscripts.
//
//   subscript(k), rowName(r), entryName(r, c)     rows and columns counted from 0

const SUBSCRIPTS = '₀₁₂₃₄₅₆₇₈₉';

/** A whole number in subscript digits. @param {number} k */
export const subscript = k => String(k).replace(/\d/g, digit => SUBSCRIPTS[Number(digit)]);

/** @param {number} r */
export const rowName = r => `R${subscript(r + 1)}`;

/** @param {number} r @param {number} c */
export const entryName = (r, c) => `a${subscript(r + 1)},${subscript(c + 1)}`;

/** A row as a student may type it: its number (2), or its name (R2, R₂); else null. @param {string} text */
export function readRow(text) {
    const found = /^(?:[Rr]\s*)?([0-9]+|[₀-₉]+)$/.exec(text.trim());
    if (found === null)
        return null;
    return Number([...found[1]].map(digit => (digit >= '0' && digit <= '9' ? digit : String(SUBSCRIPTS.indexOf(digit))))
        .join(''));
}
