// exercisecode.js - an exercise as a teacher hands it out. A link holds it
// in its fragment (after "#", so that it never reaches a server): the
// matrix as the data file writes it, or the generator's seed and size; the
// arithmetic; the sheet's route; and Practice. An exercise made from a seed
// also has a code of digits alone, to read aloud or write on a board: a
// version digit, the exercise in 12 digits, and Damm's check digit, which
// catches every single wrong digit and every swap of two neighbouring
// digits. Both formats are versioned and frozen: what is made today opens
// the same exercise in every later version (the tests hold a golden table).
// What comes from outside is bounded, refused with its reason, and never
// read as markup. Nothing here reads the document.
//
//   codeOf(exercise) -> "1234 5678 9012 34"       the code of an exercise made from a seed
//   readCode(text)   -> { exercise } | { refused, figures }
//   fragmentOf(exercise) -> "#exercise=1&..."
//   readFragment(hash) -> { exercise } | { refused, figures } | null where it holds no exercise
//   rememberExercise(code, text), rememberedCode(text)   the code of the exercise opened in this tab, for its sheet
//   MOST_FRAGMENT, MOST_LINK_SIZE

import { DIGITS } from '../report/layout.js';
import { MOST_SEED } from './exercise.js';

/**
 * An exercise: its matrix (the data file's numbers as written, and the
 * size) or the seed and size it is made from; the arithmetic (digits 0:
 * the program's double); the route of the sheet; and Practice.
 * @typedef {{ matrix: { text: string, n: number } | null, seed: { seed: number, n: 3 | 4 } | null,
 *             digits: number, chopping: boolean, rule: 'scaled' | 'partial' | 'none',
 *             order: 'divisionsLast' | 'divideFirst', practice: boolean }} Exercise
 */
/**
 * Why a code or a fragment is refused: a text of the page, with its figures.
 * @typedef {{ refused: import('../common/texts.js').TextKey, figures: Array<string | number> }} Refusal
 */

export const MOST_FRAGMENT = 8192;        // bytes of a link's fragment, at most
export const MOST_LINK_SIZE = 8;          // the largest matrix a link holds
const MOST_NUMBER = 100;                  // characters of one of its numbers
const CODE_VERSION = '1';
const CODE_DIGITS = 14;                   // the version, 12 for the exercise, the check
const LINK_VERSION = '1';
const RULES = /** @type {const} */ (['scaled', 'partial', 'none']);
const ORDERS = /** @type {const} */ (['divisionsLast', 'divideFirst']);
const ORDER_NAMES = ['last', 'first'];
const NUMBER = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$/;

// Damm's quasigroup of order 10: the check digit makes the interim 0, and
// any one digit changed, or two neighbours swapped, leaves it another.
const DAMM = ['0317598642', '7092154863', '4206871359', '1750983426', '6123045978',
              '3674209581', '5869720134', '8945362017', '9438617205', '2581436790'];

/** @param {string} digits */
function damm(digits) {
    let interim = 0;
    for (const digit of digits)
        interim = Number(DAMM[interim][Number(digit)]);
    return interim;
}

/** Digits 0, 2 to 8 as 0 to 7. @param {number} digits */
const digitsIndex = digits => (digits === 0 ? 0 : digits - DIGITS.fewest + 1);

/**
 * The code of an exercise made from a seed, in groups of four digits.
 * Version 1: "1", then 12 digits of (((((n - 3) 8 + digits) 2 + chopping)
 * 3 + rule) 2 + order) 2^32 + seed, then the check digit.
 * @param {Exercise} exercise
 */
export function codeOf(exercise) {
    if (exercise.seed === null)
        throw new RangeError('a code is made for an exercise from a seed alone');
    const { seed, n } = exercise.seed;
    const settings = (((((n - 3) * 8 + digitsIndex(exercise.digits)) * 2 + (exercise.digits !== 0 && exercise.chopping ? 1 : 0))
                       * 3 + RULES.indexOf(exercise.rule)) * 2 + ORDERS.indexOf(exercise.order));
    const body = String(settings * 2 ** 32 + seed).padStart(CODE_DIGITS - 2, '0');
    const code = `${CODE_VERSION}${body}${damm(CODE_VERSION + body)}`;
    return code.replace(/(\d{4})(?=\d)/g, '$1 ');
}

/**
 * An exercise from its code as typed (blanks and hyphens between the
 * digits are taken), or why it is refused. A code holds no Practice: the
 * reader's own stays.
 * @param {string} text
 * @returns {{ exercise: Exercise } | Refusal}
 */
export function readCode(text) {
    const digits = text.replace(/[\s-]/g, '');
    if (!/^\d*$/.test(digits) || digits.length > 4 * CODE_DIGITS)
        return { refused: 'codeNotDigits', figures: [] };
    if (digits.length !== CODE_DIGITS)
        return { refused: 'codeLength', figures: [digits.length, CODE_DIGITS] };
    if (damm(digits) !== 0)
        return { refused: 'codeCheck', figures: [] };
    if (digits[0] !== CODE_VERSION)
        return { refused: 'codeVersion', figures: [digits[0]] };
    const body = Number(digits.slice(1, -1));
    const seed = body % 2 ** 32;
    let settings = Math.floor(body / 2 ** 32);
    const order = settings % 2;
    settings = Math.floor(settings / 2);
    const rule = settings % 3;
    settings = Math.floor(settings / 3);
    const chopping = settings % 2;
    settings = Math.floor(settings / 2);
    const index = settings % 8;
    const n = Math.floor(settings / 8) + 3;
    // Chopping means nothing to the double, and the generator makes sizes
    // 3 and 4: a code of either was never made.
    if (n > 4 || index === 0 && chopping === 1)
        return { refused: 'codeCheck', figures: [] };
    return { exercise: { matrix: null, seed: { seed, n: /** @type {3 | 4} */ (n) },
                         digits: index === 0 ? 0 : index + DIGITS.fewest - 1, chopping: chopping === 1,
                         rule: RULES[rule], order: ORDERS[order], practice: false } };
}

/**
 * The fragment of a link to an exercise.
 * @param {Exercise} exercise
 */
export function fragmentOf(exercise) {
    const fields = new URLSearchParams({ exercise: LINK_VERSION });
    if (exercise.seed !== null) {
        fields.set('seed', String(exercise.seed.seed));
        fields.set('n', String(exercise.seed.n));
    } else if (exercise.matrix !== null) {
        fields.set('n', String(exercise.matrix.n));
        fields.set('matrix', exercise.matrix.text);
    }
    fields.set('digits', String(exercise.digits));
    fields.set('round', exercise.chopping ? 'chop' : 'round');
    fields.set('rule', exercise.rule);
    fields.set('order', ORDER_NAMES[ORDERS.indexOf(exercise.order)]);
    fields.set('practice', exercise.practice ? '1' : '0');
    return `#${fields.toString()}`;
}

/**
 * The exercise of a link's fragment (location.hash), or why it is refused;
 * null where the fragment holds no exercise.
 * @param {string} hash
 * @returns {{ exercise: Exercise } | Refusal | null}
 */
export function readFragment(hash) {
    if (!/^#exercise=/.test(hash))
        return null;
    if (new TextEncoder().encode(hash).length > MOST_FRAGMENT)
        return { refused: 'linkTooLong', figures: [MOST_FRAGMENT / 1024] };
    /** @type {Map<string, string>} */
    const fields = new Map();
    let fine = true;
    try {
        for (const [key, value] of new URLSearchParams(hash.slice(1))) {
            fine = fine && !fields.has(key);
            fields.set(key, value);
        }
    } catch {
        fine = false;
    }
    const malformed = /** @type {Refusal} */ ({ refused: 'linkMalformed', figures: [] });
    const known = ['exercise', 'seed', 'n', 'matrix', 'digits', 'round', 'rule', 'order', 'practice'];
    if (!fine || [...fields.keys()].some(key => !known.includes(key)))
        return malformed;
    if (fields.get('exercise') !== LINK_VERSION)
        return { refused: 'linkVersion', figures: [String(fields.get('exercise')).slice(0, 20)] };
    const digits = Number(fields.get('digits'));
    const round = fields.get('round'), rule = fields.get('rule'), order = fields.get('order');
    const practice = fields.get('practice');
    if (!/^\d$/.test(fields.get('digits') ?? '') || digits !== 0 && (digits < DIGITS.fewest || digits > DIGITS.most) ||
        (round !== 'round' && round !== 'chop') || !RULES.some(name => name === rule) ||
        !ORDER_NAMES.includes(order ?? '') || (practice !== '0' && practice !== '1') ||
        !/^\d{1,3}$/.test(fields.get('n') ?? '') || fields.has('seed') === fields.has('matrix'))
        return malformed;
    const n = Number(fields.get('n'));
    /** @type {Exercise} */
    const exercise = { matrix: null, seed: null, digits, chopping: round === 'chop',
                       rule: /** @type {Exercise['rule']} */ (rule),
                       order: ORDERS[ORDER_NAMES.indexOf(order ?? '')], practice: practice === '1' };
    if (fields.has('seed')) {
        const seed = fields.get('seed') ?? '';
        if (!/^\d{1,10}$/.test(seed) || Number(seed) > MOST_SEED || (n !== 3 && n !== 4))
            return malformed;
        exercise.seed = { seed: Number(seed), n: /** @type {3 | 4} */ (n) };
        return { exercise };
    }
    if (n < 1 || n > MOST_LINK_SIZE)
        return { refused: 'linkTooLarge', figures: [n, MOST_LINK_SIZE] };
    const words = (fields.get('matrix') ?? '').split(/[ \t\n\r]+/).filter(word => word !== '');
    const wrong = words.find(word => word.length > MOST_NUMBER || !NUMBER.test(word) || !Number.isFinite(Number(word)));
    if (wrong !== undefined || words.length !== n * n)
        return { refused: 'linkNumbers', figures: [n * n] };
    const rows = Array.from({ length: n }, (_, i) => words.slice(i * n, i * n + n).join(' '));
    exercise.matrix = { text: `${rows.join('\n')}\n`, n };
    return { exercise };
}

const REMEMBERED = 'gauss-jordan:exercise';   // the exercise opened last in this tab, in session storage

/** The numbers of a matrix as written. @param {string} text */
const wordsOf = text => text.split(/[ \t\n\r\v\f]+/).filter(word => word !== '').join(' ');

/**
 * The exercise opened last in this tab, by its code and its matrix, for
 * the sheet worked on it to name (session storage is the tab's own).
 * @param {string} code
 * @param {string} text
 */
export function rememberExercise(code, text) {
    try {
        sessionStorage.setItem(REMEMBERED, JSON.stringify({ code, words: wordsOf(text) }));
    } catch {
        // A sheet of it then names no code.
    }
}

/**
 * The code of the exercise opened last in this tab, where its matrix is
 * the one given; else ''.
 * @param {string} text
 */
export function rememberedCode(text) {
    try {
        const kept = JSON.parse(sessionStorage.getItem(REMEMBERED) ?? 'null');
        return typeof kept?.code === 'string' && kept.words === wordsOf(text) ? kept.code : '';
    } catch {
        return '';
    }
}
