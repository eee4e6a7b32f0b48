// exercise.test.mjs - an exercise handed out, in the browser that GJ_BROWSER
// names (harness.mjs), as a teacher and a student use it: a link copied for
// the report in view and opened in a tab where the student was editing
// (their own file one Undo away, the arithmetic, the route and Practice
// set, the report run, the address cleaned so that a reload does not open
// it again); a code typed, one digit wrong and then right; a link that
// cannot be read, refused with its note and nothing changed; a class set
// printed (Chromium's PDF), and one stopped; sheets handed back, dropped
// together, in a table of the class that sorts, opens a row and is saved
// as CSV.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { codeOf } from '../../student/exercisecode.js';
import { sheetText } from '../../student/sheetfile.js';
import { answer, editData, engine, hearCopies, lastCopy, native, nativeText, openPage, pageErrors, pasteData,
         printedPages, saved, textOf, untilLastPrompt, useBrowser, violations, waitFor, withEchoes } from '../harness.mjs';

useBrowser();

const data = page => page.evaluate(() => document.getElementById('data').value);
const settings = page => page.evaluate(() => ({
    digits: document.getElementById('digits').value, chopping: document.getElementById('chopping').checked,
    rule: document.getElementById('sheet-rule').value, order: document.getElementById('sheet-order').value,
    practice: document.getElementById('practice').checked, hash: location.hash,
}));

describe(`an exercise handed out in ${engine}`, () => {
    it('copies a link to the report in view, which opens it beside the student\u2019s own file, once', async () => {
        const teacher = await openPage();
        await pasteData(teacher, '-7 3\n5 8\n');
        await answer(teacher, '2', 'waiting', 2);
        // Digits 3, chopping; the sheet's route partial pivoting, the pivot
        // row divided first; Practice on.
        await teacher.evaluate(() => {
            const digits = document.getElementById('digits');
            digits.value = '3';
            digits.dispatchEvent(new Event('change'));
            document.getElementById('chopping').click();
            document.getElementById('sheet-rule').value = 'partial';
            document.getElementById('sheet-order').value = 'divideFirst';
        });
        await teacher.click('#practice');
        await hearCopies(teacher);
        await teacher.click('#exercise summary');
        await teacher.waitFor(() => document.getElementById('exercise-url').value !== '', 20000);
        await teacher.click('#exercise-link');
        const link = await lastCopy(teacher);
        assert.equal(link, await teacher.evaluate(() => document.getElementById('exercise-url').value));
        assert.equal(link, `${teacher.origin}#exercise=1&n=2&matrix=-7+3%0A5+8%0A&digits=3&round=chop&rule=partial` +
                           '&order=first&practice=1');
        assert.equal(await textOf(teacher, '#exercise-note'),
                     'The link is copied. It names this computer (a local address): it opens on this computer only.');
        assert.equal(await textOf(teacher, '#exercise-code-shown'),
                     'A matrix of your own has a link but no code: a code is for a matrix made from a seed (in Compare ' +
                     'strategies).');
        await teacher.close();

        // A student's tab, their own file in it, where the link is opened.
        const student = await openPage();
        await editData(student, '1 2\n3 5\n');
        await student.evaluate(link => { location.href = link.slice(link.indexOf('#')); }, link.slice(link.indexOf('#')));
        await waitFor(student, 'waiting', 2);
        assert.equal(await data(student), '-7 3\n5 8\n');
        assert.deepEqual(await settings(student),
                         { digits: '3', chopping: true, rule: 'partial', order: 'divideFirst', practice: true, hash: '' });
        // Its report run, as the program prints it for the link's matrix.
        assert.equal(await student.evaluate(() => window.gaussJordan.runText()),
                     untilLastPrompt(withEchoes(nativeText('-7 3\n5 8\n', '2\n-1\n'), ['2', '-1'])));
        assert.match(await textOf(student, '#undo-text'), /The exercise\u2019s matrix \(size 2\) replaced your matrix/);
        // A reload opens nothing again: the address holds no exercise. The
        // student's own file, kept aside, is one Undo away still.
        await student.reload();
        await waitFor(student, 'waiting', 1);
        assert.equal((await settings(student)).hash, '');
        await student.waitFor(() => !document.getElementById('undo-note').hidden, 20000);
        assert.equal(await data(student), '-7 3\n5 8\n');
        assert.equal(await textOf(student, '#undo-text'),
                     'Your own file was kept aside when an exercise took its place: Undo brings it back.');
        await student.click('#undo');
        assert.equal(await data(student), '1 2\n3 5\n');
        // Back, it is the file kept.
        await student.reload();
        await waitFor(student, 'waiting', 1);
        await student.waitFor(() => document.getElementById('data').value === '1 2\n3 5\n', 20000);
        assert.deepEqual(await pageErrors(student), []);
        await student.close();
    });

    it('opens an exercise by its code, and refuses a code with one digit wrong', async () => {
        const page = await openPage();
        await page.click('#exercise summary');
        await page.waitFor(() => document.getElementById('exercise-code-shown').textContent !== '', 20000);
        const before = await data(page);
        // Seed 1, size 4, 4 digits rounding, the program's route.
        await page.focus('#exercise-code');
        await page.type('1566 9356 8307 38');
        await page.press('Enter');
        await page.waitFor(() => !document.getElementById('exercise-note').hidden, 10000);
        assert.equal(await textOf(page, '#exercise-note'),
                     'This code is not one the page made: a digit is wrong, or two are swapped. Nothing was opened.');
        assert.equal(await page.evaluate(() => document.getElementById('exercise-code').getAttribute('aria-invalid')), 'true');
        assert.equal(await data(page), before);
        await page.evaluate(() => { document.getElementById('exercise-code').value = ''; });
        await page.type('1566 9356 8307 37');
        await page.press('Enter');
        await waitFor(page, 'waiting', 2);
        assert.equal(await textOf(page, '#exercise-note'), 'The exercise is open: its report of size 4 is in view.');
        assert.equal((await settings(page)).digits, '4');
        assert.equal(await page.evaluate(() => document.getElementById('seed').value), '1');
        // The matrix is the generator's for seed 1 at size 4, and the part
        // shows the code it was opened by.
        const matrix = await data(page);
        assert.equal(matrix.trim().split('\n').length, 4);
        assert.equal(native(matrix, '4\n-1\n').length > 0, true);
        await page.waitFor(() => document.getElementById('exercise-code-shown').textContent.includes('1566'), 20000);
        assert.equal(await textOf(page, '#exercise-code-shown'), 'Its code: 1566 9356 8307 37');
        assert.deepEqual(await violations(page), []);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('refuses a link it cannot read, saying why, and changes nothing', async () => {
        const page = await openPage({ path: '#exercise=1&n=2&matrix=1+2+%3Cimg+src%3Dx+onerror%3Dalert(1)%3E+4&digits=0' +
                                            '&round=round&rule=scaled&order=last&practice=0' });
        await page.waitFor(() => !document.getElementById('exercise-note').hidden, 20000);
        assert.equal(await textOf(page, '#exercise-note'),
                     'This link\u2019s matrix does not hold 4 plain numbers. Nothing was changed.');
        assert.equal(await page.evaluate(() => document.querySelector('img') === null && location.hash === ''), true);
        assert.equal(await page.evaluate(() => window.gaussJordan.runText().includes('2\n')), false);
        // In Korean, the part and its note.
        await page.click('#language');
        await page.waitFor(() => document.documentElement.lang === 'ko', 10000);
        assert.equal(await textOf(page, '#exercise summary'), '이 문제 나눠 주기');
        assert.equal(await textOf(page, '#exercise-note'), '이 링크의 행렬에는 보통의 수 4개가 없습니다. 아무것도 바꾸지 않았습니다.');
        assert.equal(await textOf(page, '#exercise-link'), '이 문제의 링크 복사');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('prints a class set, a worksheet for each exercise titled with its code and the keys after them; or stops', async () => {
        const page = await openPage();
        await page.evaluate(() => {
            window.printed = 0;
            window.print = () => { window.printed += 1; };
        });
        await page.click('#exercise summary');
        await page.waitFor(() => document.getElementById('exercise-code-shown').textContent !== '', 20000);
        await page.evaluate(() => {
            document.getElementById('class-first').value = '0';
            document.getElementById('class-count').value = '3';
        });
        await page.click('#class-print');
        await page.waitFor(() => window.printed === 1, 30000);
        const codes = [0, 1, 2].map(seed => codeOf({ matrix: null, seed: { seed, n: 3 }, digits: 0, chopping: false,
                                                    rule: 'scaled', order: 'divisionsLast', practice: false }));
        const titles = codes.map((code, k) => `Exercise ${k + 1} of 3 (3 \u00d7 3), IEEE double; exercise code ${code}`);
        const laid = await page.evaluate(() => [...document.getElementById('worksheet').children]
            .map(part => `${part.className}: ${part.querySelector('h2').textContent}`));
        assert.deepEqual(laid, [...titles.map(title => `exercise-sheet: ${title}`),
                                ...titles.map(title => `key: Key: ${title}`)]);
        assert.equal(await textOf(page, '#class-note'), '3 of 3 worksheets made.');
        if (engine === 'chromium') {
            // Each worksheet begins a page, and the keys after them.
            const pages = await printedPages(page, { preferCSSPageSize: true });
            const starts = pages.map(text => text.trim().split('\n')[0]).filter(line => /^(Exercise|Key)/.test(line));
            assert.deepEqual(starts.map(line => line.replace(/; exercise code.*/, '')),
                             [...titles, ...titles.map(title => `Key: ${title}`)].map(line => line.replace(/; exercise code.*/, '')));
            // Each block, its heading to its last line, on one page.
            const blocks = await page.evaluate(() => [...document.querySelectorAll('#worksheet .block')].map(block => {
                const last = block.lastElementChild;
                const text = last instanceof HTMLTableElement
                    ? [...last.rows].at(-1).cells[0].textContent || [...last.rows].at(-1).cells[1]?.textContent || ''
                    : last.textContent;
                return { heading: block.querySelector('h3').textContent, last: text.trim().split(/\s+/)[0] };
            }));
            const text = pages.join('\f');
            const split = [];
            let from = 0;
            for (const { heading, last } of blocks) {
                const at = text.indexOf(heading, from);
                assert.ok(at >= 0, `${heading} printed`);
                const end = text.indexOf(last, at + heading.length);
                if (end < 0 || text.slice(at, end).includes('\f'))
                    split.push(heading);
                from = at + heading.length;
            }
            assert.ok(blocks.length > 30, `${blocks.length} blocks`);
            assert.deepEqual(split, [], 'blocks split across pages');
        }
        // Stop, pressed while the set is made: nothing printed.
        await page.evaluate(() => {
            document.getElementById('class-count').value = '60';
            const progress = document.getElementById('class-progress');
            new MutationObserver(() => {
                if (progress.value >= 1)
                    document.getElementById('class-stop').click();
            }).observe(progress, { attributes: true });
        });
        await page.click('#class-print');
        await page.waitFor(() => document.getElementById('class-note').textContent.startsWith('The class set was stopped'),
                           30000);
        assert.equal(await page.evaluate(() => window.printed), 1);
        // A count beyond the bound is refused.
        await page.evaluate(() => { document.getElementById('class-count').value = '61'; });
        await page.click('#class-print');
        await page.waitFor(() => document.getElementById('class-note').textContent.startsWith('A class set has'), 10000);
        assert.equal(await textOf(page, '#class-note'), 'A class set has 1 to 60 worksheets, not \u201c61\u201d.');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('reads sheets handed back into a table of the class, which sorts, opens a row and is saved as CSV', async () => {
        const page = await openPage();
        await editData(page, '4 1\n2 3\n');
        const route = { rule: 'scaled', order: 'divisionsLast', digits: 0, chopping: false };
        const sheet = (name, matrix, figures) => sheetText({ file: new TextEncoder().encode(matrix), n: 2, route,
                                                             figures: new Map(figures) }, name, {});
        // Two students' sheets, and a file that is no sheet.
        const files = [
            ['park.json', sheet('Park', '2 1\n4 3\n', [['scales.s0', '2'], ['scales.s1', '4'], ['search0.pivot', '1']])],
            ['notes.txt', 'not a sheet'],
            ['=cmd.json', sheet('=Ahn <img src=x onerror=alert(1)>', '2 1\n4 3\n', [['search0.pivot', '2']])],
        ];
        await page.evaluate(files => {
            const data = new DataTransfer();
            for (const [name, text] of files)
                data.items.add(new File([text], name));
            document.getElementById('data').dispatchEvent(
                new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
        }, files);
        await page.waitFor(() => document.querySelector('#back-table tbody') !== null, 20000);
        const table = () => page.evaluate(() => [...document.querySelectorAll('#back-table tbody tr')]
            .map(row => [...row.cells].slice(0, 7).map(cell => cell.textContent)));
        let rows = await table();
        assert.deepEqual(rows.map(row => row.slice(0, 3)), [
            ['Park', 'park.json', 'a matrix of 2 \u00d7 2'],
            ['', 'notes.txt', 'Not a sheet: This file is not a sheet: it is not JSON. Nothing was opened.'],
            ['=Ahn <img src=x onerror=alert(1)>', '=cmd.json', 'a matrix of 2 \u00d7 2'],
        ]);
        // The scale factors and the search right, of its 6 steps.
        assert.equal(rows[0][4], '2 of 6');
        assert.equal(rows[0][5], 'none');
        // R2 where the measures tie and the upper row wins: the slips that
        // explain it, in short.
        assert.equal(rows[2][5], 'Column 1: the pivot search: the pivot chosen without scaling (the largest |a_rk|) or ' +
                                 'the lower row of a tie taken');
        assert.equal(await page.evaluate(() => document.querySelector('#back-table img') === null), true);
        assert.equal(await textOf(page, '#back-table caption'), '3 files handed back');
        assert.equal(await textOf(page, '#back-note'), '3 files read, 1 of them no sheet.');
        // Sorted by the student's name, and back the other way.
        await page.click('#back-table thead th:nth-child(1) button');
        rows = await table();
        assert.deepEqual(rows.map(row => row[1]), ['notes.txt', '=cmd.json', 'park.json']);
        assert.equal(await page.evaluate(() => document.querySelector('#back-table thead th').getAttribute('aria-sort')),
                     'ascending');
        await page.click('#back-table thead th:nth-child(1) button');
        assert.deepEqual((await table()).map(row => row[1]), ['park.json', '=cmd.json', 'notes.txt']);
        // The CSV: a byte order mark, every cell quoted, none a formula.
        const { bytes } = await saved(page, '#back-csv');
        const csv = bytes.toString('utf8');
        assert.ok(csv.startsWith('\ufeff"Student","File","Exercise","Route","Right or following","First wrong step",' +
                                 '"Its code"\r\n"Park","park.json",'), csv.slice(0, 200));
        assert.ok(csv.includes('"\'=Ahn <img src=x onerror=alert(1)>","\'=cmd.json",'), csv);
        // A row opens its sheet, the teacher's own data file one Undo away.
        await page.click('#back-table tbody tr:first-child button');
        await page.waitFor(() => document.getElementById('sheet-summary').textContent !== '', 20000);
        assert.equal(await page.evaluate(() => document.getElementById('data').value), '2 1\n4 3\n');
        assert.equal(await page.evaluate(() => document.getElementById('sheet-name').value), 'Park');
        await page.click('#undo');
        assert.equal(await page.evaluate(() => document.getElementById('data').value), '4 1\n2 3\n');
        // Files beyond the table's bound are not read, and the note says so.
        await page.evaluate(() => {
            const data = new DataTransfer();
            data.items.add(new File([JSON.stringify({ kind: 'gauss-jordan sheet' })], 'first.json'));
            for (let k = 0; k < 200; ++k)
                data.items.add(new File(['x'], `${k}.txt`));
            document.getElementById('data').dispatchEvent(
                new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
        });
        await page.waitFor(() => document.getElementById('back-note').textContent.startsWith('The table holds'), 20000);
        assert.equal(await textOf(page, '#back-note'), 'The table holds 200 files: 197 of the 201 were read, the rest not.');
        assert.equal(await page.evaluate(() => document.querySelectorAll('#back-table tbody tr').length), 200);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });
});
