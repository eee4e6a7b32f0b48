// steps.test.mjs - the steps pane, in the browser that GJ_BROWSER names
// (harness.mjs): what it says of the printout at the top of the console,
// from the engine's own numbers: the scale factors, a tie that keeps the
// upper row, an exchange chosen by the scale factors that moved with their
// rows, a zero row's NaN measure and the zero pivot it leaves, sizes 1 and
// 0, the check of the verification, in English and in Korean; and the
// page's layout, in which the steps and the run's controls fit.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { answer, editData, engine, findStatus, goTo, openPage, pageErrors, pause, textOf, useBrowser } from './harness.mjs';

useBrowser();

// The pane's text once it shows the step of the place gone to.
async function stepsAt(page, label) {
    await goTo(page, label);
    return settled(page);
}

async function settled(page) {
    let last = null;
    for (let tries = 0; tries < 50; ++tries) {
        await pause(40);
        const now = await textOf(page, '#steps');
        if (now === last)
            return now;
        last = now;
    }
    return last;
}

async function findText(page, query) {
    await page.focus('#find-text');
    await page.press('a', ['Control']);
    await page.type(query);
    await page.press('Enter');
    await findStatus(page);
    return settled(page);
}

const SOURCE = 'Every figure here is one that the engine itself used in this report.';

describe(`the steps in ${engine}`, () => {
    it('explains each step of the sample from the engine\'s numbers', async () => {
        const page = await openPage();
        await answer(page, '3', 'waiting', 2);
        assert.equal(await stepsAt(page, 'Report 1 (3 \u00d7 3): 1. Original'),
                     'Report 1 (3 \u00d7 3)' +
                     'Scale factors s: the largest magnitude in each row of the loaded matrix, taken once and moved ' +
                     'with its row in every exchange: s\u2081 = 2.00000, s\u2082 = 4.00000, s\u2083 = 9.00000.' + SOURCE);
        // Column 1: rows 1 and 2 both measure 1, and the tie keeps row 1.
        assert.equal(await stepsAt(page, 'Report 1 (3 \u00d7 3): 2. Forward'),
                     'Report 1 (3 \u00d7 3)' +
                     'Pivot search in column 1: each row r from row 1 down measures |a_r1| / s_r, in this order.' +
                     'Row|a_r1|s_rMeasure' +
                     'R\u2081 (pivot)2.000002.000001.00000' +
                     'R\u20824.000004.000001.00000' +
                     'R\u20838.000009.000000.88889' +
                     'No row below measures strictly more than row 1: row 1 keeps the pivot, and no exchange is printed.' +
                     'Row 2 measures as much (1.00000): a tie keeps the upper row, row 1.' +
                     'Elimination below the pivot a\u2081,\u2081 = 2.00000 in column 1, each multiplier the entry to ' +
                     'clear divided by the pivot:' +
                     'R\u2082 \u2190 R\u2082 \u2212 (2.00000)\u00b7R\u2081' +
                     'R\u2083 \u2190 R\u2083 \u2212 (4.00000)\u00b7R\u2081' + SOURCE);
        // Column 2: the scale factors 4 and 9 moved with their rows choose
        // row 3 (1/4 against 3/9); taken again from the rows as they stand,
        // (0, 1, 1) and (0, 3, 5), they would choose row 2 (1 against 3/5).
        assert.equal(await findText(page, 'row_exchange'),
                     'Report 1 (3 \u00d7 3)' +
                     'Pivot search in column 2: each row r from row 2 down measures |a_r2| / s_r, in this order.' +
                     'Row|a_r2|s_rMeasure' +
                     'R\u20821.000004.000000.25000' +
                     'R\u2083 (pivot)3.000009.000000.33333' +
                     'Row 3 measures the most (0.33333), strictly more than row 2 (0.25000), so it takes the pivot: ' +
                     'R\u2082 \u2194 R\u2083.' +
                     'The scale factors moved with their rows in the exchanges before: they are not taken again from ' +
                     'the rows as they stand now.' + SOURCE);
        assert.match(await stepsAt(page, 'Report 1 (3 \u00d7 3): 3. Backward'),
                     /Elimination above the pivot a\u2083,\u2083 = -0\.66667 in column 3, which the forward phase left; the backward phase makes no pivot search:R\u2082 \u2190 R\u2082 \u2212 \(-7\.50000\)\u00b7R\u2083R\u2081 \u2190 R\u2081 \u2212 \(-1\.50000\)\u00b7R\u2083/);
        assert.match(await stepsAt(page, 'Report 1 (3 \u00d7 3): 4. Result'),
                     /R\u2081 \u2190 R\u2081 \u00f7 2\.00000R\u2082 \u2190 R\u2082 \u00f7 3\.00000R\u2083 \u2190 R\u2083 \u00f7 -0\.66667/);
        assert.match(await stepsAt(page, 'Report 1 (3 \u00d7 3): 5. Verification'),
                     /The largest \|P \u2212 I\| entry, P being the product printed here, is 4\.44e-16: within the bound of 1e-8\./);
        // In Korean.
        await page.click('#language');
        assert.match(await settled(page), /\|P \u2212 I\|의 가장 큰 원소는 4\.44e-16로, 한계 1e-8 안에 있습니다\./);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('says what a zero row and a zero pivot do, and that sizes 1 and 0 have nothing to eliminate', async () => {
        const page = await openPage();
        await editData(page, '0 0\n1 1\n');
        await pause(400);
        await answer(page, '2', 'waiting', 2);
        const forward = await stepsAt(page, 'Report 1 (2 \u00d7 2): 2. Forward');
        assert.ok(forward.includes('R\u2081 (pivot)0.000000.00000nan'), forward);
        assert.ok(forward.includes('Row 1 is a zero row: its measure is 0/0, NaN, which no comparison passes, so it ' +
                                   'keeps the pivot whatever the other rows measure.'), forward);
        assert.ok(forward.includes('R\u2082 \u2190 R\u2082 \u2212 (inf)\u00b7R\u2081'), forward);
        assert.ok(forward.includes('The pivot of column 1 is 0: every multiplier of this pass divides by 0'), forward);
        const check = await stepsAt(page, 'Report 1 (2 \u00d7 2): 5. Verification');
        assert.ok(check.includes('is nan: beyond the bound of 1e-8.'), check);
        assert.ok(check.includes('The matrix is singular: the product holds infinities or NaNs, and there is no inverse.'), check);
        assert.ok(check.includes('come from the pivot 0 of column 1'), check);
        await answer(page, '1 0', 'waiting', 4);
        assert.ok((await stepsAt(page, 'Report 2 (1 \u00d7 1): 2. Forward')).includes(
            'A matrix of size 1 has nothing to eliminate: no pivot search, no exchange, no pass.'));
        assert.ok((await stepsAt(page, 'Report 3 (0 \u00d7 0): 3. Backward')).includes(
            'A matrix of size 0 has nothing to eliminate'));
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    for (const [width, height] of [[1280, 900], [1366, 768]])
        it(`fits the data, the console, the steps and the run's controls at ${width} \u00d7 ${height}`, async () => {
            const page = await openPage({ width, height });
            const outside = await page.evaluate(() => ['data', 'console', 'steps', 'stop', 'save-utf8', 'save-cp949', 'status']
                .filter(id => {
                    const box = document.getElementById(id).getBoundingClientRect();
                    return box.top < 0 || box.bottom > window.innerHeight || box.left < 0 || box.right > window.innerWidth;
                }));
            assert.deepEqual(outside, []);
            await page.close();
        });
});
