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

import { compareStrategies } from '../../student/compare.js';
import { Engine } from '../../student/engine.js';
import { differingMatrix, keepsPromises, MOST_SEED } from '../../student/exercise.js';
import { exactInverse, exactPivots } from '../../steps/fractions.js';
import { site } from '../program.mjs';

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

    it('names complete pivoting\'s pivot by its column too, and parts the strategies there', () => {
        // (1, 2, 9), (3, 1, 2), (2, 8, 1): every rule takes row 1 in column
        // 1, complete pivoting the 9 of column 3.
        const comparison = compare('1 2 9\n3 1 2\n2 8 1\n');
        const strategies = byRule(comparison);
        assert.deepEqual(strategies.complete.columns, [2, 1]);
        assert.deepEqual(strategies.scaled.columns, [0, 1]);
        assert.equal(comparison.parted, 0);
        // Where complete pivoting exchanges no column and the rows agree,
        // nothing parts.
        assert.equal(compare('4 1\n1 3\n').parted, -1);
    });

    it('compares a matrix of numbers of 15 significant digits', () => {
        assert.ok(!('refused' in compare('123456789012345 2\n3 0.123456789012345\n')));
        assert.deepEqual(compare('1234567890123456 2\n3 4\n'), { refused: 'fractionsNotPlain' });
    });

    it('counts A itself in the growth, and compares a matrix of size 8', () => {
        // (1, 10), (1, 1): scaled pivoting takes row 2, and the pass leaves
        // (0, 9): the largest entry after it is below A's 10.
        assert.equal(byRule(compare('1 10\n1 1\n')).scaled.growth, 1);
        const eight = Array.from({ length: 8 }, (_, i) => Array.from({ length: 8 }, (_, j) => (i === j ? 10 : (i * 3 + j) % 5 - 2))
            .join(' ')).join('\n') + '\n';
        const compared = compare(eight);
        assert.equal(compared.n, 8);
        assert.deepEqual(compared.strategies.map(strategy => strategy.rule), ['none', 'partial', 'scaled', 'complete']);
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

// The FNV-1a hash of the text of every seed's matrix from 0 to 299, ten
// a line: a change to the generator's draw changes some of them, where the
// table above may hold none of the seeds it changed.
const HASHES = [
    '7e0d263b 8fdd836d d75c9041 1c55f954 874092e3 eb5a817f c844e894 aa8d4648 c99cf33e bef31d3a',
    '8ef9c513 dea41913 9082ac04 22d9bcaf 4b03be4d 44bd6c9b 37432638 fa2eec85 4ad5ab65 d07296c3',
    'c990b608 1f82bd61 bd8fd12b 25242b3e 7f572969 053f35a8 5af1d1e9 af3f4d7e 5acc2ce8 0fcbce8d',
    '6c34b847 b1e2791b 4b1bdd4a 19dc9944 80acfdd0 48babd22 c28e59dd 68696ffd ccb6d455 1df64993',
    'f6957f68 9557f270 b53b8464 51adae66 b37a79e2 4c905c95 90d8e216 f5547239 78d340a6 68ebe101',
    '3152b2e6 b49ebf25 cbb4a086 0ad9d834 6113e608 adbf9858 ba440db8 7195d580 1df64de4 5b27f6e9',
    'e7d59b91 7f805231 fc788a2a f3836937 74c1aa88 16b9f719 0960b1dc 1fc344bd 62206597 359acfc8',
    '621b6119 77567b0b a3b1028f fb3db988 f4ec78c5 3973c622 bce04bb2 fbec556b b9018cec a1d7d33c',
    'f4480dd5 e260ca0e ace5a774 fb54344e 1ceb5914 ad7556d7 9ad76ea4 89e8df7e 39fd98a4 5bab452a',
    '2889e143 0e77254b 01830a2a 3457e4cd ed6d7ba8 cced2fae 5d4d9bf9 78714acf 439d3fbe 253e2be6',
    'a8edc4dc 883a8bae 3b9875b5 d5e2b2ac 41cf3c0d 8e46bb19 64007c25 68939819 49a144f0 d4e2e239',
    '2595748f ff1fa597 bde4ca09 6fcfde4d 990c9667 4bd6bef0 350ad462 0aa13c73 bb1102fb 90825e16',
    'ea9c159d 30f4ad59 b54ff61d 5493bd73 c80979b9 e81522e9 f4c04ac0 a1686cc8 c2f171e3 24e03691',
    'dbd5f74e de67cd83 321b84df 27cfe7af db5c0794 3af0b10e c87aa029 48651e7e 555122fc b10ebbd3',
    '3279a5fc 14f7b328 91e37d39 df970894 77ee0d99 897da953 c3d6a9e7 709a40cc 40c832e7 4683ac0c',
    '7d215fdd 3b0377f4 5d61047f f43003d9 f0d25a70 ce68fa57 21c6a7e1 b8568614 2c29e2f5 3c98f641',
    '46ab4c76 f96fa056 fa74dc20 98be5541 0ec34e97 ac404de2 9d958140 e44f54a2 21a12b03 d3f78752',
    '44e58498 c44fac2e 313d5688 4deb435e 3985dd9d 2cbfb4f4 f29a50dd 5910e725 5efe6e98 337f516c',
    '8f23cd14 a30d1614 6f23ca7f 20fad66f 568ac4fe cb2e1631 27d7bcf5 ef88a88e cfe6b595 4fefa3b5',
    '4fd135a6 d6a0d394 73df7ee9 4f1dbad6 3b05e4a7 5ff951e6 79f93050 3fbf6054 931d6d97 6da26f08',
    'fa02bebb a57fa507 63e63f50 78d2e43e fdc504e4 ed953819 18e47a98 9c0c0278 25e8bd14 c1edf3f1',
    '6838ed82 50a0efc3 9a49fd15 5fb3d9f7 ffdfc9b6 aab379dd 0e796edc 70c09700 8389786c bfa1563f',
    'dc723a4d 0e31bf3a 531a9007 def8edb9 cefba42c 62983548 e8e89ad2 66eaa113 560a7bf9 e72a06bf',
    'bccb80fd e5620ab3 d1e21f71 ca4cc99d 58506c13 a96ec2fe a0e0c1e7 16741493 cce237fd 41c55dfe',
    'a8649650 422d7f5a 85262c79 3174aebd 4378534e 26bdba01 26bb827c 0c43b380 5fa5b11c bae49433',
    '5e36032a 3780159f c808201c 59ddb613 c7e4519c 239e7f2d 619b0e8d 6ae1f9ed f010343e 7882bc2c',
    '6d2ae4f0 4575ca87 e7de163a 70dfce8a 50e99ee2 42957cb2 ccc6717c e521aa55 728c9a15 507a4dfe',
    '374edb5d cd19eb09 ed7f414e 6127fb24 d2fdfad0 30d5cc8b 5e80f528 d049e027 d342a308 ce3a6875',
    '2f63ea9f 7f784982 681b2c96 ed83ead9 4aadde74 82e5ea0c 9bae2625 dea077b3 743e7120 8bc24898',
    '5be04097 7f5e1e8f adf332d8 13680d36 ca49829a 257ed554 10664f70 e58f7549 5a33e6e6 149bf07c',
].join(' ').split(' ');

/** @param {string} text */
function fnv1a(text) {
    let hash = 0x811c9dc5;
    for (const byte of new TextEncoder().encode(text))
        hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
    return hash.toString(16).padStart(8, '0');
}

describe('a matrix where the strategies differ', () => {
    it('gives every seed from 0 to 299 the matrix it always gave, and a size asked for that is its own the same', () => {
        const changed = [];
        for (let seed = 0; seed < HASHES.length; ++seed) {
            const made = differingMatrix(seed, engine);
            if (fnv1a(made.text) !== HASHES[seed])
                changed.push(seed);
            if (seed < 40)
                assert.equal(differingMatrix(seed, engine, made.n).text, made.text, `seed ${seed} asked for size ${made.n}`);
        }
        assert.deepEqual(changed, [], 'seeds whose matrix changed');
    });

    it('makes a matrix of the size asked for from any seed, and refuses a seed outside the generator\'s', () => {
        for (let seed = 0; seed < 20; ++seed)
            for (const size of [3, 4]) {
                const { n, rows } = differingMatrix(seed, engine, size);
                assert.equal(n, size);
                assert.ok(keepsPromises(rows, engine), `seed ${seed}, size ${size}`);
            }
        assert.equal(differingMatrix(MOST_SEED, engine).seed, MOST_SEED);
        for (const seed of [-1, 2 ** 32, 1.5, NaN])
            assert.throws(() => differingMatrix(seed, engine), RangeError, String(seed));
    });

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
