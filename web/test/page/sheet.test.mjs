// sheet.test.mjs - Work on the page, in the browser that GJ_BROWSER names
// (harness.mjs), as a student uses it: the whole solution typed by
// keyboard, a grid one stop of Tab whose arrow keys move from cell to
// cell, a paste of the console's rows, the marks told on each step and
// once in the summary, in English and in Korean; the sheet kept across a
// reload, saved as a file and opened again; a file from outside refused
// with its reason and its markup never read.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';

import { answer, engine, focused, openPage, openTab, pageErrors, pasteData, printedPages, saved, useBrowser,
         violations } from '../harness.mjs';

useBrowser();

// Every rule chooses other rows here, and no pivot is small.
const MATRIX = '2 1 1\n4 3 3\n8 7 9\n';

async function sheetOf(page, matrix = MATRIX) {
    await pasteData(page, matrix);
    await answer(page, '3', 'waiting', 2);
    await page.click('#sheet summary');
    await page.waitFor(() => document.querySelector('#sheet-body [data-step="verification"]') !== null, 20000);
}

// Types into fields by keyboard, each focused by its key.
async function type(page, figures) {
    for (const [key, text] of Object.entries(figures)) {
        await page.focus(`#sheet-${key.replace(/\./g, '-')}`);
        await page.press('a', ['Control']);
        await page.press('Delete');
        await page.type(text);
    }
}

async function markIt(page) {
    await page.evaluate(() => { document.getElementById('sheet-summary').textContent = ''; });
    await page.click('#sheet-mark');
    await page.waitFor(() => document.getElementById('sheet-summary').textContent !== '', 20000);
    return page.evaluate(() => ({
        summary: [...document.querySelectorAll('#sheet-summary p')].map(p => p.textContent),
        marks: Object.fromEntries([...document.querySelectorAll('#sheet-body [data-step]')]
            .map(step => [step.dataset.step, step.dataset.mark ?? ''])),
        said: Object.fromEntries([...document.querySelectorAll('#sheet-body [data-step]')]
            .map(step => [step.dataset.step, step.querySelector('.sheet-mark').textContent])),
        invalid: [...document.querySelectorAll('#sheet-body [aria-invalid="true"]')].map(field => field.dataset.key),
    }));
}

describe(`the sheet worked on the page in ${engine}`, () => {
    it('moves through a grid by arrow keys, one stop of Tab, and takes a paste of rows', async () => {
        const page = await openPage();
        await sheetOf(page);
        await page.focus('#sheet-below0-pair-0-0');
        await page.type('1');
        await page.press('ArrowRight');
        assert.equal(await focused(page), 'sheet-below0-pair-0-1');
        await page.press('ArrowDown');
        assert.equal(await focused(page), 'sheet-below0-pair-1-1');
        // Left inside a figure moves the caret, not the cell.
        await page.type('25');
        await page.press('ArrowLeft');
        assert.equal(await focused(page), 'sheet-below0-pair-1-1');
        await page.press('Home');
        await page.press('ArrowLeft');
        assert.equal(await focused(page), 'sheet-below0-pair-1-0');
        // At the grid's edge the focus stays.
        await page.press('ArrowLeft');
        assert.equal(await focused(page), 'sheet-below0-pair-1-0');
        // Tab leaves the grid from the cell last in it; Shift+Tab comes back to that cell.
        await page.press('Tab');
        assert.notEqual((await focused(page)).slice(0, 18), 'sheet-below0-pair-');
        await page.press('Tab', ['Shift']);
        assert.equal(await focused(page), 'sheet-below0-pair-1-0');
        // A paste of the console's printed rows, from the cell it lands in:
        // the bars and a heading taken out; what runs past the edge not taken.
        // The rows come by the clipboard, copied from a text area that
        // stands for another program's window.
        await page.evaluate(() => {
            const other = document.createElement('textarea');
            other.id = 'other-program';
            other.value = '행렬\n| 1 2 3 | 4\n| 5 6 7 | 8 9\n';
            document.body.prepend(other);
        });
        await page.focus('#other-program');
        await page.press('a', ['Control']);
        await page.press('c', ['Control']);
        await page.focus('#sheet-below0-pair-1-2');
        await page.press('v', ['Control']);
        await page.waitFor(() => document.getElementById('sheet-below0-pair-2-5').value !== '', 5000);
        const values = await page.evaluate(() => [1, 2].map(i => [0, 1, 2, 3, 4, 5].map(j =>
            document.getElementById(`sheet-below0-pair-${i}-${j}`).value)));
        assert.deepEqual(values, [['', '25', '1', '2', '3', '4'], ['', '', '5', '6', '7', '8']]);
        await page.waitFor(() => !document.getElementById('sheet-note').hidden, 5000);
        assert.equal(await page.evaluate(() => document.getElementById('sheet-note').textContent),
                     'The paste ran past the grid\u2019s edge: what lay beyond it was not taken.');
        // Each cell is named by its grid, row and column.
        assert.equal(await page.evaluate(() => document.getElementById('sheet-below0-pair-1-2').getAttribute('aria-label')),
                     'the pair after Column 1: the elimination below the pivot, row 2, column 3');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('shows one step at a time on a phone, the pair it starts from above it as the student wrote it', async () => {
        // No touch: a change of it makes the browser load the page again
        // at the resize below.
        const page = await openPage({ width: 390, height: 844 });
        await sheetOf(page);
        const next = async () => {
            await page.evaluate(() => document.getElementById('sheet-on').scrollIntoView({ block: 'center' }));
            await page.click('#sheet-on');
        };
        const seen = () => page.evaluate(() => ({
            at: document.getElementById('sheet-at').textContent,
            shown: [...document.querySelectorAll('#sheet-body .sheet-step')].filter(step => step.getClientRects().length > 0)
                .map(step => step.dataset.step),
            from: [...(document.querySelector('.sheet-step[data-current] .sheet-from')?.children ?? [])]
                .map(part => (part.tagName === 'TABLE' ? [...part.rows].map(row => [...row.cells].map(cell => cell.textContent).join(' '))
                    : part.textContent)),
            back: document.getElementById('sheet-back').disabled,
            on: document.getElementById('sheet-on').disabled,
            wide: document.documentElement.scrollWidth <= innerWidth,
        }));
        let now = await seen();
        assert.deepEqual({ at: now.at, shown: now.shown, back: now.back, on: now.on },
                         { at: 'Step 1 of 9', shown: ['scales'], back: true, on: false });
        assert.deepEqual(now.from, ['It starts from the matrix beside the identity:',
                                    ['R\u2081 2 1 1 1 0 0', 'R\u2082 4 3 3 0 1 0', 'R\u2083 8 7 9 0 0 1']]);
        assert.ok(now.wide, 'the page as wide as the phone');
        // The search, its pivot row written R2: the pass starts from the
        // matrix with the two rows exchanged.
        await next();
        await type(page, { 'search0.pivot': 'R2' });
        await next();
        now = await seen();
        assert.deepEqual(now.shown, ['below0']);
        assert.equal(now.at, 'Step 3 of 9');
        assert.deepEqual(now.from, ['It starts from the matrix beside the identity, with R\u2081 and R\u2082 exchanged:',
                                    ['R\u2081 4 3 3 0 1 0', 'R\u2082 2 1 1 1 0 0', 'R\u2083 8 7 9 0 0 1']]);
        // The pair written after the pass, half of it: the next step starts
        // from it as written, a blank cell shown as one.
        await type(page, { 'below0.pair.0.0': '4', 'below0.pair.1.1': '-0.5' });
        await next();
        now = await seen();
        assert.deepEqual(now.from, ['It starts from the pair after Column 1: the elimination below the pivot:',
                                    ['R\u2081 4 \u00b7 \u00b7 \u00b7 \u00b7 \u00b7', 'R\u2082 \u00b7 -0.5 \u00b7 \u00b7 \u00b7 \u00b7',
                                     'R\u2083 \u00b7 \u00b7 \u00b7 \u00b7 \u00b7 \u00b7']]);
        // A figure changed in a step before shows in the copy at once.
        await page.evaluate(() => {
            const field = document.getElementById('sheet-below0-pair-2-5');
            field.value = '1';
            field.dispatchEvent(new Event('input', { bubbles: true }));
        });
        assert.equal((await seen()).from[1][2], 'R\u2083 \u00b7 \u00b7 \u00b7 \u00b7 \u00b7 1');
        // Tab from Next comes to the step in view, no hidden field between.
        await page.focus('#sheet-on');
        await page.press('Tab');
        assert.equal(await focused(page), 'sheet-search1-entry1');
        // To the last step, whose Next is off.
        for (let k = 0; k < 6; ++k)
            await next();
        now = await seen();
        assert.deepEqual({ at: now.at, shown: now.shown, on: now.on }, { at: 'Step 9 of 9', shown: ['verification'], on: true });
        assert.equal(now.from[0], 'It starts from the inverse:');
        // Marked there, the first wrong figure is a button away: R2, where
        // the scaled measures tie and the upper row, R1, wins.
        await markIt(page);
        await page.evaluate(() => document.getElementById('sheet-to-wrong').scrollIntoView({ block: 'center' }));
        await page.click('#sheet-to-wrong');
        assert.deepEqual((await seen()).shown, ['search0']);
        assert.equal(await focused(page), 'sheet-search0-pivot');
        assert.deepEqual(await violations(page), []);
        // Wider, every step in view and no buttons.
        await page.resize(1280, 900);
        await page.waitFor(() => document.getElementById('sheet-steps').getClientRects().length === 0, 5000);
        assert.equal((await seen()).shown.length, 9);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('marks each step, a slip costing only its step, and keeps the sheet across a reload', async () => {
        const page = await openPage();
        await sheetOf(page);
        // The scale factors right, then the search with the unscaled pivot
        // (R3, the largest |a_r1|, where the measures 2/2, 4/4 and 8/9 give
        // R1): wrong, its slip named.
        await type(page, { 'scales.s0': '2', 'scales.s1': '4', 'scales.s2': '9', 'search0.pivot': '3' });
        let marked = await markIt(page);
        assert.equal(marked.marks.scales, 'right');
        assert.equal(marked.marks.search0, 'wrong');
        // Off the program's printout the engine's figure is said; the step
        // says whose figures before it it was run from.
        assert.equal(marked.said.search0, 'Wrong: first at pivot row, where the engine has R\u2081. Your figures are ' +
                                          'what this step gives with the pivot chosen without scaling (the largest ' +
                                          '|a_rk|). Checked from your own figures before it.');
        assert.equal(marked.said.scales, 'Right.');
        assert.deepEqual(marked.invalid, ['search0.pivot']);
        assert.deepEqual(await violations(page), []);
        assert.equal(marked.marks.below0, 'blank');
        assert.equal(marked.summary[0], 'Marked: 1 step right, 0 following from your own figures, 1 wrong, ' +
                                        `${Object.keys(marked.marks).length - 2} blank.`);
        assert.ok(marked.summary[1].startsWith('The first wrong step: Column 1: the pivot search.'), marked.summary[1]);
        // The right pivot row: the search right.
        await type(page, { 'search0.pivot': 'R1' });
        marked = await markIt(page);
        assert.equal(marked.marks.search0, 'right', JSON.stringify(marked.said));
        // With Fractions on, a fraction must be the exact one: 889/1000 is
        // 8/9 to four digits, and is not 8/9.
        await type(page, { 'search0.measure2': '889/1000' });
        assert.equal((await markIt(page)).marks.search0, 'right');
        await page.click('#fractions');
        marked = await markIt(page);
        assert.equal(marked.marks.search0, 'wrong');
        assert.ok(marked.said.search0.startsWith('Wrong: first at measure of R\u2083, where the engine has 8/9.'),
                  marked.said.search0);
        await page.click('#fractions');
        // Kept as typed: after a reload and the report again, it is there.
        await page.waitFor(() => document.getElementById('sheet-list').textContent.includes('3 \u00d7 3'), 10000);
        await page.reload();
        await page.waitFor(() => document.body.dataset.state !== undefined, 20000);
        await sheetOf(page);
        assert.equal(await page.evaluate(() => document.getElementById('sheet-search0-pivot').value), 'R1');
        assert.equal(await page.evaluate(() => document.getElementById('sheet-scales-s2').value), '9');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('shows in one tab what another tab typed on the same sheet', async () => {
        const page = await openPage();
        await sheetOf(page);
        await type(page, { 'scales.s0': '2' });
        await page.waitFor(() => document.getElementById('sheet-list').textContent.includes('3 \u00d7 3'), 10000);
        const other = await openTab(page);
        await answer(other, '3', 'waiting', 2);
        await other.click('#sheet summary');
        await other.waitFor(() => document.getElementById('sheet-scales-s0')?.value === '2', 20000);
        await type(other, { 'scales.s1': '4' });
        await page.waitFor(() => document.getElementById('sheet-scales-s1').value === '4', 20000);
        assert.equal(await page.evaluate(() => document.getElementById('sheet-note').textContent),
                     'This sheet was changed in another tab: its figures are shown here.');
        assert.equal(await page.evaluate(() => document.getElementById('sheet-scales-s0').value), '2');
        assert.deepEqual(await pageErrors(other), []);
        await other.close();
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('says that the sheet is not kept where the browser refuses its storage', async () => {
        const page = await openPage({ path: 'without-storage/' });
        await sheetOf(page);
        await type(page, { 'scales.s0': '2' });
        await page.waitFor(() => !document.getElementById('sheet-note').hidden, 10000);
        assert.equal(await page.evaluate(() => document.getElementById('sheet-note').textContent),
                     'This browser keeps nothing for the page (its storage is refused or full): save your sheet as a ' +
                     'file so as not to lose it.');
        // The sheet still works: marked, and saved as a file.
        const marked = await markIt(page);
        assert.equal(marked.marks.scales, 'right');
        const file = await saved(page, '#sheet-save');
        assert.equal(JSON.parse(file.bytes.toString('utf8')).figures['scales.s0'], '2');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('saves the sheet as a file and opens it again, its matrix in the data file', async () => {
        const page = await openPage();
        await sheetOf(page);
        await type(page, { name: '김민지', 'scales.s0': '2', 'scales.s1': '4', 'scales.s2': '9', 'search0.pivot': '1' });
        const file = await saved(page, '#sheet-save');
        assert.match(file.name, /^gauss-jordan-sheet-김민지\.json$/);
        const sheet = JSON.parse(file.bytes.toString('utf8'));
        assert.deepEqual([sheet.kind, sheet.version, sheet.name, sheet.matrix, sheet.n], ['gauss-jordan sheet', 1, '김민지', MATRIX, 3]);
        assert.deepEqual(sheet.figures, { 'scales.s0': '2', 'scales.s1': '4', 'scales.s2': '9', 'search0.pivot': '1' });
        // Every kept sheet deleted, another matrix in the data file; the
        // file opened brings the sheet back, marked, and its matrix.
        await page.waitFor(() => document.getElementById('sheet-list').textContent.includes('김민지'), 10000);
        // One more sheet, kept only as a page that went keeps it (in local
        // storage): forgotten too, as on a computer shared in a lab.
        await page.evaluate(text => {
            localStorage.setItem('gauss-jordan:sheet:2:0000abcd', JSON.stringify({ time: Date.now(), tab: 'other', bytes: text }));
        }, JSON.stringify({ ...sheet, n: 2, matrix: '1 2\n3 4\n', figures: {} }));
        await page.click('#sheet-forget');
        await page.waitFor(() => document.getElementById('sheet-list').textContent === '', 10000);
        assert.deepEqual(await page.evaluate(() => Object.keys(localStorage).filter(key => key.includes('sheet:'))), []);
        await pasteData(page, '1 2\n3 4\n');
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-sheet-'));
        fs.writeFileSync(path.join(folder, 'mine.json'), file.bytes);
        await page.upload('#sheet-file', path.join(folder, 'mine.json'));
        await page.waitFor(() => document.getElementById('sheet-summary').textContent !== '', 20000);
        assert.equal(await page.evaluate(() => document.getElementById('data').value), MATRIX);
        assert.equal(await page.evaluate(() => document.getElementById('sheet-note').textContent),
                     'A sheet of size 3 opened, and its matrix put in the data file: type 3 at the prompt for its report.');
        assert.equal(await page.evaluate(() => document.getElementById('sheet-name').value), '김민지');
        assert.equal(await page.evaluate(() => document.querySelector('[data-step="search0"]').dataset.mark), 'right');
        // A file from outside with markup in it: refused with its reason,
        // its text never read as markup, the sheet in view untouched.
        const hostile = { ...sheet, kind: '<img src=x onerror="window.hit=1">' };
        fs.writeFileSync(path.join(folder, 'other.json'), JSON.stringify(hostile));
        await page.upload('#sheet-file', path.join(folder, 'other.json'));
        await page.waitFor(() => document.getElementById('sheet-note').textContent.startsWith('This file is not'), 10000);
        assert.equal(await page.evaluate(() => document.getElementById('sheet-note').textContent),
                     'This file is not a sheet of this page (its kind is \u201c<img src=x onerror="window.hit=1">\u201d). ' +
                     'Nothing was opened.');
        assert.equal(await page.evaluate(() => [document.querySelectorAll('#sheet img').length, window.hit ?? 0].join()), '0,0');
        assert.equal(await page.evaluate(() => document.getElementById('sheet-scales-s2').value), '9');
        fs.writeFileSync(path.join(folder, 'proto.json'), JSON.stringify(sheet).replace('{', '{"__proto__":{"n":8},'));
        await page.upload('#sheet-file', path.join(folder, 'proto.json'));
        await page.waitFor(() => document.getElementById('sheet-note').textContent.includes('a key'), 10000);
        fs.rmSync(folder, { recursive: true });
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('marks in Korean, on the other order of the divisions, figures following from the student\u2019s own', async () => {
        const page = await openPage();
        await page.click('#language');
        await sheetOf(page);
        await page.evaluate(() => {
            const order = document.getElementById('sheet-order');
            order.value = 'divideFirst';
            order.dispatchEvent(new Event('change'));
        });
        await page.waitFor(() => document.querySelector('[data-step="whole0"]') !== null, 10000);
        // The first pass: R1 divided by 2 (the student writes 2), the
        // multipliers' signs reversed: the step is wrong; the pair the
        // student writes after it is their own, and the next search follows
        // from it: R2 by its measures 5/4 and 11/9 (the engine's pair gives R3).
        await type(page, { 'scales.s0': '2', 'scales.s1': '4', 'scales.s2': '9', 'search0.pivot': '1', 'whole0.divisor': '2', 'whole0.m1': '-4', 'whole0.m2': '-8' });
        const own = [[1, 0.5, 0.5, 0.5, 0, 0], [8, 5, 5, 2, 1, 0], [16, 11, 13, 4, 0, 1]];
        for (const [i, row] of own.entries())
            for (const [j, value] of row.entries())
                await type(page, { [`whole0.pair.${i}.${j}`]: String(value) });
        await type(page, { 'search1.pivot': '2' });
        const marked = await markIt(page);
        assert.equal(marked.marks.whole0, 'wrong');
        assert.equal(marked.said.whole0, '틀렸습니다: 처음 틀린 곳은 m₂₁, 엔진의 수는 4입니다. 넣은 수는 배수의 부호를 ' +
                                         '바꿨을 때 이 단계가 주는 수입니다. 그 앞의 내 수에서부터 확인했습니다.');
        assert.equal(marked.marks.search1, 'follows');
        assert.equal(marked.said.search1, '앞에서 쓴 내 수에서 바르게 이어집니다. 그 앞의 내 수에서부터 확인했습니다.');
        assert.equal(marked.summary[0], '채점: 맞음 2단계, 내 수에서 이어짐 1단계, 틀림 1단계, 빈칸 ' +
                                        `${Object.keys(marked.marks).length - 4}단계.`);
        assert.equal(await page.evaluate(() => document.querySelector('#sheet summary').textContent), '화면에서 풀기');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('opens a dropped sheet in its part, a dropped data file as the data file, and never leaves the page', async () => {
        const page = await openPage();
        const address = await page.evaluate(() => location.href);
        // Files as a drop from the desktop brings them.
        const drop = files => page.evaluate(files => {
            const data = new DataTransfer();
            for (const [name, text] of files)
                data.items.add(new File([text], name));
            document.getElementById('data').dispatchEvent(
                new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
        }, files);
        const sheet = { kind: 'gauss-jordan sheet', version: 1, name: 'Lee', matrix: MATRIX, n: 3,
                        route: { rule: 'partial', digits: 3, chopping: true, order: 'divisionsLast' },
                        figures: { 'search0.pivot': '3' }, marks: {} };
        await drop([['data.txt', '1 2\n3 4\n']]);
        await page.waitFor(() => document.getElementById('data').value === '1 2\n3 4\n', 10000);
        await drop([['lee.json', JSON.stringify(sheet)]]);
        await page.waitFor(() => document.getElementById('sheet-summary').textContent !== '', 20000);
        assert.equal(await page.evaluate(() => document.getElementById('sheet').open), true);
        assert.equal(await page.evaluate(() => document.getElementById('data').value), MATRIX);
        assert.deepEqual(await page.evaluate(() => [document.getElementById('sheet-rule').value,
                                                    document.getElementById('sheet-search0-pivot').value,
                                                    document.querySelector('[data-step="search0"]').dataset.mark]),
                         ['partial', '3', 'right']);
        // Its arithmetic is chosen for the student, as the sheet was worked in.
        assert.deepEqual(await page.evaluate(() => [document.getElementById('digits').value,
                                                    document.getElementById('chopping').checked]), ['3', true]);
        // A sheet of another version, dropped: refused, the data file kept.
        await drop([['new.json', JSON.stringify({ ...sheet, version: 2, matrix: '9\n' })]]);
        await page.waitFor(() => document.getElementById('sheet-note').textContent.includes('version'), 10000);
        assert.equal(await page.evaluate(() => document.getElementById('data').value), MATRIX);
        // Two files: the first taken, the note saying so.
        await drop([['a.txt', '5\n'], ['b.txt', '6\n']]);
        await page.waitFor(() => document.getElementById('data').value === '5\n', 10000);
        assert.equal(await page.evaluate(() => document.getElementById('dropped-file').textContent),
                     '2 files were dropped: only the first, a.txt, was opened.');
        assert.equal(await page.evaluate(() => location.href), address);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('prints the sheet with its figures and marks, no block split across pages', async () => {
        const page = await openPage();
        await sheetOf(page);
        await type(page, { name: 'Kim', 'scales.s0': '2', 'scales.s1': '4', 'scales.s2': '9', 'search0.pivot': '3',
                           'below0.m1': '<b>2</b>' });
        await page.evaluate(() => {
            window.printed = 0;
            window.print = () => { window.printed += 1; };
        });
        await page.click('#sheet-print');
        await page.waitFor(() => window.printed === 1, 20000);
        const printed = await page.evaluate(() => {
            const sheet = document.getElementById('worksheet');
            return {
                title: sheet.querySelector('h2').textContent,
                lines: [...sheet.querySelectorAll(':scope > p')].map(p => p.textContent),
                headings: [...sheet.querySelectorAll('h3')].map(h => h.textContent),
                marks: [...sheet.querySelectorAll('.mark')].map(p => p.textContent),
                bold: sheet.querySelectorAll('b').length,
                typed: [...sheet.querySelectorAll('table.figures td')].map(td => td.textContent).filter(text => text !== ''),
                pairs: [...sheet.querySelectorAll('table.pair')].length,
            };
        });
        assert.equal(printed.title, 'My sheet: 3 \u00d7 3');
        assert.deepEqual(printed.lines, ['Scaled partial pivoting, each row divided by its pivot last, IEEE double', 'Name: Kim']);
        assert.equal(printed.headings[0], 'Scale factors');
        assert.deepEqual(printed.typed, ['2', '4', '9', '3', '<b>2</b>']);
        assert.equal(printed.bold, 0);
        assert.equal(printed.pairs, 4);
        assert.equal(printed.marks[0], 'Right.');
        assert.ok(printed.marks[1].startsWith('Wrong: first at pivot row'), printed.marks[1]);
        if (engine === 'chromium') {
            const pages = await printedPages(page, { preferCSSPageSize: true });
            const text = pages.join('\f');
            assert.ok(!text.includes('Console'), 'the page itself is not printed');
            for (const heading of printed.headings) {
                const at = text.indexOf(heading);
                assert.ok(at >= 0, `${heading} printed`);
                // The block's end: the next heading, or the text's end.
                const next = printed.headings.map(other => text.indexOf(other, at + heading.length)).filter(k => k > at)
                    .reduce((a, b) => Math.min(a, b), text.length);
                const own = text.slice(at, next);
                assert.ok(!own.slice(0, own.trimEnd().length).includes('\f'), `${heading}: split across pages`);
            }
        }
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });
});
