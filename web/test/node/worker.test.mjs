// worker.test.mjs - the page's worker without a browser: worker.js in a
// thread of node's (workerhost.mjs), the program and its packer from the
// built site, its messages to the page as they come.
//
//   GJ_SITE=build-wasm/site node --test worker.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { Worker } from 'node:worker_threads';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.env.GJ_SITE ?? path.join(here, '..', '..', '..', 'build-wasm', 'site'));
const compiled = name => WebAssembly.compile(fs.readFileSync(path.join(site, name)));

// The worker started on the data file; `next(type)` waits for its next
// message of that type, with every message before it.
async function started(file) {
    const thread = new Worker(path.join(here, '..', 'workerhost.mjs'));
    const messages = [];
    let waiter = null;
    thread.on('message', message => {
        messages.push(message);
        waiter?.();
    });
    const next = async type => {
        for (let seen = 0; ;) {
            const found = messages.findIndex((message, k) => k >= seen && message.type === type);
            if (found >= 0)
                return messages.splice(0, found + 1);
            seen = messages.length;
            await new Promise(resolve => { waiter = resolve; });
        }
    };
    thread.postMessage({ type: 'start', program: await compiled('gauss-jordan.wasm'), packer: await compiled('pack.wasm'),
                         file: new TextEncoder().encode(file), version: 1 });
    return { thread, next };
}

describe('the page\'s worker', () => {
    it('sends the output as it comes once the interval since the last has passed, not only a block at a time', async () => {
        const n = 20;
        const file = Array.from({ length: n }, (_, i) => Array.from({ length: n }, (_, j) =>
            String((3 * i + 7 * j) % 11 - 5 + (i === j ? 20 : 0))).join(' ')).join('\n') + '\n';
        const { thread, next } = await started(file);
        try {
            await next('waiting');
            // More than the interval of 50 ms since the prompt went: the
            // program's first write of the report goes on at once, long
            // before the block (4 MiB, more than the whole report) is full.
            await new Promise(resolve => setTimeout(resolve, 60));
            thread.postMessage({ type: 'input', bytes: new TextEncoder().encode(`${n}\n`) });
            const outputs = (await next('waiting')).filter(message => message.type === 'output');
            const lengths = outputs.map(message => message.chunk.length);
            const report = lengths.reduce((sum, length) => sum + length, 0);
            assert.ok(report > 300000, `${report} bytes`);
            assert.ok(outputs.length >= 2 && lengths[0] < report, `outputs of ${lengths} bytes`);
        } finally {
            await thread.terminate();
        }
    });
});
