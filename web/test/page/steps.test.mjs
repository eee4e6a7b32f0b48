// steps.test.mjs - the steps pane, in the browser that GJ_BROWSER names
// (harness.mjs): what it says of the printout at the top of the console,
// from the engine's own numbers: the scale factors, a tie that keeps the
// upper row, an exchange chosen by the scale factors that moved with their
// rows, a zero row's NaN measure and the zero pivot it leaves, sizes 1 and
// 0, the check of the verification, in English and in Korean; and the
// page's layout, in which the steps and the run's controls fit.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import {
    answer, drawn, editData, engine, findStatus, goTo, goToLabels, hearCopies, lastCopy, openPage, pageErrors, pasteData,
    saved, textOf, useBrowser, waitFor,
} from '../harness.mjs';

useBrowser();

// The pane's first lines: the report and the step's first sentence.
const headOf = text => text.slice(0, 80);

// The pane's text once it shows the step of the place gone to.
async function stepsAt(page, label) {
    await goTo(page, label);
    return settled(page);
}

// The data file typed, then a size answered.
async function reportOn(page, file, size, prompts) {
    await editData(page, file);
    await answer(page, size, 'waiting', prompts);
}

// The pane's text once it is made for the view as drawn.
async function settled(page) {
    await drawn(page);
    return textOf(page, '#steps');
}

async function findText(page, query) {
    await page.focus('#find-text');
    await page.press('a', ['Control']);
    await page.type(query);
    await page.press('Enter');
    await findStatus(page);
    return settled(page);
}

// What each of the step's marks lies over, as a person reads it: its kind
// and the columns of the console's line under it.
const marked = page => page.evaluate(() => [...document.querySelectorAll('#marks > div')].map(mark => {
    const box = mark.getBoundingClientRect();
    const middle = (box.top + box.bottom) / 2;
    const line = [...document.getElementById('lines').children].find(node => {
        const at = node.getBoundingClientRect();
        return at.top <= middle && middle < at.bottom;
    });
    const probe = document.createElement('span');
    probe.textContent = 'x'.repeat(100);
    line.append(probe);
    const width = probe.getBoundingClientRect().width / 100;
    probe.remove();
    const from = Math.round((box.left - line.getBoundingClientRect().left) / width);
    return [mark.className, line.textContent.slice(from, from + Math.round(box.width / width))];
}));

const SOURCE = 'Every figure here is one that the engine itself used in this report.';

describe(`the steps in ${engine}`, () => {
    it('explains each step of the sample from the engine\'s numbers', async () => {
        const page = await openPage();
        await answer(page, '3', 'waiting', 2);
        assert.equal(await stepsAt(page, 'Report 1 (3 \u00d7 3): 1. Original'),
                     'Report 1 (3 \u00d7 3)' +
                     'Scale factors s: the largest magnitude in each row of the loaded matrix, taken once and moved ' +
                     'with its row in every exchange: s\u2081 = 2.00000, s\u2082 = 4.00000, s\u2083 = 9.00000.' + SOURCE);
        // Column 1: rows 1 and 2 both measure 1, and the tie keeps row 1.
        assert.equal(await stepsAt(page, 'Report 1 (3 \u00d7 3): 2. Forward'),
                     'Report 1 (3 \u00d7 3)' +
                     'Pivot search in column 1: each row r from row 1 down measures |a_r1| / s_r, in this order.' +
                     'Row|a_r1|s_rMeasure' +
                     'R\u2081 (pivot)2.000002.000001.00000' +
                     'R\u20824.000004.000001.00000' +
                     'R\u20838.000009.000000.88889' +
                     'No row below measures strictly more than row 1: row 1 keeps the pivot, and no exchange is printed.' +
                     'Row 2 measures as much (1.00000): a tie keeps the upper row, row 1.' +
                     'Elimination below the pivot a\u2081,\u2081 = 2.00000 in column 1, each multiplier the entry to ' +
                     'clear divided by the pivot:' +
                     'R\u2082 \u2190 R\u2082 \u2212 (2.00000)\u00b7R\u2081' +
                     'R\u2083 \u2190 R\u2083 \u2212 (4.00000)\u00b7R\u2081' + SOURCE);
        // Column 2: the scale factors 4 and 9 of the loaded rows choose row 3
        // (1/4 against 3/9); taken again from the rows as they stand, (0, 1,
        // 1) and (0, 3, 5), they would choose row 2 (1 against 3/5). No
        // exchange came before, so none moved them.
        assert.equal(await findText(page, 'row_exchange'),
                     'Report 1 (3 \u00d7 3)' +
                     'Pivot search in column 2: each row r from row 2 down measures |a_r2| / s_r, in this order.' +
                     'Row|a_r2|s_rMeasure' +
                     'R\u20821.000004.000000.25000' +
                     'R\u2083 (pivot)3.000009.000000.33333' +
                     'Row 3 measures the most (0.33333), strictly more than row 2 (0.25000), so it takes the pivot: ' +
                     'R\u2082 \u2194 R\u2083.' +
                     'The scale factors are those of the loaded rows, and no exchange has moved them yet: they are not ' +
                     'taken again from the rows as they stand now.' + 'R\u2082 \u2194 R\u2083' + SOURCE);
        assert.match(await stepsAt(page, 'Report 1 (3 \u00d7 3): 3. Backward'),
                     /Elimination above the pivot a\u2083,\u2083 = -0\.66667 in column 3, which the forward phase left; the backward phase makes no pivot search:R\u2082 \u2190 R\u2082 \u2212 \(-7\.50000\)\u00b7R\u2083R\u2081 \u2190 R\u2081 \u2212 \(-1\.50000\)\u00b7R\u2083/);
        assert.match(await stepsAt(page, 'Report 1 (3 \u00d7 3): 4. Result'),
                     /R\u2081 \u2190 R\u2081 \u00f7 2\.00000R\u2082 \u2190 R\u2082 \u00f7 3\.00000R\u2083 \u2190 R\u2083 \u00f7 -0\.66667/);
        assert.match(await stepsAt(page, 'Report 1 (3 \u00d7 3): 5. Verification'),
                     /The largest \|P \u2212 I\| entry, P being the product printed here, is 4\.44e-16: within the bound of 1e-8\./);
        // In Korean.
        await page.click('#language');
        await page.waitFor(() => document.documentElement.lang === 'ko', 10000);
        assert.match(await settled(page), /\|P \u2212 I\|의 가장 큰 원소는 4\.44e-16으로, 한계 1e-8 안에 있습니다\./);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('keeps row 2 by the scale factors that moved with their rows, where the rows as they stand would choose row 3', async () => {
        // (1, 0, 0), (2, 1, 2), (4, 1, 0): scale factors 1, 2 and 4. After
        // column 1 the rows below are (0, 1, 2) and (0, 1, 0): by their
        // own largest entries they would measure 1/2 and 1, but the scale
        // factors 2 and 4 give 1/2 and 1/4, and row 2 keeps the pivot.
        const page = await openPage();
        await reportOn(page, '1 0 0\n2 1 2\n4 1 0\n', '3', 2);
        assert.deepEqual((await goToLabels(page)).filter(label => label.includes('column')),
                         ['Report 1 (3 \u00d7 3): column 1, no exchange', 'Report 1 (3 \u00d7 3): column 2, no exchange']);
        await goTo(page, 'Report 1 (3 \u00d7 3): column 2, no exchange');
        const column = await settled(page);
        // The line above the console names the column gone to, not only its section.
        await page.waitFor(() => document.getElementById('where').textContent ===
                                 'Report 1 (3 \u00d7 3): column 2, no exchange', 5000);
        assert.ok(column.includes('R\u2082 (pivot)1.000002.000000.50000R\u20831.000004.000000.25000'), column);
        assert.ok(column.includes('No row below measures strictly more than row 2: row 2 keeps the pivot'), column);
        assert.ok(column.includes('they are not taken again from the rows as they stand now'), column);
        await page.close();
    });

    it('says what a zero row and a zero pivot do, and that sizes 1 and 0 have nothing to eliminate', async () => {
        const page = await openPage();
        await reportOn(page, '0 0\n1 1\n', '2', 2);
        const forward = await stepsAt(page, 'Report 1 (2 \u00d7 2): 2. Forward');
        assert.ok(forward.includes('R\u2081 (pivot)0.000000.00000nan'), forward);
        assert.ok(forward.includes('Row 1 is a zero row: its measure is 0/0, NaN, which no comparison passes, so it ' +
                                   'keeps the pivot whatever the other rows measure.'), forward);
        assert.ok(forward.includes('R\u2082 \u2190 R\u2082 \u2212 (inf)\u00b7R\u2081'), forward);
        assert.ok(forward.includes('The pivot of column 1 is 0: every multiplier of this pass divides by 0'), forward);
        const check = await stepsAt(page, 'Report 1 (2 \u00d7 2): 5. Verification');
        assert.ok(check.includes('is nan: beyond the bound of 1e-8.'), check);
        assert.ok(check.includes('The matrix is singular: the product holds infinities or NaNs, and there is no inverse.'), check);
        assert.ok(check.includes('come from the pivot 0 of column 1'), check);
        await answer(page, '1 0', 'waiting', 4);
        assert.ok((await stepsAt(page, 'Report 2 (1 \u00d7 1): 2. Forward')).includes(
            'A matrix of size 1 has nothing to eliminate: no pivot search, no exchange, no pass.'));
        assert.ok((await stepsAt(page, 'Report 3 (0 \u00d7 0): 3. Backward')).includes(
            'A matrix of size 0 has nothing to eliminate'));
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('moves from step to step by buttons and keys, lists each pivot column, and copies a step as LaTeX', async () => {
        const page = await openPage();
        await answer(page, '3', 'waiting', 2);
        assert.deepEqual((await goToLabels(page)).filter(label => label.includes('column')),
                         ['Report 1 (3 \u00d7 3): column 1, no exchange', 'Report 1 (3 \u00d7 3): column 2, R\u2082 \u2194 R\u2083']);
        await goTo(page, 'Report 1 (3 \u00d7 3): 1. Original');
        assert.match(await settled(page), /Scale factors s/);
        // Next step, by the button, then by ] (the focus on the button).
        await page.click('#next-step');
        assert.match(await settled(page), /^Report 1 \(3 \u00d7 3\)Pivot search in column 1/);
        assert.equal(await textOf(page, '#step-told'), 'Column 1: elimination below the pivot in row 1.');
        await page.press(']');
        assert.match(await settled(page), /Row 3 measures the most \(0\.33333\)/);
        assert.equal(await textOf(page, '#step-told'), 'Column 2: R\u2082 \u2194 R\u2083, the pivot in row 3.');
        // Its marks: the two rows exchanged and the pivot entry, its figure
        // and not the blanks before it.
        assert.deepEqual(await marked(page), [
            ['step-row', '   0.00000   3.00000   5.00000     |       -4.00000   0.00000   1.00000'],
            ['step-row', '   0.00000   1.00000   1.00000     |       -2.00000   1.00000   0.00000'],
            ['step-pivot', '3.00000'],
        ]);
        // A backward pass marks the rows above the pivot that it changed,
        // not the pivot's row.
        await goTo(page, 'Report 1 (3 \u00d7 3): 3. Backward');
        assert.match(await settled(page), /above the pivot a\u2083,\u2083/);
        assert.deepEqual(await marked(page), [
            ['step-row', '   2.00000   1.00000   0.00000     |       -0.00000   1.50000  -0.50000'],
            ['step-row', '   0.00000   3.00000   0.00000     |       -9.00000   7.50000  -1.50000'],
            ['step-pivot', '-0.66667'],
        ]);
        await goTo(page, 'Report 1 (3 \u00d7 3): column 2, R\u2082 \u2194 R\u2083');
        assert.match(await settled(page), /Row 3 measures the most/);
        await hearCopies(page);
        await page.click('#latex-step');
        assert.equal(await lastCopy(page),
                     '\\left[\\begin{array}{ccc|ccc}\n' +
                     '  2.00000 & 1.00000 & 1.00000 & 1.00000 & 0.00000 & 0.00000 \\\\\n' +
                     '  0.00000 & 3.00000 & 5.00000 & -4.00000 & 0.00000 & 1.00000 \\\\\n' +
                     '  0.00000 & 1.00000 & 1.00000 & -2.00000 & 1.00000 & 0.00000\n' +
                     '\\end{array}\\right]\\quad\n' +
                     '\\begin{array}{l}\n' +
                     '  R_{2} \\leftrightarrow R_{3}\n' +
                     '\\end{array}\n');
        // The whole run: every step of it, each with its printout.
        await page.click('#whole-run');
        await page.click('#copy-step');
        await page.waitFor(() => window.copied.length > 1, 10000);
        const run = await lastCopy(page);
        assert.equal(run.split('Report 1 (3 \u00d7 3)\n').length - 1, 8);
        assert.ok(run.includes('  R\u2082 \u2194 R\u2083\n\n\ud589\ub82c\n   2.00000   1.00000   1.00000     |'), run);
        await page.click('#whole-run');
        // [ goes back. At the empty prompt ] moves on from the step in view,
        // the student's place, which the prompt taking the focus (by Tab,
        // the browser scrolling it into view) does not move; typed into a
        // prompt that holds text, it is the prompt's.
        await page.press('[');
        assert.match(await settled(page), /^Report 1 \(3 \u00d7 3\)Pivot search in column 1/);
        await page.focus('#console');
        await page.press('Tab');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'answer');
        assert.match(await settled(page), /^Report 1 \(3 \u00d7 3\)Pivot search in column 1/);
        await page.press(']');
        const told = await textOf(page, '#step-told');
        assert.equal(told, 'Column 2: R\u2082 \u2194 R\u2083, the pivot in row 3.');
        assert.equal(await page.evaluate(() => document.getElementById('answer').value), '');
        await page.type('1');
        await page.press(']');
        assert.equal(await page.evaluate(() => document.getElementById('answer').value), '1]');
        assert.equal(await textOf(page, '#step-told'), told);
        await page.goto(page.origin);
        await page.waitFor(() => document.body.dataset.state === 'waiting', 30000);
        await answer(page, '3', 'waiting', 2);
        await goTo(page, 'Report 1 (3 \u00d7 3): column 1, no exchange');
        // The whole doubles: the measure 8/9 as the engine had it.
        await page.click('#whole-doubles');
        assert.ok((await settled(page)).includes('0.8888888888888888'));
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('shows a small matrix\'s steps in exact fractions of the numbers as written, along the program\'s exchanges', async () => {
        const page = await openPage();
        await answer(page, '3', 'waiting', 2);
        await page.click('#fractions');
        const backward = await stepsAt(page, 'Report 1 (3 \u00d7 3): 3. Backward');
        assert.ok(backward.includes('Fractions: the same elimination in exact arithmetic'), backward);
        assert.ok(backward.includes('the pivot a\u2083,\u2083 = -2/3 in column 3'), backward);
        assert.ok(backward.includes('R\u2082 \u2190 R\u2082 \u2212 (-15/2)\u00b7R\u2083R\u2081 \u2190 R\u2081 \u2212 (-3/2)\u00b7R\u2083'), backward);
        const exchange = await findText(page, 'row_exchange');
        assert.ok(exchange.includes('R\u2082141/4R\u2083 (pivot)391/3'), exchange);
        // 0.1 is 1/10: the scale factors of a decimal file as written.
        await reportOn(page, '0.1 0.2\n0.3 0.5\n', '2', 3);
        assert.ok((await stepsAt(page, 'Report 2 (2 \u00d7 2): 1. Original')).includes('s\u2081 = 1/5, s\u2082 = 1/2'));
        // Past the bound the control is off, and says why.
        await reportOn(page, Array.from({ length: 81 }, (_, k) => String(k % 7 + (k % 10 === 0 ? 9 : 0))).join(' '), '9', 4);
        await goTo(page, 'Report 3 (9 \u00d7 9): 1. Original');
        await settled(page);
        assert.equal(await page.evaluate(() => document.getElementById('fractions').disabled), true);
        assert.equal(await textOf(page, '#fractions-note'), 'Fractions are made for sizes up to 8.');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('copies as LaTeX each field as the program writes it, wide ones too, and the verification\'s product', async () => {
        // Nearly singular: the inverse's fields are wider than their
        // columns, with no blank between them.
        const page = await openPage();
        await reportOn(page, '1 2 3\n4 5 6\n7 8 9.0000001\n', '3', 2);
        await hearCopies(page);
        await stepsAt(page, 'Report 1 (3 \u00d7 3): 4. Result');
        await page.click('#latex-step');
        assert.equal(await lastCopy(page),
                     '\\left[\\begin{array}{ccc|ccc}\n' +
                     '  1.00000 & 0.00000 & 0.00000 & 9999998.41631 & -19999999.49929 & 10000000.08298 \\\\\n' +
                     '  0.00000 & 1.00000 & 0.00000 & -19999998.83263 & 39999999.99858 & -20000000.16596 \\\\\n' +
                     '  -0.00000 & -0.00000 & 1.00000 & 10000000.10518 & -20000000.21037 & 10000000.10518\n' +
                     '\\end{array}\\right]\\quad\n' +
                     '\\begin{array}{l}\n' +
                     '  R_{1} \\leftarrow R_{1} \\div 7.00000 \\\\\n' +
                     '  R_{2} \\leftarrow R_{2} \\div 0.85714 \\\\\n' +
                     '  R_{3} \\leftarrow R_{3} \\div -0.00000\n' +
                     '\\end{array}\n');
        await stepsAt(page, 'Report 1 (3 \u00d7 3): 5. Verification');
        await page.click('#latex-step');
        await page.waitFor(() => window.copied.length > 1, 10000);
        assert.equal(await lastCopy(page),
                     '\\left[\\begin{array}{ccc}\n' +
                     '  1.0666 & -0.1332 & 0.0666 \\\\\n' +
                     '  0.1332 & 0.7335 & 0.1332 \\\\\n' +
                     '  0.1998 & -0.3997 & 1.1998\n' +
                     '\\end{array}\\right]\n');
        await page.close();
    });

    it('saves the run with its steps before each printout', async () => {
        const page = await openPage();
        await reportOn(page, '1 2\n3 4\n', '2', 2);
        const file = await saved(page, '#save-steps');
        const text = file.bytes.toString('utf8');
        assert.match(file.name, /-steps\.txt$/);
        assert.ok(text.includes('\u00bb Report 1 (2 \u00d7 2)\n\u00bb Pivot search in column 1'), text.slice(0, 2000));
        assert.ok(text.includes('\u00bb   R\u2081 \u2194 R\u2082\nrow_exchange\ud6c4, \n'), text.slice(0, 3000));
        assert.ok(text.includes('\u00bb The largest |P \u2212 I| entry'), text.slice(-2000));
        // A whole section's step comes before the section, above its
        // opening rule, not between the rule and the title.
        const lines = text.split('\n');
        for (const title of ['1. Original', '4. Result', '5. Verification']) {
            const at = lines.indexOf(title);
            assert.match(lines[at - 1], /^-{10,}$/, title);
            assert.match(lines[at - 2], /^\u00bb /, `${title}: ${lines.slice(at - 4, at + 1).join(' | ')}`);
        }
        await page.close();
    });

    it('is a tap away on a phone, as are the data file and the console, whose prompt, Stop and status stay in view', async () => {
        // Touched in Chromium, clicked at the phone's size elsewhere.
        const touch = engine === 'chromium';
        const page = await openPage({ width: 390, height: 844, scale: 2, touch });
        const tap = selector => (touch ? page.tap(selector) : page.click(selector));
        // Which of the elements are not wholly on the screen, below the bar.
        await page.evaluate(() => {
            window.hiddenOf = ids => {
                const bar = document.getElementById('panes').getBoundingClientRect().bottom;
                return ids.filter(id => {
                    const box = document.querySelector(id)?.getBoundingClientRect();
                    return box === undefined || box.height === 0 || box.top < bar - 1 || box.bottom > innerHeight + 1;
                });
            };
            // Whether a mark of the step lies in the console's box, where it shows.
            window.markShown = () => {
                const screen = document.getElementById('console').getBoundingClientRect();
                return [...document.querySelectorAll('#marks > div')].map(mark => mark.getBoundingClientRect()).some(box =>
                    box.bottom > screen.top && box.top < screen.bottom && box.right > screen.left && box.left < screen.right);
            };
        });
        const hidden = (...ids) => page.evaluate(ids => window.hiddenOf(ids), ids);
        const part = () => page.evaluate(() => document.body.dataset.pane);
        // While a long report runs, and after it.
        const n = 40;
        await pasteData(page, Array.from({ length: n * n }, (_, k) => String(k % n === Math.floor(k / n) ? 50 : k % 7)).join(' '));
        // Looked at as the run begins, however short it is.
        await page.evaluate(() => new MutationObserver((changes, observer) => {
            if (document.body.dataset.state === 'running') {
                window.whileRunning = window.hiddenOf(['#stop', '#status', '#console']);
                observer.disconnect();
            }
        }).observe(document.body, { attributes: true, attributeFilter: ['data-state'] }));
        await page.focus('#answer');
        await page.type(String(n));
        await page.press('Enter');
        await waitFor(page, 'waiting', 2);
        assert.deepEqual(await page.evaluate(() => window.whileRunning), [], 'while the report runs');
        assert.deepEqual(await hidden('#answer', '#stop', '#status'), [], 'after the report');
        // A wide line a swipe away: its last field comes into view.
        if (touch) {
            const end = () => page.evaluate(() => {
                const box = document.getElementById('console');
                return [box.scrollLeft, box.scrollWidth - box.clientWidth];
            });
            const [x, y] = await page.evaluate(() => {
                const box = document.getElementById('console').getBoundingClientRect();
                return [box.right - 20, box.top + box.height / 2];
            });
            for (let swipes = 0; swipes < 40 && (await end())[0] < (await end())[1] - 1; ++swipes)
                await page.swipe([x, y], [-300, 0]);
            const [left, most] = await end();
            assert.ok(left >= most - 1 && most > 1000, `scrolled to ${left} of ${most}`);
        }
        // The steps: the console's marked printout stays above them as the
        // student steps.
        await tap('#panes a[data-pane="steps"]');
        assert.equal(await part(), 'steps');
        await page.waitFor(() => {
            const heading = document.getElementById('steps-heading').getBoundingClientRect();
            return heading.top >= document.getElementById('console').getBoundingClientRect().bottom && heading.bottom <= innerHeight;
        }, 10000);
        // The strip is drawn for its own size.
        await drawn(page);
        for (let k = 0; k < 3; ++k) {
            const before = await textOf(page, '#step-told');
            await tap('#previous-step');
            await page.waitFor(told => document.getElementById('step-told').textContent !== told, 10000, before);
            // The step's marks drawn, in the console's strip, the steps'
            // buttons below it.
            await page.waitFor(() => window.markShown(), 10000);
            const told = await textOf(page, '#step-told');
            assert.deepEqual(await hidden('#console', '#previous-step'), [], told);
            assert.ok(await page.evaluate(() => document.getElementById('previous-step').getBoundingClientRect().top >=
                                                document.getElementById('console').getBoundingClientRect().bottom), told);
        }
        // The data file, and back to the console.
        await tap('#panes a[data-pane="data"]');
        await page.waitFor(() => Math.abs(document.getElementById('data-heading').getBoundingClientRect().top -
                                          document.getElementById('panes').getBoundingClientRect().bottom) < 30, 10000);
        assert.deepEqual(await hidden('#data', '#file-note'), []);
        await tap('#panes a[data-pane="console"]');
        await page.waitFor(() => document.getElementById('console').getBoundingClientRect().top > 0, 10000);
        assert.deepEqual(await hidden('#console', '#stop', '#status'), []);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('fits the table of a pivot search in the pane, its figures whole, or wraps them, at both desktop sizes', async () => {
        for (const [width, height] of [[1280, 900], [1366, 768]]) {
            const page = await openPage({ width, height });
            await answer(page, '3', 'waiting', 2);
            for (const whole of [false, true]) {
                if (whole)
                    await page.click('#whole-doubles');
                await stepsAt(page, 'Report 1 (3 \u00d7 3): column 1, no exchange');
                const [table, pane] = await page.evaluate(() => [document.querySelector('#steps table').getBoundingClientRect().right,
                                                                 document.getElementById('steps').getBoundingClientRect().right]);
                assert.ok(table <= pane + 0.5, `at ${width} x ${height}${whole ? ', whole doubles' : ''}: the table ends at ` +
                          `${table}, the pane at ${pane}`);
                // A figure of five decimals, and a heading, is never cut in two.
                if (!whole)
                    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#steps table tr')].flatMap(row =>
                        [...row.cells].slice(1).map(cell => {
                            const range = document.createRange();
                            range.selectNodeContents(cell);
                            return range.getClientRects().length;
                        })).filter(lines => lines !== 1)), [], `at ${width} x ${height}: a figure on more than one line`);
            }
            await page.close();
        }
    });

    for (const [width, height] of [[1280, 900], [1366, 768]])
        it(`fits the data, the console, the steps and the run's controls at ${width} \u00d7 ${height}`, async () => {
            const page = await openPage({ width, height });
            const outside = await page.evaluate(() => ['data', 'console', 'steps', 'stop', 'save-utf8', 'save-cp949', 'status']
                .filter(id => {
                    const box = document.getElementById(id).getBoundingClientRect();
                    return box.top < 0 || box.bottom > window.innerHeight || box.left < 0 || box.right > window.innerWidth;
                }));
            assert.deepEqual(outside, []);
            await page.close();
        });
});
