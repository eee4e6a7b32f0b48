// marking.js - a whole solution marked as a teacher marks it. The sheet
// holds every figure a student writes, step by step, on the route they
// chose (a pivot rule, an arithmetic, an order of the divisions); each step
// is checked from the student's own figures before it where they wrote
// them (a block, the pair or the scale factors, counts as theirs when every
// cell of it is filled), and from the engine's where they did not. So one
// slip costs the step where it was made, and each later figure that follows
// rightly from the student's own earlier ones is marked as following. Every
// step is the engine's own code run from a state (engine.js's step); with
// Fractions on, in the program's double, the student's figures are taken as
// exact and each step is run from them in fractions (fractions.js's
// exactStep), so that a fraction must be the exact one. The comparison of a
// figure is Check my work's (check.js). Nothing here reads the document.
//
//   stepsOfRoute(n, route) -> SheetStep[]            the steps of a sheet, in order, each with its fields
//   sheetStepsOf(step) -> string[]                   the sheet's steps that a step of the console holds
//   markSheet(sheet, engine, fractions) -> Marking   each step's mark and a summary

import { readRow, rowName, subscript } from '../common/names.js';
import { candidatesOf, operationsOf } from '../report/records.js';
import { exactMatrix, exactNumber, exactStep, fromDouble, toNumber } from '../steps/fractions.js';
import { agrees, explains, largestOf, readFigure } from './check.js';

/** @typedef {import('./engine.js').Engine} Engine */
/** @typedef {import('./engine.js').State} State */
/** @typedef {import('./engine.js').Slip} Slip */
/** @typedef {import('../steps/fractions.js').Fraction} Fraction */
/** @typedef {import('../steps/fractions.js').ExactState} ExactState */
/**
 * A figure typed: its double, the fraction it is where it was typed as one,
 * and its text.
 * @typedef {{ value: number, exact: Fraction | null, text: string }} Typed
 */
/**
 * The student's route: the pivot rule (complete pivoting is Compare's
 * alone: a sheet has no place for column exchanges), the arithmetic
 * (digits 0: IEEE double), and the order of the divisions.
 * @typedef {{ rule: 'none' | 'partial' | 'scaled', digits: number, chopping: boolean,
 *             order: 'divisionsLast' | 'divideFirst' }} Route
 */
/**
 * A field of the sheet: its key, its label and its accessible name; a
 * grid's cells are keys of their own, `${key}.${row}.${column}`.
 * @typedef {{ key: string, label: string, grid: { rows: number, columns: number } | null }} SheetField
 */
/**
 * A step of the sheet: what it is, its column (p, from 0), and its fields.
 * @typedef {{ id: string, kind: 'scales' | 'search' | 'below' | 'above' | 'whole' | 'divisions' | 'inverse' |
 *                                'verification', p: number, fields: SheetField[] }} SheetStep
 */
/**
 * A sheet: the matrix as the program reads it (its data file's bytes and
 * size), the route, and what was typed, by field or cell key.
 * @typedef {{ file: Uint8Array, n: number, route: Route, figures: Map<string, string> }} Sheet
 */
/**
 * A step's mark: right (the engine's own figures), following (right from
 * the student's own earlier figures, which differ from the engine's),
 * wrong (with its first wrong figure and the slips that explain it), or
 * blank; and whether it was checked from the student's figures before it
 * or the engine's, and the engine's figures for it from there (exactly too,
 * where the step was run in fractions).
 * @typedef {{ mark: 'right' | 'follows' | 'wrong' | 'blank', first: string | null, slips: Slip[],
 *             from: 'yours' | 'engine', figures: Map<string, number>, exacts: Map<string, Fraction> }} Mark
 */
/**
 * @typedef {{ steps: SheetStep[], marks: Map<string, Mark>, right: number, follows: number, wrong: number,
 *             blank: number, firstWrong: SheetStep | null, otherRoute: Route['rule'] | null }} Marking
 */

/**
 * The steps of a sheet of size n on a route, in the order the student
 * works them.
 * @param {number} n
 * @param {Route} route
 * @returns {SheetStep[]}
 */
export function stepsOfRoute(n, route) {
    /** @type {SheetStep[]} */
    const steps = [];
    const pair = (/** @type {string} */ id) => ({ key: `${id}.pair`, label: 'pair', grid: { rows: n, columns: 2 * n } });
    const multipliers = (/** @type {string} */ id, /** @type {number} */ p, /** @type {number[]} */ rows) =>
        rows.map(r => ({ key: `${id}.m${r}`, label: `m${subscript(r + 1)}${subscript(p + 1)}`, grid: null }));
    if (route.rule === 'scaled')
        steps.push({ id: 'scales', kind: 'scales', p: 0,
                     fields: Array.from({ length: n }, (_, r) => ({ key: `scales.s${r}`, label: `s${subscript(r + 1)}`, grid: null })) });
    const last = route.order === 'divideFirst' ? n : n - 1;
    for (let p = 0; p < last; ++p) {
        if (p < n - 1) {
            const id = `search${p}`;
            /** @type {SheetField[]} */
            const fields = [];
            if (route.rule !== 'none')
                for (let r = p; r < n; ++r) {
                    fields.push({ key: `${id}.entry${r}`, label: `|a${subscript(r + 1)},${subscript(p + 1)}|`, grid: null });
                    if (route.rule === 'scaled')
                        fields.push({ key: `${id}.scale${r}`, label: `s${subscript(r + 1)}`, grid: null },
                                    { key: `${id}.measure${r}`, label: `measure ${rowName(r)}`, grid: null });
                }
            fields.push({ key: `${id}.pivot`, label: 'pivot row', grid: null });
            steps.push({ id, kind: 'search', p, fields });
        }
        if (route.order === 'divideFirst') {
            const id = `whole${p}`;
            const others = Array.from({ length: n }, (_, r) => r).filter(r => r !== p);
            steps.push({ id, kind: 'whole', p, fields: [{ key: `${id}.divisor`, label: `divisor ${rowName(p)}`, grid: null },
                                                         ...multipliers(id, p, others), pair(id)] });
        } else {
            const id = `below${p}`;
            steps.push({ id, kind: 'below', p,
                         fields: [...multipliers(id, p, Array.from({ length: n - p - 1 }, (_, k) => p + 1 + k)), pair(id)] });
        }
    }
    if (route.order === 'divisionsLast') {
        for (let p = n - 1; p >= 1; --p) {
            const id = `above${p}`;
            steps.push({ id, kind: 'above', p,
                         fields: [...multipliers(id, p, Array.from({ length: p }, (_, k) => p - 1 - k)), pair(id)] });
        }
        steps.push({ id: 'divisions', kind: 'divisions', p: 0,
                     fields: [...Array.from({ length: n }, (_, r) => ({ key: `divisions.divisor${r}`, label: `divisor ${rowName(r)}`,
                                                                      grid: null })),
                              { key: 'divisions.inverse', label: 'inverse', grid: { rows: n, columns: n } }] });
    } else {
        steps.push({ id: 'inverse', kind: 'inverse', p: 0,
                     fields: [{ key: 'inverse.inverse', label: 'inverse', grid: { rows: n, columns: n } }] });
    }
    steps.push({ id: 'verification', kind: 'verification', p: 0,
                 fields: [{ key: 'verification.check', label: 'largest |P - I|', grid: null }] });
    return steps;
}

/**
 * The steps of the sheet, on the program's route, that a step of the
 * console's report holds: the scale factors at "1. Original", a column's
 * search and its pass (the search alone where the pivot row is exchanged,
 * the pass alone after it), a pass above the pivot, the divisions at
 * "4. Result", the verification; none for a step without figures.
 * @param {import('../steps/steps.js').Step} step
 * @returns {string[]}
 */
export function sheetStepsOf(step) {
    switch (step.kind) {
    case 'original':
        return ['scales'];
    case 'exchange':
        return [`search${step.p}`];
    case 'forward':
        return step.steps.columns[step.p]?.pivot === step.p ? [`search${step.p}`, `below${step.p}`] : [`below${step.p}`];
    case 'backward':
        return [`above${step.p}`];
    case 'result':
        return ['divisions'];
    case 'verification':
        return ['verification'];
    default:
        return [];
    }
}

// The slips that can show in a step of each kind (those Check my work knows).
/** @type {Record<SheetStep['kind'], Slip[]>} */
const SLIPS_OF = {
    scales: ['noAbsolute'],
    search: ['scalesAgain', 'scalesUnmoved', 'noAbsolute', 'unscaled', 'rowsAbove', 'lowerOfTie'],
    below: ['sign', 'upsideDown', 'leftOnly', 'divideFirst'],
    above: ['sign', 'upsideDown', 'leftOnly', 'divideFirst'],
    whole: ['sign', 'upsideDown', 'leftOnly'],
    divisions: ['leftOnly'],
    inverse: [],
    verification: [],
};

/** @param {number[][]} M @returns {number[][]} */
const copy = M => M.map(row => [...row]);

/**
 * The largest |P - I| entry of P = A X, summed as the program sums it (NaN
 * once an entry is NaN).
 * @param {number[][]} A
 * @param {number[][]} X
 */
function largestDeviation(A, X) {
    const n = A.length;
    let largest = 0;
    for (let i = 0; i < n; ++i)
        for (let j = 0; j < n; ++j) {
            let sum = 0;
            for (let k = 0; k < n; ++k)
                sum = sum + A[i][k] * X[k][j];
            const deviation = Math.abs(sum - (i === j ? 1 : 0));
            if (!Number.isNaN(largest) && (Number.isNaN(deviation) || deviation > largest))
                largest = deviation;
        }
    return largest;
}

/**
 * What the student typed in a step, by key (a grid by its cells), where it
 * can be read: a pivot row by its number.
 * @param {SheetStep} step
 * @param {Map<string, string>} figures
 */
function typedOf(step, figures) {
    /** @type {Map<string, Typed>} */
    const typed = new Map();
    for (const field of step.fields) {
        const grid = field.grid;
        const keys = grid === null ? [field.key]
            : Array.from({ length: grid.rows * grid.columns },
                         (_, k) => `${field.key}.${Math.floor(k / grid.columns)}.${k % grid.columns}`);
        for (const key of keys) {
            const text = (figures.get(key) ?? '').trim();
            if (text === '')
                continue;
            const read = key.endsWith('.pivot') ? readRow(text) : readFigure(text);
            if (typeof read === 'number')
                typed.set(key, { value: read, exact: null, text });
            else if (read !== null && 'value' in read)
                typed.set(key, { ...read, text });
        }
    }
    return typed;
}

/**
 * A grid typed whole, each cell as `take` reads it, or null where a cell
 * is blank or cannot be taken.
 * @template T
 * @param {string} key
 * @param {number} rows
 * @param {number} columns
 * @param {(key: string) => T | null} take
 * @returns {T[][] | null}
 */
function wholeGrid(key, rows, columns, take) {
    const grid = [];
    for (let i = 0; i < rows; ++i) {
        const row = [];
        for (let j = 0; j < columns; ++j) {
            const value = take(`${key}.${i}.${j}`);
            if (value === null)
                return null;
            row.push(value);
        }
        grid.push(row);
    }
    return grid;
}

/**
 * The engine's figures of a step run from a state, by the keys of the
 * sheet, and the state after it.
 * @param {SheetStep} step
 * @param {State} state
 * @param {Sheet} sheet
 * @param {Engine} engine
 * @param {{ slip?: Slip, scalesFromFile?: number[] }} [change]  a slip made in the step
 * @returns {{ figures: Map<string, number>, after: State }}
 */
function figuresFrom(step, state, sheet, engine, change = {}) {
    const { n, route } = sheet;
    const { id, kind, p } = step;
    const way = { rule: route.rule, digits: route.digits, chopping: route.chopping, order: route.order,
                  slip: change.slip ?? /** @type {Slip} */ ('none'),
                  at: { phase: /** @type {import('./engine.js').Place['phase']} */ (kind === 'above' ? 'backward'
                                    : kind === 'divisions' ? 'divisions' : 'forward'), column: p } };
    /** @type {Map<string, number>} */
    const figures = new Map();
    const grid = (/** @type {string} */ key, /** @type {number[][]} */ rows) =>
        rows.forEach((row, i) => row.forEach((value, j) => figures.set(`${key}.${i}.${j}`, value)));
    if (kind === 'scales') {
        const run = engine.run(sheet.file, n, { rule: route.rule, digits: route.digits, chopping: route.chopping,
                                                slip: way.slip, at: { phase: 'scales', column: 0 } });
        run.steps.scales.forEach((s, r) => figures.set(`scales.s${r}`, s));
        const scales = run.steps.scales;
        return { figures, after: { ...state, scales: [...scales], loadedScales: [...scales] } };
    }
    if (kind === 'inverse' || kind === 'verification') {
        if (kind === 'inverse')
            grid('inverse.inverse', state.pair[1]);
        return { figures, after: state };
    }
    const run = engine.step(state, n, kind, p, way);
    if (kind === 'search') {
        const column = run.steps.columns[p];
        for (const candidate of column === undefined ? [] : candidatesOf(run.steps, column)) {
            figures.set(`${id}.entry${candidate.r}`, way.slip === 'noAbsolute' ? candidate.entry : Math.abs(candidate.entry));
            figures.set(`${id}.scale${candidate.r}`, candidate.scale);
            figures.set(`${id}.measure${candidate.r}`, candidate.measure);
        }
        if (column !== undefined)
            figures.set(`${id}.pivot`, column.pivot + 1);
    } else if (kind === 'divisions') {
        run.steps.divisors.forEach((divisor, r) => figures.set(`divisions.divisor${r}`, divisor));
        grid('divisions.inverse', run.after.pair[1]);
    } else {
        const records = kind === 'below' ? run.steps.columns[p]?.operations
            : kind === 'above' ? run.steps.backward[p] : run.steps.whole[p];
        for (const { r, multiplier } of operationsOf(run.steps, records))
            figures.set(`${id}.m${r}`, multiplier);
        if (kind === 'whole')
            figures.set(`${id}.divisor`, run.steps.divisors[p]);
        grid(`${id}.pair`, run.after.pair[0].map((row, i) => [...row, ...run.after.pair[1][i]]));
    }
    return { figures, after: run.after };
}

/**
 * Whether each typed figure matches the engine's, by key: to about four
 * digits (check.js's rule), a pair's cells to the pair's largest finite
 * entry, a pivot row exactly, the verification's figure as one of the
 * identity's; with Fractions on, a typed fraction exactly where the exact
 * figure is known, and to the double's last digits where it is not.
 * @param {SheetStep} step
 * @param {Map<string, Typed>} typed
 * @param {Map<string, number>} figures
 * @param {Slip} slip  the sign slip takes a multiplier of either sign
 * @param {Map<string, Fraction>} exacts  the exact figures, where the step was run in fractions
 * @param {boolean} fractions  Fractions is on
 */
function matchesOf(step, typed, figures, slip = 'none', exacts = new Map(), fractions = false) {
    // Each grid's entries, once, for its scale: the grid of a cell is its
    // key without the row and column.
    const gridOf = (/** @type {string} */ key) => {
        const column = key.lastIndexOf('.');
        const grid = key.slice(0, key.lastIndexOf('.', column - 1));
        return grid.endsWith('.pair') || grid.endsWith('.inverse') ? grid : null;
    };
    /** @type {Map<string, number[]>} */
    const grids = new Map();
    for (const [key, value] of figures) {
        const grid = gridOf(key);
        if (grid !== null) {
            const entries = grids.get(grid);
            if (entries === undefined)
                grids.set(grid, [value]);
            else
                entries.push(value);
        }
    }
    /** @type {Map<string, number>} */
    const scales = new Map([...grids].map(([grid, entries]) => [grid, largestOf([entries])]));
    /** @type {Map<string, boolean>} */
    const matches = new Map();
    for (const [key, figure] of typed) {
        const engine = figures.get(key) ?? NaN;
        const grid = gridOf(key);
        const scale = grid !== null ? scales.get(grid) ?? 0
            : key === 'verification.check' ? Math.max(Math.abs(engine), 1) : Math.abs(engine);
        const exact = exacts.get(key);
        matches.set(key, key.endsWith('.pivot') ? figure.value === engine
            : agrees(figure, engine, scale, exact, fractions) ||
              slip === 'sign' && /\.m\d+$/.test(key) &&
              agrees(figure, -engine, scale, exact === undefined ? undefined : { num: -exact.num, den: exact.den }, fractions));
    }
    return matches;
}

/**
 * The student's own state after a step, where they wrote it whole: the
 * pair after a pass, the scale factors, the pivot row's exchange, the
 * inverse; else the engine's. A state of doubles or of fractions, each
 * typed figure taken by `take` (null where it cannot be).
 * @template T
 * @param {SheetStep} step
 * @param {Map<string, Typed>} typed
 * @param {(figure: Typed) => T | null} take
 * @param {{ pair: [T[][], T[][]], scales: T[], loadedScales?: T[] }} before
 * @param {{ pair: [T[][], T[][]], scales: T[], loadedScales?: T[] }} engineAfter
 * @param {number} n
 * @returns {{ state: { pair: [T[][], T[][]], scales: T[], loadedScales?: T[] }, yours: boolean }}
 */
function theirsAfter(step, typed, take, before, engineAfter, n) {
    const { id, kind, p } = step;
    const taken = (/** @type {string} */ key) => {
        const figure = typed.get(key);
        return figure === undefined ? null : take(figure);
    };
    if (kind === 'scales') {
        const scales = Array.from({ length: n }, (_, r) => taken(`scales.s${r}`));
        if (scales.every(value => value !== null)) {
            const own = /** @type {T[]} */ (scales);
            return { state: { ...engineAfter, scales: [...own], loadedScales: [...own] }, yours: true };
        }
    } else if (kind === 'search') {
        const pivot = typed.get(`${id}.pivot`)?.value;
        if (pivot !== undefined && Number.isInteger(pivot) && pivot >= p + 1 && pivot <= n) {
            const row = pivot - 1;
            const pair = /** @type {[T[][], T[][]]} */ (before.pair.map(M => M.map(entries => [...entries])));
            for (const M of pair)
                [M[p], M[row]] = [M[row], M[p]];
            const scales = [...before.scales];
            [scales[p], scales[row]] = [scales[row], scales[p]];
            return { state: { ...before, pair, scales }, yours: true };
        }
    } else if (kind === 'below' || kind === 'above' || kind === 'whole') {
        const grid = wholeGrid(`${id}.pair`, n, 2 * n, taken);
        if (grid !== null)
            return { state: { ...engineAfter, pair: [grid.map(row => row.slice(0, n)), grid.map(row => row.slice(n))] },
                     yours: true };
    } else if (kind === 'divisions' || kind === 'inverse') {
        const inverse = wholeGrid(`${kind === 'divisions' ? 'divisions' : 'inverse'}.inverse`, n, n, taken);
        if (inverse !== null)
            return { state: { ...engineAfter, pair: [engineAfter.pair[0], inverse] }, yours: true };
    }
    return { state: engineAfter, yours: false };
}

/**
 * The figures of a step run in fractions from an exact state, by the keys
 * of the sheet, as doubles and exactly, and the state after it; null where
 * the step would divide by an exact 0.
 * @param {SheetStep} step
 * @param {ExactState} state
 * @param {Route['rule']} rule
 * @returns {{ figures: Map<string, number>, exacts: Map<string, Fraction>, after: ExactState } | null}
 */
function exactFiguresFrom(step, state, rule) {
    const { id, kind, p } = step;
    /** @type {Map<string, Fraction>} */
    const exacts = new Map();
    /** @type {Map<string, number>} */
    const figures = new Map();
    const grid = (/** @type {string} */ key, /** @type {Fraction[][]} */ rows) =>
        rows.forEach((row, i) => row.forEach((value, j) => exacts.set(`${key}.${i}.${j}`, value)));
    let after = state;
    if (kind === 'inverse') {
        grid('inverse.inverse', state.pair[1]);
    } else if (kind !== 'verification') {
        const run = exactStep(state, kind, p, rule);
        if (run === null)
            return null;
        after = run.after;
        if (kind === 'scales') {
            run.scales.forEach((s, r) => exacts.set(`scales.s${r}`, s));
        } else if (kind === 'search') {
            for (const { r, entry, scale, measure } of run.candidates) {
                exacts.set(`${id}.entry${r}`, { num: entry.num < 0n ? -entry.num : entry.num, den: entry.den });
                exacts.set(`${id}.scale${r}`, scale);
                if (measure === undefined)
                    figures.set(`${id}.measure${r}`, NaN);
                else
                    exacts.set(`${id}.measure${r}`, measure);
            }
            figures.set(`${id}.pivot`, run.pivot + 1);
        } else if (kind === 'divisions') {
            run.divisors.forEach((divisor, r) => exacts.set(`divisions.divisor${r}`, divisor));
            grid('divisions.inverse', after.pair[1]);
        } else {
            run.multipliers.forEach((m, r) => exacts.set(`${id}.m${r}`, m));
            if (kind === 'whole')
                exacts.set(`${id}.divisor`, /** @type {Fraction} */ (run.divisors.get(p)));
            grid(`${id}.pair`, after.pair[0].map((row, i) => [...row, ...after.pair[1][i]]));
        }
    }
    for (const [key, value] of exacts)
        figures.set(key, toNumber(value));
    return { figures, exacts, after };
}

/** @param {ExactState} state @returns {State} */
const doublesOf = state => ({ pair: [state.pair[0].map(row => row.map(toNumber)), state.pair[1].map(row => row.map(toNumber))],
                              scales: state.scales.map(toNumber), loadedScales: state.loadedScales.map(toNumber) });

/**
 * A typed figure as the fraction it stands for: a fraction as typed, a
 * decimal as written, else the double's own value; null for an infinity
 * or a NaN, which no fraction is.
 * @param {Typed} figure
 * @returns {Fraction | null}
 */
const exactOf = figure => figure.exact ?? exactNumber(figure.text) ??
    (Number.isFinite(figure.value) ? fromDouble(figure.value) : null);

/**
 * The sheet marked: each step from the student's own figures before it
 * where they wrote them whole, the engine's elsewhere; and the summary.
 * With Fractions on in the program's double, the steps are run in exact
 * fractions from the data file's numbers as written and from the
 * student's own figures as typed, until a step would divide by an exact 0
 * (the doubles from there).
 * @param {Sheet} sheet
 * @param {Engine} engine
 * @param {boolean} [fractions]  Fractions is on
 * @returns {Marking}
 */
export function markSheet(sheet, engine, fractions = false) {
    const { n, route } = sheet;
    const steps = stepsOfRoute(n, route);
    const own = engine.run(sheet.file, n, { rule: route.rule, digits: route.digits, chopping: route.chopping, order: route.order });
    const identity = Array.from({ length: n }, (_, i) => Array.from({ length: n }, (_, j) => (i === j ? 1 : 0)));
    /** @type {State} */
    const start = { pair: [copy(own.loaded), identity], scales: [...own.steps.scales], loadedScales: [...own.steps.scales] };
    // The student's state, and the engine's own beside it, step by step;
    // in fractions too, while the steps are run exactly.
    let state = start, ideal = start;
    const loaded = fractions && route.digits === 0 ? exactMatrix(sheet.file, n) : null;
    /** @type {{ state: ExactState, ideal: ExactState } | null} */
    let exact = null;
    if (loaded !== null) {
        const one = { num: 1n, den: 1n }, zero = { num: 0n, den: 1n };
        /** @type {ExactState} */
        const begun = { pair: [loaded, loaded.map((row, i) => row.map((_, j) => (i === j ? one : zero)))],
                        scales: [], loadedScales: [] };
        const scales = exactStep(begun, 'scales', 0, route.rule);
        if (scales !== null)
            exact = { state: scales.after, ideal: scales.after };
    }
    let fromYours = false;
    /** @type {Map<string, Mark>} */
    const marks = new Map();
    /** @type {SheetStep | null} */
    let firstWrong = null;
    for (const step of steps) {
        const typed = typedOf(step, sheet.figures);
        const doubles = figuresFrom(step, state, sheet, engine);
        let { figures, after } = doubles;
        const reference = figuresFrom(step, ideal, sheet, engine);
        const mine = exact === null ? null : exactFiguresFrom(step, exact.state, route.rule);
        const theirs = exact === null ? null : exactFiguresFrom(step, exact.ideal, route.rule);
        /** @type {Map<string, Fraction>} */
        let exacts = new Map(), rightExacts = new Map();
        if (mine === null || theirs === null) {
            exact = null;
        } else {
            ({ figures, exacts } = mine);
            reference.figures = theirs.figures;
            rightExacts = theirs.exacts;
        }
        if (step.kind === 'verification') {
            const check = largestDeviation(own.loaded, state.pair[1]);
            figures = new Map([['verification.check', check]]);
            reference.figures = new Map([['verification.check', largestDeviation(own.loaded, ideal.pair[1])]]);
        }
        const exactly = exact !== null;
        /** @type {Mark} */
        const mark = { mark: 'blank', first: null, slips: [], from: fromYours ? 'yours' : 'engine', figures, exacts };
        if (typed.size > 0) {
            const byState = matchesOf(step, typed, figures, 'none', exacts, exactly);
            const byIdeal = matchesOf(step, typed, reference.figures, 'none', rightExacts, exactly);
            const all = (/** @type {Map<string, boolean>} */ matches) => [...matches.values()].every(Boolean);
            if (all(byIdeal))
                mark.mark = 'right';
            else if (all(byState))
                mark.mark = 'follows';
            else {
                mark.mark = 'wrong';
                mark.first = [...byState].find(([, matched]) => !matched)?.[0] ?? null;
                for (const slip of SLIPS_OF[step.kind].filter(slip => slip !== 'divideFirst' || route.order === 'divisionsLast')) {
                    let bySlip;
                    try {
                        const run = figuresFrom(step, state, sheet, engine, { slip }).figures;
                        // A fraction is held exactly where the slip left the
                        // rule's figure as it was, to the double's last
                        // digits where it changed it.
                        const left = new Map([...exacts].filter(([key]) => run.get(key) === doubles.figures.get(key)));
                        bySlip = matchesOf(step, typed, exactly ? new Map([...run].map(([key, value]) =>
                            [key, left.has(key) ? figures.get(key) ?? value : value])) : run, slip, left, exactly);
                    } catch {
                        continue;
                    }
                    if (explains(byState, bySlip))
                        mark.slips.push(slip);
                }
                firstWrong ??= step;
            }
        }
        marks.set(step.id, mark);
        if (exact !== null && mine !== null && theirs !== null) {
            const next = theirsAfter(step, typed, exactOf, exact.state, mine.after, n);
            // Its loaded scale factors are those of the states it was given.
            const yours = /** @type {ExactState} */ (next.state);
            exact = { state: yours, ideal: theirs.after };
            state = doublesOf(yours);
            ideal = doublesOf(theirs.after);
            fromYours = next.yours;
        } else {
            const next = theirsAfter(step, typed, figure => figure.value, state, after, n);
            state = next.state;
            ideal = reference.after;
            // The next step is checked from the student's figures where
            // this step's were theirs, whole.
            fromYours = next.yours;
        }
    }
    // Pivot rows that are another rule's all along.
    const typedPivots = steps.filter(step => step.kind === 'search')
        .map(step => readRow(sheet.figures.get(`${step.id}.pivot`) ?? ''));
    let otherRoute = null;
    if (typedPivots.length > 0 && typedPivots.every(row => row !== null)) {
        const sequence = (/** @type {Route['rule']} */ rule) => engine.run(sheet.file, n, { rule, digits: route.digits,
            chopping: route.chopping, order: route.order }).steps.columns.map(column => column.pivot + 1).join(' ');
        const mine = typedPivots.join(' ');
        if (mine !== sequence(route.rule))
            otherRoute = /** @type {Array<Route['rule']>} */ (['scaled', 'partial', 'none'])
                .find(rule => rule !== route.rule && sequence(rule) === mine) ?? null;
    }
    const count = (/** @type {Mark['mark']} */ kind) => [...marks.values()].filter(mark => mark.mark === kind).length;
    return { steps, marks, right: count('right'), follows: count('follows'), wrong: count('wrong'), blank: count('blank'),
             firstWrong, otherRoute };
}
