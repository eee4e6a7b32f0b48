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

import { checkStep, fieldsOf, figuresFor } from '../../student/check.js';
import { Engine } from '../../student/engine.js';
import { SEPARATOR } from '../../report/layout.js';
import { session } from '../../session/session.js';
import { stepsOf } from '../../steps/steps.js';
import { loadTexts } from '../../common/texts.js';
import { keptReport, site } from '../program.mjs';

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

// A figure as a student writes it: four significant digits, or inf, -inf
// and nan as the program writes them.
const four = value => (Array.isArray(value) ? value.map(row => row.map(four).join(' ')).join('\n')
    : Number.isFinite(value) ? String(Number(value.toPrecision(4)))
    : Number.isNaN(value) ? 'nan' : value < 0 ? '-inf' : 'inf');

// Every field of the step filled with the figures of the engine's run the
// way given, to four digits; `only` keeps those fields alone.
function typedFrom(step, way, only = null) {
    const figures = figuresFor(step, engine, way);
    return new Map(fieldsOf(step, 'en').filter(field => only === null || only.includes(field.key))
        .map(field => [field.key, figures.has(field.key) ? four(figures.get(field.key)) : '']));
}

// The figures with each entry that a pass clears written 0, as a student
// writes it whatever their slip.
function asWritten(step, typed) {
    const pair = typed.get('pair');
    if (pair === undefined || pair === '' || (step.kind !== 'forward' && step.kind !== 'backward'))
        return typed;
    const cleared = r => (step.kind === 'forward' ? r > step.p : r < step.p);
    const rows = pair.split('\n').map((row, r) => row.split(' ').map((entry, c) =>
        (c === step.p && cleared(r) ? '0' : entry)).join(' '));
    return new Map([...typed, ['pair', rows.join('\n')]]);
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
        // In the program's double, and in k digits, where a cleared entry
        // is written 0.
        for (const arithmetic of [{ digits: 0, chopping: false }, { digits: 3, chopping: false },
                                  { digits: 2, chopping: true }, { digits: 4, chopping: false }])
            for (const [matrix, kind, p, slip, words, korean] of cases) {
                const step = stepOf(matrix, kind, p);
                const typed = asWritten(step, typedFrom(step, { slip, at: place(step), ...arithmetic }));
                const said = `${slip} at ${kind} ${p ?? ''} in ${arithmetic.digits} digits`;
                const english = verdict(step, typed, arithmetic);
                assert.equal(english.matched, false, said);
                assert.ok(english.slips.includes(slip), `${said}: ${english.sentences.join(' ')}`);
                assert.ok(english.sentences.join(' ').includes(words), english.sentences.join(' '));
                assert.ok(verdict(step, typed, { language: 'ko', ...arithmetic }).sentences.join(' ').includes(korean));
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
            // In a text area, the character's row and column there.
            [{ pair: '\n2 1 1 1 0 0\n0 1 1 -2 1 0\n0 3 5 -4 0 1,5' }, 'In the pair after the pass: the character ' +
                '\u201c,\u201d at row 4, column 13 cannot be read as part of a number. This is probably a decimal ' +
                'comma: the program takes only a point, as in 1.5.'],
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

    it('writes a cleared entry 0 in k digits, under every slip of a pass', () => {
        // (3, 1, 2), (1, 2, 1), (2, 1, 3) in 2 digits, column 1: m21 = 0.33,
        // m31 = 0.67, and 1 - 0.33 * 3 = 0.01, which the student writes 0.
        const step = stepOf('3 1 2\n1 2 1\n2 1 3\n', 'forward', 0);
        const two = { digits: 2, chopping: false };
        const leftAlone = { m1: '0.33', m2: '0.67', pair: '3 1 2 1 0 0\n0 1.7 0.34 0 1 0\n0 0.33 1.7 0 0 1' };
        assert.deepEqual(verdict(step, leftAlone, two).slips, ['leftOnly']);
        // The sign slip's run leaves 2 a_r1 there; a student who makes it
        // writes 0 out of habit, and is not held to it.
        const sign = typedFrom(step, { slip: 'sign', at: { phase: 'forward', column: 0 }, ...two }, ['m1', 'm2', 'pair']);
        const zeros = sign.get('pair').split('\n').map((row, r) => (r === 0 ? row : row.replace(/^\S+/, '0'))).join('\n');
        assert.notEqual(zeros, sign.get('pair'));
        for (const pair of [sign.get('pair'), zeros])
            assert.deepEqual(verdict(step, { ...Object.fromEntries(sign), pair }, two).slips, ['sign'], pair);
        // Elsewhere 0 is no figure of the sign slip's.
        const elsewhere = zeros.split('\n').map((row, r) => (r === 1 ? row.replace(/ \S+ /, ' 0 ') : row)).join('\n');
        assert.deepEqual(verdict(step, { ...Object.fromEntries(sign), pair: elsewhere }, two).slips, []);
    });

    it('keeps a multiplier\'s either sign to the multipliers, and names a signed measure', () => {
        // (-7, 3), (5, 8): the measures 1 and 0.625. A measure typed -1 is
        // -7 / 7 without the absolute value, not a multiplier's sign.
        const step = stepOf('-7 3\n5 8\n', 'forward', 0);
        assert.deepEqual(verdict(step, { measure0: '-1' }).slips, ['noAbsolute']);
    });

    it('names a slip when each figure is the slip\'s or the rule\'s, one of them the slip\'s alone', () => {
        // Column 1 of (-3, 1, 2), (5, -4, 1), (2, 2, -7): s = 3, 5, 7, and
        // the rows' largest entries 2, 1, 2.
        const step = stepOf(SIGNED, 'forward', 0);
        const cases = [
            [{ measure0: '-1' }, ['noAbsolute']],                               // the measure alone signed
            [{ entry0: '-3', scale0: '3', measure0: '-1' }, ['noAbsolute']],    // |a| too
            [{ entry0: '3', scale0: '3', measure0: '-1' }, ['noAbsolute']],     // |a| right, the measure signed
            [{ entry0: '-3', scale0: '2', measure0: '-1.5' }, ['noAbsolute']],  // all three signed
            [{ entry0: '-3', scale0: '2', measure0: '-1' }, []],                // a measure of neither
        ];
        for (const [typed, slips] of cases)
            assert.deepEqual(verdict(step, typed).slips, slips, JSON.stringify(typed));
        // Measures typed right, and the pivot row of the largest |a_r1|:
        // the pivot chosen without scaling.
        const sample = stepOf(SAMPLE, 'forward', 0);
        const unscaled = verdict(sample, { measure0: '1', measure1: '1', measure2: '0.8889', pivot: '3' });
        assert.deepEqual(unscaled.slips, ['unscaled']);
        assert.deepEqual(unscaled.first, { key: 'pivot', row: 0, column: 0 });
    });

    it('holds the figures of a pair or inverse that holds a NaN or an infinity', () => {
        // A row of zeros: s1 = 0, its measure 0/0, and the pivot 0, whose
        // multipliers are infinite and whose pair holds NaNs.
        const nan = stepOf('0 0 0\n3 -1 2\n5 4 -2\n', 'forward', 0);
        const own = typedFrom(nan, {});
        assert.ok(own.get('pair').includes('nan'), own.get('pair'));
        assert.equal(verdict(nan, own).matched, true, verdict(nan, own).sentences.join(' '));
        const rows = own.get('pair').split('\n');
        const wrong = [rows[0].replace(/^\S+/, '7'), ...rows.slice(1)].join('\n');
        assert.deepEqual(verdict(nan, { pair: wrong }).first, { key: 'pair', row: 0, column: 0 });
        // An infinite multiplier typed -inf matches -inf, not inf.
        const minus = stepOf('0 0 0\n-3 -1 2\n5 4 -2\n', 'forward', 0);
        assert.equal(verdict(minus, { m1: '-inf', m2: 'inf' }).matched, true);
        assert.equal(verdict(minus, { m1: 'inf' }).matched, false);
        // 1e308 + 1e308 is inf: the finite entries beside it are held to
        // the block's largest finite entry, and one that is wrong is wrong.
        const inf = stepOf('1e308 1e308\n-1e308 1e308\n', 'forward', 0);
        assert.equal(verdict(inf, { pair: '1e308 1e308 1 0\n0 inf 1 1' }).matched, true);
        const five = verdict(inf, { pair: '5 5 5 5\n5 inf 5 5' });
        assert.equal(five.matched, false);
        assert.deepEqual(five.first, { key: 'pair', row: 0, column: 0 });
        assert.equal(verdict(inf, { pair: '1e308 1e308 1 0\n0 -inf 1 1' }).matched, false);
        // And a slip is still found there: the sign's -1e308 - 1e308.
        assert.deepEqual(verdict(inf, { m1: '-1', pair: '1e308 1e308 1 0\n-inf 0 -1 1' }).slips, ['sign']);
    });

    it('holds a fraction the same way against the rule and the slips, and in k digits as a decimal', () => {
        // m32 = 1/3: 3333/10000 is near it, and no slip that leaves m32 as
        // it is explains it; a slip's own figure typed as a fraction does.
        const step = stepOf(SAMPLE, 'forward', 1);
        const near = verdict(step, { m2: '3333/10000' }, { fractions: true });
        assert.deepEqual([near.matched, near.slips], [false, []]);
        assert.deepEqual(verdict(step, { m2: '3/1' }, { fractions: true }).slips, ['upsideDown']);
        // In 2 digits m32 is 0.33: a fraction is held to it as a decimal.
        const two = { digits: 2, chopping: false, fractions: true };
        assert.equal(verdict(step, { m2: '1/3' }, two).matched, false);
        assert.equal(verdict(step, { m2: '33/100' }, two).matched, true);
    });

    it('holds the verification\'s figure as one of the identity\'s, from the run of the arithmetic', () => {
        const sample = stepOf(SAMPLE, 'verification');
        for (const [typed, matched] of [['0', true], ['0.0004', true], ['0.001', false]])
            assert.equal(verdict(sample, { check: typed }).matched, matched, typed);
        // (3, 1), (1, 2) in 2 digits: the inverse (0.4, -0.2), (-0.19, 0.59),
        // whose product is 0.02 off the identity.
        const coarse = stepOf('3 1\n1 2\n', 'verification');
        const two = { digits: 2, chopping: false };
        assert.equal(verdict(coarse, { check: '0.02' }, two).matched, true);
        assert.equal(verdict(coarse, { check: '0' }, two).matched, false);
        assert.equal(verdict(coarse, { check: '0' }).matched, true);
        // A singular matrix's check in k digits is NaN, which 0 is not.
        const singular = stepOf('1 2\n2 4\n', 'verification');
        assert.equal(verdict(singular, { check: '0' }, { digits: 3, chopping: false }).matched, false);
        assert.equal(verdict(singular, { check: 'nan' }, { digits: 3, chopping: false }).matched, true);
    });

    it('takes the pivot row by its number or by the page\'s name of it', () => {
        // Column 2 of the sample exchanges R2 and R3.
        const step = stepOf(SAMPLE, 'exchange', 1);
        for (const typed of ['3', 'R3', 'r3', 'R\u2083', ' R 3 '])
            assert.equal(verdict(step, { pivot: typed }).matched, true, typed);
        assert.equal(verdict(step, { pivot: 'R2' }).matched, false);
        for (const typed of ['R4', 'row 3', '3.5'])
            assert.deepEqual(verdict(step, { pivot: typed }).sentences,
                             [`In pivot row: \u201c${typed}\u201d is not a row: type its number, 1 to 3, or its name, as R2.`]);
    });

    it('does not call two wrong entries of a pair an arithmetic slip', () => {
        const said = verdict(stepOf(SAMPLE, 'forward', 0), { pair: '2 1 1 1 0 0\n0 1 1 -2 1 0\n0 3 6 -4 0 2' });
        assert.ok(said.sentences.includes('None of the slips that the page knows explains your figures: look again at ' +
                                          'the first that differs.'), said.sentences.join(' '));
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
