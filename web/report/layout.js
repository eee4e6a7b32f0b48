// layout.js - the report's layout, the step log's records and the engine's
// enums as the program has them, for the page: written by
// web/report/layout.cpp from the program's own tables (src/report.h,
// src/texts.h, src/number.h, src/steps.h, src/elimination.h,
// src/arithmetic.h, web/student/engine_wasm.h). Do not edit it:
// `make update-layout` writes it anew, and the suite fails where it differs.

/** The sections of a report by name, in the order written: each one's title. */
export const SECTIONS = Object.freeze({
    original: '1. Original',
    forward: '2. Forward',
    backward: '3. Backward',
    result: '4. Result',
    verification: '5. Verification',
});
/** @typedef {keyof typeof SECTIONS} SectionName */

/** The line above the rows of a pair printout. */
export const PAIR_TITLE = '\uD589\uB82C';
/** Between the two sides of a pair row. */
export const SEPARATOR = '     |     ';
/** The lines that open a trace: after an exchange, after an elimination pass. */
export const LABELS = Object.freeze({ exchange: 'row_exchange\uD6C4, ', elimination: 'elimination\uD6C4,' });
/** The verification's line above its product. */
export const PRODUCT_NOTE = '\uC544\uB798 \uD589\uB82C\uC774 identity\uC640 \uB3D9\uC77C\uD558\uBA74 inverse\uAC00 \uC798 \uAD6C\uD574\uC9C4 \uAC83\uC785\uB2C8\uB2E4.';
/** Columns of a field of a pair row and of the product, which a wider value widens. */
export const FIELD_WIDTH = 10;
/** Lines from a section's title to what follows its header: the title's and the rule's. */
export const AFTER_TITLE = 2;
/** Lines of a trace beside its n rows: its label, the pair title and the line end after the rows. */
export const TRACE_LINES = 3;
/** Lines from the verification's title to its product's first row. */
export const BEFORE_PRODUCT = 4;

/** The kinds of the step log's records, as the first double of each. */
export const STEP = Object.freeze({
    report: 0,
    scale: 1,
    candidate: 2,
    pivot: 3,
    multiplier: 4,
    divisor: 5,
    check: 6,
    column: 7,
});
/** Doubles a record: its kind, column (or the size), row, value, scale factor, measure. */
export const RECORD_WIDTH = 6;

/** The engine's pivot rules, slips and phases, each in its enum's order (src/elimination.h). */
export const RULES = Object.freeze(/** @type {const} */ (['none', 'partial', 'scaled', 'complete']));
export const SLIPS = Object.freeze(/** @type {const} */ (['none', 'scalesAgain', 'scalesUnmoved', 'noAbsolute', 'unscaled', 'rowsAbove', 'lowerOfTie', 'sign', 'upsideDown', 'leftOnly', 'divideFirst', 'unexchangedRight']));
export const PHASES = Object.freeze(/** @type {const} */ (['scales', 'forward', 'backward', 'divisions']));
/** The orders of the divisions, and the steps that engine.wasm runs alone from a state. */
export const ORDERS = Object.freeze(/** @type {const} */ (['divisionsLast', 'divideFirst']));
export const ONE_STEPS = Object.freeze(/** @type {const} */ (['search', 'below', 'above', 'whole', 'divisions']));
/** For a place named by its phase, the step whose pair engine.wasm keeps (-1: none). */
export const KEPT = Object.freeze({ scales: -1, forward: 1, backward: 2, divisions: 3 });
/** What engine.wasm's run refuses, by the code it gives. */
export const REFUSALS = Object.freeze({ size: -1, rule: -2, digits: -3, slip: -4, phase: -5, kept: -6, order: -7, step: -8 });
/** The digits of k-digit arithmetic (src/arithmetic.h), and the largest size engine.wasm runs. */
export const DIGITS = Object.freeze({ fewest: 2, most: 8 });
export const ENGINE_MOST_SIZE = 16;
