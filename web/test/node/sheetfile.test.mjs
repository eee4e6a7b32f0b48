// sheetfile.test.mjs - a student's sheet as a file and back: what was
// typed comes back as typed and is marked the same; a file from outside is
// refused with its reason where it is too large, not JSON, of another kind
// or version, holds a key such as __proto__ at any depth, or has a size,
// matrix, route or figure that a sheet cannot have.
//
//   GJ_SITE=build-wasm/site node --test node/sheetfile.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { before, describe, it } from 'node:test';

import { Engine } from '../../student/engine.js';
import { markSheet } from '../../student/marking.js';
import { MOST_SHEET_BYTES, readSheet, sheetText } from '../../student/sheetfile.js';
import { site } from '../program.mjs';

let engine;
before(async () => {
    engine = await Engine.create(new WebAssembly.Module(fs.readFileSync(path.join(site, 'engine.wasm'))));
});

const MATRIX = '2 1 1\n4 3 3\n8 7 9\n';
const ROUTE = { rule: 'scaled', digits: 0, chopping: false, order: 'divisionsLast' };
// A few steps written: the scale factors right, the first search with a
// slip (the pivot of the unscaled rule), a cell of the pair after it, and
// a figure that looks like markup, which is only text.
const FIGURES = new Map([['scales.s0', '2'], ['scales.s1', '4'], ['scales.s2', '9'], ['search0.pivot', '3'],
                         ['below0.m1', '-1/2'], ['below0.pair.0.0', '8'], ['above2.m0', '<img src=x onerror=alert(1)>'],
                         ['verification.check', ''], ['divisions.inverse.2.2', ' 1e-3 ']]);
const sheet = { file: new TextEncoder().encode(MATRIX), n: 3, route: ROUTE, figures: FIGURES };
const good = () => JSON.parse(sheetText(sheet, 'Kim Minji', {}));
const marksOf = marking => JSON.stringify([...marking.marks].map(([id, mark]) => [id, mark.mark, mark.first, mark.slips]));

describe('a sheet as a file', () => {
    it('comes back as it was typed, blanks left out, and is marked the same', () => {
        const text = sheetText(sheet, 'Kim Minji', { scales: 'right' });
        const read = readSheet(text);
        assert.ok('sheet' in read, JSON.stringify(read));
        assert.equal(read.name, 'Kim Minji');
        assert.deepEqual(read.sheet.route, ROUTE);
        assert.equal(new TextDecoder().decode(read.sheet.file), MATRIX);
        assert.deepEqual([...read.sheet.figures], [...FIGURES].filter(([, figure]) => figure !== ''));
        assert.equal(marksOf(markSheet(read.sheet, engine)), marksOf(markSheet(sheet, engine)));
        assert.equal(markSheet(read.sheet, engine).marks.get('search0').mark, 'wrong');
    });

    it('keeps the figures of its route alone, those typed on another route before it was changed left out', () => {
        const changed = { ...sheet, route: { ...ROUTE, rule: 'none' },
                          figures: new Map([['scales.s0', '2'], ['whole0.divisor', '2'], ['search0.pivot', '1']]) };
        const read = readSheet(sheetText(changed, '', {}));
        assert.ok('sheet' in read, JSON.stringify(read));
        assert.deepEqual([...read.sheet.figures], [['search0.pivot', '1']]);
    });

    it('takes a size-8 sheet on every route', () => {
        for (const route of [{ ...ROUTE, rule: 'none', order: 'divideFirst', digits: 3, chopping: true },
                             { ...ROUTE, rule: 'partial', digits: 8 }]) {
            const last = route.order === 'divideFirst' ? 'inverse.inverse.7.7' : 'divisions.inverse.7.7';
            const eight = { ...sheet, n: 8, route, figures: new Map([[last, '1'], ['verification.check', '0']]) };
            const read = readSheet(sheetText(eight, '', {}));
            assert.ok('sheet' in read, JSON.stringify(read));
            assert.deepEqual(read.sheet.route, route);
        }
    });
});

describe('a sheet file refused', () => {
    const cases = [
        ['larger than its bound', () => 'x'.repeat(MOST_SHEET_BYTES + 1), 'sheetTooLarge'],
        ['not JSON', () => '{"kind": ', 'sheetNotJson'],
        ['a list, not an object', () => '[1, 2]', 'sheetNotJson'],
        ['__proto__ at the top', () => sheetText(sheet, '', {}).replace('{', '{"__proto__": {"n": 3},'), 'sheetForbiddenKey'],
        ['__proto__ among the figures', () => JSON.stringify({ ...good(), figures: JSON.parse('{"__proto__": "1"}') }),
         'sheetForbiddenKey'],
        ['constructor in the route', () => JSON.stringify({ ...good(), route: { ...ROUTE, constructor: 1 } }), 'sheetForbiddenKey'],
        ['of another kind', () => JSON.stringify({ ...good(), kind: 'gauss-jordan steps' }), 'sheetOtherKind'],
        ['of another version', () => JSON.stringify({ ...good(), version: 2 }), 'sheetOtherVersion'],
        ['of size 0', () => JSON.stringify({ ...good(), n: 0 }), 'sheetBadSize'],
        ['of size 9', () => JSON.stringify({ ...good(), n: 9 }), 'sheetBadSize'],
        ['of a size not whole', () => JSON.stringify({ ...good(), n: 2.5 }), 'sheetBadSize'],
        ['of a size as text', () => JSON.stringify({ ...good(), n: '3' }), 'sheetBadSize'],
        ['with no matrix', () => JSON.stringify({ ...good(), matrix: null }), 'sheetBadMatrix'],
        ['of complete pivoting', () => JSON.stringify({ ...good(), route: { ...ROUTE, rule: 'complete' } }), 'sheetBadRoute'],
        ['of 1 digit', () => JSON.stringify({ ...good(), route: { ...ROUTE, digits: 1 } }), 'sheetBadRoute'],
        ['with no rounding said', () => JSON.stringify({ ...good(), route: { ...ROUTE, chopping: undefined } }), 'sheetBadRoute'],
        ['with figures in a list', () => JSON.stringify({ ...good(), figures: ['1'] }), 'sheetBadFigures'],
        ['with a figure of a larger size', () => JSON.stringify({ ...good(), figures: { 'inverse.inverse.3.3': '1' } }),
         'sheetForeignFigure'],
        ['with a figure of the other order', () => JSON.stringify({ ...good(), figures: { 'whole0.divisor': '2' } }),
         'sheetForeignFigure'],
        ['with a figure of 101 characters', () => JSON.stringify({ ...good(), figures: { 'scales.s0': '1'.repeat(101) } }),
         'sheetLongFigure'],
        ['with a figure that is a number', () => JSON.stringify({ ...good(), figures: { 'scales.s0': 2 } }), 'sheetLongFigure'],
    ];
    for (const [name, text, key] of cases)
        it(name, () => {
            const read = readSheet(text());
            assert.ok('refused' in read, `taken: ${JSON.stringify(read).slice(0, 200)}`);
            assert.equal(read.refused[0], key);
        });

    it('says the figures of its reason, cut short', () => {
        assert.deepEqual(readSheet('x'.repeat(MOST_SHEET_BYTES + 1)).refused, ['sheetTooLarge', 1024, 1]);
        assert.deepEqual(readSheet(JSON.stringify({ ...good(), kind: 'k'.repeat(500) })).refused,
                         ['sheetOtherKind', 'k'.repeat(40)]);
        assert.deepEqual(readSheet(JSON.stringify({ ...good(), version: 7 })).refused, ['sheetOtherVersion', '7', 1]);
    });

    it('keeps a name of at most 200 characters', () => {
        const read = readSheet(JSON.stringify({ ...good(), name: 'n'.repeat(5000) }));
        assert.equal(read.name.length, 200);
    });
});
