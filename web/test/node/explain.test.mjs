// explain.test.mjs - what the steps pane says of each kind of step, without
// a browser: the WebAssembly program's report and step log kept as the page
// keeps them (program.mjs), each step told by explain.js in English and in
// Korean, with the report's digits, whole doubles or exact fractions; and
// the report's layout as the page knows it (layout.js) against what the
// program writes.
//
//   GJ_SITE=build-wasm/site node --test explain.test.mjs
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { explanationText, told } from '../../steps/explain.js';
import { LABELS, PAIR_TITLE, PRODUCT_NOTE, SECTIONS, SEPARATOR } from '../../report/layout.js';
import { sectionNamed } from '../../report/shape.js';
import { stepsOf } from '../../steps/steps.js';
import { loadTexts } from '../../common/texts.js';
import { keptReport, runProgram } from '../program.mjs';

await loadTexts('ko');

const SAMPLE = '2 1 1\n4 3 3\n8 7 9\n';
const ZERO_ROW = '0 0\n1 1\n';

// Each data file's report, kept once in the order first asked for: the
// sample is report 1, and so on.
const reports = new Map();
function stepOf(matrix, n, [kind, p]) {
    if (!reports.has(matrix))
        reports.set(matrix, keptReport(matrix, n));
    const steps = stepsOf(reports.get(matrix));
    const step = steps.find(each => (kind === 'forward phase' || kind === 'backward phase'
        ? each.kind === 'noElimination' && each.backward === (kind === 'backward phase')
        : each.kind === kind && (p === undefined || each.p === p)));
    assert.ok(step !== undefined, `no step ${kind} ${p ?? ''} in ${JSON.stringify(matrix)}`);
    return step;
}

// [data file, size, step (kind and column), options,
//  what the pane says in English then the sentence told, the same in Korean]
const CASES = [
    // the scale factors
    [SAMPLE, 3, ['original'], {},
     [
         'Scale factors s: the largest magnitude in each row of the loaded matrix, taken once and moved with its row in every exchange: s₁ = 2.00000, s₂ = 4.00000, s₃ = 9.00000.',
         'Report 1: the scale factors.',
     ],
     [
         '배율 s: 불러온 행렬의 각 행에서 가장 큰 절댓값으로, 한 번만 구하고 행을 바꿀 때마다 그 행과 함께 옮겨집니다: s₁ = 2.00000, s₂ = 4.00000, s₃ = 9.00000.',
         '보고서 1: 배율.',
     ],
    ],
    // a tie that keeps the upper row
    [SAMPLE, 3, ['forward', 0], {},
     [
         'Pivot search in column 1: each row r from row 1 down measures |a_r1| / s_r, in this order.',
         '  Row\t|a_r1|\ts_r\tMeasure',
         '  R₁ (pivot)\t2.00000\t2.00000\t1.00000',
         '  R₂\t4.00000\t4.00000\t1.00000',
         '  R₃\t8.00000\t9.00000\t0.88889',
         'No row below measures strictly more than row 1: row 1 keeps the pivot, and no exchange is printed.',
         'Row 2 measures as much (1.00000): a tie keeps the upper row, row 1.',
         'Elimination below the pivot a₁,₁ = 2.00000 in column 1, each multiplier the entry to clear divided by the pivot:',
         '  R₂ ← R₂ − (2.00000)·R₁',
         '  R₃ ← R₃ − (4.00000)·R₁',
         'Column 1: elimination below the pivot in row 1.',
     ],
     [
         '1열의 피벗 찾기: 1행부터 아래로 각 행 r의 측도 |a_r1| / s_r를 이 순서로 비교합니다.',
         '  행\t|a_r1|\ts_r\t측도',
         '  R₁ (피벗)\t2.00000\t2.00000\t1.00000',
         '  R₂\t4.00000\t4.00000\t1.00000',
         '  R₃\t8.00000\t9.00000\t0.88889',
         '아래의 어느 행도 1행보다 측도가 확실히 크지 않으므로, 1행이 피벗을 지키고 행 교환은 출력되지 않습니다.',
         '2행의 측도도 같습니다 (1.00000): 같으면 위의 행, 1행이 피벗을 지킵니다.',
         '1열의 피벗 a₁,₁ = 2.00000 아래를 소거합니다. 각 배수는 없앨 원소를 피벗으로 나눈 값입니다:',
         '  R₂ ← R₂ − (2.00000)·R₁',
         '  R₃ ← R₃ − (4.00000)·R₁',
         '1열: 1행의 피벗 아래를 소거.',
     ],
    ],
    // an exchange, no exchange before it
    [SAMPLE, 3, ['exchange', 1], {},
     [
         'Pivot search in column 2: each row r from row 2 down measures |a_r2| / s_r, in this order.',
         '  Row\t|a_r2|\ts_r\tMeasure',
         '  R₂\t1.00000\t4.00000\t0.25000',
         '  R₃ (pivot)\t3.00000\t9.00000\t0.33333',
         'Row 3 measures the most (0.33333), strictly more than row 2 (0.25000), so it takes the pivot: R₂ ↔ R₃.',
         'The scale factors are those of the loaded rows, and no exchange has moved them yet: they are not taken again from the rows as they stand now.',
         '  R₂ ↔ R₃',
         'Column 2: R₂ ↔ R₃, the pivot in row 3.',
     ],
     [
         '2열의 피벗 찾기: 2행부터 아래로 각 행 r의 측도 |a_r2| / s_r를 이 순서로 비교합니다.',
         '  행\t|a_r2|\ts_r\t측도',
         '  R₂\t1.00000\t4.00000\t0.25000',
         '  R₃ (피벗)\t3.00000\t9.00000\t0.33333',
         '3행의 측도가 가장 크고 (0.33333), 2행 (0.25000)보다 확실히 크므로 피벗이 됩니다: R₂ ↔ R₃.',
         '배율은 불러온 행의 것이며, 아직 어떤 교환도 옮기지 않았습니다: 지금의 행에서 다시 구하지 않습니다.',
         '  R₂ ↔ R₃',
         '2열: R₂ ↔ R₃, 피벗은 3행.',
     ],
    ],
    // an exchange after an exchange
    ['1 2 3\n4 5 6\n7 8 10\n', 3, ['exchange', 1], {},
     [
         'Pivot search in column 2: each row r from row 2 down measures |a_r2| / s_r, in this order.',
         '  Row\t|a_r2|\ts_r\tMeasure',
         '  R₂\t0.42857\t6.00000\t0.07143',
         '  R₃ (pivot)\t0.85714\t3.00000\t0.28571',
         'Row 3 measures the most (0.28571), strictly more than row 2 (0.07143), so it takes the pivot: R₂ ↔ R₃.',
         'The scale factors moved with their rows in the exchanges before: they are not taken again from the rows as they stand now.',
         '  R₂ ↔ R₃',
         'Column 2: R₂ ↔ R₃, the pivot in row 3.',
     ],
     [
         '2열의 피벗 찾기: 2행부터 아래로 각 행 r의 측도 |a_r2| / s_r를 이 순서로 비교합니다.',
         '  행\t|a_r2|\ts_r\t측도',
         '  R₂\t0.42857\t6.00000\t0.07143',
         '  R₃ (피벗)\t0.85714\t3.00000\t0.28571',
         '3행의 측도가 가장 크고 (0.28571), 2행 (0.07143)보다 확실히 크므로 피벗이 됩니다: R₂ ↔ R₃.',
         '배율은 앞선 행 교환에서 그 행과 함께 옮겨졌습니다: 지금의 행에서 다시 구하지 않습니다.',
         '  R₂ ↔ R₃',
         '2열: R₂ ↔ R₃, 피벗은 3행.',
     ],
    ],
    // a zero row and the zero pivot it leaves
    [ZERO_ROW, 2, ['forward', 0], {},
     [
         'Pivot search in column 1: each row r from row 1 down measures |a_r1| / s_r, in this order.',
         '  Row\t|a_r1|\ts_r\tMeasure',
         '  R₁ (pivot)\t0.00000\t0.00000\tnan',
         '  R₂\t1.00000\t1.00000\t1.00000',
         'Row 1 is a zero row: its measure is 0/0, NaN, which no comparison passes, so it keeps the pivot whatever the other rows measure.',
         'Elimination below the pivot a₁,₁ = 0.00000 in column 1, each multiplier the entry to clear divided by the pivot:',
         '  R₂ ← R₂ − (inf)·R₁',
         'The pivot of column 1 is 0: every multiplier of this pass divides by 0, and the infinities and NaNs that follow in the report come from this step. The matrix is singular.',
         'Column 2, the last, has no pivot search: its pivot is the entry that the forward phase leaves.',
         'Column 1: elimination below the pivot in row 1.',
     ],
     [
         '1열의 피벗 찾기: 1행부터 아래로 각 행 r의 측도 |a_r1| / s_r를 이 순서로 비교합니다.',
         '  행\t|a_r1|\ts_r\t측도',
         '  R₁ (피벗)\t0.00000\t0.00000\tnan',
         '  R₂\t1.00000\t1.00000\t1.00000',
         '1행은 영행입니다: 그 측도 0/0은 NaN이라 어떤 비교도 넘지 못하므로, 다른 행의 측도와 관계없이 피벗을 지킵니다.',
         '1열의 피벗 a₁,₁ = 0.00000 아래를 소거합니다. 각 배수는 없앨 원소를 피벗으로 나눈 값입니다:',
         '  R₂ ← R₂ − (inf)·R₁',
         '1열의 피벗이 0입니다: 이 소거의 모든 배수가 0으로 나누므로, 보고서에서 뒤따르는 무한대와 NaN은 이 단계에서 나옵니다. 행렬이 특이합니다.',
         '마지막 열인 2열은 피벗을 찾지 않습니다: 전진 단계가 남긴 원소가 그 피벗입니다.',
         '1열: 1행의 피벗 아래를 소거.',
     ],
    ],
    // a singular check
    [ZERO_ROW, 2, ['verification'], {},
     [
         'The largest |P − I| entry, P being the product printed here, is nan: beyond the bound of 1e-8.',
         'The matrix is singular: the product holds infinities or NaNs, and there is no inverse.',
         'The infinities and NaNs here come from the pivot 0 of column 1: the matrix is singular.',
         'Report 3: the check of the product.',
     ],
     [
         '여기 출력된 곱 P에서 |P − I|의 가장 큰 원소는 nan으로, 한계 1e-8을 넘습니다.',
         '행렬이 특이합니다: 곱에 무한대나 NaN이 있으며, 역행렬은 없습니다.',
         '여기의 무한대와 NaN은 1열의 피벗 0에서 나옵니다: 행렬이 특이합니다.',
         '보고서 3: 곱의 검산.',
     ],
    ],
    // size 1, forward
    ['5\n', 1, ['forward phase'], {},
     [
         'The forward phase, below the diagonal. A matrix of size 1 has nothing to eliminate: no pivot search, no exchange, no pass.',
         'Report 4: the forward phase, nothing to eliminate.',
     ],
     [
         '전진 단계, 대각선 아래. 크기 1의 행렬은 소거할 것이 없습니다: 피벗 찾기도, 행 교환도, 소거도 없습니다.',
         '보고서 4: 전진 단계, 소거할 것이 없음.',
     ],
    ],
    // size 1, backward
    ['5\n', 1, ['backward phase'], {},
     [
         'The backward phase, above the diagonal. A matrix of size 1 has nothing to eliminate there either: no pass.',
         'Report 4: the backward phase, nothing to eliminate.',
     ],
     [
         '후진 단계, 대각선 위. 크기 1의 행렬은 여기서도 소거할 것이 없습니다: 소거가 없습니다.',
         '보고서 4: 후진 단계, 소거할 것이 없음.',
     ],
    ],
    // fractions: the pivot a fraction, the last column's note
    [SAMPLE, 3, ['forward', 1], { fractions: true },
     [
         'Fractions: the same elimination in exact arithmetic of the data file’s numbers as written (0.1 is 1/10), along the program’s own exchanges. This is the one computation here outside the engine’s run; the reasons stay the engine’s, in its doubles.',
         'After the exchange R₂ ↔ R₃:',
         'Elimination below the pivot a₂,₂ = 3 in column 2, each multiplier the entry to clear divided by the pivot:',
         '  R₃ ← R₃ − (1/3)·R₂',
         'Column 3, the last, has no pivot search: its pivot is the entry that the forward phase leaves.',
         'Column 2: elimination below the pivot in row 2.',
     ],
     [
         '분수: 데이터 파일에 쓰인 그대로의 수(0.1은 1/10)로 같은 소거를 정확한 산술로, 프로그램의 행 교환을 따라 합니다. 여기서 엔진의 실행 밖에서 하는 유일한 계산이며, 이유는 엔진의 double로 정한 그대로입니다.',
         '행 교환 R₂ ↔ R₃ 뒤:',
         '2열의 피벗 a₂,₂ = 3 아래를 소거합니다. 각 배수는 없앨 원소를 피벗으로 나눈 값입니다:',
         '  R₃ ← R₃ − (1/3)·R₂',
         '마지막 열인 3열은 피벗을 찾지 않습니다: 전진 단계가 남긴 원소가 그 피벗입니다.',
         '2열: 2행의 피벗 아래를 소거.',
     ],
    ],
    // fractions: the exact inverse
    [SAMPLE, 3, ['result'], { fractions: true },
     [
         'Fractions: the same elimination in exact arithmetic of the data file’s numbers as written (0.1 is 1/10), along the program’s own exchanges. This is the one computation here outside the engine’s run; the reasons stay the engine’s, in its doubles.',
         'Each row of both matrices is divided by its diagonal entry of A, which leaves A the identity and B the inverse:',
         '  R₁ ← R₁ ÷ 2',
         '  R₂ ← R₂ ÷ 3',
         '  R₃ ← R₃ ÷ -2/3',
         'The inverse in exact fractions:',
         '  3/2\t-1/2\t0',
         '  -3\t5/2\t-1/2',
         '  1\t-3/2\t1/2',
         'Report 1: each row divided by its pivot.',
     ],
     [
         '분수: 데이터 파일에 쓰인 그대로의 수(0.1은 1/10)로 같은 소거를 정확한 산술로, 프로그램의 행 교환을 따라 합니다. 여기서 엔진의 실행 밖에서 하는 유일한 계산이며, 이유는 엔진의 double로 정한 그대로입니다.',
         '두 행렬의 각 행을 A의 대각 원소로 나누어, A는 단위행렬이 되고 B는 역행렬이 됩니다:',
         '  R₁ ← R₁ ÷ 2',
         '  R₂ ← R₂ ÷ 3',
         '  R₃ ← R₃ ÷ -2/3',
         '정확한 분수로 쓴 역행렬:',
         '  3/2\t-1/2\t0',
         '  -3\t5/2\t-1/2',
         '  1\t-3/2\t1/2',
         '보고서 1: 각 행을 피벗으로 나눔.',
     ],
    ],
    // fractions: a zero row's measure
    [ZERO_ROW, 2, ['forward', 0], { fractions: true },
     [
         'Fractions: the same elimination in exact arithmetic of the data file’s numbers as written (0.1 is 1/10), along the program’s own exchanges. This is the one computation here outside the engine’s run; the reasons stay the engine’s, in its doubles.',
         'In exact arithmetic the pivot of column 1 is exactly 0: the matrix is singular, whatever the doubles give.',
         'Pivot search in column 1: each row r from row 1 down measures |a_r1| / s_r, in this order.',
         '  Row\t|a_r1|\ts_r\tMeasure',
         '  R₁ (pivot)\t0\t0\tnan',
         '  R₂\t1\t1\t1',
         'Row 1 is a zero row: its measure is 0/0, NaN, which no comparison passes, so it keeps the pivot whatever the other rows measure.',
         'Elimination below the pivot a₁,₁ = 0 in column 1, each multiplier the entry to clear divided by the pivot:',
         '  R₂ ← R₂ − (inf)·R₁',
         'The pivot of column 1 is 0: every multiplier of this pass divides by 0, and the infinities and NaNs that follow in the report come from this step. The matrix is singular.',
         'Column 2, the last, has no pivot search: its pivot is the entry that the forward phase leaves.',
         'Column 1: elimination below the pivot in row 1.',
     ],
     [
         '분수: 데이터 파일에 쓰인 그대로의 수(0.1은 1/10)로 같은 소거를 정확한 산술로, 프로그램의 행 교환을 따라 합니다. 여기서 엔진의 실행 밖에서 하는 유일한 계산이며, 이유는 엔진의 double로 정한 그대로입니다.',
         '정확한 산술에서는 1열의 피벗이 정확히 0입니다: double이 무엇을 주든 행렬은 특이합니다.',
         '1열의 피벗 찾기: 1행부터 아래로 각 행 r의 측도 |a_r1| / s_r를 이 순서로 비교합니다.',
         '  행\t|a_r1|\ts_r\t측도',
         '  R₁ (피벗)\t0\t0\tnan',
         '  R₂\t1\t1\t1',
         '1행은 영행입니다: 그 측도 0/0은 NaN이라 어떤 비교도 넘지 못하므로, 다른 행의 측도와 관계없이 피벗을 지킵니다.',
         '1열의 피벗 a₁,₁ = 0 아래를 소거합니다. 각 배수는 없앨 원소를 피벗으로 나눈 값입니다:',
         '  R₂ ← R₂ − (inf)·R₁',
         '1열의 피벗이 0입니다: 이 소거의 모든 배수가 0으로 나누므로, 보고서에서 뒤따르는 무한대와 NaN은 이 단계에서 나옵니다. 행렬이 특이합니다.',
         '마지막 열인 2열은 피벗을 찾지 않습니다: 전진 단계가 남긴 원소가 그 피벗입니다.',
         '1열: 1행의 피벗 아래를 소거.',
     ],
    ],
    // whole doubles
    [SAMPLE, 3, ['forward', 0], { whole: true },
     [
         'Pivot search in column 1: each row r from row 1 down measures |a_r1| / s_r, in this order.',
         '  Row\t|a_r1|\ts_r\tMeasure',
         '  R₁ (pivot)\t2\t2\t1',
         '  R₂\t4\t4\t1',
         '  R₃\t8\t9\t0.8888888888888888',
         'No row below measures strictly more than row 1: row 1 keeps the pivot, and no exchange is printed.',
         'Row 2 measures as much (1): a tie keeps the upper row, row 1.',
         'Elimination below the pivot a₁,₁ = 2 in column 1, each multiplier the entry to clear divided by the pivot:',
         '  R₂ ← R₂ − (2)·R₁',
         '  R₃ ← R₃ − (4)·R₁',
         'Column 1: elimination below the pivot in row 1.',
     ],
     [
         '1열의 피벗 찾기: 1행부터 아래로 각 행 r의 측도 |a_r1| / s_r를 이 순서로 비교합니다.',
         '  행\t|a_r1|\ts_r\t측도',
         '  R₁ (피벗)\t2\t2\t1',
         '  R₂\t4\t4\t1',
         '  R₃\t8\t9\t0.8888888888888888',
         '아래의 어느 행도 1행보다 측도가 확실히 크지 않으므로, 1행이 피벗을 지키고 행 교환은 출력되지 않습니다.',
         '2행의 측도도 같습니다 (1): 같으면 위의 행, 1행이 피벗을 지킵니다.',
         '1열의 피벗 a₁,₁ = 2 아래를 소거합니다. 각 배수는 없앨 원소를 피벗으로 나눈 값입니다:',
         '  R₂ ← R₂ − (2)·R₁',
         '  R₃ ← R₃ − (4)·R₁',
         '1열: 1행의 피벗 아래를 소거.',
     ],
    ],
    // a check that is infinite, with no NaN: singular too, and written
    // as the program writes it (the last row's pivot is 2.2e-316, whose
    // reciprocal overflows)
    ['1 1e-300\n1 1.0000000000000002e-300\n', 2, ['verification'], {},
     [
         'The largest |P − I| entry, P being the product printed here, is inf: beyond the bound of 1e-8.',
         'The matrix is singular: the product holds infinities or NaNs, and there is no inverse.',
         'Report 5: the check of the product.',
     ],
     [
         '여기 출력된 곱 P에서 |P − I|의 가장 큰 원소는 inf로, 한계 1e-8을 넘습니다.',
         '행렬이 특이합니다: 곱에 무한대나 NaN이 있으며, 역행렬은 없습니다.',
         '보고서 5: 곱의 검산.',
     ],
    ],
];

describe('the explanation of a step', () => {
    it('says each kind of step in both languages, from the engine\'s figures', () => {
        for (const [matrix, n, which, options, english, korean] of CASES) {
            const step = stepOf(matrix, n, which);
            for (const [language, expected] of [['en', english], ['ko', korean]]) {
                const chosen = { language, whole: false, fractions: false, ...options };
                const [place, ...lines] = explanationText(step, chosen);
                assert.equal(place, language === 'en' ? `Report ${step.report.number} (${n} \u00d7 ${n})`
                                                      : `\ubcf4\uace0\uc11c ${step.report.number} (${n} \u00d7 ${n})`);
                assert.deepEqual([...lines, told(step, chosen)], expected, `${which} of ${JSON.stringify(matrix)} in ${language}`);
            }
        }
    });

    it('warns of a check beyond 1e-8, and moves the exact scale factors with their rows', () => {
        // (3, 1), (1, 0.333333334) checks at 2.98e-8, and with
        // 0.3333333334 at 1.9e-6: both nearly singular; the sample not.
        for (const [matrix, warned] of [['3 1\n1 0.333333334\n', true], ['3 1\n1 0.3333333334\n', true], [SAMPLE, false]]) {
            const said = explanationText(stepOf(matrix, matrix.trim().split('\n').length, ['verification']),
                                         { language: 'en', whole: false, fractions: false });
            assert.equal(said.some(line => line.includes('nearly singular')), warned, `${JSON.stringify(matrix)}: ${said.join(' ')}`);
        }
        // (1, 2, 3), (4, 5, 6), (7, 8, 10): column 1 exchanges R1 and R3, so
        // column 2's rows are the loaded R2 (s = 6) and R1 (s = 3).
        const search = explanationText(stepOf('1 2 3\n4 5 6\n7 8 10\n', 3, ['exchange', 1]),
                                       { language: 'en', whole: false, fractions: true });
        const rows = search.filter(line => /^ {2}R[₂₃]/.test(line) && line.includes('\t')).map(line => line.split('\t').slice(0, 3));
        assert.deepEqual(rows, [['  R\u2082', '3/7', '6'], ['  R\u2083 (pivot)', '6/7', '3']]);
    });

    it('gives each phase of size 1 a step of its own, on its own section', () => {
        const [forward, backward] = ['forward phase', 'backward phase'].map(kind => stepOf('5\n', 1, [kind]));
        assert.notEqual(forward.line, backward.line);
        assert.notDeepEqual(explanationText(forward, { language: 'en', whole: false, fractions: false }),
                            explanationText(backward, { language: 'en', whole: false, fractions: false }));
    });
});

describe('the report\'s layout as the page knows it', () => {
    it('names every section the program writes, in the order written, and its printouts\' lines', () => {
        const decode = bytes => new TextDecoder('euc-kr').decode(bytes);
        for (const [matrix, answers] of [[SAMPLE, '3\n1\n0\n-1\n'], ['1 2\n3 4\n', '2\n-1\n']]) {
            const lines = decode(runProgram(matrix, answers).output).split('\n');
            // A title stands between two rules (an empty section, of size 0 or
            // 1, leaves an empty line between its rule and the next one's).
            const rule = (/** @type {string | undefined} */ line) => /^-{10,}$/.test(line ?? '');
            const titles = lines.filter((line, k) => line !== '' && rule(lines[k - 1]) && rule(lines[k + 1]));
            const names = titles.map(sectionNamed);
            assert.ok(!names.includes(null), `a title the page does not know: ${titles[names.indexOf(null)]}`);
            const order = Object.keys(SECTIONS);
            const reportsWritten = answers.split('\n').filter(answer => answer !== '' && answer !== '-1').length;
            assert.deepEqual(names, Array.from({ length: reportsWritten }, () => order).flat());
            for (const label of lines.filter(line => line.endsWith('\ud6c4,') || line.endsWith('\ud6c4, ')))
                assert.ok(Object.values(LABELS).includes(label), label);
            assert.ok(lines.includes(PAIR_TITLE) && lines.includes(PRODUCT_NOTE));
            assert.ok(lines.some(line => line.includes(SEPARATOR)));
        }
    });
});
