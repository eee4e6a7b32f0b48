// work.test.mjs - Check my work and Practice, in the browser that
// GJ_BROWSER names (harness.mjs), as a student uses them: the fields of
// each kind of step, a verdict told once, the marks on the first figure
// that differs (its field, the pane's figure, the console's entry),
// Practice covering the report from the step in view on (Find and Copy
// printout not reaching it) and uncovering the step once its figures
// match, all by keyboard and in Korean.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { answer, engine, findStatus, goTo, hearCopies, lastCopy, openPage, pageErrors, textOf, texts,
         useBrowser } from './harness.mjs';

useBrowser();

const fieldKeys = page => page.evaluate(() =>
    [...document.querySelectorAll('#check-fields [data-key]')].map(field => field.dataset.key));
const names = page => page.evaluate(() =>
    [...document.querySelectorAll('#check-fields [data-key]')].map(field => field.getAttribute('aria-label')));

// Goes to a place and waits until the check's fields are those of its step.
async function stepFields(page, label, first) {
    await goTo(page, label);
    await page.waitFor(first => document.querySelector('#check-fields [data-key]')?.dataset.key === first, 10000, first);
}

// Types into the fields, by keyboard, then checks with Enter (Ctrl+Enter
// from a text area) and waits for the verdict.
async function check(page, figures) {
    await page.evaluate(() => { document.getElementById('check-verdict').textContent = ''; });
    for (const [key, text] of Object.entries(figures)) {
        await page.focus(`#check-${key}`);
        await page.press('a', ['Control']);
        await page.press('Delete');
        await page.type(text);
    }
    const last = Object.keys(figures).at(-1);
    if (last === 'pair' || last === 'inverse')
        await page.press('Enter', ['Control']);
    else
        await page.press('Enter');
    await page.waitFor(() => document.getElementById('check-verdict').textContent !== '', 20000);
    return page.evaluate(() => [...document.querySelectorAll('#check-verdict p')].map(p => p.textContent));
}

const report = title => `Report 1 (3 \u00d7 3): ${title}`;

describe(`the student's work checked in ${engine}`, () => {
    it('gives each step its fields, tells one verdict, and marks the first figure that differs', async () => {
        const page = await openPage();
        await answer(page, '3', 'waiting', 2);
        await page.click('#check summary');
        await stepFields(page, report(texts.original), 's0');
        assert.deepEqual(await fieldKeys(page), ['s0', 's1', 's2']);
        assert.deepEqual(await names(page), ['s\u2081', 's\u2082', 's\u2083']);
        assert.deepEqual(await check(page, { s0: '2', s1: '4', s2: '9' }),
                         ['All your figures match.', 'Checked from the engine\u2019s pair before this step, the one ' +
                          'the console shows.']);
        // The live region holds the one verdict, said as it comes.
        assert.equal(await page.evaluate(() => document.getElementById('check-verdict').getAttribute('aria-live')), 'polite');
        // Column 1: its search and its pass in one step.
        await stepFields(page, report('column 1, no exchange'), 'entry0');
        assert.deepEqual(await fieldKeys(page), ['entry0', 'scale0', 'measure0', 'entry1', 'scale1', 'measure1', 'entry2',
                                                 'scale2', 'measure2', 'pivot', 'm1', 'm2', 'pair']);
        assert.equal((await names(page))[8], 'measure of R\u2083');
        const said = await check(page, { m1: '2', m2: '5' });
        assert.equal(said[0], 'The first figure that differs: m\u2083\u2081: you have 5, the engine has 4.');
        assert.equal(await page.evaluate(() => document.getElementById('check-m2').getAttribute('aria-invalid')), 'true');
        await page.waitFor(() => document.querySelector('#steps .differs')?.textContent.includes('R\u2083 \u2190'), 5000);
        // One entry of the pair off: the console's entry marked, where the
        // pair after the pass shows it (row 3, column 3).
        await page.evaluate(() => { document.getElementById('check-m2').value = ''; });
        const arithmetic = await check(page, { pair: '2 1 1 1 0 0\n0 1 1 -2 1 0\n0 3 6 -4 0 1' });
        assert.ok(arithmetic.at(-1).includes('an arithmetic slip'), arithmetic.join(' '));
        await page.waitFor(() => document.querySelector('#marks .check-entry') !== null, 5000);
        const [mark, shown] = await page.evaluate(() => {
            const box = document.querySelector('#marks .check-entry').getBoundingClientRect();
            const line = [...document.getElementById('lines').children].find(node => {
                const at = node.getBoundingClientRect();
                return at.top <= box.top + 2 && at.bottom >= box.bottom - 2;
            });
            const text = line.firstChild;
            const at = text.data.indexOf('5.00000');
            const range = document.createRange();
            range.setStart(text, at);
            range.setEnd(text, at + 7);
            const field = range.getBoundingClientRect();
            return [[Math.round(box.left), Math.round(box.width)], [Math.round(field.left), Math.round(field.width)]];
        });
        assert.ok(Math.abs(mark[0] - shown[0]) <= 1 && Math.abs(mark[1] - shown[1]) <= 1, `mark ${mark}, field ${shown}`);
        // Each other kind of step.
        await stepFields(page, report(texts.backward), 'm1');
        assert.deepEqual(await fieldKeys(page), ['m1', 'm0', 'pair']);
        await stepFields(page, report(texts.result), 'divisor0');
        assert.deepEqual(await fieldKeys(page), ['divisor0', 'divisor1', 'divisor2', 'inverse']);
        await stepFields(page, report(texts.verification), 'check');
        // What was typed stays with its step.
        await stepFields(page, report(texts.original), 's0');
        assert.equal(await page.evaluate(() => document.getElementById('check-s2').value), '9');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('covers the report from the step in view while practising, and uncovers a step once its figures match', async () => {
        const page = await openPage();
        await hearCopies(page);
        await answer(page, '3', 'waiting', 2);
        await page.click('#check summary');
        await stepFields(page, report('column 1, no exchange'), 'entry0');
        await page.click('#practice');
        // The step's printout and what follows it are covered: the lines
        // laid out show the note and nothing after it.
        await page.waitFor(() => [...document.getElementById('lines').children]
            .some(node => node.textContent.startsWith('Covered for practice')), 10000);
        const shown = await page.evaluate(() => [...document.getElementById('lines').children].map(node => node.textContent));
        const note = shown.findIndex(line => line.startsWith('Covered for practice'));
        assert.ok(shown.slice(note + 1).every(line => line === ''), shown.slice(note).join('|'));
        assert.ok(shown.slice(0, note).includes(texts.forward), 'the pair before the step stays');
        assert.match(await textOf(page, '#steps'), /Covered for practice/);
        assert.equal(await page.evaluate(() => document.getElementById('practice-show').hidden), false);
        // Find does not reach what is covered, nor does Copy printout.
        await page.focus('#find-text');
        await page.type(texts.backward);
        await page.press('Enter');
        assert.equal(await findStatus(page), `\u201c${texts.backward}\u201d is not found below.`);
        await page.evaluate(() => { document.getElementById('console').scrollTop = 1e9; });
        await page.click('#copy-printout');
        await page.waitFor(() => document.getElementById('said').textContent !== '', 5000);
        assert.equal(await textOf(page, '#said'), 'There is no printout at or below the top of the view.');
        // The right figures uncover the step: its printout comes back, and
        // the cover moves on to the next step.
        await stepFields(page, report('column 1, no exchange'), 'entry0');
        assert.equal((await check(page, { m1: '2', m2: '4' }))[0], 'All your figures match.');
        await page.waitFor(() => [...document.getElementById('lines').children]
            .some(node => node.textContent.startsWith('elimination')), 10000);
        await page.waitFor(() => !/Covered for practice/.test(document.getElementById('steps').textContent), 10000);
        // Show this step, at the next one.
        await page.click('#next-step');
        await page.waitFor(() => !document.getElementById('practice-show').hidden, 10000);
        await page.click('#practice-show');
        await page.waitFor(() => /Row 3 measures the most/.test(document.getElementById('steps').textContent), 10000);
        // Practice off: nothing covered.
        await page.click('#practice');
        await page.waitFor(() => ![...document.getElementById('lines').children]
            .some(node => node.textContent.startsWith('Covered for practice')), 10000);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('checks in Korean, and in the arithmetic the student chose', async () => {
        const page = await openPage();
        await answer(page, '3', 'waiting', 2);
        await page.click('#language');
        await page.click('#check summary');
        await goTo(page, 'Report 1 (3 \u00d7 3): 2. Forward'.replace('Report 1', '\ubcf4\uace0\uc11c 1'));
        await page.waitFor(() => document.querySelector('#check-fields [data-key]')?.dataset.key === 'entry0', 10000);
        assert.equal((await names(page))[2], 'R\u2081\uc758 \uce21\ub3c4');
        assert.deepEqual(await check(page, { m1: '2', m2: '4' }),
                         ['넣은 수가 모두 맞습니다.', '콘솔이 보여 주는, 이 단계 앞의 엔진의 두 행렬에서부터 확인했습니다.']);
        // In 3-digit chopping, checked against that run.
        await page.evaluate(() => {
            const digits = document.getElementById('digits');
            digits.value = '3';
            digits.dispatchEvent(new Event('change'));
        });
        await page.click('#chopping');
        const chopped = await check(page, { m1: '2' });
        assert.equal(chopped[1], '엔진이 3자리 버림으로 한 실행과, 이 단계 앞의 그 두 행렬에서부터 확인했습니다.');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });
});
