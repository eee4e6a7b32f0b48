// run.mjs - Lighthouse's mobile run of the page (its simulated slow
// network and slowed processor, Lighthouse's own defaults), the median of
// three runs by the performance score: the scores of performance,
// accessibility and best practices, and the metrics behind the first,
// each against the page's target, met or missed (a miss fails nothing).
// The site is served here as the page's tests serve it, gzipped as a
// static host sends it; Chromium is Debian's (CHROMIUM, else
// /usr/bin/chromium).
//
//   GJ_SITE=build-wasm/site node run.mjs        (make lighthouse)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

import { serve } from '../test/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.env.GJ_SITE ?? path.join(here, '..', '..', 'build-wasm', 'site'));
const RUNS = 3;

// Gzipped, as a static host sends the site.
const server = await serve(site, new Map(), { compress: true });
const url = `http://127.0.0.1:${server.address().port}/`;
const runs = [];
for (let run = 0; run < RUNS; ++run) {
    // A new browser each run, with a profile of its own: a first visit.
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-lighthouse-'));
    const chrome = await chromeLauncher.launch({
        chromePath: process.env.CHROMIUM ?? '/usr/bin/chromium', userDataDir: profile,
        chromeFlags: ['--headless=new', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                      '--disable-sync', '--no-first-run', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
    });
    try {
        const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
                                               onlyCategories: ['performance', 'accessibility', 'best-practices'] });
        const { categories, audits } = result.lhr;
        runs.push({
            performance: categories.performance.score, accessibility: categories.accessibility.score,
            practices: categories['best-practices'].score,
            lcp: audits['largest-contentful-paint'].numericValue, fcp: audits['first-contentful-paint'].numericValue,
            cls: audits['cumulative-layout-shift'].numericValue, tbt: audits['total-blocking-time'].numericValue,
            si: audits['speed-index'].numericValue,
            // The element of the largest paint, as Lighthouse names it.
            largest: audits['largest-contentful-paint-element']?.details?.items?.[0]?.items?.[0]?.node?.selector ?? '?',
            failed: Object.values(audits).filter(audit => audit.score !== null && audit.score < 1 &&
                                                 ['accessibility', 'best-practices'].some(name =>
                                                     categories[name].auditRefs.some(ref => ref.id === audit.id)))
                .map(audit => audit.id),
        });
    } finally {
        await chrome.kill();
        fs.rmSync(profile, { recursive: true, force: true });
    }
}
server.close();

runs.sort((a, b) => a.performance - b.performance);
const median = runs[runs.length >> 1];
const target = (met, text) => ` (target ${text}: ${met ? 'met' : 'missed'})`;
console.log(`Lighthouse ${(await import('lighthouse/package.json', { with: { type: 'json' } })).default.version}, ` +
            `mobile, the median of ${RUNS} runs by performance (all: ${runs.map(run => run.performance).join(', ')})`);
console.log(`performance: ${median.performance}` + target(median.performance >= 0.95, '0.95'));
console.log(`accessibility: ${median.accessibility}` + target(median.accessibility === 1, '1'));
console.log(`best practices: ${median.practices}` + target(median.practices === 1, '1'));
console.log(`largest contentful paint: ${(median.lcp / 1000).toFixed(2)} s, ${median.largest}` +
            target(median.lcp <= 2500, '2.5 s'));
console.log(`first contentful paint: ${(median.fcp / 1000).toFixed(2)} s, speed index ${(median.si / 1000).toFixed(2)} s, ` +
            `total blocking time ${median.tbt.toFixed(0)} ms`);
console.log(`cumulative layout shift: ${median.cls.toFixed(3)}` + target(median.cls <= 0.02, '0.02'));
if (median.failed.length > 0)
    console.log(`audits below 1: ${median.failed.join(', ')}`);
