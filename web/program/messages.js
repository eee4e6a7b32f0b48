// messages.js - the messages between the page's thread and the worker's
// (run.js and worker.js): their types alone, which both sides name, so that
// each side's type check sees the other's messages without its code.

/**
 * A message from the page to the worker. "start" runs the program from its
 * start (both compiled: the program and pack.wasm); "input" is what was
 * typed at the console, Enter included. `file` is the data file's bytes as
 * they are now, and `version` the page's number for them.
 * @typedef {({ type: 'start', program: WebAssembly.Module, packer: WebAssembly.Module } |
 *           { type: 'input', bytes: Uint8Array }) & { file?: Uint8Array, version?: number }} ToWorker
 */

/**
 * A message from the worker to the page: output written (a packed block at
 * a time, or what went to standard error), the records of the step log
 * that came before its end (steplog.js; with output, or alone), the data
 * file opened (which version), the program waiting for an answer, its end,
 * or a trap.
 * @typedef {{ type: 'output', chunk: import('../report/shape.js').Chunk, steps: Float64Array | null } |
 *           { type: 'steps', steps: Float64Array } | { type: 'read', version: number } |
 *           { type: 'waiting' } | { type: 'exit', status: number } | { type: 'crash', message: string }} FromWorker
 */

export {};
