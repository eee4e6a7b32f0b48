// prerender.mjs - the page as its first paint shows it, written at build
// time: web/index.html with the English texts of its static elements put
// in from the text table (texts-en.js), each where the element names it
// (data-text, data-text-label, data-text-placeholder, with data-figures),
// the title and the language switch; and in its <head>, in place of the
// script firstpaint.js, that script itself with the Korean texts of the
// same elements (texts-ko.js), which it puts in before the first paint
// where Korean is the reader's; and a modulepreload link for each module
// of the page. Each text stays written once, in its table.
//
//   node web/prerender.mjs web/index.html web/firstpaint.js site/index.html
import fs from 'node:fs';
import path from 'node:path';

import en from './texts-en.js';
import ko from './texts-ko.js';

const [page, script, out] = process.argv.slice(2);
if (out === undefined) {
    console.error('usage: node prerender.mjs INDEX.HTML FIRSTPAINT.JS OUT.HTML');
    process.exit(2);
}

/** @param {string} text */
const escaped = text => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

/**
 * An entry's text with its figures; a key that is not in the table fails
 * the build.
 * @param {Record<string, any>} table
 * @param {string} key
 * @param {any[]} figures
 */
function text(table, key, figures = []) {
    const entry = table[key];
    if (entry === undefined)
        throw new Error(`index.html names "${key}", which is not in the texts`);
    return typeof entry === 'function' ? entry(...figures) : entry;
}

/** @type {Record<string, string>} */
const korean = { pageTitle: text(ko, 'pageTitle'), otherLanguage: text(en, 'languageName') };
let html = fs.readFileSync(page, 'utf8');
// Each opening tag that names texts: its attributes, and for data-text its
// content, which the source leaves empty.
html = html.replace(/<(\w+)(\s[^>]*?\bdata-text(?:-label|-placeholder)?="[^"]*"[^>]*)>(<\/\1>)?/g,
                    (tag, name, attributes, closing) => {
    const figures = JSON.parse((/\bdata-figures='([^']*)'/.exec(attributes) ?? [])[1] ?? '[]');
    let added = '';
    let inner = '';
    const label = /\bdata-text-label="(\w+)"/.exec(attributes)?.[1];
    if (label !== undefined) {
        added += ` aria-label="${escaped(text(en, label))}"`;
        korean[label] = text(ko, label);
    }
    const placeholder = /\bdata-text-placeholder="(\w+)"/.exec(attributes)?.[1];
    if (placeholder !== undefined) {
        added += ` placeholder="${escaped(text(en, placeholder))}"`;
        korean[placeholder] = text(ko, placeholder);
    }
    const key = /\bdata-text="(\w+)"/.exec(attributes)?.[1];
    if (key !== undefined) {
        if (closing === undefined)
            throw new Error(`<${name} data-text="${key}"> must be empty in index.html`);
        inner = escaped(text(en, key, figures));
        korean[key] = text(ko, key, figures);
    }
    return `<${name}${attributes}${added}>${inner}${closing ?? ''}`;
});
html = html.replace(/<title>[^<]*<\/title>/, `<title>${escaped(text(en, 'pageTitle'))}</title>`);
html = html.replace(/(<button id="language"[^>]*)><\/button>/, `$1 lang="ko">${escaped(text(ko, 'languageName'))}</button>`);
const first = fs.readFileSync(script, 'utf8')
    .replace('/* the Korean texts, by key */ {}', JSON.stringify(korean).replace(/</g, '\\u003c'));
const tag = '<script src="firstpaint.js"></script>';
if (!html.includes(tag))
    throw new Error(`index.html has no ${tag}`);
html = html.replace(tag, () => `<script>\n${first}</script>`);
// Every module that page.js imports, at any depth, asked for at once as the
// page is parsed, beside page.js: without, the browser finds each round of
// imports only once the round before has come and been parsed, three
// rounds on a first visit, while the main thread lays the page out.
const folder = path.dirname(page);
const modules = new Set();
const visit = (/** @type {string} */ name) => {
    if (modules.has(name))
        return;
    modules.add(name);
    const source = fs.readFileSync(path.join(folder, name), 'utf8');
    for (const [, used] of source.matchAll(/^import\s+(?:[^'"]*?\s+from\s+)?'\.\/([\w-]+\.js)'/gm))
        visit(used);
};
visit('page.js');
modules.delete('page.js');
const preloads = [...modules].sort().map(name => `<link rel="modulepreload" href="${name}">`).join('\n');
const entry = '<script type="module" src="page.js"></script>';
if (!html.includes(entry))
    throw new Error(`index.html has no ${entry}`);
html = html.replace(entry, () => `${entry}\n${preloads}`);
fs.writeFileSync(out, html);
