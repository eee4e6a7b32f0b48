// texts.test.mjs - the page's own texts in its two languages, without a
// browser: the same entries in both tables, each a text in both or a
// function of the same figures in both, and every entry that the page's
// modules and index.html name is there.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import en from '../../common/texts-en.js';
import ko from '../../common/texts-ko.js';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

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

    it('puts after each figure the Korean particle that its reading takes', () => {
        // [figure, 을/를, 으로/로]: 1 일, 2 이, 3 삼, 6 육, 7 칠, 8 팔, 10 십,
        // 20 이십, 100 백, 1000 천, 10000 만, a point or an exponent read
        // digit by digit.
        const cases = [
            ['R\u2081', 'R\u2081을', 1, '1로'], ['R\u2082', 'R\u2082를', 2, '2로'], ['R\u2083', 'R\u2083을', 3, '3으로'],
            ['R\u2084', 'R\u2084를', 4, '4로'], ['R\u2085', 'R\u2085를', 5, '5로'], ['R\u2086', 'R\u2086을', 6, '6으로'],
            ['R\u2087', 'R\u2087을', 7, '7로'], ['R\u2088', 'R\u2088을', 8, '8로'], ['R\u2089', 'R\u2089를', 9, '9로'],
            ['R\u2081\u2080', 'R\u2081\u2080을', 10, '10으로'], ['R\u2081\u2082', 'R\u2081\u2082를', 0, '0으로'],
            ['R\u2082\u2080', 'R\u2082\u2080을', 20, '20으로'], ['R\u2081\u2081', 'R\u2081\u2081을', 100, '100으로'],
            ['R\u2081\u2083', 'R\u2081\u2083을', 1000, '1000으로'], ['R\u2081\u2085', 'R\u2081\u2085를', 10000, '10000으로'],
            ['R\u2081\u2086', 'R\u2081\u2086을', 4294967295, '4294967295로'], ['R\u2081\u2084', 'R\u2081\u2084를', 101, '101로'],
        ];
        for (const [row, divisor, seed, made] of cases) {
            assert.equal(ko.checkDivisor(row), `${divisor} 나누는 수`);
            assert.ok(ko.differingPut(3, seed).startsWith(`시드 ${made} 만든`), `${seed}: ${ko.differingPut(3, seed)}`);
        }
        for (const [largest, said] of [['3.33e-16', '3.33e-16으로'], ['0', '0으로'], ['2.5', '2.5로'], ['1e-9', '1e-9로'],
                                       ['4.00e-7', '4.00e-7로'], ['nan', 'nan으로'], ['inf', 'inf로']])
            assert.ok(ko.stepCheck(largest, true).includes(`원소는 ${said},`), ko.stepCheck(largest, true));
        assert.equal(ko.differingAnswered(4, 3), '시드 3으로 만든 크기 4의 행렬을 데이터 파일에 넣고, 프롬프트에 크기 4를 입력했습니다.');
        // No Korean text puts a particle right after a figure but through
        // the reading's choice: after a placeholder stand only both forms,
        // 을(를), or a particle after one that is a word.
        const words = ['bytes(selected)', "latex ? 'LaTeX' : '글'", "chopping ? '버림' : '반올림'"];
        const source = fs.readFileSync(path.join(web, 'common', 'texts-ko.js'), 'utf8');
        const bare = [...source.matchAll(/\$\{([^}]+)\}(?:을|를|이 |가 |은 |는 |로|으로|과 |와 )(?!\()/g)]
            .filter(found => !words.includes(found[1])).map(found => found[0]);
        assert.deepEqual(bare, []);
    });

    it('has every entry that the page names', () => {
        const named = new Set();
        // Every module of the page's folders and index.html; not the tests.
        const files = fs.readdirSync(web, { recursive: true }).map(String)
            .filter(name => /\.(js|html)$/.test(name) && !/^(test|lighthouse|tools)\b|node_modules/.test(name) &&
                            !path.basename(name).startsWith('texts-'));
        for (const file of files) {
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
