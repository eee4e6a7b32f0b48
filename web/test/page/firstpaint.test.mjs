// firstpaint.test.mjs - the page's first paint as its final layout, in the
// browser that GJ_BROWSER names (harness.mjs): with its modules held back
// (the test server's /held/), the page already shows its texts in the
// language chosen, English and Korean, and its header, panes and controls
// where they stay once the modules have run; every frame drawn, from the
// first, so (the test server's /probe/ records each), also on a phone with
// the document held after the data file's part (/probe-split/), as a busy
// parser leaves it for a frame; and, where the browser
// reports layout shifts (Chromium), a first and a second visit at a
// phone's size and a desktop's, in both languages, with the processor
// slowed four times, shift it by 0.02 at most.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import en from '../../common/texts-en.js';
import ko from '../../common/texts-ko.js';
import { launch, layoutShifts } from '../browsers.mjs';
import { engine, gotoParsed, openPage, pause, useBrowser, waitFor } from '../harness.mjs';

// WebKit's WebDriver would wait for the load, which the held modules hold.
const browser = useBrowser({ keysWhileLoading: true });

// What stays where it is: the header, the panes and their controls.
const PLACES = ['header h1', '#language', 'header p', '.data', '#data', '#load-button', '#sample', '#file-note',
                '.console-pane', '#jump', '#find-text', '#console', '#stop', '#save-steps', '#status', '.steps-pane',
                '#next-step', '#digits', '#steps', '#check', '#compare'];
const places = page => page.evaluate(selectors => selectors.map(selector => {
    const box = document.querySelector(selector).getBoundingClientRect();
    return [selector, ...[box.left, box.top, box.width, box.height].map(Math.round)];
}), PLACES);

// Each element that names a text shows that text of the table.
const textsShown = (page, table) => page.evaluate(table => [...document.querySelectorAll('[data-text]')]
    .filter(element => typeof table[element.dataset.text] === 'string' || element.dataset.figures !== undefined)
    .filter(element => !element.closest('#undo-note'))
    .map(element => [element.dataset.text, element.textContent]), table);

describe(`the first paint in ${engine}`, () => {
    it('paints the texts of the chosen language and the final layout before the modules run', async () => {
        for (const [lang, table, code] of [['en-US', en, 'en'], ['ko-KR', ko, 'ko']]) {
            const own = code === 'en' ? browser() : await launch(engine, { lang, keysWhileLoading: true });
            try {
                for (const [width, height] of [[1280, 900], [390, 844]]) {
                    const page = await openPage({ on: own, path: 'held/', wait: 'parsed', width, height });
                    assert.equal(await page.evaluate(() => document.documentElement.lang), code);
                    assert.equal(await page.evaluate(() => typeof window.gaussJordan), 'undefined', 'the modules are held back');
                    const shown = await textsShown(page, Object.fromEntries(Object.entries(table)
                        .map(([key, text]) => [key, typeof text === 'function' ? null : text])));
                    for (const [key, text] of shown)
                        if (key !== 'reads')
                            assert.equal(text, table[key], `${lang}: ${key}`);
                    assert.equal(shown.find(([key]) => key === 'reads')?.[1], table.reads(9, 9));
                    const before = await places(page);
                    page.server.release();
                    await waitFor(page, 'waiting', 1);
                    await page.waitFor(() => /9/.test(document.getElementById('file-note').textContent), 10000);
                    assert.deepEqual(await places(page), before, `${lang} at ${width} x ${height}`);
                    await page.close();
                }
            } finally {
                if (own !== browser())
                    await own.close();
            }
        }
    });

    it('draws every frame, from the first, in the chosen language and the final layout', async () => {
        // A frame of the first visit in WebKit at a phone's size, in Korean,
        // was drawn now and then with the English texts, then moved; so
        // many loads there, fewer elsewhere.
        for (const [lang, table, code] of [['en-US', en, 'en'], ['ko-KR', ko, 'ko']]) {
            const own = code === 'en' ? browser() : await launch(engine, { lang, keysWhileLoading: true });
            try {
                for (const [width, height] of [[390, 844], [1280, 900]]) {
                    const loads = code === 'ko' && width < 800 ? 8 : 2;
                    for (let load = 0; load < loads; ++load) {
                        const page = await openPage({ on: own, path: 'probe/', width, height });
                        await page.waitFor(() => /9/.test(document.getElementById('file-note').textContent), 10000);
                        // As JSON: a driver may cut a value so deep short.
                        const frames = JSON.parse(await page.evaluate(() => {
                            window.probed.stop();
                            return JSON.stringify(window.probed.frames);
                        }));
                        const last = frames.at(-1);
                        const other = code === 'en' ? ko : en;
                        for (const [k, frame] of frames.entries()) {
                            const said = `${lang} at ${width} x ${height}, load ${load + 1}, frame ${k + 1} of ${frames.length}`;
                            assert.equal(frame.lang, code, said);
                            const wrong = frame.texts.filter(([key, text]) => typeof table[key] === 'string' && text !== '' &&
                                                                              text === other[key] && text !== table[key]);
                            assert.deepEqual(wrong.map(([key]) => key), [], `${said}: texts of the other language`);
                            const moved = frame.places.filter((_, p) => frame.boxes[p] !== null && frame.boxes[p] !== last.boxes[p]);
                            assert.deepEqual(moved, [], `${said}: parts not where they stay`);
                        }
                        await page.close();
                    }
                }
            } finally {
                if (own !== browser())
                    await own.close();
            }
        }
    });

    it('draws no frame on a phone with the data file\'s part where the console\'s goes, while the page is still coming',
       async () => {
        const page = await openPage({ width: 390, height: 844 });
        // Without the service worker, which would serve the document whole.
        await page.evaluate(async () => {
            await navigator.serviceWorker.ready;
            for (const registration of await navigator.serviceWorker.getRegistrations())
                await registration.unregister();
        });
        // The document up to the console's part, until a frame of it is
        // drawn: the data file's part and its controls parsed, the console's
        // not yet.
        page.going = page.goto(`${page.origin}probe-split/`, 'load').catch(() => {});
        for (const until = Date.now() + 30000; ;) {
            const drawn = await page.evaluate(() => location.pathname === '/probe-split/' &&
                                                    (window.probed?.frames.length ?? 0) > 1 &&
                                                    document.getElementById('file-note') !== null)
                .catch(() => false);
            if (drawn)
                break;
            assert.ok(Date.now() < until, 'a frame of the first part drawn within 30 s');
            await pause(50);
        }
        page.server.release();
        await page.waitFor(() => /9/.test(document.getElementById('file-note')?.textContent ?? ''), 30000);
        const frames = JSON.parse(await page.evaluate(() => {
            window.probed.stop();
            return JSON.stringify(window.probed.frames);
        }));
        const last = frames.at(-1);
        for (const [k, frame] of frames.entries()) {
            const moved = frame.places.filter((_, p) => frame.boxes[p] !== null && frame.boxes[p] !== last.boxes[p]);
            assert.deepEqual(moved, [], `frame ${k + 1} of ${frames.length}: parts not where they stay`);
        }
        await page.close();
    });

    it('paints Korean once chosen with the switch, before the modules run', async () => {
        const page = await openPage();
        await page.click('#language');
        // Without the service worker that the page registered: it would ask
        // the held modules for the classic requests too, and wait with them.
        await page.evaluate(async () => {
            await navigator.serviceWorker.ready;
            for (const registration of await navigator.serviceWorker.getRegistrations())
                await registration.unregister();
        });
        await gotoParsed(page, `${page.origin}held/`);
        assert.equal(await page.evaluate(() => typeof window.gaussJordan), 'undefined', 'the modules are held back');
        assert.equal(await page.evaluate(() => document.getElementById('stop').textContent), ko.stop);
        assert.equal(await page.evaluate(() => document.getElementById('language').textContent), 'English');
        page.server.release();
        await waitFor(page, 'waiting', 1);
        await page.close();
    });

    it(`shifts the layout by 0.02 at most over a first and a second visit${engine === 'chromium' ? '' : ' (no layout shifts reported)'}`,
       { skip: engine !== 'chromium' }, async () => {
        for (const lang of ['en-US', 'ko-KR'])
            for (const [width, height] of [[390, 844], [1280, 900]]) {
                const own = lang === 'en-US' ? browser() : await launch(engine, { lang });
                try {
                    const page = await openPage({ on: own, width, height, throttle: 4 });
                    for (const visit of ['first', 'second']) {
                        if (visit === 'second') {
                            await page.reload();
                            await waitFor(page, 'waiting', 1);
                        }
                        await page.waitFor(() => /9/.test(document.getElementById('file-note').textContent), 10000);
                        const shifted = await layoutShifts(page);
                        assert.ok(shifted <= 0.02, `${lang} at ${width} x ${height}, ${visit} visit: ${shifted}`);
                    }
                    await page.close();
                } finally {
                    if (own !== browser())
                        await own.close();
                }
            }
    });
});
