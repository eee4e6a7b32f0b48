// texts.test.mjs - the page's own texts in its two languages, without a
// browser: the same entries in both tables, each a text in both or a
// function of the same figures in both, and every entry that the page's
// modules and index.html name is there.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import en from '../texts-en.js';
import ko from '../texts-ko.js';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

describe('the page\'s texts', () => {
    it('has every entry in both languages, of the same kind', () => {
        assert.deepEqual(Object.keys(ko).sort(), Object.keys(en).sort());
        for (const key of Object.keys(en)) {
            assert.equal(typeof ko[key], typeof en[key], key);
            if (typeof en[key] === 'function')
                assert.equal(ko[key].length, en[key].length, key);
        }
    });

    it('says what the program reads of a file and what stays 0 as a person would, for none, one and many', () => {
        const cases = [
            // numbers, entries: English, Korean
            [0, 0, 'The program reads no numbers from this file.', '프로그램은 이 파일에서 숫자를 하나도 읽지 않습니다.'],
            [1, 1, 'The program reads 1 number from this file: it fills the matrix of size 1.',
             '프로그램은 이 파일에서 숫자 1개를 읽습니다: 이 숫자가 크기 1인 행렬을 채웁니다.'],
            [3, 3, 'The program reads 3 numbers from this file: the first fills the matrix of size 1.',
             '프로그램은 이 파일에서 숫자 3개를 읽습니다: 첫 숫자가 크기 1인 행렬을 채웁니다.'],
            [5, 5, 'The program reads 5 numbers from this file: they fill the matrix of a size up to 2.',
             '프로그램은 이 파일에서 숫자 5개를 읽습니다: 크기 2까지의 행렬을 채웁니다.'],
            [40000, 40000, 'The program reads 40,000 numbers from this file: they fill the matrix of a size up to 200.',
             '프로그램은 이 파일에서 숫자 40,000개를 읽습니다: 크기 200까지의 행렬을 채웁니다.'],
        ];
        for (const [numbers, entries, english, korean] of cases)
            assert.deepEqual([en.reads(numbers, entries), ko.reads(numbers, entries)], [english, korean]);
        const rests = [
            // size, entries given: English, Korean
            [2, 0, 'Report 1: the data file gave no entries, so the whole matrix is 0.',
             'Report 1: 데이터 파일이 원소를 하나도 주지 않았으므로 행렬 전체가 0입니다.'],
            [2, 1, 'Report 1: the data file gave 1 entry of the 4, so the rest of the matrix is 0.',
             'Report 1: 데이터 파일이 원소 4개 중 1개만 주었으므로 행렬의 나머지는 0입니다.'],
        ];
        for (const [n, entries, english, korean] of rests)
            assert.deepEqual([en.restOfMatrix('Report 1', n, entries), ko.restOfMatrix('Report 1', n, entries)],
                             [english, korean]);
    });

    it('has every entry that the page names', () => {
        const named = new Set();
        for (const file of fs.readdirSync(web).filter(name => /\.(js|html)$/.test(name) && !name.startsWith('texts-'))) {
            const source = fs.readFileSync(path.join(web, file), 'utf8');
            for (const [, key] of source.matchAll(/data-text(?:-label|-placeholder)?="([A-Za-z]+)"/g))
                named.add(key);
            for (const [, key] of source.matchAll(/\b(?:t|show|say)\([^'")]*'([A-Za-z]+)'/g))
                named.add(key);
        }
        assert.ok(named.size > 30, `${named.size} entries named`);
        for (const key of named)
            assert.ok(key in en, `${key} is named but not in the tables`);
    });
});
