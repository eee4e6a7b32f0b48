// console.test.mjs - the page's console as its reader uses it, in the
// browser that GJ_BROWSER names (harness.mjs): a selection made with the
// mouse and copied whole, select-all, Copy printout; what a screen reader
// is told and can read; a view that stays where the reader put it, on a
// phone and zoomed in too; Find and Go to, which say where; forced colours.
//
//   GJ_SITE=build-wasm/site GJ_PROGRAM=build/gauss-jordan GJ_BROWSER=webkit \
//       node --test console.test.mjs
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import {
    PROMPT, TITLES, answer, engine, findStatus, focused, goTo, goToLabels, hearCopies, inkUnder, lastCopy, nativeText, openPage,
    drawn, pasteData, screenText, textOf, texts, topOfView, untilLastPrompt, useBrowser, violations, waitFor, withEchoes,
} from '../harness.mjs';
import { launch } from '../browsers.mjs';

useBrowser();

// A matrix of size n whose inverse is no identity's, the same every time.
function matrixOf(n) {
    return Array.from({ length: n }, (_, i) =>
        Array.from({ length: n }, (_, j) => String((i * 7 + j * 3) % 11 + 1 + (i === j ? n : 0))).join(' ')).join('\n') + '\n';
}

// A page that has run a report of size n on that matrix and waits again;
// the console's text, and the report's lines.
async function reported(n, options = {}) {
    const page = await openPage(options);
    const matrix = matrixOf(n);
    await pasteData(page, matrix);
    await answer(page, String(n), 'waiting', 2);
    const text = withEchoes(untilLastPrompt(nativeText(matrix, `${n}\n-1\n`)), [String(n)]);
    return { page, text, lines: text.split('\n') };
}

// The point of the screen at a column of the line `below` lines under the
// first laid-out line whose text is `text`.
function pointOf(page, text, column, below = 0) {
    return page.evaluate((text, column, below) => {
        const line = [...document.getElementById('lines').children].find(node => node.textContent === text);
        const box = line.getBoundingClientRect();
        const probe = document.createElement('span');
        probe.textContent = 'x'.repeat(100);
        line.append(probe);
        const width = probe.getBoundingClientRect().width / 100;
        probe.remove();
        return [box.left + column * width + 1, box.top + (below + 0.5) * box.height];
    }, text, column, below);
}

const scrollTop = page => page.evaluate(() => document.getElementById('console').scrollTop);

// Inside what the screen shows of the page.
const onScreen = page => page.evaluate(() => {
    const field = document.getElementById('answer').getBoundingClientRect();
    const screen = window.visualViewport ?? { offsetTop: 0, offsetLeft: 0, height: innerHeight, width: innerWidth };
    return field.top >= screen.offsetTop && field.bottom <= screen.offsetTop + screen.height &&
           field.left >= screen.offsetLeft && field.left + 20 <= screen.offsetLeft + screen.width;
});

// The text under every kind of mark can be read: the step's rows and its
// pivot, Find's match, then the selection of the whole session. Each of a
// few characters under a mark shows pixels of the text's colour.
async function assertMarksReadable(page) {
    await goTo(page, `Report 1 (3 \u00d7 3): ${texts.forward}`);
    const kinds = [];
    for (const kind of ['step-row', 'step-pivot'])
        kinds.push([kind, await inkUnder(page, kind)]);
    await page.focus('#find-text');
    await page.type('Forward');
    await page.press('Enter');
    assert.match(await findStatus(page), /Forward/);
    kinds.push(['found', await inkUnder(page, 'found')]);
    await page.focus('#console');
    await page.press('a', ['Control']);
    kinds.push(['selected', await inkUnder(page, 'selected')]);
    for (const [kind, inked] of kinds)
        assert.ok(inked.every(count => count >= 2), `pixels of the text's colour under "${kind}": ${inked}`);
}

describe(`the console in ${engine}`, () => {
    it('shows the text under the selection, a match, the step\'s rows and its pivot', async () => {
        const { page } = await reported(3);
        await assertMarksReadable(page);
        await page.close();
    });

    it('copies a selection made by dragging whole, and keeps it through scrolling and a redraw', async () => {
        const { page, lines } = await reported(10);
        await hearCopies(page);
        await goTo(page, `Report 1 (10 \u00d7 10): ${texts.result}`);
        // From the title to the start of the line after the last row: the
        // rows are 211 columns, wider than the view.
        const title = lines.indexOf(texts.result);
        const from = await pointOf(page, texts.result, 0);
        const to = await pointOf(page, texts.result, 0, 13);
        await page.mouse([from, to]);
        const expected = lines.slice(title, title + 13).join('\n') + '\n';
        assert.equal(lines[title + 12].length, 211);
        await page.press('c', ['Control']);
        assert.equal(await lastCopy(page), expected);
        assert.equal(await focused(page), 'answer');
        // A wheel of three lines and a resize of a pixel lay the lines out
        // again; the selection stays, and copies the same.
        await page.wheel(...from, 57);
        await page.resize(1279, 900);
        await drawn(page);
        await page.evaluate(() => { window.copied = []; });
        await page.press('c', ['Control']);
        assert.equal(await lastCopy(page), expected);
        // Shift and a click extend it; Escape in the console drops it.
        const further = await pointOf(page, texts.result, 0, 14);
        await page.mouse([further], ['Shift']);
        await page.evaluate(() => { window.copied = []; });
        await page.press('c', ['Control']);
        assert.equal(await lastCopy(page), lines.slice(title, title + 14).join('\n') + '\n');
        // A click sets the anchor of a selection, and a shift+click
        // elsewhere selects from it, as in any text.
        await page.mouse([await pointOf(page, texts.result, 0, 8)]);
        await page.mouse([await pointOf(page, texts.result, 0, 11)], ['Shift']);
        await page.evaluate(() => { window.copied = []; });
        await page.press('c', ['Control']);
        assert.equal(await lastCopy(page), lines.slice(title + 8, title + 11).join('\n') + '\n');
        // A drag to the right half of a field's last character takes it,
        // one to its left half stops before it.
        const row = lines.findIndex((line, k) => k > title + 8 && /^ +-?\d/.test(line));
        const field = lines[row].match(/^ *\S+/)[0].length;
        for (const [at, copied] of [[field - 0.3, field], [field - 0.7, field - 1]]) {
            await page.mouse([await pointOf(page, texts.result, 0, row - title),
                              await pointOf(page, texts.result, at, row - title)]);
            await page.evaluate(() => { window.copied = []; });
            await page.press('c', ['Control']);
            assert.equal(await lastCopy(page), lines[row].slice(0, copied), `to column ${at}`);
        }
        // A double click takes the number under it, a triple click its line.
        const second = lines[row].match(/^ *\S+ +/)[0].length + 1;
        for (const [count, copied] of [[2, lines[row].match(/^ *\S+ +(\S+)/)[1]], [3, lines[row]]]) {
            await page.clicks(await pointOf(page, texts.result, second, row - title), count);
            await page.evaluate(() => { window.copied = []; });
            await page.press('c', ['Control']);
            assert.equal(await lastCopy(page), copied, `${count} clicks`);
        }
        await page.close();
    });

    it('extends a selection dragged past the bottom edge, the view scrolling with it', async () => {
        const { page, lines } = await reported(10, { height: 1200 });
        await hearCopies(page);
        await goTo(page, `Report 1 (10 \u00d7 10): ${texts.original}`);
        const from = await pointOf(page, texts.original, 0);
        const below = await page.evaluate(() => {
            const box = document.getElementById('console').getBoundingClientRect();
            return [box.left + 40, box.bottom + 30];
        });
        const before = await scrollTop(page);
        await page.mouse([from, below], [], 600);
        assert.ok(await scrollTop(page) > before, 'the view scrolled');
        await page.press('c', ['Control']);
        const copied = await lastCopy(page);
        const title = lines.indexOf(texts.original);
        assert.ok(copied.split('\n').length > 40, `${copied.split('\n').length} lines`);
        assert.equal(copied, lines.slice(title, title + copied.split('\n').length).join('\n').slice(0, copied.length));
        await page.close();
    });

    it('selects the whole session with Ctrl+A in the console, and copies it as the console shows it', async () => {
        const page = await openPage();
        await hearCopies(page);
        await answer(page, 'abc', 'waiting', 2);
        await answer(page, '3', 'waiting', 3);
        await page.focus('#console');
        await page.press('a', ['Control']);
        await page.press('c', ['Control']);
        const three = nativeText(await page.evaluate(() => document.getElementById('data').value), 'abc\n3\n-1\n');
        assert.equal(await lastCopy(page), withEchoes(untilLastPrompt(three), ['abc', '3']));
        assert.equal(await lastCopy(page), await screenText(page));
        await page.close();
    });

    it('copies the printout at the top of the view whole, at 10 x 10 and at 60 x 60', async () => {
        for (const n of [10, 60]) {
            const { page, lines } = await reported(n);
            await hearCopies(page);
            await goTo(page, `Report 1 (${n} \u00d7 ${n}): ${texts.result}`);
            await page.click('#copy-printout');
            const title = lines.indexOf(texts.result);
            assert.equal(lines[title + 2], texts.pair_title.trimEnd());
            assert.equal(await lastCopy(page), lines.slice(title + 2, title + 3 + n).join('\n') + '\n');
            assert.match(await textOf(page, '#said'), new RegExp(`printout of ${n} rows: Report 1 \\(${n} \u00d7 ${n}\\): 4\\. Result`));
            await page.close();
        }
    });

    it('tells a screen reader the prompt, a refused answer and the start of a report, once, in Korean', async () => {
        const page = await openPage();
        const told = () => page.evaluate(() => document.getElementById('announce').innerText.trim());
        // What the screen reader is told once it begins so: it is told as the
        // output is drawn, which may come after the prompt is there.
        const toldOnce = async start => {
            await page.waitFor(start => document.getElementById('announce').innerText.trim().startsWith(start), 10000, start)
                .catch(() => {});
            return told();
        };
        const prompt = PROMPT.trimEnd();
        assert.equal(await page.evaluate(() => document.getElementById('announce').getAttribute('aria-live')), 'polite');
        assert.ok((await told()).endsWith(prompt), await told());
        await answer(page, 'abc', 'waiting', 2);
        assert.equal(await toldOnce(texts.size_not_integer.trimEnd()), `${texts.size_not_integer.trimEnd()}\n${prompt}`);
        await answer(page, '3', 'waiting', 3);
        const said = await toldOnce(texts.original);
        assert.ok(said.startsWith(`${texts.original}\n${texts.pair_title.trimEnd()}\n`), said);
        // The head is the report's first four lines that say something (no
        // blank, no rule); the count is of the lines after it but the
        // prompt, which is said last.
        const shown = withEchoes(untilLastPrompt(nativeText(await page.evaluate(() => document.getElementById('data').value),
                                                            'abc\n3\n-1\n')), ['abc', '3']).split('\n');
        const output = shown.slice(shown.indexOf(PROMPT + '3') + 1);
        let head = 0;
        for (let sayable = 0; sayable < 4; ++head)
            sayable += output[head].trim() !== '' && !/^-+$/.test(output[head]) ? 1 : 0;
        assert.ok(said.includes(`\u2026and ${output.length - 1 - head} more lines: Tab to the console`), said);
        assert.ok(said.endsWith(prompt));
        // The program's text is Korean, the page's own English.
        assert.deepEqual(await page.evaluate(() => [
            document.documentElement.lang, document.getElementById('lines').lang,
            [...document.querySelectorAll('#announce p')].map(part => part.lang)]), ['en', 'ko', ['ko', '', 'ko']]);
        await answer(page, '-1', 'ended', 3);
        await page.waitFor(() => /The program has ended/.test(document.getElementById('announce').innerText), 10000);
        assert.match(await told(), /The program has ended, with exit status 0\./);
        await page.close();
    });

    it('lays out whole rows about the reading position, and keeps a line\'s node while it stays near', async () => {
        const { page, lines } = await reported(60);
        await page.evaluate(() => { document.getElementById('console').scrollTop = 0; });
        await drawn(page);
        // Every row laid out is whole (1211 columns).
        const laid = await page.evaluate(() => [...document.getElementById('lines').children].map(node => node.textContent));
        assert.deepEqual(laid, lines.slice(0, laid.length));
        // A screen reader's cursor at the last line laid out brings it into
        // view; the lines after it are laid out, and its node stays.
        const count = await page.evaluate(() => {
            const nodes = document.getElementById('lines').children;
            window.lastLaid = nodes[nodes.length - 1];
            window.lastLaid.scrollIntoView({ block: 'nearest' });
            return nodes.length;
        });
        // Once the scroll it made is drawn.
        await page.waitFor(() => document.getElementById('console').scrollTop > 0, 10000);
        await drawn(page);
        assert.deepEqual(await page.evaluate(count => [window.lastLaid.isConnected,
            document.getElementById('lines').children.length > count ? 1 : 0], count), [true, 1]);
        await page.close();
    });

    it('keeps the view where the reader put it: a click selects nothing and moves nothing, typing comes back', async () => {
        const { page } = await reported(10);
        await page.evaluate(() => { document.getElementById('console').scrollTop = 300; });
        await drawn(page);
        const where = await page.evaluate(() => {
            const box = document.getElementById('console').getBoundingClientRect();
            return [box.left + box.width / 2, box.top + box.height / 2];
        });
        // Once the click's events are handled and what they asked drawn.
        await page.mouse([where]);
        await drawn(page);
        assert.equal(await scrollTop(page), 300);
        assert.equal(await focused(page), 'answer');
        // Typing at the prompt brings the view back to it.
        await page.type('2');
        await page.waitFor(() => {
            const view = document.getElementById('console');
            return view.scrollTop + view.clientHeight >= view.scrollHeight - 4;
        }, 10000);
        await page.close();
    });

    it('shows the prompt after a report, the answer field after its text, on a phone and at 200% zoom', async () => {
        for (const [width, height, scale] of [[1280, 900, 1], [390, 844, 3], [640, 450, 2], [320, 225, 4]]) {
            const { page } = await reported(10, { width, height, scale });
            await drawn(page);
            assert.ok(await onScreen(page), `the answer field is off screen at ${width} x ${height}`);
            // On the prompt's line, from where its text ends (within a pixel
            // or two of rounding), never over it.
            const [field, prompt] = await page.evaluate(prompt => {
                const line = [...document.getElementById('lines').children].findLast(node => node.textContent === prompt);
                const range = document.createRange();
                range.selectNodeContents(line);
                const box = document.getElementById('answer').getBoundingClientRect();
                const text = range.getBoundingClientRect();
                return [[box.left, box.top, box.bottom], [text.right, text.top, text.bottom]];
            }, PROMPT);
            assert.ok(Math.abs(field[0] - prompt[0]) <= 2 && field[1] < prompt[2] && field[2] > prompt[1],
                      `the answer field at ${field} beside the prompt at ${prompt}, at ${width} x ${height}`);
            await page.close();
        }
    });

    it('finds a text with case aside unless asked, marks it, and says where it is', async () => {
        const page = await openPage();
        await answer(page, '3', 'waiting', 2);
        const said = () => findStatus(page);
        await page.focus('#find-text');
        await page.type('result');
        await page.press('Enter');
        assert.equal(await said(), `\u201cresult\u201d: Report 1 (3 \u00d7 3): ${texts.result}.`);
        await page.waitFor(() => document.querySelectorAll('#marks .found').length === 1, 5000);
        await page.click('#match-case');
        await page.focus('#find-text');
        await page.press('Enter');
        assert.equal(await said(), '\u201cresult\u201d is not found below.');
        // A match on a report's first line: the line above the console names
        // the report, not the lines before it that show above the match.
        await page.click('#match-case');
        await page.evaluate(() => { document.getElementById('console').scrollTop = 0; });
        await page.focus('#find-text');
        await page.evaluate(() => { document.getElementById('find-text').value = ''; });
        await page.type(TITLES[0]);
        await page.press('Enter');
        await page.waitFor(wanted => document.getElementById('where').textContent === wanted, 5000,
                           `Report 1 (3 \u00d7 3): ${TITLES[0]}`);
        // The mark of a match after Hangul, each syllable two columns, is
        // over the match as the line shows it.
        await page.evaluate(() => { document.getElementById('find-text').value = ''; });
        await page.type('inverse');
        await page.press('Enter');
        // The match said, then its mark drawn (the frame after).
        await page.waitFor(() => document.getElementById('find-status').textContent.includes('inverse') &&
                                 document.querySelectorAll('#marks .found').length === 1, 5000);
        await page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const [mark, shown] = await page.evaluate(note => {
            const line = [...document.getElementById('lines').children].find(node => node.textContent === note);
            const range = document.createRange();
            const text = line.firstChild;
            range.setStart(text, note.indexOf('inverse'));
            range.setEnd(text, note.indexOf('inverse') + 'inverse'.length);
            const box = rect => [Math.round(rect.left), Math.round(rect.width)];
            return [box(document.querySelector('#marks .found').getBoundingClientRect()), box(range.getBoundingClientRect())];
        }, texts.verification_note.trimEnd());
        assert.ok(Math.abs(mark[0] - shown[0]) <= 1 && Math.abs(mark[1] - shown[1]) <= 1, `mark ${mark}, text ${shown}`);
        await page.close();
    });

    it('copies what the browser selected over Hangul, a syllable two columns, as the line shows it', async () => {
        const page = await openPage();
        await hearCopies(page);
        await answer(page, '3', 'waiting', 2);
        await goTo(page, `Report 1 (3 \u00d7 3): ${texts.verification}`);
        const note = texts.verification_note.trimEnd();
        const cases = [['\uD589\uB82C\uC774 identity\uC640', 0], ['inverse', 0], ['identity', 3]];
        for (const [text, shift] of cases) {
            const from = note.indexOf(text) + shift;
            // A person's key comes after the page has heard of the new
            // selection; a driver's may come before, so the test waits.
            await page.evaluate((note, from, to) => new Promise(resolve => {
                const line = [...document.getElementById('lines').children].find(node => node.textContent === note);
                document.addEventListener('selectionchange', () => resolve(true), { once: true });
                window.getSelection().setBaseAndExtent(line.firstChild, from, line.firstChild, to);
            }), note, from, from + text.length - shift);
            await page.evaluate(() => { window.copied = []; });
            await page.press('c', ['Control']);
            assert.equal(await lastCopy(page), text.slice(shift));
        }
        await page.close();
    });

    it('names each report by the size the program took, and goes to the same place again', async () => {
        const page = await openPage();
        await pasteData(page, '1 2 3\n4 5 6\n7 8 10\n');
        await answer(page, '3 2', 'waiting', 3);
        // A line typed during a report is the next answer, and its report is
        // named by what the program read.
        await pasteData(page, matrixOf(60));
        await page.focus('#answer');
        await page.type('60');
        await page.press('Enter');
        await page.type('1');
        await page.press('Enter');
        await waitFor(page, 'waiting', 5);
        const name = (number, n) => `Report ${number} (${n} \u00d7 ${n})`;
        // (The entry of each pivot column is steps.test.mjs's to test.)
        const labels = (await goToLabels(page)).filter(label => !label.includes(': column '));
        assert.deepEqual(labels, [[1, 3], [2, 2], [3, 60], [4, 1]].flatMap(([number, n]) =>
            [name(number, n), ...TITLES.map(title => `${name(number, n)}: ${title}`)]));
        // The line above the console names the report gone to, where it
        // begins, not the end of the one before that shows above its title.
        for (const [number, n] of [[1, 3], [3, 60], [2, 2]]) {
            const place = `${name(number, n)}: ${TITLES[0]}`;
            await goTo(page, name(number, n));
            await page.waitFor(wanted => document.getElementById('where').textContent === wanted, 5000, place);
        }
        for (let twice = 0; twice < 2; ++twice) {
            await goTo(page, `${name(2, 2)}: ${texts.result}`);
            assert.equal(await topOfView(page), texts.result);
            await page.evaluate(() => { document.getElementById('console').scrollTop = 0; });
            await drawn(page);
        }
        await page.close();
    });

    it('goes to a line of a session taller than the spacer can be, and scrolls to its end', async () => {
        const page = await openPage();
        // Half a million short lines: past the height a browser lets an
        // element have, a pixel of scrolling passes more than a line.
        const count = 500_000;
        const last = await page.evaluate(async count => {
            const { session } = await import('./session/session.js');
            const { rawChunk } = await import('./report/shape.js');
            const { goToLine } = await import('./console/view.js');
            const text = '\n' + Array.from({ length: count }, (_, k) => `line ${k}`).join('\n') + '\n';
            session.append(rawChunk(new TextEncoder().encode(text), false));
            // Gone to in the same task, before the draw that the new lines
            // bring: the line is there to go to all the same.
            goToLine(session.lastLine - count + 250_000);
            return session.lastLine;
        }, count);
        assert.equal(await topOfView(page), 'line 250000');
        for (const k of [0, 123_457, 300_000, count - 60]) {
            await page.evaluate(async line => (await import('./console/view.js')).goToLine(line), last - count + k);
            assert.equal(await topOfView(page), `line ${k}`);
        }
        await page.evaluate(() => {
            const box = document.getElementById('console');
            box.scrollTop = box.scrollHeight;
        });
        await drawn(page);
        // The view's last lines: the last of the chunk, and the empty one
        // after it.
        const shown = await page.evaluate(() => {
            const view = document.getElementById('console').getBoundingClientRect();
            return [...document.getElementById('lines').children].filter(node => {
                const box = node.getBoundingClientRect();
                return box.top >= view.top - 1 && box.bottom <= view.bottom + 1;
            }).map(node => node.textContent);
        });
        assert.deepEqual(shown.slice(-2), [`line ${count - 1}`, '']);
        await page.close();
    });

    it('breaks no accessibility rule of axe at 400% zoom', async () => {
        const { page } = await reported(3, { width: 320, height: 225, scale: 4 });
        assert.deepEqual(await violations(page), []);
        await page.close();
    });

    it(`keeps every edge and focus ring under forced colours, with no rule of axe broken, and the text under the marks${engine === 'webkit' ? ' (WebKit has no forced colours)' : ''}`,
       { skip: engine === 'webkit' }, async () => {
        const browser = await launch(engine, { forcedColors: true });
        try {
            const page = await openPage({ on: browser });
            await answer(page, '3', 'waiting', 2);
            assert.ok(await page.evaluate(() => matchMedia('(forced-colors: active)').matches));
            const edges = await page.evaluate(() => ['console', 'stop', 'find-next', 'data'].map(id =>
                getComputedStyle(document.getElementById(id)).borderTopStyle));
            assert.deepEqual(edges, ['solid', 'solid', 'solid', 'solid']);
            assert.deepEqual(await violations(page), []);
            await assertMarksReadable(page);
            await page.close();
        } finally {
            await browser.close();
        }
    });
});
