// steplog.test.mjs - the WebAssembly program's step log under node: the
// records that the page's steps are made from carry the very doubles of the
// native engine's (tests/test_steps.cpp holds the same bit patterns).
//
//   GJ_SITE=build-wasm/site node --test steplog.test.mjs
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { RECORD_WIDTH as WIDTH, STEP } from '../../report/layout.js';
import { candidatesOf, operationsOf, readSteps } from '../../report/records.js';
import { runProgram } from '../program.mjs';

// The program run on the data file with the answers; its step log.
const stepsOf = (matrix, answers) => runProgram(matrix, answers).records;

const bits = value => {
    const view = new DataView(new ArrayBuffer(8));
    view.setFloat64(0, value);
    return view.getBigUint64(0).toString(16).toUpperCase().padStart(16, '0');
};

describe('the step log of the WebAssembly program', () => {
    it('records every step of a size with the native engine\'s doubles', () => {
        const records = stepsOf('1 2\n3 4\n', '2\n-1\n');
        const got = [];
        for (let at = 0; at < records.length; at += WIDTH) {
            const [kind, p, r, value, scale, measure] = records.subarray(at, at + WIDTH);
            got.push([Object.keys(STEP)[kind], p, r, bits(value), bits(scale), bits(measure)].join(' '));
        }
        const zero = '0000000000000000';
        assert.deepEqual(got, [
            `report 2 0 ${zero} ${zero} ${zero}`,
            `scale 0 0 4000000000000000 ${zero} ${zero}`,
            `scale 0 1 4010000000000000 ${zero} ${zero}`,
            `candidate 0 0 3FF0000000000000 4000000000000000 3FE0000000000000`,
            `candidate 0 1 4008000000000000 4010000000000000 3FE8000000000000`,
            `pivot 0 1 ${zero} ${zero} ${zero}`,
            `multiplier 0 1 3FD5555555555555 ${zero} ${zero}`,
            `multiplier 1 0 4017FFFFFFFFFFFF ${zero} ${zero}`,
            `divisor 0 0 4008000000000000 ${zero} ${zero}`,
            `divisor 0 1 3FE5555555555556 ${zero} ${zero}`,
            `check 0 0 3CB0000000000000 ${zero} ${zero}`,
        ]);
    });

    it('gives every report its own steps, one after another', () => {
        const records = stepsOf('2 1 1\n4 3 3\n8 7 9\n', '3 1 0\n-1\n');
        const reports = [];
        for (let at = 0; at < records.length; at += WIDTH)
            if (records[at] === STEP.report)
                reports.push(records[at + 1]);
        assert.deepEqual(reports, [3, 1, 0]);
        assert.equal(records.length / WIDTH, 21 + 4 + 2);
    });

    it('keeps every record of a report whose log outgrows its first block, sizes 52 to 56', () => {
        // The log grows while it holds a full block of the program's at
        // these sizes; a record lost or kept twice there shows in the counts.
        for (let n = 52; n <= 56; ++n) {
            const matrix = Array.from({ length: n }, (_, i) => Array.from({ length: n }, (_, j) =>
                String((3 * i + 7 * j) % 11 - 5 + (i === j ? 20 : 0))).join(' ')).join('\n') + '\n';
            const records = stepsOf(matrix, `${n}\n-1\n`);
            const count = kind => {
                let found = 0;
                for (let at = 0; at < records.length; at += WIDTH)
                    found += records[at] === STEP[kind] ? 1 : 0;
                return found;
            };
            const searched = [];
            for (let at = 0; at < records.length; at += WIDTH)
                if (records[at] === STEP.candidate && records[at + 1] === records[at + 2])
                    searched.push(records[at + 1]);
            assert.deepEqual(searched, Array.from({ length: n - 1 }, (_, p) => p), `size ${n}`);
            assert.deepEqual(['report', 'scale', 'candidate', 'pivot', 'multiplier', 'divisor'].map(count),
                             [1, n, n * (n + 1) / 2 - 1, n - 1, n * (n - 1), n], `size ${n}`);
        }
    });
});

// What readSteps must find, read record by record: each column's
// candidates' rows, its pivot and its row operations, the backward ones.
function expected(records) {
    const columns = [], backward = [];
    for (let at = 0; at < records.length; at += WIDTH) {
        const [kind, p, r, value] = records.subarray(at, at + WIDTH);
        if (kind === STEP.candidate && r === p)
            columns.push({ p, pivot: p, candidates: [], operations: [] });
        if (kind === STEP.candidate)
            columns.at(-1).candidates.push(r);
        else if (kind === STEP.pivot)
            columns.at(-1).pivot = r;
        else if (kind === STEP.multiplier && r > p)
            columns[p].operations.push([r, value]);
        else if (kind === STEP.multiplier)
            (backward[p] ??= []).push([r, value]);
    }
    return { columns, backward };
}

describe('the steps read from the step log', () => {
    it('finds every column and row operation of a report, whole or stopped anywhere, in parts cut anywhere', () => {
        // Size 5 with an exchange and a zero row; size 1 and size 2.
        const all = stepsOf('2 1 1 3 2\n4 3 3 1 1\n0 0 0 0 0\n8 7 9 5 6\n6 7 9 8 1\n', '5\n1\n2\n-1\n');
        const starts = [];
        for (let at = 0; at < all.length; at += WIDTH)
            if (all[at] === STEP.report)
                starts.push(at);
        starts.push(all.length);
        for (let k = 0; k + 1 < starts.length; ++k) {
            const report = all.subarray(starts[k], starts[k + 1]);
            const count = report.length / WIDTH;
            for (let end = 1; end <= count; ++end)
                for (const cut of [0, 1, end >> 1, end - 1]) {
                    const records = report.subarray(0, end * WIDTH);
                    const parts = cut === 0 ? [records] : [records.subarray(0, cut * WIDTH), records.subarray(cut * WIDTH)];
                    const steps = readSteps(parts);
                    const want = expected(records);
                    const where = `size ${report[1]}, ${end} of ${count} records, cut at ${cut}`;
                    assert.deepEqual(steps.columns.map(column => ({
                        p: column.p, pivot: column.pivot,
                        candidates: candidatesOf(steps, column).map(candidate => candidate.r),
                        operations: operationsOf(steps, column.operations).map(({ r, multiplier }) => [r, multiplier]),
                    })), want.columns, where);
                    assert.deepEqual(steps.backward.map(operations => operationsOf(steps, operations).map(({ r, multiplier }) =>
                        [r, multiplier])), want.backward.map(operations => operations), where);
                }
        }
    });
});
