// data.test.mjs - the student's data and work on the page, in the browser
// that GJ_BROWSER names (harness.mjs): the note on what the program reads
// of the data file, against the native program's own reading; the file kept
// across a reload, its loaded bytes exact; the sample undone; the runs kept
// one below the other, each saved whole; Stop and Start again while the
// program loads; the page's own texts in Korean and English.
//
//   GJ_SITE=build-wasm/site GJ_PROGRAM=build/gauss-jordan GJ_BROWSER=firefox \
//       node --test data.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';

import { launch } from '../browsers.mjs';
import {
    PROMPT, answer, drawn, editData, engine, focused, kept, native, nativeText, openPage, openTab, pageErrors, pasteData, pause,
    sample, saved, screenText, state, textOf, texts, untilLastPrompt, useBrowser, violations, waitFor,
    withEchoes,
} from '../harness.mjs';

const browser = useBrowser();

// The entries of the "1. Original" printout's left side (the matrix as the
// program read it), row by row.
function originalEntries(report) {
    const lines = report.split('\n');
    const rows = [];
    for (let k = lines.indexOf(texts.original) + 3; lines[k]?.includes(texts.pair_separator); ++k)
        rows.push(...lines[k].split(texts.pair_separator)[0].match(/-?(\d+\.\d{5}|nan|inf)/g));
    return rows.map(text => (text.endsWith('inf') ? (text.startsWith('-') ? -Infinity : Infinity) : Number(text)));
}

// The note beside the text area once it has been made for the text.
async function noteFor(page, text) {
    const before = await page.evaluate(() => Number(document.getElementById('file-note').dataset.version));
    await pasteData(page, text);
    await page.waitFor(before => Number(document.getElementById('file-note').dataset.version) > before, 5000, before);
    return textOf(page, '#file-note');
}

describe(`the data file and the work in ${engine}`, () => {
    it('says what the program reads of the file, where it stops and what was meant, as the program reads it', async () => {
        const page = await openPage();
        const reads = (count, size) => (count === 0 ? 'The program reads no numbers from this file.'
            : `The program reads ${count} number${count === 1 ? '' : 's'} from this file: ` +
              (size > 1 ? `they fill the matrix of a size up to ${size}.`
                        : `${count === 1 ? 'it fills' : 'the first fills'} the matrix of size 1.`));
        const cases = [
            ['a clean file', '1 2\n3 4\n', 4, null, reads(4, 2)],
            ['a Unicode minus', '1 2\n3 \u22124\n', 3, [2, 3],
             `${reads(3, 1)} It stops reading at line 2, column 3: \u201c\u2212\u201d (U+2212 MINUS SIGN). This is probably ` +
             'meant as a minus sign: type - (the hyphen-minus key) instead. Every entry after the 3rd stays 0.'],
            ['a decimal comma', '1,5 2\n3 4\n', 1, [1, 2],
             `${reads(1, 1)} It stops reading at line 1, column 2: \u201c,\u201d. This is probably a decimal comma: the ` +
             'program takes only a point, as in 1.5. Every entry after the 1st stays 0.'],
            ['commas between numbers', '1, 2, 3, 4\n', 1, [1, 2],
             `${reads(1, 1)} It stops reading at line 1, column 2: \u201c,\u201d. Commas between numbers stop the ` +
             'reading: separate the numbers with spaces. Every entry after the 1st stays 0.'],
            ['commas with no blanks', '1,2,3,4\n', 1, [1, 2],
             `${reads(1, 1)} It stops reading at line 1, column 2: \u201c,\u201d. Commas between numbers stop the ` +
             'reading: separate the numbers with spaces. Every entry after the 1st stays 0.'],
            ['a full-width digit', '1 2\n\uFF13 4\n', 2, [2, 1],
             `${reads(2, 1)} It stops reading at line 2, column 1: \u201c\uFF13\u201d (U+FF13 FULLWIDTH DIGIT THREE). ` +
             'This is a full-width character: type it in half-width (ASCII) mode. Every entry after the 2nd stays 0.'],
            ['a letter', '1 2\nx 4\n', 2, [2, 1],
             `${reads(2, 1)} It stops reading at line 2, column 1: \u201cx\u201d. Only numbers can stand in the file: ` +
             'words, letters and other scripts stop the reading. Every entry after the 2nd stays 0.'],
            ['a byte order mark', '\uFEFF1 2\n3 4\n', 0, [1, 1],
             `${reads(0, null)} This file begins with a UTF-8 byte order mark (an invisible U+FEFF). Save the file ` +
             'without it, or delete the mark here. Every entry of the matrix stays 0.'],
            ['a byte order mark inside', '1 2\n\uFEFF3 4\n', 2, [2, 1],
             `${reads(2, 1)} It stops reading at line 2, column 1: U+FEFF. This is a UTF-8 byte order mark, which ` +
             'cannot be seen: one is often left where two files were joined. Delete it. Every entry after the 2nd stays 0.'],
        ];
        for (const [name, file, count, stop, note] of cases) {
            assert.equal((await noteFor(page, file)).trim(), note, name);
            // The native program reads as many, and not one more: size 3
            // holds them all, and every entry of the file is non-zero.
            const entries = originalEntries(nativeText(file, '3\n-1\n'));
            assert.equal(entries.filter(entry => entry !== 0).length, count, name);
            assert.deepEqual(entries.slice(count), Array(9 - count).fill(0), name);
            if (stop !== null) {
                const [line, column] = stop;
                const character = [...file.split('\n')[line - 1]][column - 1];
                assert.ok(note.includes(character === '\uFEFF' ? 'U+FEFF' : `\u201c${character}\u201d`), name);
            }
        }
        await page.close();
    });

    it('checks a file of any size and a number of any length, after the sample was checked', async () => {
        const page = await openPage();
        // 200 x 200 entries, 306 KB: far more than the checker's first memory.
        const rows = [];
        for (let i = 0; i < 200; ++i)
            rows.push(Array.from({ length: 200 }, (_, j) => `${i - j}.${String((i * j) % 1000).padStart(3, '0')}`).join(' '));
        const grid = rows.join('\n') + '\n';
        assert.equal((await noteFor(page, grid)).trim(),
                     'The program reads 40,000 numbers from this file: they fill the matrix of a size up to 200.');
        // The report of size 2 says nothing of entries that the file lacks.
        await answer(page, '2', 'waiting', 2);
        assert.equal(await screenText(page), withEchoes(untilLastPrompt(nativeText(grid, '2\n-1\n')), ['2']));
        // The note is made as the view is drawn.
        await drawn(page);
        assert.equal(await page.evaluate(() => document.getElementById('report-note').hidden), true);
        // A number of 400 digits, which the program reads as one: as
        // infinity, beyond a double's range, which the note names.
        const long = `1${'2'.repeat(399)} -5 6 7\n`;
        assert.equal((await noteFor(page, long)).trim(),
                     'The program reads 4 numbers from this file: they fill the matrix of a size up to 2. ' +
                     'The number at line 1, column 1 (1222222222222222\u2026) is beyond the largest that a double ' +
                     'holds: the program reads it as infinity (inf), as on the console, and every number of the ' +
                     'report that it reaches is inf or nan.');
        assert.deepEqual(originalEntries(nativeText(long, '2\n-1\n')), [Infinity, -5, 6, 7]);
        await answer(page, '2', 'waiting', 3);
        const second = withEchoes(untilLastPrompt(nativeText(long, '2\n-1\n')), ['2']);
        assert.ok((await screenText(page)).endsWith(second.slice(second.indexOf(PROMPT))));
        // Below a double's range, 0; a subnormal is in range.
        const small = '4.9e-324 2\n3 -1e-400\n';
        assert.equal((await noteFor(page, small)).trim(),
                     'The program reads 4 numbers from this file: they fill the matrix of a size up to 2. ' +
                     'The number at line 2, column 3 (-1e-400) is nearer 0 than the smallest that a double holds: ' +
                     'the program reads it as 0, as on the console, and the report goes on as if the entry were 0.');
        assert.deepEqual(originalEntries(nativeText(small, '2\n-1\n')), [0, 2, 3, -0]);   // 4.9e-324 printed as 0.00000
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('says beside a report that the rest of its matrix is 0 when the file is too short for its size', async () => {
        const page = await openPage();
        await editData(page, '1 2\n3 4\n');
        await answer(page, '3', 'waiting', 2);
        const file = '1 2\n3 4\n';
        assert.equal(await screenText(page), withEchoes(untilLastPrompt(nativeText(file, '3\n-1\n')), ['3']));
        await page.waitFor(() => !document.getElementById('report-note').hidden, 5000);
        assert.equal(await textOf(page, '#report-note'),
                     'Report 1 (3 \u00d7 3): the data file gave 4 entries of the 9, so the rest of the matrix is 0.');
        await answer(page, '2', 'waiting', 3);
        await page.waitFor(() => document.getElementById('report-note').hidden, 5000);
        // A size whose report is long says how long, as it begins.
        await page.focus('#answer');
        await page.type('120');
        await page.press('Enter');
        await page.waitFor(() => /about/.test(document.getElementById('report-note').textContent), 30000);
        assert.equal(await textOf(page, '#report-note'),
                     'Report 3 (120 \u00d7 120): the data file gave 4 entries of the 14,400, so the rest of the ' +
                     'matrix is 0. Report 3 (120 \u00d7 120) is about 99.5 MiB of output: it takes a while, and ' +
                     'Stop ends it.');
        await page.click('#stop');
        await page.close();
    });

    it('says it of each report of sizes typed on one line, the second one too', async () => {
        const page = await openPage();
        await editData(page, '1 2\n3 4\n');
        await answer(page, '3 4', 'waiting', 3);
        const note = () => page.evaluate(() => document.getElementById('report-note').textContent);
        await page.waitFor(() => /Report 2/.test(document.getElementById('report-note').textContent), 5000);
        assert.equal(await note(), 'Report 2 (4 \u00d7 4): the data file gave 4 entries of the 16, so the rest of the ' +
                                   'matrix is 0.');
        // The view on the first report: its own note.
        await page.evaluate(() => {
            const line = parseFloat(document.getElementById('lines').style.getPropertyValue('--line'));
            document.getElementById('console').scrollTop = 30 * line;
        });
        await page.waitFor(() => /Report 1/.test(document.getElementById('report-note').textContent), 5000);
        assert.equal(await note(), 'Report 1 (3 \u00d7 3): the data file gave 4 entries of the 9, so the rest of the ' +
                                   'matrix is 0.');
        await page.close();
    });

    it('keeps and names as the student\'s only what they typed, pasted or loaded, not the untouched sample', async () => {
        const page = await openPage();
        await page.waitFor(() => /9 numbers/.test(document.getElementById('file-note').textContent), 10000);
        await page.reload();
        await waitFor(page, 'waiting', 1);
        await page.waitFor(() => /9 numbers/.test(document.getElementById('file-note').textContent), 10000);
        assert.doesNotMatch(await textOf(page, '#file-note'), /your last visit/);
        assert.equal(await page.evaluate(() => document.getElementById('data').value), sample);
        await page.close();
    });

    it('keeps an edited file and a loaded file\'s exact bytes across a reload, also one made 200 ms after the edit', async () => {
        const page = await openPage();
        // Typed, and a file of 1 MiB put in at once: a reload 200 ms after
        // the edit has it, and so does the next one.
        const large = '0.5 '.repeat(1 << 18);
        for (const [edit, text] of [[editData, '4 7\n2 6\n'], [pasteData, large], [editData, '4 7\n2 6\n']]) {
            // A reload soon after the edit, before the keep it asked for
            // (300 ms on): the page keeps the file as it goes.
            await edit(page, text);
            await pause(200);
            await page.reload();
            await waitFor(page, 'waiting', 1);
            assert.equal(await page.evaluate(() => document.getElementById('data').value.length), text.length);
            assert.equal(await page.evaluate(() => document.getElementById('data').value === '4 7\n2 6\n' ? 'typed'
                                               : document.getElementById('data').value.slice(0, 12)),
                         text === large ? large.slice(0, 12) : 'typed');
        }
        await page.reload();
        await waitFor(page, 'waiting', 1);
        assert.equal(await page.evaluate(() => document.getElementById('data').value), '4 7\n2 6\n');
        assert.match(await textOf(page, '#file-note'), /^This is your file from your last visit, kept in this browser\./);
        // A file in code page 949 with CR LF line ends, loaded: its bytes
        // are the data file, also after the reload.
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-upload-'));
        const file = path.join(folder, 'matrix.txt');
        const bytes = Buffer.concat([Buffer.from('2 1\r\n1 1\r\n'), Buffer.from([0xC7, 0xE0, 0xB7, 0xC4])]);
        fs.writeFileSync(file, bytes);
        await page.upload('#load', file);
        await page.waitFor(() => document.getElementById('data').value.startsWith('2 1'), 10000);
        await page.reload();
        await waitFor(page, 'waiting', 1);
        await answer(page, '2', 'waiting', 2);
        assert.equal(await screenText(page), withEchoes(untilLastPrompt(nativeText(bytes, '2\n-1\n')), ['2']));
        fs.rmSync(folder, { recursive: true });
        await page.close();
    });

    it('keeps the newest edit of any tab, shows it in a tab whose file another changed, saying so, and offers back an edit it replaced unseen', async () => {
        const first = await openPage();
        const second = await openTab(first);
        const file = page => page.evaluate(() => document.getElementById('data').value);
        const another = /^This file was changed in another tab of this page, and is shown here as it is there\./;
        await editData(first, '1 2\n3 4\n');
        await second.waitFor(() => document.getElementById('data').value === '1 2\n3 4\n', 5000);
        assert.match(await textOf(second, '#file-note'), another);
        // The second tab's edit is newer than the first's, made just
        // before; the first's is never kept over it, not when the second
        // is reloaded at once, nor later.
        await editData(first, '5 6\n7 8\n');
        await editData(second, '9 8\n7 6\n');
        await pause(200);
        await second.reload();
        await waitFor(second, 'waiting', 1);
        // Once the first tab has the second's edit, its own keep, which
        // the second's ends, cannot come after.
        await first.waitFor(() => document.getElementById('data').value === '9 8\n7 6\n', 10000);
        await kept(first, '9 8\n7 6\n');
        assert.equal(await file(second), '9 8\n7 6\n');
        assert.equal(await file(first), '9 8\n7 6\n');
        assert.match(await textOf(first, '#file-note'), another);
        // The first tab's edit, which the second never saw, is said to be
        // replaced, with Undo to have it back; the second has nothing to undo.
        const offered = page => page.evaluate(() => !document.getElementById('undo-note').hidden &&
                                                    document.getElementById('undo-text').textContent);
        assert.equal(await offered(first), 'A later change in another tab replaced your change here.');
        assert.equal(await offered(second), false);
        await first.reload();
        await waitFor(first, 'waiting', 1);
        assert.equal(await file(first), '9 8\n7 6\n');
        assert.match(await textOf(first, '#file-note'), another);
        await second.reload();
        await waitFor(second, 'waiting', 1);
        assert.equal(await file(second), '9 8\n7 6\n');
        assert.match(await textOf(second, '#file-note'), /^This is your file from your last visit/);
        // However late it comes, a write of an older change keeps nothing.
        assert.deepEqual(await first.evaluate(async () => {
            const { keepNewer, recall } = await import('./datafile/store.js');
            const bytes = new Uint8Array(1);
            const kept = [await keepNewer('test', { time: 2, tab: 'b', bytes }), await keepNewer('test', { time: 1, tab: 'a', bytes }),
                          await keepNewer('test', { time: 2, tab: 'c', bytes })];
            return [...kept, (await recall('test'))?.tab];
        }), [true, false, true, 'c']);
        // And the program reads it.
        await answer(first, '2', 'waiting', 2);
        assert.equal(await screenText(first), withEchoes(untilLastPrompt(nativeText('9 8\n7 6\n', '2\n-1\n')), ['2']));
        // Undo in the tab whose edit was replaced has it back, in both
        // tabs; an edit made over the other tab's, seen, offers nothing.
        await editData(first, '1 1\n1 1\n');
        await editData(second, '2 2\n2 2\n');
        await first.waitFor(() => !document.getElementById('undo-note').hidden, 5000);
        assert.equal(await file(first), '2 2\n2 2\n');
        // Once the file's note above it says where the file came from: until
        // then Undo may still move down, and a click's point miss it.
        await first.waitFor(() => document.getElementById('file-note').textContent.includes('another tab'), 5000);
        await first.click('#undo');
        assert.equal(await file(first), '1 1\n1 1\n');
        await second.waitFor(() => document.getElementById('data').value === '1 1\n1 1\n', 5000);
        assert.equal(await offered(second), false);
        assert.equal(await offered(first), false);
        await editData(second, '3 3\n3 3\n');
        await first.waitFor(() => document.getElementById('data').value === '3 3\n3 3\n', 5000);
        assert.equal(await offered(first), false);
        await second.close();
        await first.close();
    });

    it('keeps what was pasted while the sample was still on its way, and the program reads it', async () => {
        const page = await openPage({ path: 'slow-matrix.txt/' });
        const matrix = '4 1\n2 3\n';
        await pasteData(page, matrix);
        await page.waitFor(() => performance.getEntriesByType('resource').some(entry =>
            entry.name.endsWith('/matrix.txt') && entry.responseEnd > 0), 10000);
        await page.evaluate(() => window.gaussJordan.opened);
        assert.equal(await page.evaluate(() => document.getElementById('data').value), matrix);
        await answer(page, '2', 'waiting', 2);
        assert.equal(await screenText(page), withEchoes(untilLastPrompt(nativeText(matrix, '2\n-1\n')), ['2']));
        await page.close();
    });

    it('puts the sample in place of an edited file with Undo to have it back', async () => {
        const page = await openPage();
        assert.equal(await page.evaluate(() => document.getElementById('undo-note').hidden), true);
        await editData(page, '9 8\n7 6\n');
        await page.click('#sample');
        await page.waitFor(() => !document.getElementById('undo-note').hidden, 5000);
        assert.equal(await page.evaluate(() => document.getElementById('data').value), sample);
        await page.click('#undo');
        assert.equal(await page.evaluate(() => document.getElementById('data').value), '9 8\n7 6\n');
        assert.equal(await page.evaluate(() => document.getElementById('undo-note').hidden), true);
        // The sample in place of the sample keeps the student's file one
        // Undo away.
        await page.click('#sample');
        await page.waitFor(() => !document.getElementById('undo-note').hidden, 10000);
        await page.click('#sample');
        await kept(page, sample);
        assert.equal(await page.evaluate(() => document.getElementById('undo-note').hidden), false);
        await page.click('#undo');
        assert.equal(await page.evaluate(() => document.getElementById('data').value), '9 8\n7 6\n');
        await page.close();
        // On a first visit the sample replaces nothing: nothing to undo.
        const first = await openPage();
        await first.click('#sample');
        await kept(first, sample);
        assert.equal(await first.evaluate(() => document.getElementById('undo-note').hidden), true);
        await first.close();
    });

    it('keeps the finished run above the new one, and saves the run in view byte for byte', async () => {
        const page = await openPage();
        await answer(page, '3', 'waiting', 2);
        await answer(page, '-1', 'ended', 2);
        await page.click('#restart');
        await waitFor(page, 'waiting', 3);
        await answer(page, '2', 'waiting', 4);
        await answer(page, '-1', 'ended', 4);
        const text = await screenText(page);
        assert.ok(text.startsWith(withEchoes(nativeText(sample, '3\n-1\n'), ['3', '-1'])));
        // The run at the bottom, in view, is the one saved, from its own
        // first line, not the page's line between the runs.
        assert.deepEqual((await saved(page, '#save-cp949')).bytes, native(sample, '2\n-1\n'));
        assert.equal((await saved(page, '#save-utf8')).bytes.toString('utf8'),
                     withEchoes(nativeText(sample, '2\n-1\n'), ['2', '-1']));
        // Scrolled up to the first run, Save saves that one.
        await page.evaluate(() => { document.getElementById('console').scrollTop = 0; });
        await drawn(page);
        assert.deepEqual((await saved(page, '#save-cp949')).bytes, native(sample, '3\n-1\n'));
        await page.close();
    });

    it('stops while the program loads, and starts it once again, with no error', async () => {
        const page = await openPage({ path: 'slow-gauss-jordan.wasm/', wait: false });
        await page.waitFor(() => document.body.dataset.state === 'loading' &&
                                 !document.getElementById('stop').hidden, 10000);
        await page.click('#stop');
        assert.equal(await state(page), 'ended');
        assert.match(await textOf(page, '#status'), /^The program was stopped\.$/);
        assert.deepEqual(await page.evaluate(() => [document.getElementById('stop').hidden,
                                                    document.getElementById('restart').hidden]), [true, false]);
        await page.click('#restart');
        await page.click('#stop');
        await page.click('#restart');
        await waitFor(page, 'waiting', 1);
        assert.equal(await state(page), 'waiting');
        assert.equal(await focused(page), 'answer');
        // One program runs: an answer goes to the worker after every start
        // it was sent, so a second run would show its caution before the
        // report's prompt.
        await answer(page, '2', 'waiting', 2);
        assert.equal((await screenText(page)).split(texts.caution).length - 1, 1);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('speaks the browser\'s language, Korean or English, and remembers the switch', async () => {
        for (const [lang, code, other] of [['ko-KR', 'ko', 'en'], ['en-US', 'en', 'ko']]) {
            const own = lang === 'en-US' ? browser() : await launch(engine, { lang });
            try {
                const page = await openPage({ on: own });
                const texts = () => page.evaluate(() => [document.documentElement.lang,
                                                         document.getElementById('restart').textContent,
                                                         document.getElementById('status').textContent,
                                                         document.getElementById('lines').lang]);
                // The switch names the other language in that language, and
                // is marked as in it, for a screen reader to speak it so.
                const offered = () => page.evaluate(() => [document.getElementById('language').textContent,
                                                           document.getElementById('language').lang]);
                const switches = { ko: ['\ud55c\uad6d\uc5b4', 'ko'], en: ['English', 'en'] };
                const [shown, restart, status, program] = await texts();
                assert.deepEqual([shown, program], [code, 'ko']);
                assert.deepEqual(await offered(), switches[other]);
                assert.equal(restart, code === 'ko' ? '\ub2e4\uc2dc \uc2dc\uc791' : 'Start again');
                assert.match(status, code === 'ko' ? /\uae30\ub2e4\ub9bd\ub2c8\ub2e4/ : /waits for the size/);
                assert.deepEqual(await violations(page), [], `${lang}: axe`);
                await page.click('#language');
                // The other table may have to come first.
                await page.waitFor(other => document.documentElement.lang === other, 10000, other);
                assert.equal((await texts())[0], other);
                assert.deepEqual(await offered(), switches[code]);
                assert.deepEqual(await violations(page), [], `${lang}, switched: axe`);
                await page.reload();
                await waitFor(page, 'waiting', 1);
                assert.equal((await texts())[0], other);
                assert.deepEqual(await offered(), switches[code]);
                await page.close();
            } finally {
                if (own !== browser())
                    await own.close();
            }
        }
    });
});
