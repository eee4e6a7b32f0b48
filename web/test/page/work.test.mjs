// work.test.mjs - Check my work and Practice, in the browser that
// GJ_BROWSER names (harness.mjs), as a student uses them: the fields of
// each kind of step, a verdict told once, the marks on the first figure
// that differs (its field, the pane's figure, the console's entry),
// Practice covering the report from the step in view on (Find and Copy
// printout not reaching it) and uncovering the step once its figures
// match, all by keyboard and in Korean.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { answer, decode, drawn, engine, findStatus, goTo, hearCopies, lastCopy, native, openPage, pageErrors, pasteData,
         sample, saved, textOf, texts, waitFor,
         useBrowser } from '../harness.mjs';

useBrowser();

const fieldKeys = page => page.evaluate(() =>
    [...document.querySelectorAll('#check-fields [data-key]')].map(field => field.dataset.key));
const names = page => page.evaluate(() =>
    [...document.querySelectorAll('#check-fields [data-key]')].map(field => field.getAttribute('aria-label')));

// Goes to a place and waits until the check's fields are those of its step.
async function stepFields(page, label, first) {
    await goTo(page, label);
    await page.waitFor(first => document.querySelector('#check-fields [data-key]')?.dataset.key === first, 10000, first);
}

// Types into the fields, by keyboard, then checks with Enter (Ctrl+Enter
// from a text area) and waits for the verdict.
async function check(page, figures) {
    await page.evaluate(() => { document.getElementById('check-verdict').textContent = ''; });
    for (const [key, text] of Object.entries(figures)) {
        await page.focus(`#check-${key}`);
        await page.press('a', ['Control']);
        await page.press('Delete');
        await page.type(text);
    }
    const last = Object.keys(figures).at(-1);
    if (last === 'pair' || last === 'inverse')
        await page.press('Enter', ['Control']);
    else
        await page.press('Enter');
    await page.waitFor(() => document.getElementById('check-verdict').textContent !== '', 20000);
    return page.evaluate(() => [...document.querySelectorAll('#check-verdict p')].map(p => p.textContent));
}

const report = title => `Report 1 (3 \u00d7 3): ${title}`;

describe(`the student's work checked in ${engine}`, () => {
    it('gives each step its fields, tells one verdict, and marks the first figure that differs', async () => {
        const page = await openPage();
        await answer(page, '3', 'waiting', 2);
        await page.click('#check summary');
        await stepFields(page, report(texts.original), 's0');
        assert.deepEqual(await fieldKeys(page), ['s0', 's1', 's2']);
        assert.deepEqual(await names(page), ['s\u2081', 's\u2082', 's\u2083']);
        assert.deepEqual(await check(page, { s0: '2', s1: '4', s2: '9' }),
                         ['All your figures match.', 'Checked from the engine\u2019s pair before this step, the one ' +
                          'the console shows.']);
        // The live region holds the one verdict, said as it comes.
        assert.equal(await page.evaluate(() => document.getElementById('check-verdict').getAttribute('aria-live')), 'polite');
        // Column 1: its search and its pass in one step.
        await stepFields(page, report('column 1, no exchange'), 'entry0');
        assert.deepEqual(await fieldKeys(page), ['entry0', 'scale0', 'measure0', 'entry1', 'scale1', 'measure1', 'entry2',
                                                 'scale2', 'measure2', 'pivot', 'm1', 'm2', 'pair']);
        assert.equal((await names(page))[8], 'measure of R\u2083');
        const said = await check(page, { m1: '2', m2: '5' });
        assert.equal(said[0], 'The first figure that differs: m\u2083\u2081: you have 5, the engine has 4.');
        assert.equal(await page.evaluate(() => document.getElementById('check-m2').getAttribute('aria-invalid')), 'true');
        await page.waitFor(() => document.querySelector('#steps .differs')?.textContent.includes('R\u2083 \u2190'), 5000);
        // One entry of the pair off: the console's entry marked, where the
        // pair after the pass shows it (row 3, column 3).
        await page.evaluate(() => { document.getElementById('check-m2').value = ''; });
        const arithmetic = await check(page, { pair: '2 1 1 1 0 0\n0 1 1 -2 1 0\n0 3 6 -4 0 1' });
        assert.ok(arithmetic.at(-1).includes('an arithmetic slip'), arithmetic.join(' '));
        await page.waitFor(() => document.querySelector('#marks .check-entry') !== null, 5000);
        const [mark, shown] = await page.evaluate(() => {
            const box = document.querySelector('#marks .check-entry').getBoundingClientRect();
            const line = [...document.getElementById('lines').children].find(node => {
                const at = node.getBoundingClientRect();
                return at.top <= box.top + 2 && at.bottom >= box.bottom - 2;
            });
            const text = line.firstChild;
            const at = text.data.indexOf('5.00000');
            const range = document.createRange();
            range.setStart(text, at);
            range.setEnd(text, at + 7);
            const field = range.getBoundingClientRect();
            return [[Math.round(box.left), Math.round(box.width)], [Math.round(field.left), Math.round(field.width)]];
        });
        assert.ok(Math.abs(mark[0] - shown[0]) <= 1 && Math.abs(mark[1] - shown[1]) <= 1, `mark ${mark}, field ${shown}`);
        // Each other kind of step.
        await stepFields(page, report(texts.backward), 'm1');
        assert.deepEqual(await fieldKeys(page), ['m1', 'm0', 'pair']);
        await stepFields(page, report(texts.result), 'divisor0');
        assert.deepEqual(await fieldKeys(page), ['divisor0', 'divisor1', 'divisor2', 'inverse']);
        await stepFields(page, report(texts.verification), 'check');
        // What was typed stays with its step.
        await stepFields(page, report(texts.original), 's0');
        assert.equal(await page.evaluate(() => document.getElementById('check-s2').value), '9');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('covers the report from the step in view while practising, and uncovers a step once its figures match', async () => {
        const page = await openPage();
        await hearCopies(page);
        await answer(page, '3', 'waiting', 2);
        await page.click('#check summary');
        await stepFields(page, report('column 1, no exchange'), 'entry0');
        await page.click('#practice');
        // The step's printout and what follows it are covered: the lines
        // laid out show the note and nothing after it.
        await page.waitFor(() => [...document.getElementById('lines').children]
            .some(node => node.textContent.startsWith('Covered for practice')), 10000);
        const shown = await page.evaluate(() => [...document.getElementById('lines').children].map(node => node.textContent));
        const note = shown.findIndex(line => line.startsWith('Covered for practice'));
        assert.equal(shown[note + 1], 'check your figures for this step, or show it.');
        assert.ok(shown.slice(note + 2).every(line => line === ''), shown.slice(note).join('|'));
        assert.ok(shown.slice(0, note).includes(texts.forward), 'the pair before the step stays');
        assert.match(await textOf(page, '#steps'), /Covered for practice/);
        assert.equal(await page.evaluate(() => document.getElementById('practice-show').hidden), false);
        // Find does not reach what is covered, nor does Copy printout.
        await page.focus('#find-text');
        await page.type(texts.backward);
        await page.press('Enter');
        assert.equal(await findStatus(page), `\u201c${texts.backward}\u201d is not found below.`);
        await page.evaluate(() => { document.getElementById('console').scrollTop = 1e9; });
        await page.click('#copy-printout');
        await page.waitFor(() => document.getElementById('said').textContent !== '', 5000);
        assert.equal(await textOf(page, '#said'), 'There is no printout at or below the top of the view.');
        // The right figures uncover the step: its printout comes back, and
        // the cover moves on to the next step.
        await stepFields(page, report('column 1, no exchange'), 'entry0');
        assert.equal((await check(page, { m1: '2', m2: '4' }))[0], 'All your figures match.');
        await page.waitFor(() => [...document.getElementById('lines').children]
            .some(node => node.textContent.startsWith('elimination')), 10000);
        await page.waitFor(() => !/Covered for practice/.test(document.getElementById('steps').textContent), 10000);
        // Show this step, at the next one.
        await page.click('#next-step');
        await page.waitFor(() => !document.getElementById('practice-show').hidden, 10000);
        await page.click('#practice-show');
        await page.waitFor(() => /Row 3 measures the most/.test(document.getElementById('steps').textContent), 10000);
        // Practice off: nothing covered.
        await page.click('#practice');
        await page.waitFor(() => ![...document.getElementById('lines').children]
            .some(node => node.textContent.startsWith('Covered for practice')), 10000);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('uncovers the steps that the student\'s sheet marked right or following', async () => {
        const page = await openPage();
        await answer(page, '3', 'waiting', 2);
        await page.click('#check summary');
        await stepFields(page, report(texts.original), 's0');
        await page.click('#practice');
        const lines = () => page.evaluate(() => [...document.getElementById('lines').children].map(node => node.textContent));
        await page.waitFor(() => [...document.getElementById('lines').children]
            .some(node => node.textContent.startsWith('Covered for practice')), 10000);
        assert.ok(!(await lines()).some(line => line.startsWith('elimination')), 'column 1 covered');
        // On the sheet: the scale factors, column 1's pivot row, its
        // multipliers and the pair after its pass, right; then marked.
        await page.click('#sheet summary');
        await page.waitFor(() => document.querySelector('#sheet-body [data-step="verification"]') !== null, 20000);
        const figures = { 'scales.s0': '2', 'scales.s1': '4', 'scales.s2': '9', 'search0.pivot': '1', 'below0.m1': '2',
                          'below0.m2': '4' };
        ['2 1 1 1 0 0', '0 1 1 -2 1 0', '0 3 5 -4 0 1'].forEach((row, i) =>
            row.split(' ').forEach((cell, j) => { figures[`below0.pair.${i}.${j}`] = cell; }));
        for (const [key, text] of Object.entries(figures)) {
            await page.focus(`#sheet-${key.replace(/\./g, '-')}`);
            await page.type(text);
        }
        await page.click('#sheet-mark');
        await page.waitFor(() => document.getElementById('sheet-summary').textContent !== '', 20000);
        // The cover moves on to column 2, the first step the sheet has not
        // marked: column 1's printout is shown.
        await goTo(page, report(texts.original));
        await page.waitFor(() => [...document.getElementById('lines').children]
            .some(node => node.textContent.startsWith('elimination')), 10000);
        assert.ok((await lines()).some(line => line.startsWith('Covered for practice')), 'column 2 still covered');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('keeps the cover at the first step not yet matched or shown, wherever the view goes', async () => {
        const page = await openPage();
        await answer(page, '3', 'waiting', 2);
        await page.click('#check summary');
        await stepFields(page, report('column 1, no exchange'), 'entry0');
        await page.click('#practice');
        const laid = () => page.evaluate(() => [...document.getElementById('lines').children].map(node => {
            const box = node.getBoundingClientRect(), view = document.getElementById('console').getBoundingClientRect();
            return { text: node.textContent, seen: box.top >= view.top - 1 && box.bottom <= view.bottom + 1 };
        }));
        // The cover begins at the step's own label line; the pair the
        // student starts from, its last row too, is in view above it.
        const coverAt = async () => {
            await drawn(page);
            const lines = await laid();
            const note = lines.findIndex(line => line.text.startsWith('Covered for practice'));
            assert.ok(note > 0, lines.map(line => line.text).join('|'));
            return { lines, note };
        };
        let { lines, note } = await coverAt();
        const lastRow = lines.findIndex(line => line.text.startsWith('   8.00000   7.00000   9.00000'));
        assert.ok(lastRow >= 0 && lastRow < note && lines[lastRow].seen && lines[note].seen,
                  lines.map(line => `${line.seen ? '+' : '-'}${line.text}`).join('|'));
        assert.ok(!lines.some(line => line.text.startsWith('elimination')), 'the step\'s own label is covered');
        // Next step, twice, and the end of the console: the cover stays
        // where column 1 begins, and nothing of it is shown.
        for (const move of ['next', 'next', 'end']) {
            if (move === 'next')
                await page.click('#next-step');
            else
                await page.evaluate(() => { document.getElementById('console').scrollTop = 1e9; });
            ({ lines, note } = await coverAt());
            assert.equal(lines[note - 1].text.startsWith('-'), true, `${move}: ${lines[note - 1].text}`);
            assert.equal(lines[note - 2].text, texts.forward, move);
            assert.ok(!lines.some(line => line.text.startsWith('elimination') || line.text === texts.result), move);
        }
        // No mark lies over what is covered.
        const marks = await page.evaluate(() => {
            const note = [...document.getElementById('lines').children]
                .find(node => node.textContent.startsWith('Covered for practice')).getBoundingClientRect().top;
            return [...document.getElementById('marks').children].map(box => box.getBoundingClientRect().top - note);
        });
        assert.ok(marks.every(offset => offset < -1), `marks below the cover: ${marks}`);
        // Saved, the run stops where the cover begins, also while covered
        // output is still coming.
        const before = decode(native(sample, '3\n-1\n'));
        const upTo = before.slice(0, before.indexOf(texts.after_elimination));
        assert.equal(decode((await saved(page, '#save-cp949')).bytes), upTo);
        await page.focus('#answer');
        await page.type('40');
        await page.press('Enter');
        await waitFor(page, 'running', 2, 60000).catch(() => {});
        assert.equal(decode((await saved(page, '#save-cp949')).bytes), upTo);
        await waitFor(page, 'waiting', 3);
        // Show this step shows the step at the cover, from a step beyond it.
        assert.equal(await page.evaluate(() => document.getElementById('practice-show').hidden), false);
        await page.click('#practice-show');
        await page.waitFor(() => [...document.getElementById('lines').children]
            .some(node => node.textContent.startsWith('elimination')), 10000);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('keeps the pair the student starts from above the cover on a phone, and the cover\'s note whole', async () => {
        for (const language of ['en', 'ko']) {
            const page = await openPage({ width: 390, height: 844, touch: engine === 'chromium' });
            await answer(page, '3', 'waiting', 2);
            if (language === 'ko')
                await page.click('#language');
            await goTo(page, language === 'en' ? report('column 1, no exchange')
                : '\ubcf4\uace0\uc11c 1 (3 \u00d7 3): 1\uc5f4, \ud589 \uad50\ud658 \uc5c6\uc74c');
            await page.click('.panes a[data-pane="steps"]');
            await page.click('#check summary');
            await page.click('#practice');
            await page.waitFor(() => document.body.dataset.pane === 'steps' && [...document.getElementById('lines').children]
                .some(node => node.classList.contains('page-line') && node.textContent !== ''), 10000);
            await drawn(page);
            const seen = await page.evaluate(() => {
                const view = document.getElementById('console');
                const box = view.getBoundingClientRect();
                // In view; and for the note, whole from its left to its right.
                const inside = (node, whole) => {
                    const at = node.getBoundingClientRect();
                    const range = document.createRange();
                    range.selectNodeContents(node);
                    const text = range.getBoundingClientRect();
                    return at.top >= box.top - 1 && at.bottom <= box.bottom + 1 &&
                           (!whole || text.left >= box.left && text.right <= box.left + view.clientWidth + 1);
                };
                const nodes = [...document.getElementById('lines').children];
                const note = nodes.filter(node => node.classList.contains('page-line') && node.textContent !== '');
                const lastRow = nodes.find(node => node.textContent.startsWith('   8.00000   7.00000   9.00000'));
                return { note: note.map(node => inside(node, true)), lastRow: lastRow !== undefined && inside(lastRow, false) };
            });
            assert.deepEqual(seen, { note: [true, true], lastRow: true }, language);
            assert.deepEqual(await pageErrors(page), []);
            await page.close();
        }
    });

    it('opens Check my work with one tap on a phone, the strip coming once the finger is up', async () => {
        const page = await openPage({ width: 390, height: 844, touch: engine === 'chromium' });
        await answer(page, '3', 'waiting', 2);
        assert.equal(await page.evaluate(() => document.body.dataset.strip), 'off');
        if (engine === 'chromium')
            await page.tap('#check summary');
        else
            await page.click('#check summary');
        await page.waitFor(() => document.body.dataset.strip === 'on', 10000);
        assert.equal(await page.evaluate(() => document.getElementById('check').open), true);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('lays out a search\'s fields a row a candidate, and a Tab from the heading finds the first', async () => {
        for (const [width, height] of [[1280, 900], [390, 844]]) {
            const page = await openPage({ width, height });
            await answer(page, '3', 'waiting', 2);
            await goTo(page, report('column 1, no exchange'));
            // Opened by keyboard, and Tab at once: the first field, made
            // while the key came.
            await page.focus('#check summary');
            await page.press('Enter');
            await page.press('Tab');
            await page.waitFor(() => document.activeElement?.id === 'check-entry0', 10000);
            const rows = await page.evaluate(() => [0, 1, 2].map(r =>
                ['entry', 'scale', 'measure'].map(key => document.getElementById(`check-${key}${r}`).getBoundingClientRect())
                    .map(box => ({ top: Math.round(box.top), left: Math.round(box.left) }))));
            for (const [r, row] of rows.entries()) {
                assert.ok(row.every(box => Math.abs(box.top - row[0].top) <= 1), `${width}: row ${r + 1} on one line: ${JSON.stringify(row)}`);
                assert.ok(row[0].left < row[1].left && row[1].left < row[2].left, `${width}: row ${r + 1} in order`);
                if (r > 0)
                    assert.ok(row[0].top > rows[r - 1][0].top && row[0].left === rows[r - 1][0].left, `${width}: rows in a column`);
            }
            assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#check-fields .search-fields th')]
                .map(cell => cell.textContent)), ['Row', '|a_r1|', 's_r', 'Measure', 'R\u2081', 'R\u2082', 'R\u2083']);
            assert.deepEqual(await pageErrors(page), []);
            await page.close();
        }
    });

    it('refuses a report of size 9, marks an inverse entry on the inverse\'s half, and clears a verdict with the arithmetic', async () => {
        const page = await openPage();
        await pasteData(page, `${Array.from({ length: 81 }, (_, k) => (k % 10 === 0 ? 10 : (k * 7) % 5)).join(' ')}\n`);
        await page.waitFor(() => document.getElementById('file-note').textContent.includes('81 numbers'), 10000);
        await answer(page, '9', 'waiting', 2);
        await page.click('#check summary');
        await goTo(page, 'Report 1 (9 \u00d7 9): 4. Result');
        await page.waitFor(() => /sizes up to 8/.test(document.getElementById('check-fields').textContent), 10000);
        assert.equal(await page.evaluate(() => document.getElementById('check-button').disabled), true);
        await pasteData(page, sample);
        await answer(page, '3', 'waiting', 3);
        await stepFields(page, 'Report 2 (3 \u00d7 3): 4. Result', 'divisor0');
        // The inverse's row 1 is (1.5, -0.5, 0): its second entry typed wrong.
        const said = await check(page, { inverse: '1.5 0.5 0\n-3 2.5 -0.5\n1 -1.5 0.5' });
        assert.match(said[0], /the inverse, row 1, column 2: you have 0\.5, the engine has -0\.5/);
        await page.waitFor(() => document.querySelector('#marks .check-entry') !== null, 5000);
        const under = await page.evaluate(() => {
            const box = document.querySelector('#marks .check-entry').getBoundingClientRect();
            const line = [...document.getElementById('lines').children].find(node => {
                const at = node.getBoundingClientRect();
                return at.top <= box.top + 2 && at.bottom >= box.bottom - 2;
            });
            const range = document.createRange();
            const text = line.firstChild;
            const separator = text.data.indexOf('|');
            range.setStart(text, separator);
            range.setEnd(text, separator + 1);
            return { left: box.left, separator: range.getBoundingClientRect().left, line: text.data };
        });
        assert.ok(under.left > under.separator, `the mark on the inverse's half: ${JSON.stringify(under)}`);
        // Another arithmetic clears the verdict, made in the other one.
        await page.evaluate(() => {
            const digits = document.getElementById('digits');
            digits.value = '3';
            digits.dispatchEvent(new Event('change'));
        });
        await page.waitFor(() => document.getElementById('check-verdict').textContent === '' &&
                                 document.querySelector('#marks .check-entry') === null, 5000);
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });

    it('checks in Korean, and in the arithmetic the student chose', async () => {
        const page = await openPage();
        await answer(page, '3', 'waiting', 2);
        await page.click('#language');
        await page.click('#check summary');
        await goTo(page, 'Report 1 (3 \u00d7 3): 2. Forward'.replace('Report 1', '\ubcf4\uace0\uc11c 1'));
        await page.waitFor(() => document.querySelector('#check-fields [data-key]')?.dataset.key === 'entry0', 10000);
        assert.equal((await names(page))[2], 'R\u2081\uc758 \uce21\ub3c4');
        assert.deepEqual(await check(page, { m1: '2', m2: '4' }),
                         ['넣은 수가 모두 맞습니다.', '콘솔이 보여 주는, 이 단계 앞의 엔진의 두 행렬에서부터 확인했습니다.']);
        // In 3-digit chopping, checked against that run.
        await page.evaluate(() => {
            const digits = document.getElementById('digits');
            digits.value = '3';
            digits.dispatchEvent(new Event('change'));
        });
        await page.click('#chopping');
        const chopped = await check(page, { m1: '2' });
        assert.equal(chopped[1], '엔진이 3자리 버림으로 한 실행과, 이 단계 앞의 그 두 행렬에서부터 확인했습니다.');
        assert.deepEqual(await pageErrors(page), []);
        await page.close();
    });
});
