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
