// page.test.mjs - the web page in Debian's Chromium, driven as a person
// uses it: answers typed at the console's prompt, the data file edited in
// its text area, the buttons clicked. The console's text must be exactly the
// report of the same session on a console (the end-to-end suite's expected
// reports, with the answers echoed where they were typed), and the saved
// file the native program's own bytes.
//
//   GJ_SITE=build-wasm/site GJ_PROGRAM=build/gauss-jordan [GJ_SCREENSHOT=shot.png] \
//       node --test page.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import { launch, native as nativeReport, serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const site = path.resolve(process.env.GJ_SITE ?? path.join(root, 'build-wasm', 'site'));
const program = path.resolve(process.env.GJ_PROGRAM ?? path.join(root, 'build', 'gauss-jordan'));
const reports = path.join(root, 'tests', 'e2e', 'reports');
const sample = fs.readFileSync(path.join(root, 'examples', 'matrix.txt'), 'utf8');

const PROMPT = '행렬의 크기(n*n)를 입력해주세요: ';
const NOT_INTEGER = '행렬의 크기는 정수로 입력해주세요.\n';

const report = name => fs.readFileSync(path.join(reports, name), 'utf8');
// axe-core, pinned in the lock file, put into the page by the test itself.
const axeSource = fs.readFileSync(path.join(here, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');

// The accessibility rules that axe finds broken on the page as it is now.
async function violations(page) {
    if (!(await page.evaluate(() => typeof window.axe === 'object')))
        await page.addScriptTag({ content: axeSource });
    const found = await page.evaluate(async () =>
        (await window.axe.run(document, { resultTypes: ['violations'] })).violations.map(v =>
            `${v.id} (${v.impact}): ${v.nodes.map(node => node.target.join(' ')).join(', ')}`));
    return found;
}

// What the console shows of a report: after the k-th prompt, the echo of
// what was typed there (answers[k], or nothing).
function withEchoes(text, answers) {
    const parts = text.split(PROMPT);
    return parts.reduce((shown, part, k) =>
        shown + PROMPT + (answers[k - 1] !== undefined ? answers[k - 1] + '\n' : '') + part);
}

// The native program's output for the same session.
const native = (matrix, input) => nativeReport(program, matrix, input);

// Every request to the site, counted by its path.
const requested = new Map();

let server, browser, address;
const outside = [];   // requests for anything not from the site

before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'gauss-jordan.wasm')), `no site in ${site}: make web`);
    server = await serve(site, requested);
    address = `http://127.0.0.1:${server.address().port}/`;
    browser = await launch(puppeteer);
});

after(async () => {
    await browser?.close();
    server?.close();
});

async function openPage(width = 1280, height = 900, at = address, waitForProgram = true) {
    const page = await browser.newPage();
    await page.setViewport({ width, height });
    page.on('request', request => {
        if (!request.url().startsWith(address) && !request.url().startsWith('data:'))
            outside.push(request.url());
    });
    const errors = [];
    page.on('pageerror', error => errors.push(error.message));
    page.errors = errors;
    await page.goto(at, { waitUntil: waitForProgram ? 'load' : 'domcontentloaded' });
    if (waitForProgram)
        await waitFor(page, 'waiting', 1);
    return page;
}

// The whole kept session as the console shows it (the page lays out only
// the lines in view).
const screenText = page => page.evaluate(() => window.gaussJordan.text());
const focused = page => page.evaluate(() => document.activeElement?.id);

// Waits until the program is in the state and the screen shows that many
// prompts.
async function waitFor(page, state, prompts) {
    await page.waitForFunction((state, prompts, prompt) =>
        document.body.dataset.state === state && window.gaussJordan !== undefined &&
        window.gaussJordan.text().split(prompt).length - 1 === prompts,
    { timeout: 60000 }, state, prompts, PROMPT);
}

// Types an answer at the prompt and Enter, then waits until the program is
// in the state with that many prompts on the screen.
async function answer(page, text, state, prompts) {
    await page.focus('#answer');
    await page.keyboard.type(text);
    await page.keyboard.press('Enter');
    await waitFor(page, state, prompts);
}

// The text area's contents replaced by typing, as a person would.
async function editData(page, text) {
    await page.focus('#data');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.press('Delete');
    await page.keyboard.type(text);
}

describe('the page', () => {
    it('runs the sample as the console does, and saves its bytes', async () => {
        const page = await openPage();
        assert.equal(await page.$eval('#data', element => element.value), sample);
        await answer(page, '3', 'waiting', 2);
        await answer(page, '-1', 'ended', 2);
        assert.equal(await screenText(page), withEchoes(report('example_3x3.txt'), ['3', '-1']));
        assert.match(await page.$eval('#status', element => element.textContent), /ended, with exit status 0/);

        const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-downloads-'));
        const session = await page.createCDPSession();
        await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
        const saved = async (button, name) => {
            await page.click(button);
            const file = path.join(downloads, name);
            for (let k = 0; k < 100 && !fs.existsSync(file); ++k)
                await new Promise(resolve => setTimeout(resolve, 100));
            return fs.readFileSync(file);
        };
        const expected = native(sample, '3\n-1\n');
        assert.deepEqual(await saved('#save-cp949', 'report.txt'), expected);
        assert.equal((await saved('#save-utf8', 'report-utf8.txt')).toString('utf8'),
                     new TextDecoder('euc-kr').decode(expected));
        fs.rmSync(downloads, { recursive: true });
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    it('takes several sizes typed on one line, one per prompt', async () => {
        const page = await openPage();
        await editData(page, '1 2 3\n4 5 6\n7 8 10\n');
        await answer(page, '3 2 -1', 'ended', 3);
        assert.equal(await screenText(page), withEchoes(report('sizes_on_one_line.txt'), ['3 2 -1']));
        if (process.env.GJ_SCREENSHOT) {
            await page.$eval('#console', element => { element.scrollTop = element.scrollHeight * 0.55; });
            await page.screenshot({ path: process.env.GJ_SCREENSHOT });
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
        assert.equal(await screenText(page), banner + PROMPT + 'abc\n' + NOT_INTEGER +
                     PROMPT + '2\n' + size + PROMPT + '-1\n');
        await page.close();
    });

    it('ends at -1, says so, and starts again', async () => {
        const page = await openPage();
        await answer(page, '-1', 'ended', 1);
        assert.equal(await page.$eval('#restart', element => element.hidden), false);
        const banner = report('example_2x2.txt');
        const start = banner.slice(0, banner.indexOf(PROMPT) + PROMPT.length);
        assert.equal(await screenText(page), start + '-1\n');
        await page.click('#restart');
        await waitFor(page, 'waiting', 1);
        assert.equal(await screenText(page), start);
        await answer(page, '1', 'waiting', 2);
        await answer(page, '-1', 'ended', 2);
        const one = native(sample, '1\n-1\n');
        assert.equal(await screenText(page), withEchoes(new TextDecoder('euc-kr').decode(one), ['1', '-1']));
        await page.close();
    });

    it('keeps a line typed before the program reads, as a console does', async () => {
        const page = await openPage(1280, 900, address, false);
        await page.focus('#answer');
        await page.keyboard.type('3');
        await page.keyboard.press('Enter');
        await waitFor(page, 'waiting', 2);
        // The echo shows where it was typed, before the banner if that
        // came later; the report is the one of size 3.
        const shown = await screenText(page);
        const withoutEcho = shown.startsWith('3\n') ? shown.slice(2) : shown.replace(PROMPT + '3\n', PROMPT);
        const three = report('example_3x3.txt');
        assert.equal(withoutEcho, three.slice(0, three.lastIndexOf(PROMPT) + PROMPT.length));
        assert.doesNotMatch(await page.$eval('#status', element => element.textContent), /Error/);
        assert.deepEqual(page.errors, []);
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
        await page.keyboard.press('Enter');
        await new Promise(resolve => setTimeout(resolve, 300));
        assert.equal(await page.evaluate(() => document.body.dataset.state), 'ended');
        assert.equal(await screenText(page), ended);
        // The button, reached by keyboard, does.
        await page.focus('#restart');
        await page.keyboard.press('Enter');
        await waitFor(page, 'waiting', 1);
        assert.equal(await focused(page), 'answer');
        await page.click('#stop');
        assert.equal(await page.evaluate(() => document.body.dataset.state), 'ended');
        assert.equal(await focused(page), 'answer');
        // Started again after Stop, the program is not fetched again.
        const fetched = requested.get('/gauss-jordan.wasm');
        await page.click('#restart');
        await waitFor(page, 'waiting', 1);
        assert.equal(requested.get('/gauss-jordan.wasm'), fetched);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    it('loads a file by keyboard, and says when it begins with a byte order mark', async () => {
        const page = await openPage();
        await page.focus('#data');
        await page.keyboard.press('Tab');
        assert.equal(await focused(page), 'load-button');
        assert.equal(await page.$eval('#file-note', element => element.hidden), true);
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-upload-'));
        const file = path.join(folder, 'matrix.txt');
        fs.writeFileSync(file, '\uFEFF1 2\n3 4\n');
        // Enter on the button, or Space where a loaded machine missed it.
        let chooser = null;
        for (const key of ['Enter', 'Space']) {
            [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }).catch(() => null),
                                          page.keyboard.press(key)]);
            if (chooser !== null)
                break;
        }
        assert.ok(chooser !== null, 'the file chooser opens from the keyboard');
        await chooser.accept([file]);
        await page.waitForFunction(() => !document.getElementById('file-note').hidden);
        assert.match(await page.$eval('#file-note', element => element.textContent), /byte order mark/);
        // The bytes stay as loaded: the program reads zeros, as on a console.
        await answer(page, '2', 'waiting', 2);
        const screen = await screenText(page);
        const zeros = new TextDecoder('euc-kr').decode(native(fs.readFileSync(file), '2\n-1\n'));
        assert.equal(screen, withEchoes(zeros.slice(0, zeros.lastIndexOf(PROMPT) + PROMPT.length), ['2']));
        fs.rmSync(folder, { recursive: true });
        await page.close();
    });

    it('names the file and the status when the program, its packer or the sample cannot be fetched', async () => {
        for (const name of ['gauss-jordan.wasm', 'pack.wasm', 'matrix.txt']) {
            const page = await openPage(1280, 900, `${address}without-${name}/`, false);
            const said = () => document.getElementById('status').textContent + ' ' +
                               document.getElementById('file-note').textContent;
            await page.waitForFunction(name => (document.getElementById('status').textContent + ' ' +
                                                document.getElementById('file-note').textContent).includes(name),
                                       { timeout: 60000 }, name);
            assert.match(await page.evaluate(said),
                         new RegExp(`${name.replace('.', '\\.')} could not be loaded: HTTP 404`));
            assert.doesNotMatch(await page.$eval('#data', element => element.value), /Not Found/);
            await page.close();
        }
    });

    it('keeps a long session whole, and finds its way in it by jump and by find', async () => {
        const page = await openPage();
        const n = 60;
        const rows = Array.from({ length: n }, (_, i) =>
            Array.from({ length: n }, (_, j) => String((i * 7 + j * 3) % 11 + 1 + (i === j ? n : 0))).join(' '));
        const matrix = rows.join('\n') + '\n';
        await page.$eval('#data', (element, text) => {
            element.value = text;
            element.dispatchEvent(new Event('input'));
        }, matrix);
        await answer(page, String(n), 'waiting', 2);
        const whole = new TextDecoder('euc-kr').decode(native(matrix, `${n}\n-1\n`));
        const expected = withEchoes(whole.slice(0, whole.lastIndexOf(PROMPT) + PROMPT.length), [String(n)]);
        assert.equal(await screenText(page), expected);
        const total = expected.split('\n').length;
        assert.ok(total > 5000, `${total} lines`);
        // Only the lines in view (and a margin) are laid out.
        assert.ok(await page.$eval('#lines', element => element.textContent.split('\n').length) < 400);
        const topOfView = () => page.evaluate(() => new Promise(resolve => requestAnimationFrame(() =>
            requestAnimationFrame(() => {
                const view = document.getElementById('console').getBoundingClientRect();
                const lines = document.getElementById('lines');
                const height = lines.getBoundingClientRect().height / lines.textContent.split('\n').length;
                const skipped = Math.round((view.top - lines.getBoundingClientRect().top) / height);
                resolve(lines.textContent.split('\n')[Math.max(skipped, 0)]);
            }))));
        // The line at the top of the view, as far as its columns are laid out.
        const assertTop = async line => {
            const shown = await topOfView();
            assert.ok(shown.length > 0 && line.startsWith(shown), `${shown} at the top, not ${line}`);
        };
        // Scrolled to the top, the first line of the session.
        await page.$eval('#console', element => { element.scrollTop = 0; });
        await assertTop(expected.split('\n')[0]);
        // Each size and each of its sections in the jump list.
        const labels = await page.$$eval('#jump option', options => options.map(option => option.textContent));
        assert.deepEqual(labels.slice(1), [`size ${n}`, ...['1. Original', '2. Forward', '3. Backward', '4. Result',
                                                               '5. Verification'].map(title => `size ${n}: ${title}`)]);
        const backward = await page.$$eval('#jump option', options =>
            options.find(option => option.textContent.endsWith('3. Backward')).value);
        await page.select('#jump', backward);
        await assertTop('3. Backward');
        // Find, by keyboard: the next line holding the text, the next again,
        // then back to the one before.
        const holding = expected.split('\n').flatMap((text, k) => text.includes('elimination') ? [k + 1] : []);
        const said = async () => {
            await page.waitForFunction(() => !document.getElementById('find-status').textContent.startsWith('Searching'));
            return page.$eval('#find-status', element => element.textContent);
        };
        await page.focus('#find-text');
        await page.keyboard.type('elimination');
        await page.keyboard.press('Enter');
        assert.match(await said(), new RegExp(`on line ${holding[0]} of ${total}\\.`));
        await page.keyboard.press('Enter');
        assert.match(await said(), new RegExp(`on line ${holding[1]} of `));
        await assertTop(expected.split('\n')[holding[1] - 3]);
        await page.keyboard.down('Shift');
        await page.keyboard.press('Enter');
        await page.keyboard.up('Shift');
        assert.match(await said(), new RegExp(`on line ${holding[0]} of `));
        // Typed during a long report, a line waits for the next read.
        await page.focus('#answer');
        await page.keyboard.type(String(n));
        await page.keyboard.press('Enter');
        await page.keyboard.type('-1');
        await page.keyboard.press('Enter');
        await waitFor(page, 'ended', 3);
        assert.match(await page.$eval('#status', element => element.textContent), /exit status 0/);
        // The echo of -1 shows where it was typed, mid-report as a
        // terminal shows it, and the second report is whole around it.
        const session = await screenText(page);
        const second = session.slice(expected.length + `${n}\n`.length);
        const echo = second.indexOf('-1\n');
        assert.ok(echo === 0 || second[echo - 1] === '\n' || second.slice(0, echo).endsWith(PROMPT));
        const report = second.slice(0, echo) + second.slice(echo + 3);
        assert.equal(report.replace(/\n$/, ''), expected.slice(expected.indexOf(PROMPT) + PROMPT.length + `${n}\n`.length));
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    it('breaks no accessibility rule of axe in any state, wide or on a phone', async () => {
        for (const [width, height] of [[1280, 900], [390, 844]]) {
            const page = await openPage(width, height, address, false);
            const seen = {};
            seen[await page.evaluate(() => document.body.dataset.state)] = await violations(page);
            await waitFor(page, 'waiting', 1);
            seen.waiting = await violations(page);
            await answer(page, '3', 'waiting', 2);
            seen['after a report'] = await violations(page);
            await answer(page, '-1', 'ended', 2);
            seen.ended = await violations(page);
            await page.click('#restart');
            await waitFor(page, 'waiting', 1);
            await page.click('#stop');
            seen.stopped = await violations(page);
            for (const [state, found] of Object.entries(seen))
                assert.deepEqual(found, [], `${width} px, ${state}`);
            await page.close();
        }
    });

    it('fits a phone\'s width, shows the prompt at load and loads nothing from elsewhere', async () => {
        const page = await openPage(390, 844);
        const [scrollWidth, width] = await page.evaluate(() =>
            [document.documentElement.scrollWidth, window.innerWidth]);
        assert.ok(scrollWidth <= width, `the page is ${scrollWidth} pixels wide in ${width}`);
        assert.ok(await page.$eval('#console', element => element.getBoundingClientRect().width > 300));
        const [top, bottom, height] = await page.$eval('#answer', element =>
            [element.getBoundingClientRect().top, element.getBoundingClientRect().bottom, window.innerHeight]);
        assert.ok(top >= 0 && bottom <= height, `the prompt is at ${top}-${bottom} in ${height}`);
        await page.close();
        assert.deepEqual(outside, []);
    });
});
