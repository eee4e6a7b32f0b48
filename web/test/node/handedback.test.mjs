// handedback.test.mjs - sheets handed back to a teacher, without a browser:
// each file a row of the class's table, marked afresh, flagged where its
// matrix or route is not that of the code it names, a file that is no
// sheet a row that says why; and the table as CSV, every cell quoted and
// none taken for a formula.
//
//   GJ_SITE=build-wasm/site node --test node/handedback.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { before, describe, it } from 'node:test';

import { Engine } from '../../student/engine.js';
import { differingMatrix } from '../../student/exercise.js';
import { codeOf } from '../../student/exercisecode.js';
import { classRow, csvOf } from '../../student/handedback.js';
import { sheetText } from '../../student/sheetfile.js';
import { site } from '../program.mjs';

let engine;
before(async () => {
    engine = await Engine.create(new WebAssembly.Module(fs.readFileSync(path.join(site, 'engine.wasm'))));
});

const route = { rule: 'scaled', order: 'divisionsLast', digits: 0, chopping: false };
const bytes = text => new TextEncoder().encode(text);

describe('a sheet handed back', () => {
    it('is a row marked afresh, flagged where its matrix or route is not its code\u2019s', () => {
        const { text } = differingMatrix(7, engine, 3);
        const code = codeOf({ matrix: null, seed: { seed: 7, n: 3 }, ...route, practice: false });
        const figures = new Map([['search0.pivot', '9']]);
        const file = (matrix, way, named = code) =>
            sheetText({ file: bytes(matrix), n: 3, route: way, figures }, 'Kim <b>Min</b>', {}, named);
        const row = (name, content) => classRow(name, content, bytes(content).length, engine);
        const own = row('kim.json', file(text, route));
        assert.equal(own.refused, null);
        assert.equal(own.name, 'Kim <b>Min</b>');
        assert.equal(own.code, code);
        assert.equal(own.differs, false);
        // Its one figure, a pivot row beyond the size, is wrong: marked so,
        // the other steps blank.
        assert.equal(own.marking.wrong, 1);
        assert.equal(own.marking.firstWrong.id, 'search0');
        assert.equal(row('route.json', file(text, { ...route, rule: 'partial' })).differs, true);
        assert.equal(row('digits.json', file(text, { ...route, digits: 3 })).differs, true);
        assert.equal(row('matrix.json', file(text.replace(/-?\d+/, '99'), route)).differs, true);
        assert.equal(row('badcode.json', file(text, route, '1234')).differs, true);
        // No code: a matrix of the student's own, never flagged.
        assert.equal(row('own.json', file('1 2 0\n3 4 0\n0 0 1\n', route, '')).differs, false);
    });

    it('is a row that says why where the file is no sheet, and the rest are read', () => {
        const table = [
            ['notes.txt', 'hello', ['sheetNotJson']],
            ['other.json', '{"kind": "something else"}', ['sheetOtherKind', 'something else']],
            ['proto.json', '{"__proto__": {"kind": "gauss-jordan sheet"}}', ['sheetForbiddenKey']],
        ];
        for (const [name, content, refused] of table) {
            const read = classRow(name, content, bytes(content).length, engine);
            assert.deepEqual(read.refused, refused, name);
            assert.equal(read.sheet, null);
        }
        assert.deepEqual(classRow('huge.json', '', 2 << 20, engine).refused, ['sheetTooLarge', 2048, 1]);
    });
});

describe('the class\u2019s table as CSV', () => {
    it('quotes every cell, begins with a byte order mark, and writes no cell a spreadsheet runs as a formula', () => {
        const cases = [
            ['=HYPERLINK("http://x")', '"\'=HYPERLINK(""http://x"")"'],
            ['+1', '"\'+1"'],
            ['-2+3', '"\'-2+3"'],
            ['@SUM(A1)', '"\'@SUM(A1)"'],
            ['\tcmd', '"\'\tcmd"'],
            ['\rcmd', '"\'\rcmd"'],
            ['김민', '"김민"'],
            ['a "quoted" name', '"a ""quoted"" name"'],
            ['1 = 1', '"1 = 1"'],
            ['', '""'],
        ];
        const text = csvOf([cases.map(([cell]) => cell)]);
        assert.equal(text, `\ufeff${cases.map(([, written]) => written).join(',')}\r\n`);
        assert.deepEqual([...bytes(text).slice(0, 3)], [0xef, 0xbb, 0xbf]);
        assert.equal(csvOf([['a', 'b'], ['c', 'd']]), '\ufeff"a","b"\r\n"c","d"\r\n');
    });
});
