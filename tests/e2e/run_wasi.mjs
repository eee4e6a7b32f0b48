// run_wasi.mjs - runs a WebAssembly program on the console with node's WASI,
// as a native program runs: standard input, output and error are the
// process's, the current folder is the program's "." (where it finds
// matrix.txt), and the exit status is the program's. The program's step log
// is kept as the page's worker keeps it (web/report/steplog.js), a block at a
// time, so that node's run pays for it as the page's does.
//
//   node --no-warnings run_wasi.mjs PROGRAM.wasm [ARGUMENTS...]
import { readFile } from 'node:fs/promises';
import { WASI } from 'node:wasi';

import { StepLog, stepImports } from '../../web/report/steplog.js';

const [program, ...args] = process.argv.slice(2);
const wasi = new WASI({
    version: 'preview1',
    args: [program, ...args],
    env: {},
    preopens: { '.': process.cwd() },
    returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(program));
// The records of each report replace the last report's, as the worker
// sends each block away.
const log = new StepLog();
const steps = stepImports(log);
const flush = steps.flush;
steps.flush = (pointer, count) => {
    log.take();
    flush(pointer, count);
};
const instance = await WebAssembly.instantiate(module, { ...wasi.getImportObject(), gauss_jordan_steps: steps });
log.memory = instance.exports.memory;
process.exitCode = wasi.start(instance);
