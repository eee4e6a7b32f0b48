// harness.mjs - what every page test does: the browser of the run
// (GJ_BROWSER: chromium, firefox or webkit, see browsers.mjs), a page on a
// site of its own, answers typed at the console's prompt, the console's
// text, the expected reports and the native program's bytes.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch, wantedEngines } from './browsers.mjs';
import { readPng } from './png.mjs';
import { native as nativeBytes, serve, texts } from './serve.mjs';

export { texts };
export const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
export const site = path.resolve(process.env.GJ_SITE ?? path.join(root, 'build-wasm', 'site'));
const program = path.resolve(process.env.GJ_PROGRAM ?? path.join(root, 'build', 'gauss-jordan'));
export const sample = fs.readFileSync(path.join(root, 'examples', 'matrix.txt'), 'utf8');
export const engine = wantedEngines(process.env.GJ_BROWSER ?? 'chromium')[0];

export const PROMPT = texts.size_prompt;
export const TITLES = [texts.original, texts.forward, texts.backward, texts.result, texts.verification];

export const decode = bytes => new TextDecoder('euc-kr').decode(bytes);
// An expected report of the end-to-end suite, as text.
export const report = name => fs.readFileSync(path.join(root, 'tests', 'e2e', 'reports', name), 'utf8');
// The native program's output for the data file and the console input.
export const native = (matrix, input) => nativeBytes(program, matrix, input);
export const nativeText = (matrix, input) => decode(native(matrix, input));
// The output up to the last prompt: what the console shows while the
// program waits.
export const untilLastPrompt = text => text.slice(0, text.lastIndexOf(PROMPT) + PROMPT.length);

// What the console shows of a report: after the k-th prompt, the echo of
// what was typed there (answers[k], or nothing).
export function withEchoes(text, answers) {
    const parts = text.split(PROMPT);
    return parts.reduce((shown, part, k) =>
        shown + PROMPT + (answers[k - 1] !== undefined ? answers[k - 1] + '\n' : '') + part);
}

let browser = null;
const servers = new Set();

// The browser for the test file, started before its first test and
// closed after its last; options as for browsers.mjs's launch.
export function useBrowser(options = {}) {
    before(async () => {
        assert.ok(fs.existsSync(path.join(site, 'gauss-jordan.wasm')), `no site in ${site}: make web`);
        browser = await launch(engine, options);
    });
    after(async () => {
        await browser?.close();
        for (const server of servers)
            server.close();
    });
    return () => browser;
}

// A page of the site, on a port of its own, so that nothing kept in the
// browser by an earlier page is there; `path` below the site, and the
// program's first prompt waited for unless wait is false, or only the
// document parsed with wait 'parsed' (for a page whose modules are held
// back, below held/); the processor slowed `throttle` times (Chromium).
// page.origin is the site's address, page.requested counts the requests
// by their path, page.server is the site's server.
export async function openPage({ width = 1280, height = 900, scale = 1, path: below = '', wait = true,
                                 on = browser, from = site, host = '127.0.0.1', throttle = 1, touch = false } = {}) {
    const requested = new Map();
    const server = await serve(from, requested);
    servers.add(server);
    const page = await on.newPage(width, height, scale, touch);
    if (throttle !== 1)
        await page.throttle(throttle);
    page.origin = `http://${host}:${server.address().port}/`;
    page.requested = requested;
    page.server = server;
    const close = page.close;
    page.close = async () => {
        await close();
        stopServer(server);
    };
    if (wait === 'parsed') {
        await gotoParsed(page, page.origin + below);
        return page;
    }
    await page.goto(page.origin + below, wait ? 'load' : 'domcontentloaded');
    if (wait)
        await waitFor(page, 'waiting', 1);
    else    // WebDriver and BiDi return once the document is parsed, which may be before its modules ran
        await page.waitFor(() => window.gaussJordan !== undefined || window.pageErrors?.length > 0, 30000);
    return page;
}

// A page that goes to the address, until its document is parsed: its
// modules may be held back (below held/), which the load waits for.
// The old document goes on the way, and a wait made in it with it (BiDi's
// does not come back), so each look is a call of its own.
export async function gotoParsed(page, address) {
    page.going = page.goto(address, 'load').catch(() => {});
    for (const until = Date.now() + 30000; ;) {
        const parsed = await page.evaluate(address => location.href === address && document.readyState !== 'loading' &&
                                                      document.getElementById('answer') !== null, address)
            .catch(() => false);
        if (parsed)
            return;
        if (Date.now() > until)
            throw new Error(`${address} was not parsed within 30 s`);
        await pause(50);
    }
}

// The site's server stopped for good, as a network that is gone: its
// connections too, so that nothing more comes from it.
export function stopServer(server) {
    server.close(() => {});
    server.closeAllConnections();
    servers.delete(server);
}

// Another tab of the page that `page` shows, from the same site (the same
// origin, so the same kept file).
export async function openTab(page, { width = 1280, height = 900 } = {}) {
    const tab = await browser.newPage(width, height);
    tab.origin = page.origin;
    tab.requested = page.requested;
    await tab.goto(page.origin, 'load');
    await waitFor(tab, 'waiting', 1);
    return tab;
}

// What went wrong on the page that no code caught (web/app/errors.js keeps it).
export const pageErrors = page => page.evaluate(() => window.pageErrors ?? ['web/app/errors.js did not run']);

// The whole kept session as the console shows it (the page lays out only
// the lines in view).
export const screenText = page => page.evaluate(() => window.gaussJordan.text());
export const focused = page => page.evaluate(() => document.activeElement?.id);
export const state = page => page.evaluate(() => document.body.dataset.state);
export const textOf = (page, selector) =>
    page.evaluate(selector => document.querySelector(selector).textContent, selector);

// Waits until the program is in the state and the screen shows that many
// prompts; an error that the page met ends the wait, and fails the test.
// The session holds the output as soon as it comes, and the view draws it
// in a frame after: until then the console is as tall as it was, and a
// scroll into the new lines would go nowhere. So the wait ends once the
// view has drawn them.
export async function waitFor(page, wanted, prompts, timeout = 60000) {
    try {
        await page.waitFor((wanted, prompts, prompt) => window.pageErrors?.length > 0 ||
            document.body?.dataset.state === wanted && window.gaussJordan !== undefined &&
            window.gaussJordan.text().split(prompt).length - 1 === prompts, timeout, wanted, prompts, PROMPT);
    } catch (error) {
        // Says what the page showed instead, so that a wait that failed
        // once can be understood from the log alone.
        const seen = await page.evaluate(prompt => ({
            state: document.body.dataset.state, status: document.querySelector('#status')?.textContent,
            answer: document.querySelector('#answer')?.value, focus: document.activeElement?.id,
            prompts: window.gaussJordan?.text().split(prompt).length - 1,
            end: window.gaussJordan?.text().slice(-200),
        }), PROMPT).catch(reason => String(reason));
        throw new Error(`${error.message} waiting for state ${wanted} with ${prompts} prompts; ` +
                        `the page showed ${JSON.stringify(seen)}`);
    }
    await drawn(page);
    assert.deepEqual(await pageErrors(page), [], 'the page met an error');
}

// Waits until the console's view shows the session as it stands: no draw
// waiting, the last one made at the view's scroll position and size. A
// tab out of sight draws nothing until it is shown again.
export const drawn = page => page.waitFor(() => document.visibilityState === 'hidden' ||
                                                 window.gaussJordan?.drawn() === true, 30000);

// Types an answer at the prompt and Enter, then waits until the program is
// in the state with that many prompts on the screen.
export async function answer(page, text, wanted, prompts) {
    await page.focus('#answer');
    await page.type(text);
    await page.press('Enter');
    await waitFor(page, wanted, prompts);
}

// The text area's contents replaced by typing, as a person would.
export async function editData(page, text) {
    await page.focus('#data');
    await page.press('a', ['Control']);
    await page.press('Delete');
    await page.type(text);
}

// Waits until the data file kept in the browser is the text: the keep that
// an edit asks for, done.
export const kept = (page, text) => page.waitFor(async text => {
    const { recall } = await import('./datafile/store.js');
    const file = await recall('data-file');
    return file !== undefined && new TextDecoder().decode(file.bytes) === text;
}, 10000, text);

// The text area's contents replaced at once, as by a paste: for texts too
// long to type.
export async function pasteData(page, text) {
    await page.evaluate(text => {
        const data = document.getElementById('data');
        data.value = text;
        data.dispatchEvent(new Event('input'));
    }, text);
}

// The file that a click on the button saves, from the browser's download
// folder: { name, bytes }; taken out of the folder, so that a second save
// under the same name is seen as new.
export async function saved(page, button) {
    const before = new Set(fs.readdirSync(browser.downloads));
    await page.click(button);
    let size = -1;
    for (let k = 0; k < 200; ++k) {
        await pause(100);
        // Done when a new file is there and has stopped growing (a
        // browser may write it under a name of its own first).
        const names = fs.readdirSync(browser.downloads).filter(name => !before.has(name) && !/\.(part|crdownload)$|^\.|\.download$/.test(name));
        if (names.length === 1) {
            const file = path.join(browser.downloads, names[0]);
            const now = fs.statSync(file).size;
            if (now === size && now > 0) {
                const bytes = fs.readFileSync(file);
                fs.rmSync(file);
                return { name: names[0], bytes };
            }
            size = now;
        }
    }
    assert.fail(`nothing was saved into ${browser.downloads}: ${fs.readdirSync(browser.downloads)}`);
}

// The page printed to a PDF by Chromium (A4), each page's text in the
// order it was written (pdftotext -raw: a heading's text in one piece,
// where -layout may part the Korean from the figure before it).
export async function printedPages(page, options) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-print-'));
    const file = path.join(folder, 'worksheet.pdf');
    await page.pdf(file, options);
    const pages = execFileSync('pdftotext', ['-raw', file, '-'], { encoding: 'utf8' }).split('\f')
        .filter(text => text.trim() !== '');
    fs.rmSync(folder, { recursive: true, force: true });
    return pages;
}

// What the page puts on the clipboard: the copy event's text, heard after
// the page's own handler.
export async function hearCopies(page) {
    await page.evaluate(() => {
        window.copied = [];
        window.addEventListener('copy', event => window.copied.push(event.clipboardData.getData('text/plain')));
    });
}
export async function lastCopy(page) {
    await page.waitFor(() => window.copied.length > 0, 10000);
    return page.evaluate(() => window.copied.at(-1));
}

// The item of the Go to menu whose label is the text, chosen by a click.
export async function goTo(page, label) {
    if (await page.evaluate(() => document.getElementById('jump-menu').hidden))
        await page.click('#jump');
    const index = await page.evaluate(label => [...document.querySelectorAll('#jump-menu [role=menuitem]')]
        .findIndex(item => item.textContent === label), label);
    assert.ok(index >= 0, `no "${label}" to go to`);
    await page.click(`#jump-menu [role=menuitem]:nth-child(${index + 1})`);
    await drawn(page);
}

// What Find says once it has searched.
export async function findStatus(page) {
    await page.waitFor(() => !document.getElementById('find-status').textContent.startsWith('Searching'), 30000);
    return textOf(page, '#find-status');
}

// The labels of the Go to menu.
export async function goToLabels(page) {
    await page.click('#jump');
    const labels = await page.evaluate(() =>
        [...document.querySelectorAll('#jump-menu [role=menuitem]')].map(item => item.textContent));
    await page.press('Escape');
    return labels;
}

// The text of the line at the top of the console's view, as laid out.
export async function topOfView(page) {
    await drawn(page);
    return page.evaluate(() => {
        const view = document.getElementById('console').getBoundingClientRect();
        const line = [...document.getElementById('lines').children]
            .find(node => node.getBoundingClientRect().bottom > view.top + 2);
        return line?.textContent ?? null;
    });
}

// axe-core, pinned in the lock file, put into the page by the test itself.
const axeSource = fs.readFileSync(path.join(here, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');

// The accessibility rules that axe finds broken on the page as it is now.
export async function violations(page) {
    await page.evaluate(source => {
        if (typeof window.axe !== 'object')
            (0, eval)(source);
    }, axeSource);
    return page.evaluate(async () =>
        (await window.axe.run(document, { resultTypes: ['violations'] })).violations.map(v =>
            `${v.id} (${v.impact}): ${v.nodes.map(node => node.target.join(' ')).join(', ')}`));
}

// What is drawn under the marks of a kind over the console's lines (the
// selection, Find's match, the step's rows and its pivot): for each of a few
// characters of a line under a mark in view, whole inside it, how many of
// its pixels on the screen are of the text's colour (nearer to it than to
// what is under the text, and near it). A mark drawn over the text leaves
// none. The characters are looked for two frames on, again until one is
// found, and the screenshot taken then.
export async function inkUnder(page, kind) {
    const under = kind => new Promise(resolve => requestAnimationFrame(() =>
        requestAnimationFrame(() => {
            const view = document.getElementById('console').getBoundingClientRect();
            const colour = text => text.match(/[\d.]+/g).map(Number);
            const lines = [...document.getElementById('lines').children];
            for (const mark of document.querySelectorAll(`#marks .${kind}`)) {
                const box = mark.getBoundingClientRect();
                const middle = (box.top + box.bottom) / 2;
                const line = lines.find(node => {
                    const at = node.getBoundingClientRect();
                    return at.top <= middle && at.bottom > middle;
                });
                if (line === undefined || middle < view.top || middle > view.bottom || line.firstChild === null)
                    continue;
                const text = line.firstChild;
                const glyphs = [];
                for (let k = 0; k < text.data.length && glyphs.length < 4; ++k) {
                    if (!/[0-9A-Za-z\uAC00-\uD7A3]/.test(text.data[k]))   // a point or a rule is too thin a mark
                        continue;
                    const range = document.createRange();
                    range.setStart(text, k);
                    range.setEnd(text, k + 1);
                    const at = range.getBoundingClientRect();
                    if (at.left >= Math.max(box.left, view.left) - 0.5 && at.right <= Math.min(box.right, view.right) + 0.5)
                        glyphs.push([Math.ceil(at.left), Math.ceil(at.top), Math.floor(at.right), Math.floor(at.bottom)]);
                }
                if (glyphs.length === 0)
                    continue;
                const under = colour(getComputedStyle(mark).backgroundColor);
                const paper = under.length === 4 && under[3] === 0
                    ? colour(getComputedStyle(document.getElementById('console')).backgroundColor) : under;
                resolve({ glyphs, ink: colour(getComputedStyle(line).color).slice(0, 3), paper: paper.slice(0, 3) });
                return;
            }
            resolve({ glyphs: [], ink: null, paper: null });
        })));
    // The marks and the lines come in a draw of their own, once the view
    // has settled where it went.
    let found = await page.evaluate(under, kind);
    for (const until = Date.now() + 10000; found.glyphs.length === 0 && Date.now() < until;)
        found = await page.evaluate(under, kind);
    const { glyphs, ink, paper } = found;
    assert.ok(glyphs.length > 0, `no character under a mark "${kind}" in view`);
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-shot-')), 'shot.png');
    await page.screenshot(file);
    const image = readPng(fs.readFileSync(file));
    fs.rmSync(path.dirname(file), { recursive: true, force: true });
    const distance = (a, b) => a.reduce((sum, value, k) => sum + Math.abs(value - b[k]), 0);
    return glyphs.map(([left, top, right, bottom]) => {
        let inked = 0;
        for (let y = top; y < bottom; ++y)
            for (let x = left; x < right; ++x) {
                const pixel = image.pixel(x, y);
                if (distance(pixel, ink) <= 120 && distance(pixel, ink) < distance(pixel, paper))
                    ++inked;
            }
        return inked;
    });
}

export const pause = ms => new Promise(resolve => setTimeout(resolve, ms));
