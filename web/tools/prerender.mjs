// prerender.mjs - the page as its first paint shows it, written at build
// time: web/index.html with the English texts of its static elements put
// in from the text table (texts-en.js), each where the element names it
// (data-text, data-text-label, data-text-placeholder, with data-figures),
// the title and the language switch; and in its <head>, in place of the
// script firstpaint.js, that script itself with the Korean texts of the
// same elements (texts-ko.js), which it puts in before the first paint
// where Korean is the reader's; the page's other classic scripts put in
// too, prefetch.js with the list of the page's modules, which it asks for
// at once. Each text stays written once, in its table.
//
//   node web/tools/prerender.mjs web/index.html site/index.html
import fs from 'node:fs';
import path from 'node:path';

import en from '../common/texts-en.js';
import ko from '../common/texts-ko.js';

const [page, out] = process.argv.slice(2);
if (out === undefined) {
    console.error('usage: node prerender.mjs INDEX.HTML OUT.HTML');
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
// Every module that app/page.js imports, at any depth, for prefetch.js to
// ask for at once (see there): each by its path from the page, as the
// site keeps the folders of web/.
const folderOf = path.dirname(page);
const modules = new Set();
const visit = (/** @type {string} */ name) => {
    if (modules.has(name))
        return;
    modules.add(name);
    const source = fs.readFileSync(path.join(folderOf, name), 'utf8');
    for (const [, used] of source.matchAll(/^import\s+(?:[^'"]*?\s+from\s+)?'(\.\.?\/[\w/-]+\.js)'/gm))
        visit(path.posix.join(path.posix.dirname(name), used));
};
visit('app/page.js');
modules.delete('app/page.js');
// What the build writes into the scripts, each where a script leaves its
// place for it; a place that no script has fails the build.
const places = new Map([['/* the Korean texts, by key */ {}', JSON.stringify(korean).replace(/</g, '\\u003c')],
                        ['/* the modules of page.js */ []', JSON.stringify([...modules].sort())]]);
const filled = new Set();
/** @param {string} name */
const scriptOf = name => {
    let source = fs.readFileSync(path.join(folderOf, name), 'utf8');
    for (const [place, value] of places)
        if (source.includes(place)) {
            source = source.replace(place, () => value);
            filled.add(place);
        }
    return `<script>\n${source.replace(/<\/script/gi, '<\\/script')}</script>`;
};
// The page's classic scripts, which run as it is parsed (firstpaint.js,
// errors.js, early.js, prefetch.js), put into it: each would otherwise
// hold the parser until it came, and a browser may ask for the modules
// first and so keep all its connections to the site busy with them.
html = html.replace(/<script src="([\w/-]+\.js)"><\/script>/g, (tag, name) => scriptOf(name));
for (const place of places.keys())
    if (!filled.has(place))
        throw new Error(`no script of index.html has the place ${place}`);
fs.writeFileSync(out, html);
