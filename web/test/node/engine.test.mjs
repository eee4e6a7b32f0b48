// engine.test.mjs - the elimination over its rules as the page runs it
// (engine.wasm through engine.js), under node: the scaled rule in IEEE
// double is the program's own run, its step log bit for bit the report's;
// the other rules, the k-digit arithmetic and a slip, on cases worked by
// hand; and its stack.
//
//   GJ_SITE=build-wasm/site node --test engine.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';

import { operationsOf } from '../../report/records.js';
import { Engine } from '../../student/engine.js';
import { RECORD_WIDTH, STEP } from '../../report/layout.js';
import { fixed } from '../../report/shape.js';
import { runProgram, site } from '../program.mjs';

const module = new WebAssembly.Module(fs.readFileSync(path.join(site, 'engine.wasm')));
const bytes = text => new TextEncoder().encode(text);
const bits = value => {
    const view = new DataView(new ArrayBuffer(8));
    view.setFloat64(0, value);
    return view.getBigUint64(0).toString(16).padStart(16, '0');
};
const recordsOf = records => Array.from({ length: records.length / RECORD_WIDTH }, (_, k) =>
    Array.from(records.subarray(k * RECORD_WIDTH, (k + 1) * RECORD_WIDTH), bits).join(' '));

describe('the elimination beside the report', () => {
    it('runs the program\'s rule as the program does: its step log bit for bit', async () => {
        const engine = await Engine.create(module);
        const files = ['2 1 1\n4 3 3\n8 7 9\n', '1 2 3\n4 5 6\n7 8 10\n', '0 0\n1 1\n', '0.1 0.2 0.3\n0.7 1e-17 3\n2 0.5 -4\n',
                       '5\n', Array.from({ length: 64 }, (_, k) => (k * 37) % 19 - 9 + (k % 9 === 0 ? 20 : 0)).join(' ')];
        for (const file of files) {
            const n = Math.round(Math.sqrt(file.trim().split(/\s+/).length));
            const program = runProgram(file, `${n}\n-1\n`).records;
            // The program's records end with its check of the product,
            // which is the report's and no part of the elimination.
            const elimination = program.subarray(0, program.length - RECORD_WIDTH);
            assert.equal(program[program.length - RECORD_WIDTH], STEP.check);
            assert.deepEqual(recordsOf(engine.run(bytes(file), n).records), recordsOf(elimination), file);
        }
    });

    it('runs the other rules and the k-digit arithmetic, as worked by hand', async () => {
        const engine = await Engine.create(module);
        const tiny = bytes('0.0001 1\n1 1\n');
        // The tiny first pivot in 4-digit rounding (tests/test_elimination.cpp
        // works it): no pivoting loses the first entry of the inverse,
        // scaled pivoting keeps it.
        assert.deepEqual(engine.run(tiny, 2, { rule: 'none', digits: 4 }).right, [[0, 1], [1, -0.0001]]);
        assert.deepEqual(engine.run(tiny, 2, { rule: 'scaled', digits: 4 }).right, [[-1, 1], [1, -0.0001]]);
        // The data file's numbers rounded as written: 2.675 to 3 digits is
        // 2.68, its double 2.67499...
        assert.equal(engine.run(bytes('2.675'), 1, { digits: 3 }).largest[0], 2.68);
        // Complete pivoting's column exchange undone: the inverse itself.
        const complete = engine.run(bytes('1 2\n3 4\n'), 2, { rule: 'complete' });
        assert.deepEqual(complete.right, [[-2, 1], [1.5, -0.5]]);
        assert.deepEqual(complete.steps.columns.map(column => column.pivot), [1]);
        // The growth: the largest |a_ij| as loaded, then after the pass.
        assert.deepEqual(engine.run(bytes('1 2\n3 4\n'), 2).largest, [4, 4]);
    });

    it('reruns a step with a slip, and keeps the pair after it', async () => {
        const engine = await Engine.create(module);
        const file = bytes('2 1\n4 3\n');
        const rule = engine.run(file, 2, { keep: { phase: 'forward', column: 0 } });
        assert.deepEqual(rule.pair, [[[2, 1], [0, 1]], [[1, 0], [-2, 1]]]);
        const sign = engine.run(file, 2, { slip: 'sign', at: { phase: 'forward', column: 0 }, keep: { phase: 'forward', column: 0 } });
        assert.deepEqual(sign.pair, [[[2, 1], [8, 5]], [[1, 0], [2, 1]]]);
        const result = engine.run(file, 2, { keep: { phase: 'divisions', column: 0 } });
        assert.deepEqual(result.pair, [[[1, 0], [0, 1]], [[1.5, -0.5], [-2, 1]]]);
    });

    it('divides each pivot row first in the order that does, and runs one step from a state', async () => {
        const engine = await Engine.create(module);
        // (2, 1), (4, 3) in the order that divides first (test_elimination.cpp
        // works it): divisors 2 and 1, one multiplier a column, no pass above.
        const first = engine.run(bytes('2 1\n4 3\n'), 2, { order: 'divideFirst', keep: { phase: 'forward', column: 1 } });
        assert.deepEqual(first.right, [[1.5, -0.5], [-2, 1]]);
        assert.deepEqual(first.steps.divisors, [2, 1]);
        assert.deepEqual([0, 1].map(p => operationsOf(first.steps, first.steps.whole[p]).map(({ r, multiplier }) => [r, multiplier])),
                         [[[1, 4]], [[0, 0.5]]]);
        assert.equal(first.steps.backward.length, 0);
        // Column 2's pass of the sample from the pair after column 1's
        // exchange, as a student wrote it; then in 2 digits, where the
        // state's 0.333 is first taken to 0.33.
        const state = { pair: [[[2, 1, 1], [0, 3, 5], [0, 1, 1]], [[1, 0, 0], [-4, 0, 1], [-2, 1, 0]]], scales: [2, 9, 4] };
        const below = engine.step(state, 3, 'below', 1);
        assert.deepEqual(operationsOf(below.steps, below.steps.columns[1].operations).map(({ multiplier }) => multiplier), [1 / 3]);
        assert.deepEqual(below.after.pair[0][2], [0, 0, 1 - (1 / 3) * 5]);
        const search = engine.step({ ...state, pair: [[[2, 1, 1], [0, 1, 1], [0, 3, 5]], [[1, 0, 0], [-2, 1, 0], [-4, 0, 1]]],
                                     scales: [2, 4, 9] }, 3, 'search', 1);
        assert.equal(search.steps.columns[1].pivot, 2);
        assert.deepEqual(search.after.scales, [2, 9, 4]);
        const two = engine.step({ pair: [[[3, 1], [1, 0.333]], [[1, 0], [0, 1]]], scales: [3, 1] }, 2, 'below', 0, { digits: 2 });
        assert.deepEqual(two.after.pair[0][1], [0, 0]);
        assert.throws(() => engine.step(state, 3, 'sideways', 0), /no step "sideways" to run alone/);
        assert.throws(() => engine.run(bytes('2 1\n4 3\n'), 2, { order: 'sometimes' }), /no order of the divisions "sometimes"/);
    });

    it('keeps the sign of a zero in k digits, which the console writes as the program does', async () => {
        // (2, 0), (0, -1): B's row 2 divided by -1 is (-0, -1), in IEEE
        // double and in k digits; the program writes -0.00000.
        const engine = await Engine.create(module);
        for (const digits of [0, 3])
            assert.ok(Object.is(engine.run(bytes('2 0\n0 -1\n'), 2, { digits }).right[1][0], -0), `${digits} digits`);
        assert.equal(fixed(-0), '-0.00000');
        assert.match(new TextDecoder('euc-kr').decode(runProgram('2 0\n0 -1\n', '2\n-1\n').output),
                     /-0\.00000  -1\.00000\n/);
    });

    it('refuses a run outside its ranges, saying which, and runs on after it', async () => {
        const engine = await Engine.create(module);
        const file = bytes('2 1\n4 3\n');
        // The module itself refuses each, whatever the caller lets through:
        // 12 digits would give a wrong inverse, 20 a division that never ends.
        const cases = [
            [{ digits: 1 }, /no arithmetic of 1 digits: 0 \(IEEE double\) or 2 to 8/],
            [{ digits: 9 }, /no arithmetic of 9 digits/],
            [{ digits: 12 }, /no arithmetic of 12 digits/],
            [{ digits: 20 }, /no arithmetic of 20 digits/],
            [{ digits: -1 }, /no arithmetic of -1 digits/],
            [{ rule: 'rook' }, /no pivot rule "rook": the rules are none, partial, scaled, complete/],
            [{ slip: 'typo' }, /no slip "typo"/],
            [{ at: { phase: 'later', column: 0 } }, /no phase "later"/],
            [{ keep: { phase: 'later', column: 0 } }, /no step "later" to keep/],
        ];
        for (const [way, said] of cases)
            assert.throws(() => engine.run(file, 2, way), error => error instanceof RangeError && said.test(error.message),
                          JSON.stringify(way));
        assert.throws(() => engine.run(file, 17), /sizes 1 to 16, not 17/);
        for (const digits of [0, 2, 8])
            assert.equal(engine.run(file, 2, { digits }).right[1][1], 1);
    });

    // The stack is the first 64 KiB of memory, which start as zeros and are
    // written from the top down: the lowest byte written is as deep as any
    // call went.
    it('keeps its deepest call inside its stack', async () => {
        const engine = await Engine.create(module);
        engine.run(bytes(`3.${'1'.repeat(100000)}e-99999 ` + '1 '.repeat(255)), 16, { digits: 8 });
        engine.run(bytes('1 '.repeat(256)), 16, { rule: 'complete' });
        const stack = new Uint8Array(engine.exports.memory.buffer, 0, 65536);
        const used = 65536 - stack.findIndex(byte => byte !== 0);
        assert.ok(used < 65536 / 4, `the engine used ${used} bytes of its 64 KiB stack`);
    });
});
