// compare.test.mjs - the strategies side by side, without a browser (the
// engine's runs through engine.wasm under node): a tiny first pivot that
// no pivoting loses in 4-digit rounding and scaled pivoting keeps, worked
// by hand; partial and scaled partial pivoting parting; complete
// pivoting's column exchanges undone; growth factors that are known; the
// refusals; and the matrices where the strategies differ, their promises
// over many seeds and a table of seeds and their matrices that no later
// version may change.
//
//   GJ_SITE=build-wasm/site node --test compare.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { before, describe, it } from 'node:test';

import { compareStrategies } from '../compare.js';
import { Engine } from '../engine.js';
import { differingMatrix, keepsPromises } from '../exercise.js';
import { exactInverse, exactPivots } from '../fractions.js';
import { site } from './program.mjs';

let engine;
before(async () => {
    engine = await Engine.create(new WebAssembly.Module(fs.readFileSync(path.join(site, 'engine.wasm'))));
});

const compare = (text, digits = 0, chopping = false) =>
    compareStrategies(new TextEncoder().encode(text), text.trim().split('\n').length, { digits, chopping }, engine);
const byRule = comparison => Object.fromEntries(comparison.strategies.map(strategy => [strategy.rule, strategy]));

describe('the strategies side by side', () => {
    // A = (0.0001, 1), (1, 1), its inverse (-1.0001..., 1.0001...),
    // (1.0001..., -0.00010001...). In 4-digit rounding no pivoting's X is
    // (0, 1), (1, -0.0001) (tests/test_elimination.cpp works it): its first
    // entry is lost, an error of 1, and its growth 9999 (1 - 10000 over 1).
    // Scaled pivoting's X is (-1, 1), (1, -0.0001): errors of about 1e-4.
    it('loses the tiny pivot\'s inverse without pivoting in 4 digits, and keeps it with scaled pivoting', () => {
        const strategies = byRule(compare('0.0001 1\n1 1\n', 4));
        assert.deepEqual(strategies.none.inverse, [[0, 1], [1, -0.0001]]);
        assert.equal(strategies.none.error, 1);
        assert.equal(strategies.none.growth, 9999);
        assert.deepEqual(strategies.scaled.inverse, [[-1, 1], [1, -0.0001]]);
        assert.ok(Math.abs(strategies.scaled.error - 1e-4) < 1e-12, String(strategies.scaled.error));
        assert.deepEqual([strategies.none.pivots, strategies.scaled.pivots], [[0], [1]]);
        // The residual, exactly: A X - I for scaled pivoting's X is
        // (0.0001 * -1 + 1, ...) - I, whose largest row sum is 0.0001.
        assert.ok(Math.abs(strategies.scaled.residual - 1e-4) < 1e-15, String(strategies.scaled.residual));
        // In IEEE double both keep it.
        assert.ok(byRule(compare('0.0001 1\n1 1\n')).none.error < 1e-11);
    });

    it('marks the first column where partial and scaled partial pivoting part', () => {
        // Row 1's 2 is the larger entry, but against its row's 100 it
        // measures 0.02, and row 2's 1 measures 1.
        const comparison = compare('2 100\n1 1\n');
        assert.deepEqual(comparison.strategies.map(strategy => [strategy.rule, strategy.pivots]),
                         [['none', [0]], ['partial', [0]], ['scaled', [1]], ['complete', [0]]]);
        assert.equal(comparison.parted, 0);
        assert.equal(compare('4 1\n1 3\n').parted, -1);
    });

    it('undoes complete pivoting\'s column exchanges: its inverse is the matrix\'s own', () => {
        const strategies = byRule(compare('1 2\n3 4\n'));
        assert.deepEqual(strategies.complete.inverse, [[-2, 1], [1.5, -0.5]]);
        assert.equal(strategies.complete.error, 0);
        assert.equal(strategies.complete.residual, 0);
    });

    it('gives the growth factors that are known', () => {
        // Wilkinson's matrix of size 4: partial pivoting takes the diagonal,
        // and the last column doubles at each pass: 2^3; complete pivoting's
        // is 2.
        const strategies = byRule(compare('1 0 0 1\n-1 1 0 1\n-1 -1 1 1\n-1 -1 -1 1\n'));
        assert.equal(strategies.partial.growth, 8);
        assert.equal(strategies.complete.growth, 2);
        // The identity grows not at all.
        assert.ok(compare('1 0\n0 1\n').strategies.every(strategy => strategy.growth === 1));
    });

    it('says where a pivot is 0, gives the condition number, and refuses what it cannot make', () => {
        // (0, 1), (1, 1): no pivoting takes row 2 (the first entry not 0).
        assert.equal(byRule(compare('0 1\n1 1\n')).none.failed, null);
        // kappa = ||A|| ||A^-1|| = 7 * 3 = 21 for (1, 2), (3, 4).
        assert.equal(compare('1 2\n3 4\n').condition, 21);
        assert.deepEqual(compare('1 2\n2 4\n'), { refused: 'compareSingular' });
        assert.deepEqual(compare('1 2\n3 x\n'), { refused: 'fractionsNotPlain' });
        const nine = Array.from({ length: 9 }, (_, i) => Array.from({ length: 9 }, (_, j) => (i === j ? 2 : 1)).join(' '))
            .join('\n');
        assert.deepEqual(compare(nine), { refused: 'compareTooLarge' });
        // A zero pivot in 2 digits: (1, 1), (1, 1.01) rounds to (1, 1), (1, 1).
        const rounded = byRule(compare('1 1\n1 1.01\n', 2));
        assert.equal(rounded.none.failed, 2);
    });
});

// Seeds and the matrices they give, as the first version gave them: a class
// that is given seed 3 this term is given the same matrix the next.
const GOLDEN = [
    [0, [[2, -55, 42], [-51, 7, -75], [-13, -8, -12]]],
    [1, [[3, 24, 84, 53], [67, 26, 17, -87], [-30, -6, -25, 6], [33, -39, -99, -71]]],
    [2, [[1, 24, -6, 17], [-71, 98, -26, 92], [36, -30, -16, -6], [-28, 61, 34, -2]]],
    [3, [[2, 43, 7, -13], [72, -68, -37, -79], [16, -3, -13, -12], [46, -57, -32, -40]]],
    [4, [[-1, -13, 24, -56], [-72, -73, 67, 0], [-45, -43, -44, -31], [30, 36, 6, 50]]],
    [5, [[1, -8, -16, -51], [-55, -14, -41, 77], [-31, 15, -6, -11], [11, -13, -18, -72]]],
];

describe('a matrix where the strategies differ', () => {
    it('gives each seed the matrix it always gave', () => {
        for (const [seed, rows] of GOLDEN)
            assert.deepEqual(differingMatrix(seed, engine).rows, rows, `seed ${seed}`);
    });

    it('keeps every promise, seed after seed', () => {
        const sizes = new Set();
        for (let seed = 0; seed < 60; ++seed) {
            const { n, rows, text } = differingMatrix(seed, engine);
            sizes.add(n);
            assert.ok(n === 3 || n === 4);
            assert.equal(text, rows.map(row => row.join(' ')).join('\n') + '\n');
            assert.ok(rows.flat().every(entry => Number.isInteger(entry) && Math.abs(entry) <= 99), text);
            // Held here again, apart from the generator's own test of them:
            // three different sequences in exact arithmetic, no tie in
            // partial or scaled pivoting, denominators of 1000 at most.
            const exact = rows.map(row => row.map(value => ({ num: BigInt(value), den: 1n })));
            const runs = ['none', 'partial', 'scaled'].map(rule => exactPivots(exact, rule));
            assert.equal(new Set(runs.map(run => run.pivots.join())).size, 3, text);
            assert.ok(!runs[1].tie && !runs[2].tie, text);
            assert.ok(exactInverse(exact).flat().every(entry => entry.den <= 1000n), text);
            const strategies = byRule(compare(text, 4));
            assert.ok(strategies.none.error >= 10 * strategies.scaled.error && strategies.none.error > 0, text);
            assert.ok(keepsPromises(rows, engine));
        }
        assert.deepEqual([...sizes].sort(), [3, 4]);
    });

    it('holds that the promises are not kept by every matrix', () => {
        assert.equal(keepsPromises([[2, 1, 1], [4, 3, 3], [8, 7, 9]], engine), false);
    });
});
