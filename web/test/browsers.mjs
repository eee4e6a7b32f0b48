// browsers.mjs - the browsers the page is tested in, behind the handful of
// calls that its tests and its benchmark make, so that each test is written
// once: Debian's Chromium and Firefox through puppeteer-core (the Chrome
// DevTools protocol and WebDriver BiDi), WebKitGTK's MiniBrowser through
// WebKitWebDriver (the W3C WebDriver protocol, spoken here directly).
//
//   const browser = await launch('firefox', { lang: 'ko-KR' });
//   const page = await browser.newPage(1280, 900);
//   await page.goto(url); await page.focus('#answer'); await page.type('3');
//   await page.press('Enter'); await page.evaluate(() => document.title);
//   await page.close(); await browser.close();
//
// WEB_BROWSERS (or GJ_BROWSERS) names the engines, spaces or commas between
// them. WebKit has no headless mode: without a display it runs on an Xvfb
// of its own.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const ENGINES = ['chromium', 'firefox', 'webkit'];

// The engines asked for, in the order given; all three by default.
export function wantedEngines(list = process.env.WEB_BROWSERS ?? '') {
    const named = list.split(/[\s,]+/).filter(name => name !== '');
    for (const name of named)
        if (!ENGINES.includes(name))
            throw new Error(`unknown browser "${name}": the browsers are ${ENGINES.join(', ')}`);
    return named.length > 0 ? named : ENGINES;
}

const asRoot = process.getuid?.() === 0;
const temporary = prefix => fs.mkdtempSync(path.join(os.tmpdir(), `gauss-jordan-${prefix}-`));

// A browser of the engine: lang is the language it prefers (as a browser
// set to that language asks for pages), forcedColors a system that forces
// its colours on pages (Windows' high contrast themes), which WebKit has not;
// keysWhileLoading lets keys reach a page that is still loading (WebDriver
// holds every command of WebKit's until the load ends; the two protocols of
// puppeteer never do); hostAlias is a host name that Chromium takes to
// mean 127.0.0.1, an origin that is no secure context as this machine's
// own names are. Downloads go to the folder browser.downloads.
export async function launch(engine, { lang = 'en-US', forcedColors = false, keysWhileLoading = false,
                                       hostAlias = null } = {}) {
    if (forcedColors && engine === 'webkit')
        throw new Error('WebKit has no forced colours');
    if (hostAlias !== null && engine !== 'chromium')
        throw new Error('only Chromium is given a host name of the tests\' own');
    const downloads = temporary('downloads');
    const browser = engine === 'webkit' ? await launchWebKit(lang, downloads, keysWhileLoading)
                                        : await launchPuppeteer(engine, lang, downloads, forcedColors, hostAlias);
    browser.engine = engine;
    browser.downloads = downloads;
    const close = browser.close;
    browser.close = async () => {
        await close();
        fs.rmSync(downloads, { recursive: true, force: true });
    };
    return browser;
}

// --- Chromium and Firefox: puppeteer-core ---------------------------------

// The Chromium flags keep its own requests off the network: the tests need
// none, and a closed network refuses them many at a time. Its sandbox cannot
// start as root, so only root goes without it.
async function launchPuppeteer(engine, lang, downloads, forcedColors, hostAlias) {
    const options = engine === 'chromium' ? {
        browser: 'chrome',
        executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
        args: [...(asRoot ? ['--no-sandbox'] : []), '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               `--lang=${lang}`, `--accept-lang=${lang}`, `--user-data-dir=${temporary('chromium')}`,
               ...(hostAlias !== null ? [`--host-resolver-rules=MAP ${hostAlias} 127.0.0.1`] : [])],
    } : {
        browser: 'firefox',
        executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
        extraPrefsFirefox: {
            'intl.accept_languages': lang,
            'intl.locale.requested': lang,
            'browser.download.dir': downloads,
            'browser.download.folderList': 2,
            'browser.download.useDownloadDir': true,
            'browser.download.always_ask_before_handling_new_types': false,
            'browser.download.start_downloads_in_tmp_dir': false,
            'browser.helperApps.neverAsk.saveToDisk': 'text/plain',
            // The page's colours never used: Firefox's forced colours.
            ...(forcedColors ? { 'browser.display.document_color_use': 2 } : {}),
        },
    };
    const browser = await puppeteer.launch({ headless: true, protocolTimeout: 600000, ...options });
    return {
        // With `touch`, a phone's: a touch screen, the page laid out as on
        // a phone (Chromium's emulation alone).
        async newPage(width = 1280, height = 900, scale = 1, touch = false) {
            // Firefox's first tab never has the focus: a page of its own has.
            const page = await browser.newPage();
            if (engine === 'chromium') {
                const session = await page.createCDPSession();
                await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
                if (forcedColors)
                    await session.send('Emulation.setEmulatedMedia',
                                       { features: [{ name: 'forced-colors', value: 'active' }] });
            }
            await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch });
            return puppeteerPage(page);
        },
        close: () => browser.close(),
    };
}

const puppeteerKeys = { Control: 'Control', Shift: 'Shift', Meta: 'Meta', Alt: 'Alt' };

// A wait's look in the page: met also once the page has met an error that
// no code caught (web/app/errors.js keeps them), which then fails the wait at
// once with the error, where the wait would otherwise run out its time.
// The look is the test's function, sent as its source; one that asks for
// the errors itself is left to them.
/** @param {string} source @param {...any} args */
function orPageError(source, ...args) {
    const look = (0, eval)(`(${source})`);
    if (!source.includes('pageErrors') && (window.pageErrors?.length ?? 0) > 0)
        return true;
    return look(...args);
}

/** @param {(fn: () => any) => Promise<any>} evaluate */
async function failOnPageError(evaluate) {
    const errors = await evaluate(() => window.pageErrors ?? []);
    if (errors.length > 0)
        throw new Error(`the page met an error while the test waited: ${errors.join('; ')}`);
}

function puppeteerPage(page) {
    return {
        async goto(url, until = 'load') {
            await page.goto(url, { waitUntil: until });
        },
        async reload() {
            await page.reload({ waitUntil: 'load' });
        },
        evaluate: (fn, ...args) => page.evaluate(fn, ...args),
        async waitFor(fn, timeout, ...args) {
            await page.waitForFunction(orPageError, { timeout, polling: 50 }, String(fn), ...args);
            await failOnPageError(evaluate => page.evaluate(evaluate));
        },
        focus: selector => page.focus(selector),
        // A person clicks in the tab in front; a tab behind draws no
        // frames, and the click would wait for one.
        async click(selector) {
            await page.bringToFront();
            await page.click(selector);
        },
        type: text => page.keyboard.type(text),
        // A key with the modifiers held down (Control, Shift, Meta, Alt).
        async press(key, modifiers = []) {
            for (const modifier of modifiers)
                await page.keyboard.down(puppeteerKeys[modifier]);
            await page.keyboard.press(key);
            for (const modifier of [...modifiers].reverse())
                await page.keyboard.up(puppeteerKeys[modifier]);
        },
        // The mouse along the points ([x, y] in the viewport), its button
        // held from the first to the last, and there for `hold` ms; one
        // point is a click there.
        async mouse(points, modifiers = [], hold = 0) {
            for (const modifier of modifiers)
                await page.keyboard.down(puppeteerKeys[modifier]);
            await page.mouse.move(...points[0]);
            await page.mouse.down();
            for (const point of points.slice(1))
                await page.mouse.move(...point, { steps: 4 });
            if (hold > 0)
                await new Promise(resolve => setTimeout(resolve, hold));
            await page.mouse.up();
            for (const modifier of [...modifiers].reverse())
                await page.keyboard.up(puppeteerKeys[modifier]);
        },
        // A tap of a finger on the element, and a swipe along the points.
        tap: selector => page.tap(selector),
        // A finger's swipe from the point by [dx, dy], in small moves. It
        // is over once the scrolling it began (a fling too) has stopped:
        // three frames in a row with no scroll event, so that the next
        // touch meets a page at rest.
        async swipe([x, y], [dx, dy]) {
            // The frame of the last scroll event, counted by the wait below.
            await page.evaluate(() => {
                if (window.swipeWatch === undefined) {
                    window.swipeWatch = { frame: 0, scrolled: 0 };
                    document.addEventListener('scroll', () => { window.swipeWatch.scrolled = window.swipeWatch.frame; }, true);
                }
            });
            await page.touchscreen.touchStart(x, y);
            for (let k = 1; k <= 20; ++k)
                await page.touchscreen.touchMove(x + dx * k / 20, y + dy * k / 20);
            await page.touchscreen.touchEnd();
            await page.evaluate(() => new Promise(resolve => {
                const watch = window.swipeWatch;
                const frame = () => {
                    if (++watch.frame - watch.scrolled >= 3)
                        resolve(undefined);
                    else
                        requestAnimationFrame(frame);
                };
                requestAnimationFrame(frame);
            }));
        },
        // Clicks at a point in quick succession, as a double or triple click.
        clicks: ([x, y], count) => page.mouse.click(x, y, { count }),
        wheel: (x, y, deltaY) => page.mouse.move(x, y).then(() => page.mouse.wheel({ deltaY })),
        async upload(selector, file) {
            const input = await page.$(selector);
            await input.uploadFile(file);
        },
        resize: (width, height, scale = 1) => page.setViewport({ width, height, deviceScaleFactor: scale }),
        screenshot: file => page.screenshot({ path: file }),
        // The page as the browser prints it, to a PDF (A4).
        pdf: (file, options = {}) => page.pdf({ path: file, format: 'A4', ...options }),
        // The processor slowed so many times (Chromium's emulation alone).
        async throttle(rate) {
            const session = await page.createCDPSession();
            await session.send('Emulation.setCPUThrottlingRate', { rate });
        },
        close: () => page.close(),
    };
}

/**
 * The layout shifts of the page since its navigation, summed (those after
 * input left out), or null where the engine reports none. The observer is
 * given them at once, buffered: two frames on, every one has come.
 */
export function layoutShifts(page) {
    return page.evaluate(() => new Promise(resolve => {
        if (!(PerformanceObserver.supportedEntryTypes ?? []).includes('layout-shift')) {
            resolve(null);
            return;
        }
        const entries = [];
        const observer = new PerformanceObserver(list => entries.push(...list.getEntries()));
        observer.observe({ type: 'layout-shift', buffered: true });
        requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => {
            entries.push(...observer.takeRecords());
            observer.disconnect();
            resolve(entries.filter(entry => !entry.hadRecentInput).reduce((sum, entry) => sum + entry.value, 0));
        }, 0)));
    }));
}

// --- WebKit: WebKitWebDriver and MiniBrowser ------------------------------

// WebKitGTK's MiniBrowser, in the library folder of the machine's own
// architecture (Debian's libwebkit2gtk-4.1-0).
function miniBrowser() {
    if (process.env.MINIBROWSER)
        return process.env.MINIBROWSER;
    const found = fs.readdirSync('/usr/lib').map(folder => path.join('/usr/lib', folder, 'webkit2gtk-4.1', 'MiniBrowser'))
        .find(file => fs.existsSync(file));
    if (found === undefined)
        throw new Error('no MiniBrowser in /usr/lib/*/webkit2gtk-4.1: install webkit2gtk-driver');
    return found;
}
const SESSION_TIMEOUT = 30000;      // ms for MiniBrowser to come up

// A display for the browser: the one there is, or an Xvfb of its own.
async function display() {
    if (process.env.DISPLAY)
        return { name: process.env.DISPLAY, close() {} };
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'],
                       { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    const name = await new Promise((resolve, reject) => {
        let said = '';
        xvfb.stdio[3].on('data', data => {
            said += data;
            if (said.includes('\n'))
                resolve(`:${said.trim()}`);
        });
        xvfb.on('error', reject);
        xvfb.on('exit', status => reject(new Error(`Xvfb ended with status ${status}`)));
    });
    return { name, close: () => xvfb.kill() };
}

// MiniBrowser's toolbar keeps its window 447 pixels wide or more; a GTK
// style sheet of the browser's own shrinks it, so that a phone's width
// fits. Its downloads go to the XDG download folder, without asking.
function webKitConfig(downloads) {
    const config = temporary('webkit');
    fs.mkdirSync(path.join(config, 'gtk-3.0'));
    fs.writeFileSync(path.join(config, 'gtk-3.0', 'gtk.css'),
                     'toolbar, toolbar *, entry, button, box { min-width: 0; min-height: 0; padding: 0; ' +
                     'margin: 0; border: 0; font-size: 1px; }\n' +
                     'toolbar image { -gtk-icon-transform: scale(0.01); }\n');
    fs.writeFileSync(path.join(config, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
    return config;
}

// WebKitGTK takes its language from the C library's locale, which must be
// there (tools/install-deps makes ko_KR.UTF-8); English is the C locale's.
function webKitLocale(lang) {
    return lang.startsWith('en') ? 'C.UTF-8' : `${lang.replace('-', '_')}.UTF-8`;
}

async function launchWebKit(lang, downloads, keysWhileLoading) {
    const screen = await display();
    const config = webKitConfig(downloads);
    const port = await freePort();
    // Compositing under Xvfb redraws any page taller than the window
    // several times a second, on both cores.
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
        stdio: ['ignore', 'ignore', 'inherit'],
        env: { ...process.env, DISPLAY: screen.name, XDG_CONFIG_HOME: config, WEBKIT_DISABLE_COMPOSITING_MODE: '1',
               LANGUAGE: lang.replace('-', '_'), LANG: webKitLocale(lang) },
    });
    const base = `http://127.0.0.1:${port}`;
    const call = async (method, where, body, timeout = 600000) => {
        const response = await fetch(base + where, {
            method, headers: { 'content-type': 'application/json' },
            body: body === undefined ? undefined : JSON.stringify(body), signal: AbortSignal.timeout(timeout),
        });
        const answer = await response.json();
        if (!response.ok)
            throw new Error(`WebDriver ${method} ${where}: ${answer.value?.error}: ${answer.value?.message}`);
        return answer.value;
    };
    let session;
    for (let tries = 0; session === undefined; ++tries) {
        try {
            session = await call('POST', '/session', { capabilities: { alwaysMatch: {
                browserName: 'MiniBrowser',
                pageLoadStrategy: keysWhileLoading ? 'none' : 'normal',
                'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] },
            } } }, SESSION_TIMEOUT);
        } catch (error) {
            // The driver may not listen yet.
            if (tries > 50 || !/fetch failed|ECONNREFUSED/.test(String(error.cause ?? error)))
                throw error;
            await new Promise(resolve => setTimeout(resolve, 100));
        }
    }
    const at = `/session/${session.sessionId}`;
    // Each page is a window of the session: the first one it opened, else
    // a window of its own while that one is in use (not a tab: WebKitGTK's
    // tab behind another is hidden, and draws no frame). A command goes to its
    // page's window.
    const windows = { first: await call('GET', `${at}/window`), firstInUse: false, current: null };
    return {
        async newPage(width = 1280, height = 900) {
            const own = windows.firstInUse;
            const handle = own ? (await call('POST', `${at}/window/new`, { type: 'window' })).handle : windows.first;
            windows.firstInUse ||= !own;
            const onWindow = async (method, where, body) => {
                if (windows.current !== handle) {
                    await call('POST', `${at}/window`, { handle });
                    windows.current = handle;
                }
                return call(method, at + where, body);
            };
            const page = webDriverPage(onWindow, async () => {
                if (own) {
                    // The session's commands need a window that is open.
                    await onWindow('DELETE', '/window');
                    await call('POST', `${at}/window`, { handle: windows.first });
                    windows.current = windows.first;
                } else {
                    await onWindow('POST', '/url', { url: 'about:blank' });
                    windows.firstInUse = false;
                }
            });
            await page.resize(width, height);
            return page;
        },
        async close() {
            await call('DELETE', at).catch(() => {});
            driver.kill();
            screen.close();
            fs.rmSync(config, { recursive: true, force: true });
        },
    };
}

function freePort() {
    return new Promise(resolve => {
        import('node:net').then(net => {
            const server = net.createServer().listen(0, '127.0.0.1', () => {
                const { port } = server.address();
                server.close(() => resolve(port));
            });
        });
    });
}

// The W3C WebDriver's key values.
const webDriverKeys = {
    Enter: '\uE007', Tab: '\uE004', Backspace: '\uE003', Delete: '\uE017', Escape: '\uE00C', Space: ' ',
    Shift: '\uE008', Control: '\uE009', Alt: '\uE00A', Meta: '\uE03D',
    ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
    PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010', Home: '\uE011',
};
const keyValue = key => webDriverKeys[key] ?? key;

function webDriverPage(call, close) {
    const script = (fn, args) => call('POST', '/execute/sync', {
        script: `return (${fn}).apply(null, arguments);`, args,
    });
    const element = async selector => {
        const found = await call('POST', '/element', { using: 'css selector', value: selector });
        return Object.values(found)[0];
    };
    const keys = actions => call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    const pointer = actions => call('POST', '/actions', {
        actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
    });
    const withModifiers = (modifiers, inner) => [
        ...modifiers.map(modifier => ({ type: 'keyDown', value: keyValue(modifier) })), ...inner,
        ...[...modifiers].reverse().map(modifier => ({ type: 'keyUp', value: keyValue(modifier) })),
    ];
    let chrome = null;   // the window's size beyond its viewport
    return {
        async goto(url, until = 'load') {
            // Navigation returns once the document has loaded.
            await call('POST', '/url', { url });
            if (until === 'load')
                await this.waitFor(() => document.readyState === 'complete', 60000);
        },
        async reload() {
            await call('POST', '/refresh', {});
        },
        evaluate: (fn, ...args) => script(fn, args),
        // A look that meets a navigation (the document it ran in unloaded
        // before it answered) looks again, in the new document; so does the
        // look for the page's errors after it (on a loaded machine a page
        // that reloads itself can unload between the two).
        async waitFor(fn, timeout = 30000, ...args) {
            const until = Date.now() + timeout;
            const unloaded = error => {
                if (/before the unload event/.test(String(error.message)))
                    return false;
                throw error;
            };
            for (;;) {
                const met = await script(orPageError, [String(fn), ...args]).catch(unloaded);
                if (met && await failOnPageError(evaluate => script(evaluate, [])).then(() => true, unloaded))
                    return;
                if (Date.now() > until)
                    throw new Error(`waiting failed: ${timeout} ms exceeded`);
                await new Promise(resolve => setTimeout(resolve, 50));
            }
        },
        focus: selector => script(selector => document.querySelector(selector).focus(), [selector]),
        // Scrolled to first, as a reader would: WebKitWebDriver's own
        // scrolling leaves a button just below the window there, and clicks
        // beside it. One that a sticky part of the page (a phone's bar and
        // strip) still covers is scrolled to the middle of the window.
        async click(selector) {
            await script(selector => {
                const element = document.querySelector(selector);
                element.scrollIntoView({ block: 'nearest' });
                const box = element.getBoundingClientRect();
                const over = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
                if (over !== null && over !== element && !element.contains(over) && !over.contains(element))
                    element.scrollIntoView({ block: 'center' });
            }, [selector]);
            await call('POST', `/element/${await element(selector)}/click`, {});
        },
        // A line feed is typed as Enter, as puppeteer types it.
        type: text => keys([...text].flatMap(character => {
            const value = character === '\n' ? webDriverKeys.Enter : character;
            return [{ type: 'keyDown', value }, { type: 'keyUp', value }];
        })),
        press: (key, modifiers = []) => keys(withModifiers(modifiers, [
            { type: 'keyDown', value: keyValue(key) }, { type: 'keyUp', value: keyValue(key) },
        ])),
        async mouse(points, modifiers = [], hold = 0) {
            const moves = [{ type: 'pointerMove', x: Math.round(points[0][0]), y: Math.round(points[0][1]), origin: 'viewport' },
                           { type: 'pointerDown', button: 0 }];
            for (const [x, y] of points.slice(1))
                moves.push({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 50 });
            if (hold > 0)
                moves.push({ type: 'pause', duration: hold });
            moves.push({ type: 'pointerUp', button: 0 });
            if (modifiers.length === 0)
                return pointer(moves);
            // Keys held while the mouse moves: one action list of each kind,
            // tick by tick.
            const held = modifiers.map(modifier => ({ type: 'keyDown', value: keyValue(modifier) }));
            const pauses = count => Array.from({ length: count }, () => ({ type: 'pause', duration: 0 }));
            return call('POST', '/actions', { actions: [
                { type: 'key', id: 'keyboard', actions: [...held, ...pauses(moves.length),
                    ...held.map(action => ({ type: 'keyUp', value: action.value }))] },
                { type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
                  actions: [...pauses(held.length), ...moves] },
            ] });
        },
        clicks: ([x, y], count) => pointer([
            { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
            ...Array.from({ length: count }, () => [{ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]).flat(),
        ]),
        wheel: (x, y, deltaY) => call('POST', '/actions', { actions: [{ type: 'wheel', id: 'wheel', actions: [
            { type: 'scroll', x: Math.round(x), y: Math.round(y), deltaX: 0, deltaY, origin: 'viewport' },
        ] }] }),
        // The file input takes the path, as a file chooser would give it.
        async upload(selector, file) {
            await call('POST', `/element/${await element(selector)}/value`, { text: file });
        },
        // The window made as large as the viewport asked for and the
        // browser's own toolbar.
        // A window still being mapped (on a busy machine) gives no sizes of
        // its own yet: the toolbar is measured once it gives them.
        async resize(width, height) {
            for (let tries = 0; (chrome === null || chrome === undefined) && tries < 200; ++tries) {
                await call('POST', '/window/rect', { width, height });
                const [inner, outer] = await script(() => [[innerWidth, innerHeight], [outerWidth, outerHeight]], []);
                const measured = [outer[0] - inner[0], outer[1] - inner[1]];
                if (inner[0] > 0 && inner[1] > 0 && measured.every(size => Number.isInteger(size) && size >= 0))
                    chrome = measured;
                else
                    await new Promise(resolve => setTimeout(resolve, 50));
            }
            await call('POST', '/window/rect', { width: width + (chrome?.[0] ?? 0), height: height + (chrome?.[1] ?? 0) });
        },
        async screenshot(file) {
            fs.writeFileSync(file, Buffer.from(await call('GET', '/screenshot'), 'base64'));
        },
        // WebDriver's Print Page, A4 (21 x 29.7 cm), where the driver has it.
        async pdf(file, { margin = null } = {}) {
            const edge = margin === null ? 1 : Number.parseFloat(margin.top) / 10;
            const printed = await call('POST', '/print', { page: { width: 21, height: 29.7 },
                                                           margin: { top: edge, bottom: edge, left: edge, right: edge } });
            fs.writeFileSync(file, Buffer.from(printed, 'base64'));
        },
        close,
    };
}
