// exercisecode.test.mjs - an exercise handed out as a link or a code,
// without a browser: made and read back for a table of exercises (seeds,
// a matrix, every arithmetic and route); every single wrong digit and every
// swap of two neighbouring digits of a code caught; the codes' golden table,
// which holds the format as it was first made; and bad fragments and codes,
// each refused with its note; and the class sets' golden table.
//
//   GJ_SITE=build-wasm/site node --test node/exercisecode.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { before, describe, it } from 'node:test';

import { Engine } from '../../student/engine.js';
import { classSet } from '../../student/exercise.js';
import { codeOf, fragmentOf, MOST_FRAGMENT, readCode, readFragment } from '../../student/exercisecode.js';
import { site } from '../program.mjs';

const fromSeed = (seed, n, digits = 0, chopping = false, rule = 'scaled', order = 'divisionsLast', practice = false) =>
    ({ matrix: null, seed: { seed, n }, digits, chopping, rule, order, practice });

// Every arithmetic (chopping only in k digits) and route, for seeds at the
// ends of the generator's range and between.
const exercises = [];
for (const seed of [0, 1, 12345, 2 ** 31, 2 ** 32 - 1])
    for (const n of [3, 4])
        for (const [digits, chopping] of [[0, false], [2, false], [2, true], [5, true], [8, false], [8, true]])
            for (const rule of ['scaled', 'partial', 'none'])
                for (const order of ['divisionsLast', 'divideFirst'])
                    exercises.push(fromSeed(seed, n, digits, chopping, rule, order));

describe('an exercise code', () => {
    it('reads back every exercise it was made of', () => {
        for (const exercise of exercises) {
            const code = codeOf(exercise);
            assert.match(code, /^\d{4} \d{4} \d{4} \d{2}$/);
            assert.deepEqual(readCode(code), { exercise }, code);
            // Typed as a student types it, in one run or with hyphens.
            assert.deepEqual(readCode(code.replace(/ /g, '')), { exercise });
            assert.deepEqual(readCode(` ${code.replace(/ /g, '-')} `), { exercise });
        }
    });

    it('catches every single wrong digit and every swap of two neighbouring digits', () => {
        for (const exercise of exercises) {
            const digits = codeOf(exercise).replace(/ /g, '');
            for (let at = 0; at < digits.length; ++at) {
                for (let other = 0; other <= 9; ++other)
                    if (String(other) !== digits[at]) {
                        const wrong = digits.slice(0, at) + other + digits.slice(at + 1);
                        assert.ok('refused' in readCode(wrong), `${digits} with digit ${at + 1} made ${other}: ${wrong}`);
                    }
                if (at + 1 < digits.length && digits[at] !== digits[at + 1]) {
                    const swapped = digits.slice(0, at) + digits[at + 1] + digits[at] + digits.slice(at + 2);
                    assert.ok('refused' in readCode(swapped), `${digits} with digits ${at + 1} and ${at + 2} swapped`);
                }
            }
        }
    });

    it('keeps the codes it made first: a code printed this term opens the same exercise in every later version', () => {
        const golden = [
            ['1000 0000 0000 08', fromSeed(0, 3)],
            ['1566 9356 8307 37', fromSeed(1, 4, 4)],
            ['1141 7339 3311 33', fromSeed(12345, 3, 3, true, 'partial', 'divideFirst')],
            ['1824 6337 2083 18', fromSeed(4294967295, 4, 8, true, 'none', 'divideFirst')],
            ['1068 7397 4684 06', fromSeed(20270104, 3, 2, false, 'none')],
            ['1426 1894 1662 58', fromSeed(987654321, 4, 0, false, 'partial', 'divideFirst')],
        ];
        for (const [code, exercise] of golden) {
            assert.equal(codeOf(exercise), code);
            assert.deepEqual(readCode(code), { exercise });
        }
    });

    it('refuses what is not a code of the page, saying why', () => {
        const table = [
            ['1000 0000 0000 0x', 'codeNotDigits', []],
            ['<b>1</b>', 'codeNotDigits', []],
            ['1000 0000 0000', 'codeLength', [12, 14]],
            ['', 'codeLength', [0, 14]],
            ['1000 0000 0000 09', 'codeCheck', []],
            // Made as a later version would make it, its check digit right.
            ['2000 0000 0000 09', 'codeVersion', ['2']],
            // The digits of a size the generator never makes, and of
            // chopping in the double, with their check digits right.
            ['1824 6337 2083 26', 'codeCheck', []],
            ['1025 7698 0377 62', 'codeCheck', []],
        ];
        for (const [text, refused, figures] of table)
            assert.deepEqual(readCode(text), { refused, figures }, text);
    });
});

describe('a link to an exercise', () => {
    it('reads back the exercise in its fragment, from a seed or of a matrix as the data file writes it', () => {
        for (const exercise of exercises.filter((_, k) => k % 7 === 0))
            for (const practice of [false, true])
                assert.deepEqual(readFragment(fragmentOf({ ...exercise, practice })), { exercise: { ...exercise, practice } });
        const matrix = { ...fromSeed(0, 3), seed: null, matrix: { text: '-7 3.25 1e-3\n5 8 +2\n.5 0 -0\n', n: 3 } };
        const fragment = fragmentOf(matrix);
        assert.ok(fragment.startsWith('#exercise=1&'), fragment);
        assert.deepEqual(readFragment(fragment), { exercise: matrix });
        // A matrix written over several lines or on one: its rows as the
        // data file writes them.
        assert.deepEqual(readFragment('#exercise=1&n=2&matrix=1+2+3+4&digits=3&round=chop&rule=none&order=first&practice=1'),
                         { exercise: { matrix: { text: '1 2\n3 4\n', n: 2 }, seed: null, digits: 3, chopping: true,
                                       rule: 'none', order: 'divideFirst', practice: true } });
        // Another fragment is not an exercise, and is left alone.
        assert.equal(readFragment(''), null);
        assert.equal(readFragment('#guide'), null);
    });

    it('refuses a fragment that is malformed, too long, of another version, too large or not plain numbers', () => {
        const rest = '&digits=0&round=round&rule=scaled&order=last&practice=0';
        const table = [
            [`#exercise=1&n=2&matrix=1+2+3+4${rest}&digits=4`, 'linkMalformed', []],
            [`#exercise=1&n=2&matrix=1+2+3+4${rest}&__proto__=1`, 'linkMalformed', []],
            [`#exercise=1&n=2&matrix=1+2+3+4&digits=1&round=round&rule=scaled&order=last&practice=0`, 'linkMalformed', []],
            [`#exercise=1&n=2&matrix=1+2+3+4&digits=0&round=round&rule=complete&order=last&practice=0`, 'linkMalformed', []],
            [`#exercise=1&n=2&matrix=1+2+3+4&seed=5${rest}`, 'linkMalformed', []],
            [`#exercise=1&n=2${rest}`, 'linkMalformed', []],
            [`#exercise=1&n=3&seed=4294967296${rest}`, 'linkMalformed', []],
            [`#exercise=1&n=5&seed=7${rest}`, 'linkMalformed', []],
            [`#exercise=1&n=2&matrix=%E0%A4%A${rest}`, 'linkNumbers', [4]],
            [`#exercise=2&n=2&matrix=1+2+3+4${rest}`, 'linkVersion', ['2']],
            [`#exercise=1&n=9&matrix=${'1+'.repeat(81)}${rest}`, 'linkTooLarge', [9, 8]],
            [`#exercise=1&n=2&matrix=1+2+3${rest}`, 'linkNumbers', [4]],
            [`#exercise=1&n=2&matrix=1+2+3+4+5${rest}`, 'linkNumbers', [4]],
            [`#exercise=1&n=2&matrix=1+2+3+%3Cimg+src%3Dx+onerror%3Dalert(1)%3E${rest}`, 'linkNumbers', [4]],
            [`#exercise=1&n=2&matrix=1+2+nan+4${rest}`, 'linkNumbers', [4]],
            [`#exercise=1&n=2&matrix=1+2+1e400+4${rest}`, 'linkNumbers', [4]],
            [`#exercise=1&n=2&matrix=1+2+${'9'.repeat(101)}+4${rest}`, 'linkNumbers', [4]],
            [`#exercise=1&n=2&matrix=1+2+${'9'.repeat(MOST_FRAGMENT)}+4${rest}`, 'linkTooLong', [8]],
        ];
        for (const [hash, refused, figures] of table)
            assert.deepEqual(readFragment(hash), { refused, figures }, hash.slice(0, 120));
    });
});

describe('a class set', () => {
    let engine;
    before(async () => {
        engine = await Engine.create(new WebAssembly.Module(fs.readFileSync(path.join(site, 'engine.wasm'))));
    });

    it('gives the same exercises for the same first seed, count and size in every version', () => {
        // Each exercise's seed and the first row of its matrix.
        const golden = [
            [[0, 5, 3], [[0, [2, -55, 42]], [1, [2, -51, -27]], [2, [-3, -83, -99]], [3, [-3, 55, -10]], [4, [-2, 40, 53]]]],
            [[2027, 4, 4], [[2027, [-3, -65, -14, -62]], [2028, [2, -3, -60, -2]], [2029, [2, -32, -9, -23]],
                            [2030, [-1, -93, -21, 99]]]],
        ];
        for (const [[first, count, size], exercises] of golden)
            assert.deepEqual([...classSet(first, count, size, engine)].map(exercise => [exercise.seed, exercise.rows[0]]),
                             exercises, `${first}, ${count}, ${size}`);
    });

    it('makes every exercise of a set of 60 different, and ends at the last seed', () => {
        for (const size of [3, 4]) {
            const set = [...classSet(0, 60, size, engine)];
            assert.equal(set.length, 60);
            assert.equal(new Set(set.map(exercise => exercise.text)).size, 60);
            assert.ok(set.every(exercise => exercise.n === size));
        }
        assert.deepEqual([...classSet(2 ** 32 - 2, 5, 3, engine)].map(exercise => exercise.seed), [2 ** 32 - 2, 2 ** 32 - 1]);
    });
});
