// strategies.test.mjs - Compare strategies, in the browser that GJ_BROWSER
// names (harness.mjs): the pane for the report in view with a row for each
// strategy, the arithmetic's controls, the chart's text alternative, an
// inverse one action away; a matrix where the strategies differ, put in the
// data file from its seed and undone; the worksheet to print, whose PDF
// (Chromium's) holds the worksheet and the key on pages of their own; and
// all of it in Korean.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';

import { answer, editData, engine, openPage, pageErrors, pasteData, printedPages, PROMPT, screenText, textOf, useBrowser,
         waitFor } from '../harness.mjs';

useBrowser();

const rows = page => page.evaluate(() =>
    [...document.querySelectorAll('#compare tr[data-strategy]')].map(row => row.dataset.strategy));
const setDigits = (page, digits) => page.evaluate(digits => {
    const control = document.getElementById('digits');
    control.value = String(digits);
    control.dispatchEvent(new Event('change'));
}, digits);

// The worksheet printed for a strategy (window.print held), and what it
// holds: its title, its headings, each block's heading and last line,
// its pairs' rows and boxes, its first table of a search, whether its
// tables are blank, the key's text and figures.
async function printSheet(page, strategy) {
    await page.click(`#compare tr[data-strategy="${strategy}"] input[type="radio"]`);
    await page.evaluate(() => {
        window.printed = 0;
        window.print = () => { window.printed += 1; };
    });
    await page.waitFor(() => !document.getElementById('print-worksheet').disabled, 20000);
    await page.click('#print-worksheet');
    await page.waitFor(() => window.printed === 1, 20000);
    return page.evaluate(() => {
        const sheet = document.getElementById('worksheet');
        const key = sheet.querySelector('.key');
        const own = [...sheet.children].filter(child => child !== key);
        // Each block's heading, and the first text of its last line: the
        // last row's label, or the last paragraph's first word.
        const blocks = [...sheet.querySelectorAll('.block')].map(block => {
            const last = block.lastElementChild;
            const text = last instanceof HTMLTableElement
                ? [...last.rows].at(-1).cells[0].textContent || [...last.rows].at(-1).cells[1]?.textContent || ''
                : last.textContent;
            return { heading: block.querySelector('h3').textContent, last: text.trim().split(/\s+/)[0] };
        });
        return {
            title: sheet.querySelector('h2').textContent,
            text: own.map(child => child.innerText).join('\n'),
            headings: own.flatMap(child => [...child.querySelectorAll('h3')].map(h => h.textContent)),
            blocks,
            pairs: own.flatMap(child => [...child.querySelectorAll('table.pair')]).map(table =>
                [table.tBodies[0].rows.length, table.tBodies[0].rows[0].cells.length - 1]),
            searches: own.flatMap(child => [...child.querySelectorAll('table.search')])
                .map(table => [...table.tHead.rows[0].cells].map(cell => cell.textContent)),
            blank: own.flatMap(child => [...child.querySelectorAll('table:not(.matrix) td')]).every(td => td.textContent === ''),
            matrix: sheet.querySelector('table.matrix').textContent,
            key: key.innerText,
            keyFigures: [...key.querySelectorAll('td')].map(td => td.textContent).filter(text => text !== ''),
        };
    });
}

// The seed field's text replaced by typing.
async function typeSeed(page, text) {
    await page.focus('#seed');
    await page.press('a', ['Control']);
    await page.press('Delete');
    await page.type(text);
}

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
        assert.equal(await textOf(page, '#compare tr[data-strategy="none"] mark'), 'R\u2081');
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
        // Chopped, as chosen, with chopping's figures: (3, 1), (1, 2)'s
        // errors are 5.00e-4 rounded and 3.33e-4 chopped.
        await pasteData(page, '3 1\n1 2\n');
        await answer(page, '2', 'waiting', 3);
        await page.waitFor(() => /5\.00e-4/.test(document.getElementById('compare-body').textContent), 20000);
        await page.click('#chopping');
        await page.waitFor(() => document.getElementById('compare').textContent.includes('4-digit chopping'), 10000);
        assert.equal(await textOf(page, '#compare tr[data-strategy="scaled"] td:nth-of-type(2)'), '3.33e-4');
        // The strategy chosen for the worksheet stays chosen while another's
        // inverse is shown.
        await page.click('#compare tr[data-strategy="partial"] input[type="radio"]');
        await page.click('#compare tr[data-strategy="scaled"] button');
        await page.waitFor(() => /scaled partial/i.test(document.querySelector('#compare pre.inverse')?.getAttribute('aria-label') ?? ''), 5000);
        assert.equal(await page.evaluate(() => document.querySelector('#compare input[type="radio"]:checked').value), 'partial');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('puts a matrix where they differ in the data file from its seed, answers its size, and Undo has the file back', async () => {
        const page = await openPage();
        await editData(page, '5 1\n1 5\n');
        await page.click('#compare summary');
        await page.waitFor(() => !document.getElementById('differing').disabled, 10000);
        await typeSeed(page, '3');
        await page.click('#differing');
        // At the prompt with nothing typed: its size is answered, echoed as
        // a typed answer, and the report runs.
        await waitFor(page, 'waiting', 2);
        assert.equal(await page.evaluate(() => document.getElementById('data').value),
                     '2 43 7 -13\n72 -68 -37 -79\n16 -3 -13 -12\n46 -57 -32 -40\n');
        assert.match(await textOf(page, '#undo-note'), /size 4 where the strategies differ, made from seed 3/);
        assert.equal(await textOf(page, '#differing-note'),
                     'The matrix of size 4 from seed 3 is in the data file, and its size is answered at the prompt.');
        assert.ok((await screenText(page)).includes(`${PROMPT}4\n`), 'the size echoed at the prompt');
        assert.equal(await page.evaluate(() => document.getElementById('differing-note').getAttribute('aria-live')), 'polite');
        // The seed used stays shown; another put keeps the student's own
        // file one Undo away.
        assert.equal(await page.evaluate(() => document.getElementById('seed').value), '3');
        await page.focus('#answer');
        await page.type('2');
        await typeSeed(page, '5');
        await page.click('#differing');
        await page.waitFor(() => /seed 5/.test(document.getElementById('differing-note').textContent), 20000);
        assert.equal(await textOf(page, '#differing-note'),
                     'The matrix of size 4 from seed 5 is in the data file: type 4 at the prompt for its report.');
        assert.equal(await page.evaluate(() => document.getElementById('answer').value), '2');
        await page.click('#undo');
        assert.equal(await page.evaluate(() => document.getElementById('data').value), '5 1\n1 5\n');
        // A seed beyond the generator's 32 bits is refused, and changes nothing.
        await typeSeed(page, '4294967296');
        await page.click('#differing');
        await page.waitFor(() => /4294967295/.test(document.getElementById('differing-note').textContent), 10000);
        assert.equal(await textOf(page, '#differing-note'),
                     'A seed is a whole number from 0 to 4294967295, not \u201c4294967296\u201d: type another.');
        assert.equal(await page.evaluate(() => document.getElementById('data').value), '5 1\n1 5\n');
        // A size asked for: seed 3, whose own is 4, of size 3.
        await typeSeed(page, '3');
        await page.evaluate(() => {
            const size = document.getElementById('differing-size');
            size.value = '3';
            size.dispatchEvent(new Event('change'));
        });
        await page.click('#differing');
        await page.waitFor(() => /size 3 from seed 3/.test(document.getElementById('differing-note').textContent), 20000);
        assert.equal((await page.evaluate(() => document.getElementById('data').value)).trim().split('\n').length, 3);
        // The seed and size are kept for the next visit.
        await page.reload();
        await waitFor(page, 'waiting', 1);
        await page.click('#compare summary');
        await page.waitFor(() => !document.getElementById('differing').disabled, 10000);
        assert.deepEqual(await page.evaluate(() => [document.getElementById('seed').value,
                                                    document.getElementById('differing-size').value]), ['3', '3']);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('draws the comparison that its heading names, however fast the arithmetic changes', async () => {
        const page = await openPage();
        await pasteData(page, '0.0001 1\n1 1\n');
        await page.waitFor(() => document.getElementById('file-note').textContent.includes('4 numbers'), 10000);
        await answer(page, '2', 'waiting', 2);
        // Opened, and two changes of Digits, in one task, while the engine
        // is still on its way.
        await page.evaluate(() => {
            document.querySelector('#compare summary').click();
            const digits = document.getElementById('digits');
            for (const value of ['4', '3']) {
                digits.value = value;
                digits.dispatchEvent(new Event('change'));
            }
        });
        await page.waitFor(() => document.querySelectorAll('#compare tr[data-strategy]').length === 4, 20000);
        await page.waitFor(() => /3-digit rounding/.test(document.getElementById('compare-body').textContent), 10000);
        // 3 digits: no pivoting's inverse is (0, 1), (1, -0.0001).
        assert.equal(await textOf(page, '#compare tr[data-strategy="none"] td:nth-of-type(2)'), '1.00e+0');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('gives the comparison the width it needs, no figure or word broken, in both languages at both sizes', async () => {
        for (const [width, height] of [[1280, 900], [390, 844]])
            for (const language of ['en', 'ko']) {
                const page = await openPage({ width, height });
                await pasteData(page, '1 2 9\n3 1 2\n2 8 1\n');
                await page.waitFor(() => document.getElementById('file-note').textContent.includes('9 numbers'), 10000);
                await answer(page, '3', 'waiting', 2);
                if (language === 'ko')
                    await page.click('#language');
                // On a phone, from the steps, whose strip of the console
                // stays above them.
                if (width < 800)
                    await page.click('.panes a[data-pane="steps"]');
                await page.click('#compare summary');
                await page.waitFor(() => document.querySelectorAll('#compare tr[data-strategy]').length === 4, 20000);
                const broken = await page.evaluate(() => {
                    const found = [];
                    for (const cell of document.querySelectorAll('#compare th, #compare td, #compare p, #compare figcaption')) {
                        const walker = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
                        for (let node = walker.nextNode(); node !== null; node = walker.nextNode())
                            // A word: a run of letters, digits and signs; a line
                            // may break at a blank or before a bracket.
                            for (const word of node.data.matchAll(/[^\s(]+|\([^\s(]*/g)) {
                                const range = document.createRange();
                                range.setStart(node, word.index);
                                range.setEnd(node, word.index + word[0].length);
                                const lines = new Set([...range.getClientRects()].filter(box => box.width > 0)
                                    .map(box => Math.round(box.top)));
                                if (lines.size > 1)
                                    found.push(word[0]);
                            }
                    }
                    return found;
                });
                assert.deepEqual(broken, [], `${width}, ${language}: words broken across lines`);
                if (width > 800) {
                    // As wide as it needs: wider than the steps' column was.
                    const tableWidth = await page.evaluate(() => document.querySelector('#compare table').offsetWidth);
                    assert.ok(tableWidth > 500, `the table is ${tableWidth} px wide`);
                } else {
                    // On a phone, Compare has the screen: no strip of the
                    // console stays above it.
                    assert.equal(await page.evaluate(() => document.body.dataset.pane), 'compare');
                    assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('.console-pane')).position),
                                 'static');
                }
                if (process.env.GJ_SCREENSHOT && engine === 'chromium')
                    await page.screenshot(process.env.GJ_SCREENSHOT.replace(/\.png$/, `-compare-${width}-${language}.png`));
                assert.deepEqual(await pageErrors(page), []);
                await page.close();
            }
    });

    it('names complete pivoting\'s pivot by row and column, says when there is nothing to compare, and labels the chart', async () => {
        const page = await openPage();
        await pasteData(page, '1 2 9\n3 1 2\n2 8 1\n');
        await page.waitFor(() => document.getElementById('file-note').textContent.includes('9 numbers'), 10000);
        await answer(page, '3', 'waiting', 2);
        await page.click('#compare summary');
        await page.waitFor(() => document.querySelectorAll('#compare tr[data-strategy]').length === 4, 20000);
        assert.equal(await textOf(page, '#compare tr[data-strategy="complete"] td.pivots'), 'R\u2081 (column 3) R\u2083 (column 2)');
        // Only the first column where they part is marked, in every row.
        assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#compare td.pivots')]
            .map(cell => [...cell.querySelectorAll('mark')].map(mark => mark.textContent))),
                         [['R\u2081'], ['R\u2082'], ['R\u2082'], ['R\u2081 (column 3)']]);
        assert.match(await textOf(page, '#compare-body'), /The strategies part at column 1/);
        // The chart: its bars named as the page names the strategies, in a
        // size that reads; its text alternative one sentence.
        const chart = await page.evaluate(() => ({
            names: [...document.querySelectorAll('#compare svg text.name')].map(text => text.textContent),
            heights: [...document.querySelectorAll('#compare svg text.name')].map(text => text.getBoundingClientRect().height),
            said: document.getElementById('compare-chart-said').textContent,
        }));
        assert.deepEqual(chart.names, ['None', 'Partial', 'Scaled', 'Complete']);
        assert.ok(chart.heights.every(height => height >= 12), `the bars' names ${chart.heights} px tall`);
        assert.ok(!/\.;|\.\.$/.test(chart.said) && chart.said.endsWith('.'), chart.said);
        // Each Show button's name begins with what it shows.
        const buttons = await page.evaluate(() => [...document.querySelectorAll('#compare tr[data-strategy] button')]
            .map(button => [button.textContent, button.getAttribute('aria-label')]));
        assert.ok(buttons.every(([text, name]) => name.startsWith(text)), JSON.stringify(buttons));
        // A report of size 1.
        await answer(page, '1', 'waiting', 3);
        await page.waitFor(() => /size 1 has nothing to compare/.test(document.getElementById('compare-body').textContent), 10000);
        // In Korean, a failed strategy too: (1, 1), (1, 1.01) in 2 digits
        // is (1, 1), (1, 1), whose second pivot is 0.
        await pasteData(page, '1 1\n1 1.01\n');
        await page.waitFor(() => document.getElementById('file-note').textContent.includes('4 numbers'), 10000);
        await answer(page, '2', 'waiting', 4);
        await setDigits(page, 2);
        await page.click('#language');
        await page.waitFor(() => document.querySelectorAll('#compare svg text.name').length === 4 &&
                                 document.querySelector('#compare svg text.name').textContent === '없음', 20000);
        const said = await textOf(page, '#compare-chart-said');
        assert.ok(said.includes('피벗팅 없음: 2열에서 피벗 0;') && !/\.;|\.\.$/.test(said), said);
        // The failed strategy's row keeps its cells under their headings:
        // the failure across the three figures' columns, the button under
        // its own.
        const failed = await page.evaluate(() => {
            const row = document.querySelector('#compare tr[data-strategy="none"]');
            const head = document.querySelector('#compare thead tr');
            const spans = [...row.cells].map(cell => cell.colSpan);
            return { spans, headings: head.cells.length, button: row.cells[row.cells.length - 1].querySelector('button') !== null };
        });
        assert.deepEqual(failed, { spans: [1, 1, 3, 1], headings: 6, button: true });
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('lays out a worksheet to print, its key on pages of its own, no block split across pages', async () => {
        for (const language of ['en', 'ko']) {
            const page = await openPage();
            await editData(page, '5 1\n1 5\n');
            await page.click('#compare summary');
            await page.waitFor(() => !document.getElementById('differing').disabled, 10000);
            await typeSeed(page, '3');
            await page.click('#differing');
            await waitFor(page, 'waiting', 2);
            if (language === 'ko')
                await page.click('#language');
            const sheet = await printSheet(page, 'scaled');
            assert.ok(sheet.blank, 'the worksheet\'s tables are empty');
            // A box for each entry of the pair after each pass: 3 forward
            // and 3 backward passes of size 4, 4 rows of 8 boxes each.
            assert.deepEqual(sheet.pairs, Array(6).fill([4, 8]));
            // Titled with its exercise's code, which Open an exercise takes.
            assert.equal(sheet.title, language === 'en'
                ? 'Worksheet: report 1 (4 × 4), seed 3, IEEE double; exercise code 1412 3168 6041 91'
                : '연습지: 보고서 1 (4 × 4), 시드 3, IEEE double; 문제 코드 1412 3168 6041 91');
            assert.ok(sheet.headings.includes(language === 'en' ? 'The verification' : '검산'), sheet.headings.join('|'));
            if (engine === 'chromium')
                for (const margin of [undefined, '0', '10mm']) {
                    const pages = await printedPages(page, margin === undefined ? { preferCSSPageSize: true }
                        : { margin: { top: margin, bottom: margin, left: margin, right: margin } });
                    const keyPage = pages.findIndex(text => text.trim().startsWith(language === 'en' ? 'Key' : '답'));
                    assert.ok(keyPage > 0, `the key on a page of its own: ${pages.map(text => text.slice(0, 40)).join(' | ')}`);
                    assert.ok(!pages.join('').includes(language === 'en' ? 'Console' : '콘솔'), 'the page itself is not printed');
                    // Each block, its heading to its last line, on one page.
                    const split = [];
                    const text = pages.join('\f');
                    let from = 0;
                    for (const { heading, last } of sheet.blocks) {
                        const at = text.indexOf(heading, from);
                        assert.ok(at >= 0, `${heading} printed: ${JSON.stringify(text.slice(0, 600))}`);
                        const end = text.indexOf(last, at + heading.length);
                        if (end < 0 || text.slice(at, end).includes('\f'))
                            split.push(heading);
                        from = at + heading.length;
                    }
                    assert.deepEqual(split, [], `${language}, margin ${margin}: blocks split across pages`);
                }
            assert.deepEqual(await pageErrors(page), []);
            await page.close();
        }
    });

    it('writes the key as a student works it, and stops a strategy that meets a pivot of 0 where it does', async () => {
        const page = await openPage();
        await pasteData(page, '2 1 1\n4 3 3\n8 7 9\n');
        await answer(page, '3', 'waiting', 2);
        await page.click('#compare summary');
        await page.waitFor(() => document.querySelectorAll('#compare tr[data-strategy]').length === 4, 20000);
        // The sample's key in fractions: its inverse (3/2, -1/2, 0), ...
        const scaled = await printSheet(page, 'scaled');
        assert.ok(scaled.key.includes('3/2') && scaled.key.includes('-1/2') && scaled.key.includes('5/2'), scaled.key);
        assert.deepEqual(scaled.headings.filter(heading => /above the pivot/.test(heading)),
                         ['Column 3: the elimination above the pivot', 'Column 2: the elimination above the pivot']);
        // Partial pivoting's search: a row a candidate, |a_r1| alone.
        const partial = await printSheet(page, 'partial');
        assert.deepEqual(partial.searches[0], ['Row', '|a_r1|']);
        assert.ok(!partial.headings.includes('Scale factors'));
        // Complete pivoting's pivot by its row and column.
        const complete = await printSheet(page, 'complete');
        assert.match(complete.key, /Pivot \(its row and its column\): R\u2083 \(column 3\)/);
        // In k digits, k digits: (3, 1), (1, 2) in 3 digits.
        await pasteData(page, '3 1\n1 2\n');
        await answer(page, '2', 'waiting', 3);
        await page.waitFor(() => /Report 2/.test(document.getElementById('steps').textContent), 10000);
        await setDigits(page, 3);
        await page.waitFor(() => /3-digit rounding/.test(document.getElementById('compare-body').textContent), 20000);
        const three = await printSheet(page, 'scaled');
        const significant = figure => figure.replace(/^-/, '').replace('.', '').replace(/^0+/, '').length;
        assert.ok(three.keyFigures.includes('0.333') && three.keyFigures.every(figure => significant(figure) <= 3),
                  three.keyFigures.join(' '));
        // In double, a fraction only where it is one of a denominator of
        // at most three digits: the measure 0.3333 / 1 stays a decimal.
        await pasteData(page, '0.3333 1\n1 1\n');
        await answer(page, '2', 'waiting', 4);
        await page.waitFor(() => /Report 3/.test(document.getElementById('steps').textContent), 10000);
        await setDigits(page, 0);
        await page.waitFor(() => /IEEE double/.test(document.getElementById('compare-body').textContent), 20000);
        const near = await printSheet(page, 'scaled');
        assert.ok(near.keyFigures.includes('0.33330') && !near.keyFigures.includes('1/3'), near.keyFigures.join(' '));
        // Partial pivoting on (2, -49, 19), (-73, -75, 76), (-20, 13, 7) in
        // 3-digit chopping meets a pivot of 0 in column 3.
        await pasteData(page, '2 -49 19\n-73 -75 76\n-20 13 7\n');
        await answer(page, '3', 'waiting', 5);
        await page.waitFor(() => /Report 4/.test(document.getElementById('steps').textContent), 10000);
        await setDigits(page, 3);
        await page.click('#chopping');
        await page.waitFor(() => /3-digit chopping/.test(document.getElementById('compare-body').textContent), 20000);
        const failing = await printSheet(page, 'partial');
        assert.ok(!/nan|inf/.test(failing.key), failing.key);
        assert.ok(failing.text.includes('This strategy meets a pivot of 0 in column 3'), failing.text);
        assert.ok(failing.key.includes('This strategy meets a pivot of 0 in column 3'), failing.key);
        assert.ok(!failing.headings.some(heading => /above the pivot|Divisors/.test(heading)), failing.headings.join('|'));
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
