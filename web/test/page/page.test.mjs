// page.test.mjs - the web page driven as a person uses it, in the browser
// that GJ_BROWSER names (harness.mjs): answers typed at the console's
// prompt, the data file edited in its text area, the buttons clicked. The
// console's text must be exactly the report of the same session on a
// console (the end-to-end suite's expected reports, with the answers echoed
// where they were typed), and the saved file the native program's bytes.
//
//   GJ_SITE=build-wasm/site GJ_PROGRAM=build/gauss-jordan GJ_BROWSER=firefox \
//       [GJ_SCREENSHOT=shot.png] node --test page.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';

import {
    PROMPT, TITLES, answer, decode, editData, engine, findStatus, focused, goTo, goToLabels, here, native, nativeText,
    drawn, openPage, pageErrors, pasteData, report, sample, saved, screenText, state, textOf, texts, topOfView,
    untilLastPrompt, useBrowser, violations, waitFor, withEchoes,
} from '../harness.mjs';
import { launch } from '../browsers.mjs';

useBrowser();

describe(`the page in ${engine}`, () => {
    it('runs the sample as the console does, and saves its bytes', async () => {
        const page = await openPage();
        assert.equal(await page.evaluate(() => document.getElementById('data').value), sample);
        await answer(page, '3', 'waiting', 2);
        await answer(page, '-1', 'ended', 2);
        assert.equal(await screenText(page), withEchoes(report('example_3x3.txt'), ['3', '-1']));
        assert.match(await textOf(page, '#status'), /ended, with exit status 0/);
        // UTF-8 first, the run as the console shows it, the answers typed
        // among it; then the console program's own bytes. Each file is
        // named by the time the run began, and the page says what it saved.
        const expected = native(sample, '3\n-1\n');
        const utf8 = await saved(page, '#save-utf8');
        assert.match(utf8.name, /^gauss-jordan-\d{4}-\d\d-\d\d-\d{6}\.txt$/);
        assert.equal(utf8.bytes.toString('utf8'), withEchoes(decode(expected), ['3', '-1']));
        assert.match(await textOf(page, '#said'), new RegExp(`Saved ${utf8.name} \\(${(utf8.bytes.length / 1024).toFixed(1)} KiB, UTF-8\\)`));
        const cp949 = await saved(page, '#save-cp949');
        assert.equal(cp949.name, utf8.name.replace('.txt', '-cp949.txt'));
        assert.deepEqual(cp949.bytes, expected);
        assert.match(await textOf(page, '#said'), /code page 949/);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('keeps what is typed at the prompt from the first moment of a load, before its scripts run', async () => {
        const browser = await launch(engine, { keysWhileLoading: true });
        try {
            const page = await openPage({ on: browser });
            // The page again, its modules two seconds late; the keys typed
            // as soon as the answer field is there, with the focus, before
            // them. The navigation begins once the script that asks for it
            // has returned: WebDriver loses a script whose page unloads.
            await page.evaluate(() => { setTimeout(() => { location.href = 'slow-page.js/'; }, 0); });
            await page.waitFor(() => location.pathname === '/slow-page.js/' && document.activeElement?.id === 'answer' &&
                                     window.gaussJordan === undefined, 10000);
            await page.type('2');
            await page.press('Enter');
            await page.type('-');
            assert.equal(await page.evaluate(() => window.gaussJordan === undefined), true, 'typed before the modules ran');
            await waitFor(page, 'waiting', 2);
            // Echoed where it was typed, before the program wrote, as a
            // terminal echoes typeahead; the line not yet entered stays.
            assert.equal(await screenText(page), '2\n' + untilLastPrompt(nativeText(sample, '2\n-1\n')));
            assert.equal(await page.evaluate(() => document.getElementById('answer').value), '-');
            await page.close();
        } finally {
            await browser.close();
        }
    });

    it('takes several sizes typed on one line, one per prompt', async () => {
        const page = await openPage();
        await editData(page, '1 2 3\n4 5 6\n7 8 10\n');
        await answer(page, '3 2 -1', 'ended', 3);
        assert.equal(await screenText(page), withEchoes(report('sizes_on_one_line.txt'), ['3 2 -1']));
        if (process.env.GJ_SCREENSHOT && engine === 'chromium') {
            await page.evaluate(() => {
                const view = document.getElementById('console');
                view.scrollTop = view.scrollHeight * 0.55;
            });
            await drawn(page);
            await page.screenshot(process.env.GJ_SCREENSHOT);
        }
        await page.close();
    });

    it('reads the data file again at every size', async () => {
        const page = await openPage();
        await editData(page, '1 2\n3 4\n');
        await answer(page, '2', 'waiting', 2);
        await editData(page, '4 7\n2 6\n');
        await answer(page, '2', 'waiting', 3);
        await answer(page, '-1', 'ended', 3);
        assert.equal(await screenText(page), withEchoes(report('changed_between_sizes.txt'), ['2', '2', '-1']));
        await page.close();
    });

    it('refuses an answer that is no size and asks again', async () => {
        const page = await openPage();
        await editData(page, '1 2\n3 4\n');
        await answer(page, 'abc', 'waiting', 2);
        await answer(page, '2', 'waiting', 3);
        await answer(page, '-1', 'ended', 3);
        const two = report('example_2x2.txt');
        const banner = two.slice(0, two.indexOf(PROMPT));
        const size = two.slice(banner.length + PROMPT.length, two.lastIndexOf(PROMPT));
        assert.equal(await screenText(page), banner + PROMPT + 'abc\n' + texts.size_not_integer +
                     PROMPT + '2\n' + size + PROMPT + '-1\n');
        await page.close();
    });

    it('ends at -1, says so, and starts again below the run before', async () => {
        const page = await openPage();
        await answer(page, '-1', 'ended', 1);
        assert.equal(await page.evaluate(() => document.getElementById('restart').hidden), false);
        const two = report('example_2x2.txt');
        const start = two.slice(0, two.indexOf(PROMPT) + PROMPT.length);
        assert.equal(await screenText(page), start + '-1\n');
        await page.click('#restart');
        await waitFor(page, 'waiting', 2);
        assert.equal(await page.evaluate(() => window.gaussJordan.runText()), start);
        await answer(page, '1', 'waiting', 3);
        await answer(page, '-1', 'ended', 3);
        const second = withEchoes(nativeText(sample, '1\n-1\n'), ['1', '-1']);
        assert.equal(await page.evaluate(() => window.gaussJordan.runText()), second);
        // The run before stays above, and a line of the page's own says
        // where the new one begins.
        const whole = await screenText(page);
        assert.equal(whole, `${start}-1\n\u2500\u2500 the program started again: run 2 \u2500\u2500\n${second}`);
        await page.close();
    });

    it('keeps a line typed before the program reads, as a console does', async () => {
        const page = await openPage({ wait: false });
        await page.focus('#answer');
        await page.type('3');
        await page.press('Enter');
        await waitFor(page, 'waiting', 2);
        // The echo shows where it was typed: before the banner, between the
        // banner and the prompt, or after the prompt, by when the program's
        // writes came; the report is the one of size 3.
        const shown = await screenText(page);
        const base = untilLastPrompt(report('example_3x3.txt'));
        const promptEnd = base.indexOf(PROMPT) + PROMPT.length;
        const places = [promptEnd];
        for (let i = 0; i < promptEnd; i = base.indexOf('\n', i) + 1) {
            places.push(i);
            if (base.indexOf('\n', i) < 0) break;
        }
        const at = places.find(i => shown === base.slice(0, i) + '3\n' + base.slice(i));
        assert.notEqual(at, undefined, `the echo of 3 at a line's start before the prompt or after it:\n${shown}`);
        assert.doesNotMatch(await textOf(page, '#status'), /Error/);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('keeps the focus at the prompt, and starts again only when asked', async () => {
        const page = await openPage();
        assert.equal(await focused(page), 'answer');
        await answer(page, '1', 'waiting', 2);
        assert.equal(await focused(page), 'answer');
        await answer(page, '-1', 'ended', 2);
        assert.equal(await focused(page), 'answer');
        const ended = await screenText(page);
        // Enter at the prompt of an ended session neither restarts it nor
        // adds to it.
        await page.press('Enter');
        await drawn(page);
        assert.equal(await state(page), 'ended');
        assert.equal(await screenText(page), ended);
        // The button, reached by keyboard, does.
        await page.focus('#restart');
        await page.press('Enter');
        await waitFor(page, 'waiting', 3);
        assert.equal(await focused(page), 'answer');
        await page.click('#stop');
        assert.equal(await state(page), 'ended');
        assert.equal(await focused(page), 'answer');
        // Started again after Stop, the program is not fetched again.
        const fetched = page.requested.get('/gauss-jordan.wasm');
        await page.click('#restart');
        await waitFor(page, 'waiting', 4);
        assert.equal(page.requested.get('/gauss-jordan.wasm'), fetched);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('loads a file by keyboard, and says when it begins with a byte order mark', async () => {
        const page = await openPage();
        await page.focus('#data');
        await page.press('Tab');
        assert.equal(await focused(page), 'load-button');
        const sampleNote = await textOf(page, '#file-note');
        assert.match(sampleNote, /^The program reads 9 numbers from this file/);
        // Enter on the button opens the file chooser: its click on the file
        // input, which the test takes instead of a chooser.
        await page.evaluate(() => document.getElementById('load').addEventListener('click', event => {
            window.chooserOpened = true;
            event.preventDefault();
        }));
        await page.press('Enter');
        await page.waitFor(() => window.chooserOpened === true, 10000);
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-upload-'));
        const file = path.join(folder, 'matrix.txt');
        fs.writeFileSync(file, '\uFEFF1 2\n3 4\n');
        await page.upload('#load', file);
        // The sample's note is there until the new file's replaces it.
        await page.waitFor(before => document.getElementById('file-note').textContent !== before, 10000, sampleNote);
        assert.match(await textOf(page, '#file-note'), /byte order mark/);
        // The bytes stay as loaded: the program reads zeros, as on a console.
        await answer(page, '2', 'waiting', 2);
        const zeros = nativeText(fs.readFileSync(file), '2\n-1\n');
        assert.equal(await screenText(page), withEchoes(untilLastPrompt(zeros), ['2']));
        fs.rmSync(folder, { recursive: true });
        await page.close();
    });

    it('names the file and the status when the program, its packer or the sample cannot be fetched', async () => {
        for (const name of ['gauss-jordan.wasm', 'pack.wasm', 'matrix.txt']) {
            // On a laptop's screen, where the status line stays in view.
            const page = await openPage({ path: `without-${name}/`, wait: false, width: 1366, height: 768 });
            const said = () => document.getElementById('status').textContent + ' ' +
                               document.getElementById('file-note').textContent;
            await page.waitFor(name => (document.getElementById('status').textContent + ' ' +
                                        document.getElementById('file-note').textContent).includes(name), 60000, name);
            assert.match(await page.evaluate(said), new RegExp(`${name.replace('.', '\\.')} could not be loaded: HTTP 404`));
            assert.doesNotMatch(await page.evaluate(() => document.getElementById('data').value), /Not Found/);
            const status = await page.evaluate(() => {
                const box = document.getElementById('status').getBoundingClientRect();
                return box.top >= 0 && box.bottom <= window.innerHeight && box.height > 0;
            });
            assert.ok(status, 'the status line in view');
            await page.close();
        }
    });

    it('packs the session with the packer built without SIMD in a browser that has none', async () => {
        const page = await openPage({ path: 'without-simd/' });
        const n = 24;
        const matrix = Array.from({ length: n }, (_, i) =>
            Array.from({ length: n }, (_, j) => String(i === j ? n : (i * 5 + j * 3) % 7 - 3)).join(' ')).join('\n') + '\n';
        await pasteData(page, matrix);
        await answer(page, String(n), 'waiting', 2);
        assert.equal(await screenText(page), withEchoes(untilLastPrompt(nativeText(matrix, `${n}\n-1\n`)), [String(n)]));
        const fetched = await page.evaluate(() =>
            performance.getEntriesByType('resource').map(entry => new URL(entry.name).pathname));
        assert.ok(fetched.includes('/without-simd/pack-scalar.wasm'), fetched.join(' '));
        assert.ok(!fetched.includes('/without-simd/pack.wasm'), fetched.join(' '));
        await page.close();
    });

    it('keeps a long session whole, and finds its way in it by jump and by find', async () => {
        const page = await openPage();
        const n = 60;
        const rows = Array.from({ length: n }, (_, i) =>
            Array.from({ length: n }, (_, j) => String((i * 7 + j * 3) % 11 + 1 + (i === j ? n : 0))).join(' '));
        const matrix = rows.join('\n') + '\n';
        await pasteData(page, matrix);
        await answer(page, String(n), 'waiting', 2);
        const expected = withEchoes(untilLastPrompt(nativeText(matrix, `${n}\n-1\n`)), [String(n)]);
        assert.equal(await screenText(page), expected);
        const total = expected.split('\n').length;
        assert.ok(total > 5000, `${total} lines`);
        // Only the lines in view (and a margin) are laid out.
        assert.ok(await page.evaluate(() => document.getElementById('lines').children.length) < 400);
        // The line at the top of the view.
        const assertTop = async line => assert.equal(await topOfView(page), line);
        // Scrolled to the top, the first line of the session.
        await page.evaluate(() => { document.getElementById('console').scrollTop = 0; });
        await assertTop(expected.split('\n')[0]);
        // The report, by its number and the size the program took, and each
        // of its sections, in Go to (and each pivot column, which
        // steps.test.mjs tests).
        const name = `Report 1 (${n} \u00d7 ${n})`;
        assert.deepEqual((await goToLabels(page)).filter(label => !label.includes(': column ')),
                         [name, ...TITLES.map(title => `${name}: ${title}`)]);
        await goTo(page, `${name}: ${texts.backward}`);
        await assertTop(texts.backward);
        assert.equal(await textOf(page, '#where'), `${name}: ${texts.backward}`);
        // Find, by keyboard: the next line holding the text, the next again,
        // then back to the one before, each said by its place.
        const lines = expected.split('\n');
        const holding = lines.flatMap((text, k) => text.includes('elimination') ? [k] : []);
        const said = () => findStatus(page);
        await page.focus('#find-text');
        await page.type('elimination');
        await page.press('Enter');
        assert.equal(await said(), `\u201celimination\u201d: ${name}: ${texts.forward}.`);
        await assertTop(lines[holding[0] - 2]);
        await page.press('Enter');
        await said();
        await assertTop(lines[holding[1] - 2]);
        await page.press('Enter', ['Shift']);
        await said();
        await assertTop(lines[holding[0] - 2]);
        // Typed during a long report, a line waits for the next read.
        await page.focus('#answer');
        await page.type(String(n));
        await page.press('Enter');
        await page.type('-1');
        await page.press('Enter');
        await waitFor(page, 'ended', 3);
        assert.match(await textOf(page, '#status'), /exit status 0/);
        // The echo of -1 shows where it was typed, mid-report as a
        // terminal shows it, and the second report is whole around it.
        const session = await screenText(page);
        const second = session.slice(expected.length + `${n}\n`.length);
        const echo = second.indexOf('-1\n');
        assert.ok(echo === 0 || second[echo - 1] === '\n' || second.slice(0, echo).endsWith(PROMPT));
        const again = second.slice(0, echo) + second.slice(echo + 3);
        assert.equal(again.replace(/\n$/, ''), expected.slice(expected.indexOf(PROMPT) + PROMPT.length + `${n}\n`.length));
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('breaks no accessibility rule of axe in any state, wide or on a phone', async () => {
        for (const [width, height] of [[1280, 900], [390, 844]]) {
            const page = await openPage({ width, height, wait: false });
            const seen = {};
            seen[await state(page)] = await violations(page);
            await waitFor(page, 'waiting', 1);
            seen.waiting = await violations(page);
            await answer(page, '3', 'waiting', 2);
            seen['after a report'] = await violations(page);
            await answer(page, '-1', 'ended', 2);
            seen.ended = await violations(page);
            await page.click('#restart');
            await waitFor(page, 'waiting', 3);
            await page.click('#stop');
            seen.stopped = await violations(page);
            for (const [when, found] of Object.entries(seen))
                assert.deepEqual(found, [], `${width} px, ${when}`);
            await page.close();
        }
    });

    it('links to its guide, a page of the site made from the guide in the docs', async () => {
        const page = await openPage();
        await page.click('#guide');
        await page.waitFor(() => location.pathname.endsWith('/guide.html') && document.readyState === 'complete', 30000);
        const [title, headings] = await page.evaluate(() => [document.title,
            [...document.querySelectorAll('h2')].map(heading => heading.textContent)]);
        const source = fs.readFileSync(path.join(here, '..', '..', 'docs', 'guide.md'), 'utf8');
        assert.equal(title, source.match(/^# (.*)$/m)[1]);
        assert.deepEqual(headings, [...source.matchAll(/^## (.*)$/gm)].map(match => match[1]));
        await page.close();
    });

    it('fits a phone\'s width, shows the prompt at load and loads nothing from elsewhere', async () => {
        const page = await openPage({ width: 390, height: 844 });
        const [scrollWidth, width] = await page.evaluate(() =>
            [document.documentElement.scrollWidth, window.innerWidth]);
        assert.ok(scrollWidth <= width, `the page is ${scrollWidth} pixels wide in ${width}`);
        assert.ok(await page.evaluate(() => document.getElementById('console').getBoundingClientRect().width > 300));
        const [top, bottom, height] = await page.evaluate(() => {
            const box = document.getElementById('answer').getBoundingClientRect();
            return [box.top, box.bottom, window.innerHeight];
        });
        assert.ok(top >= 0 && bottom <= height, `the prompt is at ${top}-${bottom} in ${height}`);
        const elsewhere = await page.evaluate(() => performance.getEntriesByType('resource').map(entry => entry.name)
            .filter(name => !name.startsWith(location.origin) && !name.startsWith('data:')));
        assert.deepEqual(elsewhere, []);
        await page.close();
    });
});
