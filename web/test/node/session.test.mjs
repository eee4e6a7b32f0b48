// session.test.mjs - the console's kept session without a browser: the
// native program's report packed by pack.wasm (packer.js, in node's
// WebAssembly) as the worker packs it (session.js's packedChunk) and kept
// by session.js, cut into blocks anywhere; the columns a line shows; the
// reports and their sections, also where a block cuts a title; the echoes;
// runs; the text between two places; Find; the oldest output dropped past
// the limit.
//
//   GJ_SITE=build-wasm/site GJ_PROGRAM=build/gauss-jordan node --test session.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import { Packer, SPARE_SIZE, makeSpare } from '../../report/packer.js';
import { Session } from '../../session/session.js';
import { packedChunk, rawChunk } from '../../report/shape.js';
import { native, texts } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..', '..');
const site = path.resolve(process.env.GJ_SITE ?? path.join(root, 'build-wasm', 'site'));
const program = path.resolve(process.env.GJ_PROGRAM ?? path.join(root, 'build', 'gauss-jordan'));
const decode = bytes => new TextDecoder('euc-kr').decode(bytes);
const TITLES = [texts.original, texts.forward, texts.backward, texts.result, texts.verification];

let module, packer, unpackers;
before(async () => {
    module = await WebAssembly.compile(fs.readFileSync(path.join(site, 'pack.wasm')));
    packer = await Packer.create(module);
    unpackers = [await Packer.create(module), await Packer.create(module)];
});

// The output cut into blocks where `cuts` says, each packed as the worker
// packs it, and kept by a session.
function kept(bytes, cuts, limit = Infinity, spares = () => undefined) {
    const session = new Session(limit, unpackers);
    let carried = new Uint8Array(0);
    for (let k = 0, from = 0; from < bytes.length; ++k) {
        const to = Math.min(bytes.length, cuts[k] ?? bytes.length);
        packer.write(bytes.subarray(from, to));
        const packed = packedChunk(packer, carried, spares);
        carried = packed.carried;
        session.append(packed.chunk);
        from = to;
    }
    return session;
}

// What a search finds, run to its end.
function found(session, ...search) {
    const lines = session.find(...search);
    let result;
    do
        result = lines.next();
    while (!result.done);
    return result.value;
}

// The parts that outputBytes() gives, each copied before the next is asked for.
function joined(parts) {
    const copies = [];
    for (const part of parts)
        copies.push(Buffer.from(part));
    return Buffer.concat(copies);
}

describe('the kept session', () => {
    // A report of size 12: rows of 300 bytes, some ten thousand lines.
    const rows = Array.from({ length: 12 }, (_, i) =>
        Array.from({ length: 12 }, (_, j) => String((i * 5 + j * 7) % 13 - 6 + (i === j ? 20 : 0))).join(' '));
    let report;
    before(() => { report = native(program, rows.join('\n') + '\n', '12\n-1\n'); });

    it('is the report as written, whatever the blocks, with each section marked', () => {
        const text = decode(report);
        const lines = text.split('\n');
        const titled = lines.flatMap((line, k) => (TITLES.includes(line) ? [k] : []));
        assert.equal(titled.length, 5);
        // Cut in the middle of each title, right after its last character
        // (its line feed in the next block), inside a syllable (what a
        // line and Save of the text give is the syllable whole), every 997
        // bytes, and not at all.
        const middles = TITLES.map(title => report.indexOf(Buffer.from(title)) + 4);
        const ends = TITLES.map(title => report.indexOf(Buffer.from(title)) + title.length);
        const syllables = [];
        const after = Buffer.from('n\xC8\xC4', 'latin1');   // 'elimination' and its first syllable
        for (let at = report.indexOf(after); at >= 0 && syllables.length < 50; at = report.indexOf(after, at + 1000))
            syllables.push(at + 2);
        const every = Array.from({ length: Math.ceil(report.length / 997) }, (_, k) => (k + 1) * 997);
        for (const cuts of [middles, ends, syllables, every, []]) {
            const session = kept(report, cuts);
            assert.equal(session.text(), text);
            assert.equal(session.lines, lines.length);
            assert.deepEqual(joined(session.outputBytes()), report);
            assert.deepEqual(session.sections.map(section => section.line), titled, `cut at ${cuts.slice(0, 5)}`);
            assert.deepEqual(session.sections.map(section => section.title), TITLES);
            assert.deepEqual(session.reports.map(report => [report.number, report.line, report.size]), [[1, titled[0], 12]]);
            assert.equal(session.widest, Math.max(...lines.map(line => Buffer.byteLength(line, 'latin1') +
                                                                      line.replace(/[^\uAC00-\uD7A3]/g, '').length)));
            assert.deepEqual(found(session, '3. Backward', 0, false), { line: titled[2], index: 0 });
            assert.deepEqual(found(session, '3. Backward', session.lastLine, true), { line: titled[2], index: 0 });
            assert.equal(found(session, 'no such text', 0, false), null);
        }
    });

    it('packs into the spares it is given, into new memory once they run out, and a short block into its own', () => {
        const noise = new Uint8Array(3 * SPARE_SIZE);
        for (let k = 0, seed = 1; k < noise.length; ++k)
            noise[k] = (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) >>> 24;
        const spares = [makeSpare(), makeSpare()];
        const given = new Set(spares);
        const session = kept(noise, [], Infinity, () => spares.shift());
        const parts = session.store.chunks[0].packed;
        assert.deepEqual(parts.map(part => given.has(part.buffer)), [true, true, false]);
        assert.deepEqual(parts.map(part => part.length).slice(0, 2), [SPARE_SIZE, SPARE_SIZE]);
        assert.deepEqual(joined(session.outputBytes()), Buffer.from(noise));
        const short = kept(report.subarray(0, 5000), [], Infinity, () => makeSpare());
        assert.equal(short.store.chunks[0].packed[0].buffer.byteLength, short.store.chunks[0].packed[0].length);
    });

    it('drops the oldest whole chunks past its limit, and what was typed there', () => {
        const line = k => `line ${String(k).padStart(3, '0')} ${'x'.repeat(90)}\n`;
        const session = new Session(1200, unpackers);
        session.append(rawChunk(new TextEncoder().encode('prompt: '), true));
        session.echo('3\n');
        for (let chunk = 0; chunk < 5; ++chunk)
            session.append(rawChunk(new TextEncoder().encode(Array.from({ length: 6 }, (_, k) => line(chunk * 6 + k)).join('')), true));
        // 8 + 5 * 600 bytes, at most 1200 kept: the last chunk and the one before.
        assert.equal(session.dropped, 8 + 3 * 600);
        assert.equal(session.total - session.dropped, 1200);
        assert.equal(session.text().split('\n')[0], line(18).trimEnd());
        assert.equal(session.firstLine, 1 + 18);
        assert.deepEqual([session.sections, session.reports], [[], []]);
        assert.equal(session.lineIndex.echoes.size, 0);
        assert.equal(joined(session.outputBytes()).toString(), Array.from({ length: 12 }, (_, k) => line(18 + k)).join(''));
    });

    it('keeps the report whose start it dropped for the part of it kept, and numbers the next reports on', () => {
        // Four reports of size 3, about 3,000 bytes each; the first 4,000
        // bytes dropped, wherever the chunks are cut.
        const bytes = native(program, '1 2 3\n4 5 6\n7 8 10\n', '3 3 3 3\n-1\n');
        const title = Buffer.from(TITLES[0]);
        const starts = [];
        for (let at = bytes.indexOf(title); at >= 0; at = bytes.indexOf(title, at + 1))
            starts.push(at);
        for (const step of [500, 777, 1024]) {
            const cuts = Array.from({ length: Math.ceil(bytes.length / step) }, (_, k) => (k + 1) * step);
            const session = kept(bytes, cuts, bytes.length - 4000);
            assert.ok(session.dropped > starts[0], `${step}: the first report's start is kept`);
            const first = session.where(session.firstLine);
            const holding = starts.filter(start => start < session.dropped).length;
            assert.equal(first.report?.number, holding, `${step}: the first line kept`);
            assert.deepEqual(session.reports.map(report => report.number),
                             Array.from({ length: 5 - holding }, (_, k) => holding + k), `${step}`);
        }
    });

    it('shows the columns in view, a Hangul syllable as two of them, and the echo after the output', () => {
        // "elimination후,": eleven letters, a syllable in columns 11 and 12,
        // a comma.
        const elimination = report.subarray(report.indexOf(Buffer.from('elimination')));
        const session = new Session(Infinity, unpackers);
        session.append(rawChunk(elimination.subarray(0, elimination.indexOf(10) + 1), true));
        session.append(rawChunk(new TextEncoder().encode('size: '), true));
        session.echo('12\n');
        const cases = [
            [0, 0, 5, 'elimi'], [0, 0, 12, 'elimination후'], [0, 11, 13, '후'], [0, 12, 14, ' ,'],
            [0, 13, 100, ','], [0, 20, 30, ''], [1, 0, 100, 'size: 12'], [1, 4, 7, ': 1'], [1, 6, 8, '12'], [1, 7, 9, '2'],
        ];
        for (const [line, from, to, shown] of cases)
            assert.equal(session.columns(line, from, to), shown, `line ${line}, columns ${from} to ${to}`);
        assert.deepEqual([session.width(0), session.width(1)], [14, 8]);
        // While the output streams, a line whose bytes so far end inside
        // the syllable shows the letters before it, never a U+FFFD; the
        // syllable comes whole with its second byte.
        const streaming = new Session(Infinity, unpackers);
        const cut = elimination.indexOf(Buffer.from(',')) - 1;
        streaming.append(rawChunk(elimination.subarray(0, cut), true));
        assert.deepEqual([streaming.columns(0, 0, 100), streaming.columns(0, 0, 12), streaming.columns(0, 11, 13),
                          streaming.line(0)], ['elimination', 'elimination', '', 'elimination']);
        streaming.append(rawChunk(elimination.subarray(cut, cut + 2), true));
        assert.deepEqual([streaming.columns(0, 0, 100), streaming.columns(0, 11, 13)], ['elimination\ud6c4,', '\ud6c4']);
    });

    it('shows what is typed while the program writes on a line of its own, before the row it would cut', () => {
        const text = string => new TextEncoder().encode(string);
        const session = new Session(Infinity, unpackers);
        session.append(rawChunk(text('size: '), true));
        session.echo('60\n');
        session.append(rawChunk(text('\n   1.00000   2.0'), true));
        session.echo('-1\n', true);
        session.append(rawChunk(text('0000\n'), true));
        assert.equal(session.text(), 'size: 60\n\n-1\n   1.00000   2.00000\n');
        assert.equal(joined(session.outputBytes()).toString(), 'size: \n   1.00000   2.00000\n');
    });

    it('counts each report\'s size from its first printout, also of size 0, and names the place of a line', () => {
        const three = native(program, '1 2 3\n4 5 6\n7 8 10\n', '2 0 1\n3\n-1\n');
        const session = kept(three, [1000]);
        assert.deepEqual(session.reports.map(report => [report.number, report.size]), [[1, 2], [2, 0], [3, 1], [4, 3]]);
        const lines = decode(three).split('\n');
        const result = lines.findLastIndex(line => line === texts.result);
        const where = session.where(result + 4);
        assert.deepEqual([where.run.number, where.report.number, where.section], [1, 4, texts.result]);
        assert.equal(session.where(0).report, null);
        // The printout at a line: the one it is in, else the next one.
        assert.deepEqual(session.printoutAt(result), { line: result + 2, rows: 3 });
        assert.deepEqual(session.printoutAt(result + 4), { line: result + 2, rows: 3 });
        assert.equal(session.printoutAt(lines.length - 1), null);
    });

    it('reads a report\'s size once its first row is whole, however the output cut that row, and no prompt of a new run is a report\'s', () => {
        const sample = native(program, '2 1 1\n4 3 3\n8 7 9\n', '3\n-1\n');
        const row = sample.indexOf(Buffer.from('   2.00000   1.00000   1.00000'));
        for (const cut of [row + 3, row + 15, row + 40, row + 60]) {
            const session = kept(sample, [cut]);
            assert.deepEqual(session.reports.map(report => [report.number, report.size]), [[1, 3]], `cut at ${cut - row}`);
        }
        // The prompt of a run after it, and -1 typed there: no report's,
        // and found where it was typed.
        const session = kept(sample, []);
        session.startRun();
        session.append(rawChunk(sample.subarray(0, sample.indexOf(Buffer.from(texts.size_prompt.trimEnd())) +
                                                Buffer.from(texts.size_prompt).length), true));
        session.echo('-1\n');
        const prompt = session.lastLine - 1;
        assert.equal(session.where(prompt).report, null);
        assert.equal(session.where(prompt).run.number, 2);
        // (The banner above says -1 too: the search goes up from the end.)
        assert.deepEqual(found(session, '-1', session.lastLine, true), { line: prompt, index: session.line(prompt).indexOf('-1') });
    });

    it('finds a text with case aside unless asked, and where in its line', () => {
        const session = kept(report, [5000, 10000]);
        const lines = decode(report).split('\n');
        const result = lines.indexOf(texts.result);
        assert.deepEqual(found(session, 'result', 0, false), { line: result, index: 3 });
        assert.deepEqual(found(session, 'RESULT', 0, false), { line: result, index: 3 });
        assert.equal(found(session, 'result', 0, false, true), null);
        assert.deepEqual(found(session, 'Result', 0, false, true), { line: result, index: 3 });
        const pair = texts.pair_title.trimEnd();
        const holding = lines.findIndex(line => line.includes(pair));
        assert.deepEqual(found(session, pair, 0, false), { line: holding, index: lines[holding].indexOf(pair) });
        assert.deepEqual(found(session, 'ELIMINATION\uD6C4', 0, false),
                         { line: lines.findIndex(line => line.startsWith('elimination')), index: 0 });
    });

    it('gives the text between two places whole, a syllable never cut, the echo included', () => {
        const elimination = report.subarray(report.indexOf(Buffer.from('elimination')));
        const session = new Session(Infinity, unpackers);
        session.append(rawChunk(elimination.subarray(0, elimination.indexOf(10) + 1), true));
        session.append(rawChunk(new TextEncoder().encode('size: '), true));
        session.echo('12\n');
        // Columns 11 and 12 are one syllable.
        assert.deepEqual([11, 12, 13].map(column => session.snap(0, column)), [11, 11, 13]);
        assert.deepEqual([11, 12, 13].map(column => session.snap(0, column, true)), [11, 13, 13]);
        assert.deepEqual([6, 7, 8, 9].map(column => session.snap(1, column)), [6, 7, 8, 8]);
        const cases = [
            [[0, 0], [0, 11], 'elimination'],
            [[0, 0], [0, 13], 'elimination\uD6C4'],
            [[0, 11], [1, 4], '\uD6C4,\nsize'],
            [[0, 0], [1, 8], 'elimination\uD6C4,\nsize: 12'],
            [[1, 6], [1, 8], '12'],
            [[0, 14], [1, 0], '\n'],
        ];
        for (const [[line, column], [toLine, toColumn], text] of cases)
            assert.equal(session.textBetween({ line, column }, { line: toLine, column: toColumn }), text,
                         `${line}:${column} to ${toLine}:${toColumn}`);
    });

    it('keeps each run apart: a line of the page marks a new one, and each saves its own bytes', () => {
        const text = string => new TextEncoder().encode(string);
        const session = new Session(Infinity, unpackers);
        session.append(rawChunk(text('banner\nprompt: '), true));
        session.echo('-1\n');
        session.startRun();
        session.append(rawChunk(text('banner\nprompt: '), true));
        session.append(rawChunk(text('\nstopped mid-li'), true));
        session.startRun();
        session.append(rawChunk(text('banner\n'), true));
        const page = pageLine => `== run ${pageLine.run} ==`;
        assert.equal(session.text(page), 'banner\nprompt: -1\n== run 2 ==\nbanner\nprompt: \nstopped mid-li\n' +
                                         '== run 3 ==\nbanner\n');
        assert.deepEqual(session.runs.map(run => [run.number, run.line]), [[1, 0], [2, 2], [3, 6]]);
        assert.deepEqual([1, 2, 3].map(run => joined(session.outputBytes(run)).toString()),
                         ['banner\nprompt: ', 'banner\nprompt: \nstopped mid-li', 'banner\n']);
        assert.deepEqual([1, 2, 3].map(run => session.outputSize(run)), [15, 30, 7]);
        assert.deepEqual([0, 2, 3, 5, 6, 7].map(line => session.where(line).run.number), [1, 2, 2, 2, 3, 3]);
        assert.equal(found(session, 'run', 0, false), null);
    });

    it('shows the same lines after an unpacker is warmed, which writes over what it held unpacked', () => {
        const session = kept(report, [5000, 10000]);
        const text = session.text();
        // The lines of the chunks that the unpackers hold, read first.
        const held = [session.lastLine, session.lineIndex.lineAt(5000)];
        const lines = held.map(line => session.line(line));
        for (const unpacker of session.store.unpackers)
            session.store.warm(unpacker);
        assert.deepEqual(held.map(line => session.line(line)), lines);
        session.store.warm(session.store.unpackers[0]);
        assert.equal(session.text(), text);
    });

    it('says so when a kept block is broken', () => {
        // The banner alone: no report, whose size would unpack the block as it comes.
        const session = kept(report.subarray(0, report.indexOf(Buffer.from(texts.original))), []);
        session.store.chunks[0].packed = [session.store.chunks[0].packed[0].slice(0, 100)];
        assert.throws(() => session.line(0), /broken/);
    });
});

describe('the packer', () => {
    // The same coder built with WebAssembly's SIMD (pack.wasm) and without
    // (pack-scalar.wasm, for browsers that have none) must write the same
    // bytes: the SIMD one codes 32 literals a step and unpacks 16.
    it('packs byte for byte as the packer without SIMD does, and each unpacks what the other packed', async () => {
        const scalar = await Packer.create(await WebAssembly.compile(fs.readFileSync(path.join(site, 'pack-scalar.wasm'))));
        const rows = Array.from({ length: 40 }, (_, i) =>
            Array.from({ length: 40 }, (_, j) => ((i * 37 + j * 11) % 41 - 20) / 3 + (i === j ? 30 : 0)).join(' '));
        const blocks = [native(program, rows.join('\n') + '\n', '40\n-1\n')];
        // Runs of coded bytes of every length about the steps, each with a
        // byte without a code (or none) at each place.
        const field = Buffer.from('  -0.12345   1.00000     |     ');
        for (let length = 0; length <= 70; ++length)
            for (let uncoded = -1; uncoded < length; uncoded += length > 40 ? 7 : 1) {
                const run = Buffer.alloc(length);
                for (let k = 0; k < length; ++k)
                    run[k] = field[k % field.length];
                if (uncoded >= 0)
                    run[uncoded] = 'x'.charCodeAt(0);
                blocks.push(Buffer.concat([run, Buffer.from('ABCDEFGHIJKLMNOPQRSTUVWXYZ'), run, run]));
            }
        for (const block of blocks) {
            const packed = [];
            for (const coder of [packer, scalar]) {
                coder.write(block);
                packed.push(joined(coder.seal(() => undefined)));
            }
            assert.deepEqual(packed[0], packed[1], `${block.length} bytes`);
            assert.deepEqual(Buffer.from(scalar.unpack([packed[0]])), block);
            assert.deepEqual(Buffer.from(packer.unpack([packed[1]])), block);
        }
    });
});
