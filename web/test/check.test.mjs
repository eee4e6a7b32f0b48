// check.test.mjs - the check of a student's own work, without a browser:
// the WebAssembly program's report kept as the page keeps it, the engine
// beside it (engine.wasm), and figures typed as students type them: each
// slip's, to four significant digits, named; a right solution rounded to
// four digits as it goes, which matches; two slips that explain the same
// figures, none that does, an arithmetic slip in one entry; the tolerance
// at its edges; fractions; what cannot be read; k-digit arithmetic; the
// other order of the divisions; and the verdict in Korean.
//
//   GJ_SITE=build-wasm/site node --test check.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { before, describe, it } from 'node:test';

import { checkStep, fieldsOf, figuresFor } from '../check.js';
import { Engine } from '../engine.js';
import { SEPARATOR } from '../layout.js';
import { session } from '../session.js';
import { stepsOf } from '../steps.js';
import { loadTexts } from '../texts.js';
import { keptReport, site } from './program.mjs';

await loadTexts('ko');

const SAMPLE = '2 1 1\n4 3 3\n8 7 9\n';
const MOVED = '1 2 3\n4 5 6\n7 8 10\n';         // column 1 exchanges R1 and R3
const SIGNED = '-3 1 2\n5 -4 1\n2 2 -7\n';       // negative entries

let engine;
before(async () => {
    engine = await Engine.create(new WebAssembly.Module(fs.readFileSync(path.join(site, 'engine.wasm'))));
});

// Each data file's report, kept once; its step of the kind and column.
const reports = new Map();
function stepOf(matrix, kind, p) {
    if (!reports.has(matrix))
        reports.set(matrix, keptReport(matrix, matrix.trim().split('\n').length));
    const step = stepsOf(reports.get(matrix)).find(each => each.kind === kind && (p === undefined || each.p === p));
    assert.ok(step !== undefined, `no ${kind} ${p ?? ''} in ${JSON.stringify(matrix)}`);
    return step;
}

// A figure as a student writes it: four significant digits.
const four = value => (Array.isArray(value) ? value.map(row => row.map(four).join(' ')).join('\n')
    : Number.isFinite(value) ? String(Number(value.toPrecision(4))) : String(value));

// Every field of the step filled with the figures of the engine's run the
// way given, to four digits; `only` keeps those fields alone.
function typedFrom(step, way, only = null) {
    const figures = figuresFor(step, engine, way);
    return new Map(fieldsOf(step, 'en').filter(field => only === null || only.includes(field.key))
        .map(field => [field.key, figures.has(field.key) ? four(figures.get(field.key)) : '']));
}

const verdict = (step, typed, options = {}) =>
    checkStep(step, typed instanceof Map ? typed : new Map(Object.entries(typed)),
              { language: 'en', digits: 0, chopping: false, fractions: false, engine, ...options });

describe('the check of a student\'s work', () => {
    it('names each slip from the student\'s figures, as the step rerun with that one change gives them', () => {
        const place = step => (step.kind === 'original' ? { phase: 'scales', column: 0 }
            : step.kind === 'result' ? { phase: 'divisions', column: 0 }
            : { phase: step.kind === 'backward' ? 'backward' : 'forward', column: step.p });
        // [data file, step, its column, the slip, the catalogue's words,
        //  the Korean verdict's]
        const cases = [
            [SIGNED, 'original', undefined, 'noAbsolute', 'without absolute values', '절댓값 없이'],
            [SAMPLE, 'exchange', 1, 'scalesAgain', 'taken again from the current rows', '다시 구했을'],
            [MOVED, 'exchange', 1, 'scalesUnmoved', 'not moved with their rows', '옮기지 않았을'],
            [SAMPLE, 'forward', 0, 'unscaled', 'without scaling', '배율 없이'],
            [SAMPLE, 'exchange', 1, 'rowsAbove', 'rows above the pivot row', '위의 행까지'],
            [SAMPLE, 'forward', 0, 'lowerOfTie', 'the lower row of a tie', '아래 행을'],
            [SAMPLE, 'forward', 0, 'sign', 'the multiplier\'s sign', '부호를'],
            [SIGNED, 'backward', 2, 'sign', 'the multiplier\'s sign', '부호를'],
            [SAMPLE, 'forward', 0, 'upsideDown', 'the multiplier upside down', '거꾸로'],
            [SAMPLE, 'backward', 1, 'leftOnly', 'the right-hand side', '오른쪽 행렬에'],
            [MOVED, 'result', undefined, 'leftOnly', 'the right-hand side', '오른쪽 행렬에'],
            [SAMPLE, 'forward', 1, 'unexchangedRight', 'the right-hand side', '행 교환을 오른쪽'],
        ];
        for (const [matrix, kind, p, slip, words, korean] of cases) {
            const step = stepOf(matrix, kind, p);
            const typed = typedFrom(step, { slip, at: place(step) });
            const english = verdict(step, typed);
            assert.equal(english.matched, false, `${slip} at ${kind} ${p}`);
            assert.ok(english.slips.includes(slip), `${slip} at ${kind} ${p}: ${english.sentences.join(' ')}`);
            assert.ok(english.sentences.join(' ').includes(words), english.sentences.join(' '));
            assert.ok(verdict(step, typed, { language: 'ko' }).sentences.join(' ').includes(korean));
        }
    });

    it('takes a negated multiplier and a multiplier kept with the operation made + both as the sign slip', () => {
        const step = stepOf(SAMPLE, 'forward', 0);
        // R2 + 2 R1 and R3 + 4 R1, as the sign slip leaves them.
        const pair = '2 1 1 1 0 0\n8 5 5 2 1 0\n16 11 13 4 0 1';
        for (const multipliers of [['2', '4'], ['-2', '-4']])
            assert.deepEqual(verdict(step, { m1: multipliers[0], m2: multipliers[1], pair }).slips, ['sign']);
    });

    it('names the scale factors taken again from figures typed by hand', () => {
        // Column 2 of the sample: the rows (0, 1, 1) and (0, 3, 5) would give
        // 1 and 5, measures 1 and 0.6, and keep row 2.
        const step = stepOf(SAMPLE, 'exchange', 1);
        const typed = { entry1: '1', scale1: '1', measure1: '1', entry2: '3', scale2: '5', measure2: '0.6', pivot: '2' };
        const said = verdict(step, typed);
        assert.deepEqual(said.slips, ['scalesAgain']);
        assert.equal(said.sentences[0], 'The first figure that differs: s\u2082: you have 1, the engine has 4.');
        assert.deepEqual(said.first, { key: 'scale1', row: 0, column: 0 });
    });

    it('matches a right solution rounded to four digits as it goes, from the console\'s pair before each step', () => {
        for (const matrix of [SAMPLE, MOVED, SIGNED, '4 -2 1 3\n-1 5 2 -2\n3 1 -6 2\n2 2 1 7\n']) {
            const n = matrix.trim().split('\n').length;
            const steps = stepsOf(stepOf(matrix, 'original').report);
            for (const [k, step] of steps.entries()) {
                if (step.kind === 'verification')
                    continue;
                const typed = studentsFigures(step, steps.slice(0, k).findLast(each => each.printout !== null), n);
                const said = verdict(step, typed);
                assert.ok(said.matched, `${JSON.stringify(matrix)}, ${step.kind} ${step.p ?? ''}: ${said.sentences.join(' ')}`);
            }
        }
    });

    it('holds each figure to four significant digits, an entry of the pair to the pair\'s largest', () => {
        const step = stepOf(SAMPLE, 'forward', 0);
        // m21 = 2: within 0.001 of it. The pair's largest entry is 5, so its
        // 0 in row 2 may be off by 0.0025.
        const pair = zero => `2 1 1 1 0 0\n${zero} 1 1 -2 1 0\n0 3 5 -4 0 1`;
        for (const [typed, matched] of [[{ m1: '2.001' }, true], [{ m1: '2.0011' }, false], [{ m1: '1.999' }, true],
                                        [{ pair: pair('0.0025') }, true], [{ pair: pair('-0.0025') }, true],
                                        [{ pair: pair('0.0026') }, false], [{ m1: '3' }, false]])
            assert.equal(verdict(step, typed).matched, matched, JSON.stringify(typed));
        // "0" is not 0.3, and "3" not 2.6.
        const tenths = stepOf('0.1 0.2\n0.3 0.5\n', 'exchange', 0);
        assert.equal(verdict(tenths, { entry1: '0' }).matched, false);
        assert.equal(verdict(tenths, { entry1: '0.3' }).matched, true);
        assert.equal(verdict(stepOf('1.3 2\n2.6 1\n', 'exchange', 0), { entry1: '3' }).matched, false);
        assert.equal(verdict(step, {}).sentences[0], 'Type a figure first: every field is blank.');
    });

    it('names both slips where two explain the same figures, and says so where none does', () => {
        // (1, 1), (2, -2): the rows measure 1 and 1, the tie keeps row 1.
        // Row 2 is what the lower row of the tie takes, and the larger |a|.
        const tie = stepOf('1 1\n2 -2\n', 'forward', 0);
        assert.deepEqual(verdict(tie, { pivot: '2' }).slips.sort(), ['lowerOfTie', 'unscaled']);
        assert.match(verdict(tie, { pivot: '2' }).sentences.join(' '),
                     /the pivot chosen without scaling \(the largest \|a_rk\|\), or with the lower row of a tie taken/);
        const none = verdict(stepOf(SAMPLE, 'forward', 0), { m1: '7', m2: '9' });
        assert.deepEqual(none.slips, []);
        assert.ok(none.sentences.includes('None of the slips that the page knows explains your figures: look again at ' +
                                          'the first that differs.'), none.sentences.join(' '));
    });

    it('calls one entry of the pair alone wrong an arithmetic slip, and names its row and column', () => {
        const said = verdict(stepOf(SAMPLE, 'forward', 0), { pair: '2 1 1 1 0 0\n0 1 1 -2 1 0\n0 3 6 -4 0 1' });
        assert.deepEqual(said.first, { key: 'pair', row: 2, column: 2 });
        assert.equal(said.sentences[0], 'The first figure that differs: the pair after the pass, row 3, column 3: you have ' +
                                        '6, the engine has 5.');
        assert.ok(said.sentences.at(-1).includes('an arithmetic slip'), said.sentences.join(' '));
    });

    it('holds a fraction exactly with Fractions on, and a decimal to four digits', () => {
        // Column 2 of the sample, after its exchange: m32 = 1/3.
        const step = stepOf(SAMPLE, 'forward', 1);
        for (const [typed, fractions, matched] of [['1/3', true, true], ['0.3333', true, true], ['333/1000', true, false],
                                                   ['1/3', false, true], ['2/6', true, true], ['-1/3', true, false]])
            assert.equal(verdict(step, { m2: typed }, { fractions }).matched, matched, `${typed} with Fractions ${fractions}`);
    });

    it('says what cannot be read, naming the field and the character, as the data file\'s note does', () => {
        const step = stepOf(SAMPLE, 'forward', 0);
        const cases = [
            [{ m1: '2,5' }, 'In m\u2082\u2081: the character \u201c,\u201d at column 2 cannot be read as part of a number. ' +
                            'This is probably a decimal comma: the program takes only a point, as in 1.5.'],
            [{ m1: '\u22122' }, 'In m\u2082\u2081: the character \u201c\u2212\u201d (U+2212 MINUS SIGN) at column 1 cannot ' +
                                'be read as part of a number. This is probably meant as a minus sign: type - (the ' +
                                'hyphen-minus key) instead.'],
            [{ m1: '1/0' }, 'In m\u2082\u2081: \u201c1/0\u201d cannot be read as a number.'],
            [{ pair: '2 1 1 1 0\n0 1 1 -2 1 0\n0 3 5 -4 0 1' }, 'In the pair after the pass: row 1 needs 6 numbers, and ' +
                                                              'has 5.'],
        ];
        for (const [typed, sentence] of cases) {
            const said = verdict(step, typed);
            assert.equal(said.unreadable, true);
            assert.deepEqual(said.sentences, [sentence]);
        }
        // inf, -inf and nan are the program's own.
        assert.equal(verdict(stepOf('0 0\n1 1\n', 'forward', 0), { m1: 'inf', entry0: '0', measure0: 'nan' }).matched, true);
    });

    it('checks against the engine\'s run in k-digit arithmetic where the student worked in it', () => {
        // The tiny first pivot in 4-digit rounding: scaled pivoting's inverse
        // is (-1, 1), (1, -0.0001); in IEEE double it is -1.0001...
        const step = stepOf('0.0001 1\n1 1\n', 'result');
        const inverse = { inverse: '-1 1\n1 -0.0001' };
        const four = verdict(step, inverse, { digits: 4 });
        assert.equal(four.matched, true);
        assert.equal(four.sentences[1], 'Checked against the engine\u2019s run in 4-digit rounding, from its pair before ' +
                                        'this step.');
        assert.equal(verdict(step, { inverse: '-1 1\n1 -0.0001' }).matched, true);
        assert.equal(verdict(step, { divisor1: '0.9999' }, { digits: 4 }).matched, true);
    });

    it('tells a student who divides the pivot row first that the page divides last', () => {
        const step = stepOf(SAMPLE, 'forward', 0);
        const said = verdict(step, typedFrom(step, { slip: 'divideFirst', at: { phase: 'forward', column: 0 } }));
        assert.ok(said.sentences.includes('Your figures divide the pivot row by its pivot first, as some textbooks do. ' +
                                          'The page follows the program\u2019s order: each row is divided by its pivot ' +
                                          'last, at 4. Result.'), said.sentences.join(' '));
        assert.equal(said.sentences.some(sentence => sentence.startsWith('Your figures are what')), false);
    });

    it('says it all in Korean', () => {
        const step = stepOf(SAMPLE, 'forward', 0);
        const said = checkStep(step, new Map([['m1', '2'], ['m2', '4.0001']]),
                               { language: 'ko', digits: 0, chopping: false, fractions: false, engine });
        assert.deepEqual(said.sentences, ['넣은 수가 모두 맞습니다.',
                                          '콘솔이 보여 주는, 이 단계 앞의 엔진의 두 행렬에서부터 확인했습니다.']);
        assert.deepEqual(fieldsOf(step, 'ko').map(field => field.name).slice(0, 4),
                         ['|a\u2081,\u2081|', 's\u2081', 'R\u2081의 측도', '|a\u2082,\u2081|']);
    });
});

// --- a student's own solution --------------------------------------------------

const round = value => Number(value.toPrecision(4));

// The pair that the printout at `line` shows, as the console shows it: n
// rows of the left side's numbers and the right's.
function printedPair(line, n) {
    const rows = [];
    for (let r = 1; r <= n; ++r) {
        const [left, right] = session.line(line + r).split(SEPARATOR);
        rows.push([...left.trim().split(/\s+/), ...right.trim().split(/\s+/)].map(Number));
    }
    return rows;
}

// What a student writes at a step, starting from the pair that the console
// shows before it and rounding every result to four digits as they go:
// the search's figures, the multipliers a_rp / a_pp and each entry a - m b
// (the product rounded, then the difference), the divisors and B / d.
function studentsFigures(step, before, n) {
    const typed = new Map();
    const { steps } = step;
    if (step.kind === 'original') {
        steps.scales.forEach((scale, r) => typed.set(`s${r}`, String(round(scale))));
        return typed;
    }
    const pair = printedPair(before.printout, n);
    const search = step.kind === 'exchange' || step.kind === 'forward' && steps.columns[step.p].pivot === step.p;
    if (search) {
        const p = step.p;
        const column = steps.columns[p];
        for (let r = p; r < n; ++r) {
            // The scale factors, as the student keeps them moving with their rows.
            const scale = steps.scales[column.candidates.count > 0 ? placeOfRow(steps, p, r) : r];
            typed.set(`entry${r}`, String(round(Math.abs(pair[r][p]))));
            typed.set(`scale${r}`, String(round(scale)));
            typed.set(`measure${r}`, String(round(round(Math.abs(pair[r][p])) / round(scale))));
        }
        typed.set('pivot', String(column.pivot + 1));
    }
    if (step.kind === 'forward' || step.kind === 'backward') {
        const p = step.p;
        const rows = pair.map(row => [...row]);
        const others = step.kind === 'forward' ? Array.from({ length: n - p - 1 }, (_, k) => p + 1 + k)
                                               : Array.from({ length: p }, (_, k) => k);
        for (const r of others) {
            const m = round(rows[r][p] / rows[p][p]);
            typed.set(`m${r}`, String(m));
            rows[r] = rows[r].map((entry, k) => (k === p ? 0 : round(entry - round(m * rows[p][k]))));
        }
        typed.set('pair', rows.map(row => row.map(value => String(round(value))).join(' ')).join('\n'));
    }
    if (step.kind === 'result') {
        pair.forEach((row, r) => typed.set(`divisor${r}`, String(round(row[r]))));
        typed.set('inverse', pair.map((row, r) => row.slice(n).map(value => String(round(value / round(row[r])))).join(' '))
            .join('\n'));
    }
    return typed;
}

// The place, among the loaded rows, of the row at place r when column p's
// search is made: each exchange before it moved two of them.
function placeOfRow(steps, p, r) {
    const order = Array.from({ length: steps.n }, (_, k) => k);
    for (const column of steps.columns.slice(0, p))
        [order[column.p], order[column.pivot]] = [order[column.pivot], order[column.p]];
    return order[r];
}
