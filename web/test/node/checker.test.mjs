// checker.test.mjs - the page's check of the data file (check.wasm) under
// node, on files that a student pastes: a 200 x 200 matrix after a small
// file, numbers of 400 and of 100,000 digits, a 1000 x 1000 matrix of
// 8.6 MB. Each reading is the one that the native check_data gives for the
// same bytes (tests/test_data_check.cpp, DataCheck.LargeFiles, holds the
// same table), and the checker's stack stays inside its own.
//
//   GJ_SITE=build-wasm/site node --test checker.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { Checker } from '../../datafile/checker.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.env.GJ_SITE ?? path.join(here, '..', '..', '..', 'build-wasm', 'site'));
const module = new WebAssembly.Module(fs.readFileSync(path.join(site, 'check.wasm')));
const ascii = text => new TextEncoder().encode(text);

// The files, made as the native test makes them.
// A 200 x 200 matrix of entries "i-j.ddd" (306 KB): row i, column j.
function grid(n) {
    const rows = [];
    for (let i = 0; i < n; ++i) {
        const row = [];
        for (let j = 0; j < n; ++j)
            row.push(`${i - j}.${String((i * j) % 1000).padStart(3, '0')}`);
        rows.push(row.join(' '));
    }
    return ascii(rows.join('\n') + '\n');
}

// A 1000 x 1000 matrix of entries "0.dddddd" (9,000,000 bytes), then a
// letter where the reading stops.
function large() {
    const bytes = new Uint8Array(9_000_000 + 1);
    let at = 0;
    for (let k = 0; k < 1_000_000; ++k) {
        const digits = String((k * 7919) % 1_000_000).padStart(6, '0');
        bytes[at++] = 0x30;
        bytes[at++] = 0x2e;
        for (let d = 0; d < 6; ++d)
            bytes[at++] = digits.charCodeAt(d);
        bytes[at++] = k % 1000 === 999 ? 0x0a : 0x20;
    }
    bytes[at] = 0x78;   // "x"
    return bytes;
}

// name, file, then numbers, entries, end, how, first empty entry, first
// number read as infinity, first read as 0.
const CASES = [
    ['the sample', ascii('1 2 3\n4 5 6\n7 8 10\n'), 9, 9, 19, 'blanks', -1, -1, -1],
    ['a 200 x 200 matrix', grid(200), 40000, 40000, 306290, 'blanks', -1, -1, -1],
    ['a number of 400 digits', ascii('1' + '2'.repeat(399) + ' -5'), 2, 2, 403, 'blanks', -1, 0, -1],
    ['a number of 100,000 digits', ascii('3.' + '1'.repeat(100000) + 'e-99999 7\n'), 2, 2, 100012, 'blanks', -1, -1, 0],
    ['a 1000 x 1000 matrix, then a letter', large(), 1000000, 1000000, 9000000, 'character', -1, -1, -1],
    ['after it, a small file again', ascii('1 - 2'), 2, 3, 5, 'blanks', 2, -1, -1],
];

describe('the data file\'s check', () => {
    it('reads every file as the program does, one after another in one instance', async () => {
        const checker = await Checker.create(module);
        for (const [name, file, numbers, entries, end, how, firstEmpty, firstInfinite, firstZeroed] of CASES)
            assert.deepEqual(checker.read(file), { numbers, entries, end, how, firstEmpty, firstInfinite, firstZeroed },
                             name);
    });

    // The stack is the first STACK bytes of memory, which start as zeros
    // and are written from the top down: the lowest byte written is as
    // deep as any call went.
    it('keeps its deepest call inside its stack', async () => {
        const checker = await Checker.create(module);
        for (const [, file] of CASES)
            checker.read(file);
        const stack = new Uint8Array(checker.exports.memory.buffer, 0, 65536);
        const lowest = stack.findIndex(byte => byte !== 0);
        const used = 65536 - lowest;
        assert.ok(lowest > 0 && used < 65536 / 4, `the check used ${used} bytes of its 64 KiB stack`);
    });
});
