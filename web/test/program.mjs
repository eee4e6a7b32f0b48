// program.mjs - the WebAssembly program run under node's WASI, as the
// page's worker runs it: its output's bytes and its step log's records;
// and a report of it kept in the page's session (session.js) with its
// steps (steps.js), as the page keeps them, for the tests that need no
// browser.
//
//   const { output, records } = runProgram(matrix, answers);
//   const report = keptReport(matrix, n);   stepsOf(report) -> its steps
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { WASI } from 'node:wasi';

import { session } from '../session/session.js';
import { findTitles, rawChunk } from '../report/shape.js';
import { StepLog, stepImports } from '../report/steplog.js';
import { addSteps } from '../steps/steps.js';

const here = path.dirname(fileURLToPath(import.meta.url));
export const site = path.resolve(process.env.GJ_SITE ?? path.join(here, '..', '..', 'build-wasm', 'site'));
const module = new WebAssembly.Module(fs.readFileSync(path.join(site, 'gauss-jordan.wasm')));

/**
 * The program run on the data file with the answers: its standard output
 * and its step log.
 * @param {string} matrix
 * @param {string} answers
 */
export function runProgram(matrix, answers) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-steps-'));
    fs.writeFileSync(path.join(folder, 'matrix.txt'), matrix);
    fs.writeFileSync(path.join(folder, 'answers'), answers);
    const input = fs.openSync(path.join(folder, 'answers'), 'r');
    const output = fs.openSync(path.join(folder, 'report'), 'w');
    const wasi = new WASI({ version: 'preview1', args: ['gauss-jordan'], env: {}, preopens: { '.': folder },
                            stdin: input, stdout: output, returnOnExit: true });
    const log = new StepLog();
    const instance = new WebAssembly.Instance(module, { ...wasi.getImportObject(), gauss_jordan_steps: stepImports(log) });
    log.memory = instance.exports.memory;
    assert.equal(wasi.start(instance), 0);
    // The program's streams are closed by its WASI as it ends.
    const written = fs.readFileSync(path.join(folder, 'report'));
    fs.rmSync(folder, { recursive: true });
    return { output: new Uint8Array(written), records: log.take() };
}

/**
 * A report of size n on the data file, kept in a run of its own of the
 * page's session with its steps: the session's report.
 * @param {string} matrix
 * @param {number} n
 */
export function keptReport(matrix, n) {
    const { output, records } = runProgram(matrix, `${n}\n-1\n`);
    session.startRun();
    const chunk = rawChunk(output, true);
    chunk.titles = findTitles(output, chunk.feeds, new Uint8Array(0)).titles;
    addSteps(session.run, records);
    session.append(chunk, null, new TextEncoder().encode(matrix));
    return /** @type {import('../session/session.js').Report} */ (session.reports.at(-1));
}
