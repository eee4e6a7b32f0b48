// check.js - the student's own work checked, a step at a time: the fields
// of the figures a textbook has the student write at the step, read as
// the data file's numbers are (and as fractions 5/12, inf and nan), each
// held against the engine's own, the first that differs, and the slip
// that explains the student's figures, found by running the step again
// with that one change (engine.js: the program's elimination over its
// rules). Each step is checked from the engine's pair before it, the one
// the console shows. Nothing here reads the document.
//
//   fieldsOf(step, language) -> Field[]
//   checkStep(step, typed, options) -> Verdict
//   figuresFor(step, engine, way) -> the step's figures in a run of the engine, by field key
//   readFigure(text), agrees(typed, engine, scale, exact, fractions), largestOf(rows), explains(rule, slip),
//   SLIP_NAMES                    how a typed figure is read and held, which the sheet's marks share
import { characterAt } from '../datafile/checker.js';
import { entryName, readRow, rowName, subscript } from '../common/names.js';
import { SECTIONS } from '../report/layout.js';
import { exactRun } from '../steps/fractions.js';
import { candidatesOf, operationsOf } from '../report/records.js';
import { textIn } from '../common/texts.js';

/** @typedef {import('../steps/steps.js').Step} Step */
/** @typedef {import('../steps/fractions.js').Fraction} Fraction */
/** @typedef {import('./engine.js').Slip} Slip */
/** @typedef {import('./engine.js').Place} Place */
/**
 * A field for a figure: its key (what it holds: "s0", "entry2", "scale2",
 * "measure2", "pivot", "m3", "pair", "divisor1", "inverse", "check", rows
 * counted from 0), its visible label and its accessible name; a block (the
 * pair, the inverse) is a text area of rows of numbers.
 * @typedef {{ key: string, label: string, name: string, block: { rows: number, columns: number } | null }} Field
 */
/**
 * How to check: in which language to tell it, in which arithmetic the
 * student worked (digits 0 for the program's IEEE double), whether
 * fractions are asked to be exact (Fractions), and the engine to run.
 * @typedef {{ language: string, digits: number, chopping: boolean, fractions: boolean,
 *             engine: import('./engine.js').Engine }} Options
 */
/**
 * A figure read: its double, and the fraction it is where it was typed as
 * one (5/12).
 * @typedef {{ value: number, exact: Fraction | null }} Figure
 */
/**
 * The verdict: whether every figure typed matches; what to tell (each a
 * sentence); the first figure that differs (a block's row and column too),
 * or the first that cannot be read; the slips that explain the figures.
 * @typedef {{ matched: boolean, sentences: string[], first: { key: string, row: number, column: number } | null,
 *             unreadable: boolean, slips: string[] }} Verdict
 */

const TOLERANCE = 0.5e-3;         // right to about four significant digits
// A fraction against a double that stands for an exact figure not known
// here (a slip's run): the double's own error, over a few operations of a
// size of at most 8, is far below this.
const EXACT_TOLERANCE = 1e-12;
// A multiplier's key, m and its row.
const MULTIPLIER = /^m\d+$/;
// The short names of the blocks, for the verdict.
const SHORT = /** @type {Record<string, import('../common/texts.js').TextKey>} */ ({ pair: 'checkPairShort', inverse: 'checkInverseShort' });
// The entry that names each slip the verdict can name.
/** @type {Record<Exclude<Slip, 'none' | 'divideFirst'>, import('../common/texts.js').TextKey>} */
export const SLIP_NAMES = {
    scalesAgain: 'slipScalesAgain', scalesUnmoved: 'slipScalesUnmoved', noAbsolute: 'slipNoAbsolute',
    unscaled: 'slipUnscaled', rowsAbove: 'slipRowsAbove', lowerOfTie: 'slipLowerOfTie', sign: 'slipSign',
    upsideDown: 'slipUpsideDown', leftOnly: 'slipLeftOnly', unexchangedRight: 'slipUnexchangedRight',
};


/**
 * What a step holds for the student to write: the scale factors, column
 * p's search, its pass below or above the pivot, the divisions, the check.
 * @param {Step} step
 */
function partsOf(step) {
    const n = step.steps.n;
    if (step.kind === 'original')
        return { scales: n > 0 };
    if (step.kind === 'exchange')
        return { search: step.p };
    if (step.kind === 'forward') {
        const column = step.steps.columns[step.p];
        return { search: column.pivot === column.p ? step.p : undefined,
                 pass: { phase: /** @type {const} */ ('forward'), column: step.p } };
    }
    if (step.kind === 'backward')
        return { pass: { phase: /** @type {const} */ ('backward'), column: step.p } };
    if (step.kind === 'result')
        return { result: true };
    if (step.kind === 'verification')
        return { verification: true };
    return {};
}

/**
 * The rows of a pass's multipliers, in the order the pane lists them.
 * @param {number} n
 * @param {Place} pass
 */
const passRows = (n, pass) => (pass.phase === 'forward'
    ? Array.from({ length: n - pass.column - 1 }, (_, k) => pass.column + 1 + k)
    : Array.from({ length: pass.column }, (_, k) => pass.column - 1 - k));

/**
 * The fields of a step, in the order the student writes them.
 * @param {Step} step
 * @param {string} language
 * @returns {Field[]}
 */
export function fieldsOf(step, language) {
    const t = (/** @type {import('../common/texts.js').TextKey} */ key, /** @type {any[]} */ ...figures) => textIn(language, key, ...figures);
    const n = step.steps.n;
    const parts = partsOf(step);
    /** @type {Field[]} */
    const fields = [];
    const add = (/** @type {string} */ key, /** @type {string} */ label, name = label,
                 /** @type {Field['block']} */ block = null) => fields.push({ key, label, name, block });
    if (parts.scales)
        for (let r = 0; r < n; ++r)
            add(`s${r}`, `s${subscript(r + 1)}`);
    if (parts.search !== undefined) {
        const p = parts.search;
        for (let r = p; r < n; ++r) {
            add(`entry${r}`, `|${entryName(r, p)}|`);
            add(`scale${r}`, `s${subscript(r + 1)}`);
            add(`measure${r}`, t('checkMeasure', rowName(r)));
        }
        add('pivot', t('checkPivotRow'));
    }
    if (parts.pass !== undefined) {
        const k = parts.pass.column;
        for (const r of passRows(n, parts.pass))
            add(`m${r}`, `m${subscript(r + 1)}${subscript(k + 1)}`);
        add('pair', t('checkPair'), `${t('checkPair')}, ${t('checkBlockSize', n, 2 * n)}`, { rows: n, columns: 2 * n });
    }
    if (parts.result) {
        for (let r = 0; r < n; ++r)
            add(`divisor${r}`, t('checkDivisor', rowName(r)));
        add('inverse', t('checkInverse'), `${t('checkInverse')}, ${t('checkBlockSize', n, n)}`, { rows: n, columns: n });
    }
    if (parts.verification)
        add('check', t('checkLargest'));
    return fields;
}

// --- reading what was typed ---------------------------------------------------

const NUMBER = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$/;
const FRACTION = /^([+-]?)(\d+)\/(\d+)$/;
const SPECIAL = /^([+-]?)(inf|nan)$/i;

/** @param {bigint} a @param {bigint} b @returns {bigint} */
const gcd = (a, b) => (b === 0n ? (a < 0n ? -a : a) : gcd(b, a % b));

/**
 * A figure as typed, or the offset of the first character that no figure
 * can hold (-1 where the figure as a whole cannot be read).
 * @param {string} text
 * @returns {Figure | { offset: number }}
 */
export function readFigure(text) {
    if (NUMBER.test(text))
        return { value: Number(text), exact: null };
    const fraction = FRACTION.exec(text);
    if (fraction !== null && BigInt(fraction[3]) !== 0n) {
        const sign = fraction[1] === '-' ? -1n : 1n;
        let num = sign * BigInt(fraction[2]), den = BigInt(fraction[3]);
        const common = gcd(num, den) || 1n;
        num /= common;
        den /= common;
        return { value: Number(num) / Number(den), exact: { num, den } };
    }
    const special = SPECIAL.exec(text);
    if (special !== null)
        return { value: special[2].toLowerCase() === 'nan' ? NaN : special[1] === '-' ? -Infinity : Infinity, exact: null };
    // The first character that neither a number nor a fraction can hold there.
    const allowed = /[0-9+\-.eE/]/;
    for (let at = 0; at < text.length; ++at)
        if (!allowed.test(text[at]))
            return { offset: at };
    return { offset: -1 };
}

/**
 * A block typed in a text area: its rows of numbers, blanks or the
 * printout's "|" between them.
 * @param {string} text
 * @param {{ rows: number, columns: number }} block
 * @returns {{ rows: Figure[][] } | { offset: number } | { count: number, row: number }}
 */
function readBlock(text, block) {
    const lines = text.split('\n').filter(line => line.trim() !== '');
    /** @type {Figure[][]} */
    const rows = [];
    let start = 0;
    for (const [r, line] of lines.entries()) {
        const row = [];
        for (const token of line.matchAll(/[^\s|]+/g)) {
            const figure = readFigure(token[0]);
            if ('offset' in figure)
                return { offset: text.indexOf(line, start) + (token.index ?? 0) + Math.max(figure.offset, 0) };
            row.push(figure);
        }
        if (row.length !== block.columns)
            return { count: row.length, row: r };
        rows.push(row);
        start = text.indexOf(line, start) + line.length;
    }
    if (rows.length !== block.rows)
        return { count: rows.length, row: -1 };
    return { rows };
}

// --- the engine's figures -----------------------------------------------------

/**
 * The figures of a step as a run of the engine gives them, by field key:
 * a number, or a block's rows.
 * @typedef {Map<string, number | number[][]>} Figures
 */

/**
 * @param {import('./engine.js').Run} run
 * @param {Step} step
 * @param {boolean} signed  a search's entries as they are (the slip without absolute values), not |a_rk|
 * @returns {Figures}
 */
function figuresOf(run, step, signed = false) {
    const { steps } = run;
    const n = step.steps.n;
    const parts = partsOf(step);
    /** @type {Figures} */
    const figures = new Map();
    if (parts.scales)
        steps.scales.forEach((s, r) => figures.set(`s${r}`, s));
    if (parts.search !== undefined) {
        const column = steps.columns[parts.search];
        for (const candidate of column === undefined ? [] : candidatesOf(steps, column)) {
            figures.set(`entry${candidate.r}`, signed ? candidate.entry : Math.abs(candidate.entry));
            figures.set(`scale${candidate.r}`, candidate.scale);
            figures.set(`measure${candidate.r}`, candidate.measure);
        }
        if (column !== undefined)
            figures.set('pivot', column.pivot + 1);
    }
    if (parts.pass !== undefined) {
        const { phase, column: p } = parts.pass;
        const operations = operationsOf(steps, phase === 'forward' ? steps.columns[p]?.operations : steps.backward[p]);
        for (const { r, multiplier } of operations)
            figures.set(`m${r}`, multiplier);
        if (run.pair !== null)
            figures.set('pair', run.pair[0].map((row, r) => [...row, .../** @type {[number[][], number[][]]} */ (run.pair)[1][r]]));
    }
    if (parts.result) {
        steps.divisors.forEach((divisor, r) => figures.set(`divisor${r}`, divisor));
        figures.set('inverse', run.right);
    }
    if (parts.verification) {
        // The largest |P - I| entry of P = A X, summed as the program sums it.
        let largest = 0;
        for (let i = 0; i < n; ++i)
            for (let j = 0; j < n; ++j) {
                let sum = 0;
                for (let k = 0; k < n; ++k)
                    sum = sum + run.loaded[i][k] * run.right[k][j];
                const deviation = Math.abs(sum - (i === j ? 1 : 0));
                // NaN as soon as one entry is NaN, which no comparison would keep.
                if (!Number.isNaN(largest) && (Number.isNaN(deviation) || deviation > largest))
                    largest = deviation;
            }
        figures.set('check', largest);
    }
    return figures;
}

/**
 * The figures of a step in a run of the engine the way asked for (the
 * program's rule by default), by field key.
 * @param {Step} step
 * @param {import('./engine.js').Engine} engine
 * @param {import('./engine.js').Way} way
 */
export const figuresFor = (step, engine, way = {}) =>
    figuresOf(engine.run(step.report.file ?? new Uint8Array(0), step.steps.n, { ...way, keep: keptOf(step) }), step);

/**
 * The exact figures of a step (Fractions), by field key, where the exact
 * run has them.
 * @param {Step} step
 * @returns {Map<string, Fraction | Fraction[][]>}
 */
function exactFiguresOf(step) {
    /** @type {Map<string, Fraction | Fraction[][]>} */
    const figures = new Map();
    const run = exactRun(step.report.file, step.steps.n, step.steps.columns.map(column => column.pivot));
    if (!('columns' in run))
        return figures;
    const parts = partsOf(step);
    const abs = (/** @type {Fraction} */ value) => ({ num: value.num < 0n ? -value.num : value.num, den: value.den });
    if (parts.scales)
        run.scales.forEach((s, r) => figures.set(`s${r}`, s));
    if (parts.search !== undefined) {
        const column = run.columns[parts.search];
        const p = parts.search;
        column?.entries.forEach((entry, k) => {
            const r = p + k;
            figures.set(`entry${r}`, abs(entry));
            figures.set(`scale${r}`, column.scales[k]);
            const measure = column.measures[k];
            if (measure !== undefined)
                figures.set(`measure${r}`, measure);
        });
    }
    if (parts.pass !== undefined) {
        const { phase, column: p } = parts.pass;
        const multipliers = phase === 'forward' ? run.columns[p]?.multipliers : run.backward.get(p);
        passRows(step.steps.n, parts.pass).forEach((r, k) => {
            const multiplier = multipliers?.[k];
            if (multiplier !== undefined)
                figures.set(`m${r}`, multiplier);
        });
        const pair = run.pairs.get(`${phase}:${p}`);
        if (pair !== undefined)
            figures.set('pair', pair[0].map((row, r) => [...row, ...pair[1][r]]));
    }
    if (parts.result) {
        run.divisors.forEach((divisor, r) => figures.set(`divisor${r}`, divisor));
        const pair = run.pairs.get('divisions');
        if (pair !== undefined)
            figures.set('inverse', pair[1]);
    }
    return figures;
}

// --- holding them against each other ------------------------------------------

/** @param {Fraction} a @param {Fraction} b */
const sameFraction = (a, b) => a.num === b.num && a.den === b.den;

/**
 * How a typed figure is held against a run's: to about four significant
 * digits of the larger of the figure and the scale, exactly for a
 * fraction where the exact figure is known, and to the double's last
 * digits for a fraction where it is not (a slip's run of a figure that
 * the slip changed). NaN matches NaN, an infinity the infinity of its
 * sign, and nothing else matches either.
 * @param {Figure} typed
 * @param {number} engine
 * @param {number} scale
 * @param {Fraction | undefined} exact
 * @param {boolean} fractions  Fractions is on
 */
export function agrees(typed, engine, scale, exact, fractions) {
    const x = typed.value;
    if (Number.isNaN(engine) || Number.isNaN(x))
        return Number.isNaN(engine) && Number.isNaN(x);
    if (!Number.isFinite(engine) || !Number.isFinite(x))
        return x === engine;
    if (fractions && typed.exact !== null)
        return exact !== undefined ? sameFraction(typed.exact, exact)
            : Math.abs(x - engine) <= EXACT_TOLERANCE * Math.max(Math.abs(engine), scale);
    return Math.abs(x - engine) <= TOLERANCE * Math.max(Math.abs(engine), scale);
}

/**
 * The largest finite |entry| of a block: an infinity or a NaN in it sets
 * no scale for the entries beside it, which are held to the others.
 * @param {number[][]} rows
 */
export const largestOf = rows => rows.reduce((most, row) =>
    row.reduce((m, value) => (Number.isFinite(value) ? Math.max(m, Math.abs(value)) : m), most), 0);

/**
 * A run's figures beside how to hold the typed ones to them: the exact
 * figures where they are known, whether a multiplier may have either sign
 * (the sign slip), and the cleared entries (row, column of the pair's left
 * side) where a typed 0 also matches (a slip whose run leaves another
 * figure there, which the student writes 0 out of habit).
 * @typedef {{ figures: Figures, exact: Map<string, Fraction | Fraction[][]> | null, eitherSign: boolean,
 *             cleared: Array<[number, number]> }} Against
 */

/**
 * Whether each typed figure matches a run's, by key: a boolean, or a
 * block's rows of them.
 * @param {Map<string, Figure | Figure[][]>} typed
 * @param {Against} against
 * @param {boolean} fractions
 * @returns {Map<string, boolean | boolean[][]>}
 */
function matchesOf(typed, against, fractions) {
    const { figures, exact, eitherSign, cleared } = against;
    /** @type {Map<string, boolean | boolean[][]>} */
    const found = new Map();
    for (const [key, figure] of typed) {
        const engine = figures.get(key);
        const exactly = exact?.get(key);
        if (Array.isArray(figure)) {
            const rows = /** @type {number[][]} */ (engine ?? []);
            const scale = largestOf(rows);
            found.set(key, figure.map((row, r) => row.map((cell, c) => {
                const value = rows[r]?.[c] ?? NaN;
                const exactCell = /** @type {Fraction[][] | undefined} */ (exactly)?.[r]?.[c];
                return agrees(cell, value, scale, exactCell, fractions) ||
                       key === 'pair' && cell.value === 0 && cleared.some(([row, column]) => row === r && column === c);
            })));
        } else if (key === 'pivot') {
            found.set(key, figure.value === engine);
        } else {
            const value = typeof engine === 'number' ? engine : NaN;
            const exactValue = /** @type {Fraction | undefined} */ (exactly);
            // The verification's figure is one of the identity's: 0 stands
            // for the engine's 3.33e-16.
            const scale = key === 'check' ? Math.max(Math.abs(value), 1) : Math.abs(value);
            found.set(key, agrees(figure, value, scale, exactValue, fractions) ||
                           eitherSign && MULTIPLIER.test(key) && agrees(figure, -value, scale, undefined, fractions));
        }
    }
    return found;
}

/**
 * The typed figures that a run's matches leave unmatched, in the order of
 * the fields: each its key and, in a block, its row and column.
 * @param {Map<string, Figure | Figure[][]>} typed
 * @param {Map<string, boolean | boolean[][]>} matches
 * @param {Figures} figures
 * @returns {Array<{ key: string, row: number, column: number, typed: Figure, engine: number }>}
 */
function differences(typed, matches, figures) {
    const found = [];
    for (const [key, figure] of typed) {
        const matched = /** @type {boolean | boolean[][]} */ (matches.get(key));
        const engine = figures.get(key);
        if (Array.isArray(figure)) {
            const rows = /** @type {number[][]} */ (engine ?? []);
            figure.forEach((row, r) => row.forEach((cell, c) => {
                if (!/** @type {boolean[][]} */ (matched)[r][c])
                    found.push({ key, row: r, column: c, typed: cell, engine: rows[r]?.[c] ?? NaN });
            }));
        } else if (!matched) {
            found.push({ key, row: 0, column: 0, typed: figure, engine: typeof engine === 'number' ? engine : NaN });
        }
    }
    return found;
}

/**
 * Whether a slip explains the typed figures: each matches the slip's run
 * or the rule's, and at least one the slip's alone.
 * @param {Map<string, boolean | boolean[][]>} rule
 * @param {Map<string, boolean | boolean[][]>} slip
 */
export function explains(rule, slip) {
    let alone = false;
    for (const [key, matched] of rule) {
        const bySlip = /** @type {boolean | boolean[][]} */ (slip.get(key));
        const pairs = Array.isArray(matched)
            ? matched.flatMap((row, r) => row.map((cell, c) => [cell, /** @type {boolean[][]} */ (bySlip)[r][c]]))
            : [[matched, /** @type {boolean} */ (bySlip)]];
        for (const [byRule, bySlipAlone] of pairs) {
            if (!byRule && !bySlipAlone)
                return false;
            alone ||= bySlipAlone && !byRule;
        }
    }
    return alone;
}

/**
 * The exact figures of a slip's run: the rule's exact figure wherever the
 * slip's run has the rule's double, as a slip that does not touch a
 * figure leaves it; none where it changed it.
 * @param {Figures} slip
 * @param {Figures} rule
 * @param {Map<string, Fraction | Fraction[][]> | null} exact
 * @returns {Map<string, Fraction | Fraction[][]> | null}
 */
function exactOfSlip(slip, rule, exact) {
    if (exact === null)
        return null;
    /** @type {Map<string, Fraction | Fraction[][]>} */
    const kept = new Map();
    for (const [key, value] of exact) {
        const mine = slip.get(key), theirs = rule.get(key);
        if (Array.isArray(value)) {
            const rows = /** @type {number[][] | undefined} */ (mine), ruleRows = /** @type {number[][] | undefined} */ (theirs);
            kept.set(key, value.map((row, r) => row.map((cell, c) =>
                (Object.is(rows?.[r]?.[c], ruleRows?.[r]?.[c]) ? cell : /** @type {Fraction} */ (/** @type {unknown} */ (undefined))))));
        } else if (Object.is(mine, theirs)) {
            kept.set(key, value);
        }
    }
    return kept;
}

/**
 * The slips that can show in a step's figures, each with where it is made.
 * A search without absolute values is run twice: with the rule's scale
 * factors (the measures a_rk / s_r), and with signed ones too (a student
 * who writes s_r as the row's largest entry).
 * @param {Step} step
 * @returns {Array<{ slip: Slip, at: Place, signedScales?: boolean }>}
 */
function slipsOf(step) {
    const parts = partsOf(step);
    /** @type {Array<{ slip: Slip, at: Place, signedScales?: boolean }>} */
    const slips = [];
    if (parts.scales)
        slips.push({ slip: 'noAbsolute', at: { phase: 'scales', column: 0 } });
    if (parts.search !== undefined) {
        const at = { phase: /** @type {const} */ ('forward'), column: parts.search };
        for (const slip of /** @type {Slip[]} */ (['scalesAgain', 'scalesUnmoved', 'noAbsolute', 'unscaled', 'rowsAbove',
                                                   'lowerOfTie']))
            slips.push({ slip, at });
        slips.push({ slip: 'noAbsolute', at, signedScales: true });
    }
    if (parts.pass !== undefined) {
        for (const slip of /** @type {Slip[]} */ (['sign', 'upsideDown', 'leftOnly', 'divideFirst']))
            slips.push({ slip, at: parts.pass });
        const column = step.steps.columns[parts.pass.column];
        if (parts.pass.phase === 'forward' && column !== undefined && column.pivot !== column.p)
            slips.push({ slip: 'unexchangedRight', at: parts.pass });
    }
    if (parts.result)
        slips.push({ slip: 'leftOnly', at: { phase: 'divisions', column: 0 } });
    return slips;
}

/** @param {Step} step @returns {Place | null} */
function keptOf(step) {
    const parts = partsOf(step);
    if (parts.pass !== undefined)
        return parts.pass;
    if (parts.result)
        return { phase: 'divisions', column: 0 };
    return null;
}

/**
 * A figure as the verdict writes it: the report's digits for an engine's
 * double, as typed for the student's.
 * @param {number} value
 */
export function shown(value) {
    if (Number.isNaN(value))
        return 'nan';
    if (!Number.isFinite(value))
        return value < 0 ? '-inf' : 'inf';
    return String(Number(value.toPrecision(6)));
}

/**
 * The student's figures for a step held against the engine's.
 * @param {Step} step
 * @param {Map<string, string>} texts  what was typed, by field key
 * @param {Options} options
 * @returns {Verdict}
 */
export function checkStep(step, texts, options) {
    const t = (/** @type {import('../common/texts.js').TextKey} */ key, /** @type {any[]} */ ...figures) => textIn(options.language, key, ...figures);
    const fields = fieldsOf(step, options.language);
    const n = step.steps.n;
    /** @type {Map<string, Figure | Figure[][]>} */
    const typed = new Map();
    for (const field of fields) {
        const text = (texts.get(field.key) ?? '').trim();
        if (text === '')
            continue;
        const refused = (/** @type {string} */ sentence) => ({ matched: false, sentences: [sentence],
                                                                first: { key: field.key, row: 0, column: 0 },
                                                                unreadable: true, slips: [] });
        if (field.block !== null) {
            const raw = texts.get(field.key) ?? '';
            const block = readBlock(raw, field.block);
            if ('offset' in block || 'count' in block) {
                const name = t(SHORT[field.key]);
                return refused('offset' in block ? unreadable(raw, block.offset, name, t, true)
                    : block.row < 0 ? t('checkRows', name, field.block.rows, block.count)
                    : t('checkColumns', name, block.row + 1, field.block.columns, block.count));
            }
            typed.set(field.key, block.rows);
        } else if (field.key === 'pivot') {
            const row = readRow(text);
            if (row === null || row < 1 || row > n)
                return refused(t('checkPivotUnreadable', field.name, text, n));
            typed.set(field.key, { value: row, exact: null });
        } else {
            const figure = readFigure(text);
            if ('offset' in figure)
                return refused(unreadable(text, figure.offset, field.name, t, false));
            typed.set(field.key, figure);
        }
    }
    const { engine, digits, chopping } = options;
    // Fractions holds a typed fraction exactly in the program's double; in
    // k digits a fraction is held to the k-digit figure as a decimal is.
    const fractions = options.fractions && digits === 0;
    const file = step.report.file ?? new Uint8Array(0);
    const keep = keptOf(step);
    const way = { rule: /** @type {const} */ ('scaled'), digits, chopping, keep };
    /** @param {import('./engine.js').Run} run @param {boolean} [signed] */
    const figuresFrom = (run, signed = false) => {
        const figures = figuresOf(run, step, signed);
        // The report's own check of its product, where the arithmetic is the program's.
        if (digits === 0 && step.steps.check !== null && figures.has('check'))
            figures.set('check', step.steps.check);
        return figures;
    };
    const rule = figuresFrom(engine.run(file, n, way));
    const exact = fractions ? exactFiguresOf(step) : null;
    const from = digits === 0 ? t('checkFrom') : t('checkFromDigits', digits, chopping);
    if (typed.size === 0)
        return { matched: false, sentences: [t('checkNothing')], first: null, unreadable: false, slips: [] };
    const byRule = matchesOf(typed, { figures: rule, exact, eitherSign: false, cleared: [] }, fractions);
    const wrong = differences(typed, byRule, rule);
    if (wrong.length === 0)
        return { matched: true, sentences: [t('checkAllMatch'), from], first: null, unreadable: false, slips: [] };
    const first = wrong[0];
    const field = /** @type {Field} */ (fields.find(each => each.key === first.key));
    const place = field.block === null ? field.name
        : t('checkEntryOf', t(SHORT[field.key]), first.row + 1, first.column + 1);
    const sentences = [t('checkDiffers', place, typedText(texts.get(first.key) ?? '', field, first), shown(first.engine)), from];
    /** @type {Slip[]} */
    const slips = [];
    for (const { slip, at, signedScales } of slipsOf(step)) {
        const signed = slip === 'noAbsolute' && at.phase === 'forward';
        const figures = figuresFrom(engine.run(file, n, { ...way, slip, at, signedScales }), signed);
        // The sign slip's and the upside-down multiplier's runs leave
        // another figure than 0 at each cleared place of the pass.
        const cleared = (slip === 'sign' || slip === 'upsideDown') && at.phase !== 'scales' && at.phase !== 'divisions'
            ? passRows(n, at).map(r => /** @type {[number, number]} */ ([r, at.column])) : [];
        const bySlip = matchesOf(typed, { figures, exact: exactOfSlip(figures, rule, exact), eitherSign: slip === 'sign',
                                          cleared }, fractions);
        if (explains(byRule, bySlip) && !slips.includes(slip))
            slips.push(slip);
    }
    if (slips.includes('divideFirst'))
        sentences.push(t('checkDivideFirst', SECTIONS.result));
    const named = /** @type {Array<keyof typeof SLIP_NAMES>} */ (slips.filter(slip => slip !== 'divideFirst' && slip !== 'none'));
    if (named.length > 0)
        sentences.push(t('checkSlips', named.map(slip => t(SLIP_NAMES[slip]))));
    else if (slips.length === 0 && wrong.length === 1 && field.block !== null)
        sentences.push(t('checkArithmetic', t(SHORT[field.key]),
                         first.row + 1, first.column + 1));
    else if (slips.length === 0)
        sentences.push(t('checkNoSlip'));
    return { matched: false, sentences, first: { key: first.key, row: first.row, column: first.column }, unreadable: false,
             slips };
}


/**
 * What was typed for the figure that differs: the field's text, or the
 * entry of its block.
 * @param {string} text
 * @param {Field} field
 * @param {{ row: number, column: number }} at
 */
function typedText(text, field, at) {
    if (field.block === null)
        return text.trim();
    const lines = text.split('\n').filter(line => line.trim() !== '');
    return [...(lines[at.row] ?? '').matchAll(/[^\s|]+/g)][at.column]?.[0] ?? '';
}

/**
 * The sentence on a figure that cannot be read: the field, the character
 * (in a text area, its row and column there) and what it was probably
 * meant as, as the data file's note says it.
 * @param {string} text
 * @param {number} offset
 * @param {string} name
 * @param {(key: import('../common/texts.js').TextKey, ...figures: any[]) => string} t
 * @param {boolean} block  a text area's text, whose rows count
 */
function unreadable(text, offset, name, t, block) {
    if (offset < 0)
        return t('checkUnreadable', name, text);
    const bytes = new TextEncoder().encode(text);
    const at = new TextEncoder().encode(text.slice(0, offset)).length;
    const character = characterAt(bytes, at);
    const meant = character.meant === 'meantOther' || character.meant === 'meantInfinity' ? '' : ` ${t(character.meant)}`;
    const before = text.slice(0, offset);
    const lineStart = before.lastIndexOf('\n') + 1;
    const column = [...before.slice(lineStart)].length + 1;
    const sentence = block ? t('checkCharacterAt', name, before.split('\n').length, column, character.text ?? '?')
        : t('checkCharacter', name, column, character.text ?? '?');
    return `${sentence}${meant}`;
}
