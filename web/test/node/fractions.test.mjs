// fractions.test.mjs - the steps' numbers under node: the elimination in
// exact fractions of the numbers as written, along the program's
// exchanges, and what it says where exact arithmetic and the doubles part;
// the report's five decimals as the program rounds them.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { exactRun, fraction } from '../../steps/fractions.js';
import { PAIR_TITLE, SEPARATOR } from '../../report/layout.js';
import { fieldsOfLine, fixed } from '../../report/shape.js';
import { runProgram } from '../program.mjs';

const file = text => new TextEncoder().encode(text);
const all = list => list.map(fraction);

describe('the exact run', () => {
    it('follows the program\'s exchanges in exact fractions', () => {
        // (2, 1, 1), (4, 3, 3), (8, 7, 9): the program keeps row 1, then
        // exchanges rows 2 and 3.
        const run = exactRun(file('2 1 1\n4 3 3\n8 7 9\n'), 3, [0, 2]);
        assert.deepEqual(all(run.scales), ['2', '4', '9']);
        assert.deepEqual(all(run.columns[0].measures), ['1', '1', '8/9']);
        assert.equal(run.columns[0].choice, 0);
        assert.deepEqual(all(run.columns[1].measures), ['1/4', '1/3']);
        assert.deepEqual(all(run.columns[1].scales), ['4', '9']);
        assert.equal(run.columns[1].choice, 2);
        assert.deepEqual(all(run.columns[1].multipliers), ['1/3']);
        assert.deepEqual(all(run.backward.get(2)), ['-15/2', '-3/2']);
        assert.deepEqual(all(run.divisors), ['2', '3', '-2/3']);
        assert.equal(run.zeroPivot, null);
    });

    it('reads 0.1 as 1/10, and says where the doubles chose another row and where a pivot is exactly 0', () => {
        // Measured in doubles, 0.1/0.3 is more than 1/3, and the program
        // takes row 2; exactly, both are 1/3, and row 1 would stay. The
        // rows are then exactly dependent.
        const run = exactRun(file('1 3\n0.1 0.3\n'), 2, [1]);
        assert.deepEqual(all(run.scales), ['3', '3/10']);
        assert.deepEqual(all(run.columns[0].measures), ['1/3', '1/3']);
        assert.equal(run.columns[0].choice, 0);
        assert.deepEqual(all(run.columns[0].multipliers), ['10']);
        assert.equal(run.zeroPivot, 2);
    });

    it('is refused past its bounds', () => {
        assert.deepEqual(exactRun(file('1 '.repeat(81)), 9, []), { refused: 'fractionsTooLarge' });
        assert.deepEqual(exactRun(file('1 2 x 4'), 2, [0]), { refused: 'fractionsNotPlain' });
        assert.deepEqual(exactRun(file('1e99 2 3 4'), 2, [0]), { refused: 'fractionsNotPlain' });
        assert.deepEqual(exactRun(file('1234567890123456 2 3 4'), 2, [0]), { refused: 'fractionsNotPlain' });
        // 15 significant digits are taken, with zeros before them or not.
        for (const taken of ['123456789012345', '0.123456789012345', '-1.23456789012345e5', '1234567890123.45'])
            assert.ok(!('refused' in exactRun(file(`${taken} 2 3 4`), 2, [0])), taken);
        assert.deepEqual(all(exactRun(file('2.5e1 -.5'), 2, [0]).scales), ['25', '0']);
    });
});

// The report's five decimals, as the program rounds them: the exact binary
// value, ties to even (a double that is a multiple of 1/64 can lie on a
// tie, where rounding half up gives another last digit).
describe('the report\'s digits', () => {
    it('round the exact value of a double, ties to even, as the program does', () => {
        const bits = hex => new DataView(new Uint8Array(hex.match(/../g).map(byte => parseInt(byte, 16))).buffer).getFloat64(0);
        const cases = [
            ['3F90000000000000', '0.01562'],      // 1/64: 1562.5 units, to even
            ['3FA8000000000000', '0.04688'],      // 3/64: 4687.5 units, to even
            ['8000000000000000', '-0.00000'],
            ['4004000000000000', '2.50000'],
            ['0000000000000001', '0.00000'],      // the least subnormal
            ['3ED4F8B588E368F1', '0.00001'],      // 5e-6, a little above the tie
            ['BED0C6F7A0B5ED8D', '-0.00000'],     // -4e-6
            ['419D6F34547E6B75', '123456789.12346'],
            ['4480F0CF064DD592', '10000000000000000000000.00000'],   // 1e22
            ['3FE5555555555555', '0.66667'],
            ['7FF8000000000000', 'nan'],
            ['FFF0000000000000', '-inf'],
        ];
        for (const [hex, text] of cases)
            assert.equal(fixed(bits(hex)), text, hex);
    });

    it('are the program\'s own, figure for figure, on 400 numbers of every size', () => {
        // The program writes a data file's numbers in its first printout;
        // the page writes the same doubles with fixed().
        let seed = 7;
        const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
        const numbers = Array.from({ length: 400 }, () =>
            `${random() < 0.5 ? '-' : ''}${(random() * 10).toFixed(1 + Math.floor(random() * 12))}e${Math.floor(random() * 24) - 12}`);
        const output = new TextDecoder('euc-kr').decode(runProgram(numbers.join(' '), '20\n-1\n').output).split('\n');
        const first = output.indexOf(PAIR_TITLE) + 1;
        const written = output.slice(first, first + 20).flatMap(line => fieldsOfLine(line.split(SEPARATOR)[0]).map(field => field.text));
        assert.deepEqual(written, numbers.map(text => fixed(Number(text))));
    });
});
