// strategies.test.mjs - Compare strategies, in the browser that GJ_BROWSER
// names (harness.mjs): the pane for the report in view with a row for each
// strategy, the arithmetic's controls, the chart's text alternative, an
// inverse one action away; a matrix where the strategies differ, put in the
// data file from its seed and undone; the worksheet to print, whose PDF
// (Chromium's) holds the worksheet and the key on pages of their own; and
// all of it in Korean.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';

import { answer, editData, engine, openPage, pageErrors, pasteData, textOf, useBrowser } from './harness.mjs';

useBrowser();

const rows = page => page.evaluate(() =>
    [...document.querySelectorAll('#compare tr[data-strategy]')].map(row => row.dataset.strategy));
const setDigits = (page, digits) => page.evaluate(digits => {
    const control = document.getElementById('digits');
    control.value = String(digits);
    control.dispatchEvent(new Event('change'));
}, digits);

describe(`the strategies compared in ${engine}`, () => {
    it('sets the four strategies side by side for the report in view, in the arithmetic chosen', async () => {
        const page = await openPage({ height: 1200 });
        await pasteData(page, '0.0001 1\n1 1\n');
        await page.waitFor(() => document.getElementById('file-note').textContent.includes('4 numbers'), 10000);
        await answer(page, '2', 'waiting', 2);
        await page.click('#compare summary');
        await page.waitFor(() => document.querySelectorAll('#compare tr[data-strategy]').length === 4, 20000);
        assert.deepEqual(await rows(page), ['none', 'partial', 'scaled', 'complete']);
        await setDigits(page, 4);
        await page.waitFor(() => document.getElementById('compare').textContent.includes('4-digit rounding'), 10000);
        // No pivoting loses the first entry of the inverse: an error of 1,
        // and its pivot row parts from the others'.
        assert.equal(await textOf(page, '#compare tr[data-strategy="none"] td:nth-of-type(2)'), '1.00e+0');
        assert.equal(await textOf(page, '#compare tr[data-strategy="none"] mark'), 'R1');
        // The chart says it in words, which the drawing is labelled by.
        const said = await page.evaluate(() => {
            const svg = document.querySelector('#compare svg');
            return document.getElementById(svg.getAttribute('aria-labelledby')).textContent;
        });
        assert.match(said, /No pivoting: 1\.00e\+0; Partial pivoting: 1\.00e-4/);
        // An inverse, one action away, as the console writes the program's.
        await page.click('#compare tr[data-strategy="none"] button');
        await page.waitFor(() => document.querySelector('#compare pre.inverse') !== null, 5000);
        assert.equal(await textOf(page, '#compare pre.inverse'), '   0.00000   1.00000\n   1.00000  -0.00010');
        assert.equal(await page.evaluate(() =>
            document.querySelector('#compare tr[data-strategy="none"] button').getAttribute('aria-expanded')), 'true');
        // Chopped, as chosen.
        await page.click('#chopping');
        await page.waitFor(() => document.getElementById('compare').textContent.includes('4-digit chopping'), 10000);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('puts a matrix where they differ in the data file from its seed, and Undo has the file back', async () => {
        const page = await openPage();
        await editData(page, '5 1\n1 5\n');
        await page.click('#compare summary');
        await page.evaluate(() => { document.getElementById('seed').value = '3'; });
        await page.waitFor(() => !document.getElementById('differing').disabled, 10000);
        await page.click('#differing');
        await page.waitFor(() => !document.getElementById('undo-note').hidden, 20000);
        assert.equal(await page.evaluate(() => document.getElementById('data').value),
                     '2 43 7 -13\n72 -68 -37 -79\n16 -3 -13 -12\n46 -57 -32 -40\n');
        assert.match(await textOf(page, '#undo-note'), /size 4 where the strategies differ, made from seed 3/);
        assert.equal(await page.evaluate(() => document.getElementById('seed').value), '4');
        await page.click('#undo');
        assert.equal(await page.evaluate(() => document.getElementById('data').value), '5 1\n1 5\n');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('lays out a worksheet to print, its key on a page of its own', async () => {
        const page = await openPage();
        await pasteData(page, '2 1 1\n4 3 3\n8 7 9\n');
        await answer(page, '3', 'waiting', 2);
        await page.evaluate(() => { window.print = () => { window.printed = (window.printed ?? 0) + 1; }; });
        await page.click('#compare summary');
        await page.waitFor(() => !document.getElementById('print-worksheet').disabled, 20000);
        await page.click('#print-worksheet');
        await page.waitFor(() => window.printed === 1, 10000);
        const sheet = await page.evaluate(() => {
            const sheet = document.getElementById('worksheet');
            const key = sheet.querySelector('.key');
            return { text: sheet.innerText, blank: [...sheet.querySelectorAll(':scope > table:not(.matrix) td')].every(td => td.textContent === ''),
                     key: key.textContent };
        });
        assert.ok(sheet.blank, 'the worksheet\'s tables are empty');
        // The key in fractions: the inverse of the sample is (3/2, -1/2, 0), ...
        assert.ok(sheet.key.includes('3/2') && sheet.key.includes('-1/2') && sheet.key.includes('5/2'), sheet.key);
        if (engine === 'chromium') {
            const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-print-'));
            const file = path.join(folder, 'worksheet.pdf');
            await page.pdf(file);
            const pages = execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' }).split('\f')
                .filter(text => text.trim() !== '');
            fs.rmSync(folder, { recursive: true, force: true });
            const keyPage = pages.findIndex(text => text.trim().startsWith('Key'));
            assert.ok(keyPage > 0, `the key on a page of its own: ${pages.map(text => text.slice(0, 40)).join(' | ')}`);
            assert.match(pages[0], /Worksheet: report 1 \(3 × 3\)/);
            assert.ok(pages.slice(0, keyPage).every(text => !text.includes('3/2')), 'no figure of the key before it');
            assert.ok(!pages.join('').includes('Console'), 'the page itself is not printed');
        }
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('compares in Korean', async () => {
        const page = await openPage();
        await answer(page, '3', 'waiting', 2);
        await page.click('#language');
        await page.click('#compare summary');
        await page.waitFor(() => document.querySelectorAll('#compare tr[data-strategy]').length === 4, 20000);
        assert.equal(await textOf(page, '#compare summary'), '전략 비교');
        assert.equal((await textOf(page, '#compare tr[data-strategy="scaled"] th')).trim(), '척도 부분 피벗팅');
        assert.equal(await textOf(page, '#differing'), '전략이 갈리는 행렬');
        assert.equal(await textOf(page, '#print-worksheet'), '연습지 인쇄');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });
});
