// offline.test.mjs - the page installed and used without a network, in the
// browser that GJ_BROWSER names (harness.mjs): the site kept whole by the
// page's service worker, the page started and reports run with the server
// gone for good (the browsers' emulated offline modes leave a service
// worker's own requests alone), a new version offered and taken, the
// manifest and its icons, lasting storage asked for, and the page as it
// was where the site cannot be kept or a browser has no service worker.
//
//   GJ_SITE=build-wasm/site GJ_PROGRAM=build/gauss-jordan GJ_BROWSER=webkit \
//       node --test offline.test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';

import { launch } from '../browsers.mjs';
import {
    answer, editData, engine, here, kept, nativeText, openPage, openTab, pageErrors, screenText, site, stopServer, textOf,
    untilLastPrompt, useBrowser, waitFor, withEchoes,
} from '../harness.mjs';

useBrowser();

// The files that the site's service worker keeps, and its version, as
// the build wrote them into it.
function workerOf(folder) {
    const text = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
    const files = [...text.match(/const FILES = \[([^\]]*)\]/)[1].matchAll(/'([^']+)'/g)].map(match => match[1]);
    return { version: text.match(/const VERSION = '([0-9a-f]+)'/)[1], files };
}

// Once the page's version is kept whole (its worker is the active one,
// which it becomes once installed; WebKitGTK's page may see it
// "activating" long after): the caches of the site, and the paths of the
// files in them.
async function keptWhole(page) {
    await page.waitFor(async () => (await navigator.serviceWorker.getRegistration())?.active != null, 60000);
    return page.evaluate(async () => {
        const names = (await caches.keys()).filter(name => name.startsWith('gauss-jordan-'));
        const files = [];
        for (const name of names)
            for (const request of await (await caches.open(name)).keys())
                files.push(new URL(request.url).pathname);
        return { names, files };
    });
}

const file = page => page.evaluate(() => document.getElementById('data').value);
const offlineNote = page => page.evaluate(() => {
    const note = document.getElementById('offline');
    return note.hidden ? null : note.innerText.replace(/\s+/g, " ").trim();
});

// A PNG's width and height, from its header.
function pngSize(bytes) {
    assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]);
    return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

describe(`the page without a network in ${engine}`, () => {
    it('starts once visited with the server gone, from a folder of its host, its file kept, and runs reports', async () => {
        const page = await openPage({ path: 'folder/' });
        await editData(page, '2 1\n1 1\n');
        await keptWhole(page);
        await kept(page, '2 1\n1 1\n');
        stopServer(page.server);
        for (let twice = 0; twice < 2; ++twice) {
            await page.reload();
            await waitFor(page, 'waiting', 1);
            assert.equal(await file(page), '2 1\n1 1\n');
        }
        await answer(page, '2', 'waiting', 2);
        assert.equal(await screenText(page), withEchoes(untilLastPrompt(nativeText('2 1\n1 1\n', '2\n-1\n')), ['2']));
        assert.deepEqual(await pageErrors(page), []);
        assert.equal(await offlineNote(page), null);
        await page.close();
    });

    it('opens a link to an exercise with the server gone, beside a tab that edits the file, which is told', async () => {
        const page = await openPage();
        await editData(page, '2 1\n1 1\n');
        await keptWhole(page);
        await kept(page, '2 1\n1 1\n');
        stopServer(page.server);
        const other = await openTab(page);
        await other.evaluate(hash => { location.hash = hash; },
                             '#exercise=1&n=2&matrix=-7+3%0A5+8&digits=0&round=round&rule=scaled&order=last&practice=0');
        await waitFor(other, 'waiting', 2);
        assert.equal(await file(other), '-7 3\n5 8\n');
        assert.equal(await other.evaluate(() => location.hash), '');
        // The tab that was editing shows the file the link put, and says so.
        await page.waitFor(() => document.getElementById('data').value === '-7 3\n5 8\n', 20000);
        assert.match(await textOf(page, '#file-note'), /changed in another tab/);
        assert.deepEqual(await pageErrors(other), []);
        assert.deepEqual(await pageErrors(page), []);
        await other.close();
        await page.close();
    });

    it('keeps every file that the page loads, under a name made from their content, with its manifest and icons', async () => {
        const page = await openPage();
        await answer(page, '3', 'waiting', 2);
        const { names, files } = await keptWhole(page);
        // Installed and active, the first version offers no new one.
        assert.equal(await offlineNote(page), null);
        assert.equal(await page.evaluate(() => document.getElementById('update').hidden), true);
        const { version, files: listed } = workerOf(site);
        // The version: the files' names and their content's hashes.
        const listing = listed.map(name => `${name} ${crypto.createHash('sha256')
            .update(fs.readFileSync(path.join(site, name))).digest('hex')}\n`).join('');
        assert.equal(version, crypto.createHash('sha256').update(listing).digest('hex').slice(0, 16));
        assert.deepEqual(names, [`gauss-jordan-${version}`]);
        for (const [requested] of page.requested)
            if (requested !== '/sw.js')
                assert.ok(files.includes(requested), `${requested} is not kept`);
        // Every file of the site, in its folders, but the worker itself.
        const all = fs.readdirSync(site, { recursive: true }).map(String)
            .filter(name => fs.statSync(path.join(site, name)).isFile() && name !== 'sw.js');
        assert.deepEqual(all.sort(), [...listed].sort());

        const manifest = await page.evaluate(async () => {
            const link = /** @type {HTMLLinkElement} */ (document.querySelector('link[rel=manifest]'));
            return (await fetch(link.href)).json();
        });
        const paper = await page.evaluate(() => {
            const [r, g, b] = getComputedStyle(document.body).backgroundColor.match(/\d+/g).map(Number);
            return '#' + [r, g, b].map(value => value.toString(16).padStart(2, '0')).join('');
        });
        assert.deepEqual([manifest.name, manifest.short_name, manifest.start_url, manifest.scope, manifest.display],
                         ['gauss-jordan', 'gauss-jordan', './', './', 'standalone']);
        assert.match(manifest.description, /Gauss-Jordan elimination/);
        assert.deepEqual([manifest.theme_color, manifest.background_color], [paper, paper]);
        const icons = manifest.icons.map(icon => {
            const [width, height] = pngSize(fs.readFileSync(path.join(site, icon.src)));
            assert.equal(icon.type, 'image/png');
            return `${icon.purpose} ${icon.sizes} ${width}x${height}`;
        });
        assert.deepEqual(icons, ['any 192x192 192x192', 'any 512x512 512x512', 'maskable 512x512 512x512']);
        const links = await page.evaluate(() => [...document.querySelectorAll('link[rel=icon], link[rel=apple-touch-icon]')]
            .map(link => [link.getAttribute('rel'), link.getAttribute('href'), link.getAttribute('sizes')]));
        assert.deepEqual(links.map(([rel, href, sizes]) => [rel, sizes ?? pngSize(fs.readFileSync(path.join(site, href))).join('x')]),
                         [['icon', '32x32'], ['apple-touch-icon', '180x180']]);
        for (const [, href] of links)
            assert.ok(files.includes(`/${href}`), `${href} is not kept`);
        await page.close();
    });

    it('offers a new version once it is kept, and after the reload runs it, the file and a line typed kept, the old version removed', async () => {
        const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-site-'));
        fs.cpSync(site, copy, { recursive: true });
        const page = await openPage({ from: copy });
        await editData(page, '4 7\n2 6\n');
        const old = await keptWhole(page);
        // A new version on the server, as the build writes it.
        const texts = path.join(copy, 'common', 'texts-en.js');
        fs.writeFileSync(texts, fs.readFileSync(texts, 'utf8').replace(/intro: '/, "intro: 'Version two. "));
        execFileSync('cmake', [`-DSITE=${copy}`, `-DTEMPLATE=${path.join(here, '..', 'sw.js')}`,
                               `-DFILES=${workerOf(copy).files.join(';')}`, '-P', path.join(here, '..', 'tools', 'sitecache.cmake')]);
        await page.reload();
        await waitFor(page, 'waiting', 1);
        await page.waitFor(() => !document.getElementById('update').hidden, 60000);
        assert.equal(await offlineNote(page), 'A new version of this page is ready. Reload to use it');
        assert.doesNotMatch(await textOf(page, 'header'), /Version two/);
        await page.focus('#answer');
        await page.type('2');
        await page.click('#update');
        await page.waitFor(() => /Version two/.test(document.querySelector('header').textContent) &&
                                 document.body.dataset.state === 'waiting', 60000);
        assert.equal(await page.evaluate(() => document.getElementById('answer').value), '2');
        assert.equal(await file(page), '4 7\n2 6\n');
        assert.equal(await offlineNote(page), null);
        await page.waitFor(async () => (await caches.keys()).length === 1, 10000);
        const now = await keptWhole(page);
        assert.deepEqual(now.names, [`gauss-jordan-${workerOf(copy).version}`]);
        assert.notDeepEqual(now.names, old.names);
        await page.press('Enter');
        await waitFor(page, 'waiting', 2);
        assert.equal(await page.evaluate(() => window.gaussJordan.runText()),
                     withEchoes(untilLastPrompt(nativeText('4 7\n2 6\n', '2\n-1\n')), ['2']));
        await page.close();
        fs.rmSync(copy, { recursive: true });
    });

    it('asks to keep the data file for good once a file of the student\'s own is kept, never at the first load', async () => {
        const page = await openPage();
        if (!(await page.evaluate(() => navigator.storage?.persist !== undefined))) {
            // WebKitGTK has no lasting storage to ask for: nothing is said.
            await editData(page, '1 2\n3 4\n');
            await kept(page, '1 2\n3 4\n');
            assert.equal(await textOf(page, '#said'), '');
            await page.close();
            return;
        }
        // The browser's answer is the test's: a refusal.
        await page.evaluate(() => {
            window.asked = 0;
            navigator.storage.persist = async () => { window.asked += 1; return false; };
        });
        assert.equal(await page.evaluate(() => window.asked), 0);
        assert.equal(await textOf(page, '#said'), '');
        await editData(page, '1 2\n3 4\n');
        await page.waitFor(() => document.getElementById('said').textContent !== '', 5000);
        assert.equal(await textOf(page, '#said'),
                     'The browser did not promise to keep your data file: it may remove it when it runs short of room.');
        await editData(page, '5 6\n7 8\n');
        await kept(page, '5 6\n7 8\n');
        assert.equal(await page.evaluate(() => window.asked), 1);
        await page.close();
    });

    it('works as without it where the site cannot be kept, and says so; over plain http from another host says nothing', async () => {
        const page = await openPage({ path: 'without-icon-512.png/' });
        await page.waitFor(() => !document.getElementById('offline').hidden, 60000);
        assert.equal(await offlineNote(page),
                     'This page cannot be kept in this browser, so it will not work without a network.');
        await answer(page, '2', 'waiting', 2);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
        if (engine !== 'chromium')
            return;   // only Chromium is given a host name of the tests' own (browsers.mjs)
        const other = await launch('chromium', { hostAlias: 'gauss-jordan.test' });
        try {
            const insecure = await openPage({ on: other, host: 'gauss-jordan.test' });
            assert.equal(await insecure.evaluate(() => window.isSecureContext), false);
            // Long after the page would have kept itself offline.
            await answer(insecure, '2', 'waiting', 2);
            assert.equal(await offlineNote(insecure), null);
            assert.deepEqual(await pageErrors(insecure), []);
            await insecure.close();
        } finally {
            await other.close();
        }
    });
});
