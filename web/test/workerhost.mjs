// workerhost.mjs - the page's worker (worker.js) in a thread of node's, for
// worker.test.mjs: the messages a Web Worker has, through the thread's port.
import { parentPort } from 'node:worker_threads';

globalThis.postMessage = (message, transfer) => parentPort.postMessage(message, transfer);
globalThis.onmessage = null;
await import('../program/worker.js');
parentPort.on('message', data => globalThis.onmessage({ data }));
