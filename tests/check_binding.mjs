// check_binding.mjs - what the page takes from the program, held against
// the program itself and the tests' own copy of its texts (tests/texts.json):
// the sections, in the order the built program writes them, each with its
// title; the traces' labels, the pair title and the separator; and the
// engine's names as engine.js gives them, which must be layout.js's own.
// Says each place where they differ.
//
//   node tests/check_binding.mjs PROGRAM
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import * as layout from '../web/report/layout.js';
import * as engine from '../web/student/engine.js';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const texts = JSON.parse(fs.readFileSync(path.join(root, 'tests', 'texts.json'), 'utf8'));
const program = path.resolve(process.argv[2]);
const wrong = [];
const line = text => text.replace(/\n$/, '');

// The titles the program writes, in order: each line after a rule that
// opens a section, in a report of size 3.
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gauss-jordan-binding-'));
fs.writeFileSync(path.join(folder, 'matrix.txt'), '2 1 1\n4 3 3\n8 7 9\n');
const output = new TextDecoder('euc-kr').decode(execFileSync(program, [], { cwd: folder, input: '3\n-1\n' }));
fs.rmSync(folder, { recursive: true });
const lines = output.split('\n');
const rule = line(texts.section_rule).split('\n').find(text => text !== '');
const written = lines.filter((text, k) => k > 0 && lines[k - 1] === rule && lines[k + 1] === rule);
const named = Object.values(layout.SECTIONS);
if (written.join('|') !== named.join('|'))
    wrong.push(`the program writes the sections ${JSON.stringify(written)}; layout.js names ${JSON.stringify(named)}`);
for (const [name, title] of Object.entries(layout.SECTIONS))
    if (texts[name] !== undefined && line(texts[name]) !== title)
        wrong.push(`section ${name}: layout.js has ${JSON.stringify(title)}, tests/texts.json ${JSON.stringify(line(texts[name]))}`);
    else if (texts[name] === undefined)
        wrong.push(`section ${name} of layout.js has no text in tests/texts.json`);
for (const [mine, theirs, what] of [[layout.PAIR_TITLE, line(texts.pair_title), 'the pair title'],
                                    [layout.SEPARATOR, texts.pair_separator, 'the separator'],
                                    [layout.LABELS.exchange, line(texts.after_exchange), 'the exchange\'s label'],
                                    [layout.LABELS.elimination, line(texts.after_elimination), 'the pass\'s label']])
    if (mine !== theirs)
        wrong.push(`${what}: layout.js has ${JSON.stringify(mine)}, tests/texts.json ${JSON.stringify(theirs)}`);
// engine.js names the engine's values by layout.js's lists, not a copy.
for (const name of ['RULES', 'SLIPS'])
    if (engine[name] !== layout[name])
        wrong.push(`engine.js's ${name} is a copy of its own, not layout.js's`);
if (engine.MOST_SIZE !== layout.ENGINE_MOST_SIZE || engine.MOST_DIGITS !== layout.DIGITS.most ||
    engine.FEWEST_DIGITS !== layout.DIGITS.fewest)
    wrong.push('engine.js\'s sizes or digits are not layout.js\'s');
if (wrong.length > 0) {
    console.error(`what the page takes from the program differs:\n  ${wrong.join('\n  ')}`);
    process.exit(1);
}
console.log(`the page's binding to the program: ${named.length} sections, ${layout.RULES.length} rules, ` +
            `${layout.SLIPS.length} slips, the same on both sides`);
