// marking.test.mjs - a whole solution marked as a teacher marks it, without
// a browser (engine.wasm under node): for every route (three pivot rules,
// both orders of the divisions) in IEEE double and in 3 digits, a solution
// worked by a student who makes one slip at one step and works on rightly
// from their own figures: the steps before it right, that step wrong with
// its slip named, every later step following (or right, where the slip
// does not reach); two slips in two steps; blocks left blank or half
// filled, marked from the engine's figures; pivot rows of another route
// than the one picked, named; and a solution worked in fractions by hand,
// marked with Fractions on.
//
//   GJ_SITE=build-wasm/site node --test node/marking.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { before, describe, it } from 'node:test';

import { Engine } from '../../student/engine.js';
import { markSheet, stepsOfRoute } from '../../student/marking.js';
import { site } from '../program.mjs';

let engine;
before(async () => {
    engine = await Engine.create(new WebAssembly.Module(fs.readFileSync(path.join(site, 'engine.wasm'))));
});

const bytes = text => new TextEncoder().encode(text);
// Every rule chooses other rows here, and no pivot is small.
const MATRIX = '2 1 1\n4 3 3\n8 7 9\n';
const four = value => (Number.isFinite(value) ? String(Number(value.toPrecision(4))) : Number.isNaN(value) ? 'nan'
    : value < 0 ? '-inf' : 'inf');

// A student's solution on the route: each step worked from their own state
// before it, its figures written to four digits, the slips of `slips` (by
// step id) made where they say; the state after each step is the one the
// student's own figures give.
function solve(file, n, route, slips = {}) {
    const figures = new Map();
    const identity = Array.from({ length: n }, (_, i) => Array.from({ length: n }, (_, j) => (i === j ? 1 : 0)));
    const own = engine.run(file, n, { rule: route.rule, digits: route.digits, chopping: route.chopping, order: route.order });
    let state = { pair: [own.loaded.map(row => [...row]), identity], scales: [...own.steps.scales],
                  loadedScales: [...own.steps.scales] };
    const way = (step, slip) => ({ rule: route.rule, digits: route.digits, chopping: route.chopping, order: route.order,
                                   slip: slip ?? 'none', at: { phase: step.kind === 'above' ? 'backward'
                                                                     : step.kind === 'divisions' ? 'divisions' : 'forward',
                                                               column: step.p } });
    const grid = (key, rows) => rows.forEach((row, i) => row.forEach((value, j) => figures.set(`${key}.${i}.${j}`, four(value))));
    for (const step of stepsOfRoute(n, route)) {
        const slip = slips[step.id];
        if (step.kind === 'scales') {
            const run = engine.run(file, n, { ...way(step, slip), at: { phase: 'scales', column: 0 } });
            run.steps.scales.forEach((s, r) => figures.set(`scales.s${r}`, four(s)));
            state = { ...state, scales: [...run.steps.scales], loadedScales: [...run.steps.scales] };
        } else if (step.kind === 'inverse') {
            grid('inverse.inverse', state.pair[1]);
        } else if (step.kind === 'verification') {
            // The student's own check is left blank here.
        } else {
            const run = engine.step(state, n, step.kind, step.p, way(step, slip));
            if (step.kind === 'search') {
                figures.set(`${step.id}.pivot`, String(run.steps.columns[step.p].pivot + 1));
            } else if (step.kind === 'divisions') {
                run.steps.divisors.forEach((d, r) => figures.set(`divisions.divisor${r}`, four(d)));
                grid('divisions.inverse', run.after.pair[1]);
            } else {
                grid(`${step.id}.pair`, run.after.pair[0].map((row, i) => [...row, ...run.after.pair[1][i]]));
            }
            state = run.after;
        }
    }
    return figures;
}

const marks = (file, n, route, figures, fractions = false) => markSheet({ file, n, route, figures }, engine, fractions);
const marksOf = marking => Object.fromEntries([...marking.marks].map(([id, mark]) => [id, mark.mark]));

describe('a whole solution marked', () => {
    // Each route in double, in double with Fractions on (the steps run in
    // fractions, the decimals still held to four digits), and in 3 digits.
    const routes = [];
    for (const rule of ['scaled', 'partial', 'none'])
        for (const order of ['divisionsLast', 'divideFirst'])
            for (const [digits, fractions] of [[0, false], [0, true], [3, false]])
                routes.push({ route: { rule, order, digits, chopping: false }, fractions });

    it('marks a right solution right on every route', () => {
        for (const { route, fractions } of routes) {
            const marking = marks(bytes(MATRIX), 3, route, solve(bytes(MATRIX), 3, route), fractions);
            const said = `${JSON.stringify(route)}, Fractions ${fractions}`;
            assert.equal(marking.wrong, 0, `${said}: ${JSON.stringify(marksOf(marking))}`);
            assert.equal(marking.follows, 0, said);
            assert.deepEqual(Object.values(marksOf(marking)).filter(mark => mark !== 'right'), ['blank'], said);
        }
    });

    it('costs one slip its own step, and marks the steps after it as following from the student\'s figures', () => {
        for (const { route, fractions } of routes) {
            const steps = stepsOfRoute(3, route);
            const first = steps.find(step => step.kind === 'below' || step.kind === 'whole');
            const figures = solve(bytes(MATRIX), 3, route, { [first.id]: 'sign' });
            const marking = marks(bytes(MATRIX), 3, route, figures, fractions);
            const said = `${JSON.stringify(route)}, Fractions ${fractions}: ${JSON.stringify(marksOf(marking))}`;
            const k = steps.indexOf(first);
            for (const [j, step] of steps.entries()) {
                const mark = marking.marks.get(step.id).mark;
                if (j < k)
                    assert.ok(mark === 'right' || mark === 'blank', `${step.id} before the slip: ${said}`);
                else if (j === k)
                    assert.equal(mark, 'wrong', said);
                else if (step.kind !== 'verification')
                    assert.ok(mark === 'follows' || mark === 'right', `${step.id} after it: ${said}`);
            }
            assert.deepEqual(marking.marks.get(first.id).slips, ['sign'], said);
            assert.equal(marking.firstWrong.id, first.id, said);
            assert.ok(marking.follows > 0, said);
            // Checked from the student's own pair from then on.
            assert.equal(marking.marks.get(steps[k + 1].id).from, 'yours', said);
        }
    });

    it('names two slips in two steps, and the right-hand side forgotten in the divisions', () => {
        const route = { rule: 'scaled', order: 'divisionsLast', digits: 0, chopping: false };
        const figures = solve(bytes(MATRIX), 3, route, { below0: 'upsideDown', divisions: 'leftOnly' });
        const marking = marks(bytes(MATRIX), 3, route, figures);
        assert.deepEqual(marking.marks.get('below0').slips, ['upsideDown']);
        assert.deepEqual(marking.marks.get('divisions').slips, ['leftOnly']);
        assert.equal(marking.wrong, 2);
        assert.equal(marking.marks.get('above2').mark, 'follows');
    });

    it('marks from the engine\'s figures where a block is blank or half filled, and says so', () => {
        const route = { rule: 'scaled', order: 'divisionsLast', digits: 0, chopping: false };
        const figures = solve(bytes(MATRIX), 3, route, { below0: 'sign' });
        // The pair after column 1's pass half filled: the next step is
        // checked from the engine's pair, and is right.
        for (const key of [...figures.keys()])
            if (key.startsWith('below0.pair.2.'))
                figures.delete(key);
        const marking = marks(bytes(MATRIX), 3, route, figures);
        assert.equal(marking.marks.get('below0').mark, 'wrong');
        assert.equal(marking.marks.get('search1').from, 'engine');
        // A step left wholly blank is blank.
        const blank = new Map([...figures].filter(([key]) => !key.startsWith('above2.')));
        assert.equal(marks(bytes(MATRIX), 3, route, blank).marks.get('above2').mark, 'blank');
    });

    it('names pivot rows of another rule than the route\'s', () => {
        const partial = { rule: 'partial', order: 'divisionsLast', digits: 0, chopping: false };
        const figures = solve(bytes(MATRIX), 3, partial);
        const marking = marks(bytes(MATRIX), 3, { ...partial, rule: 'scaled' }, figures);
        assert.equal(marking.otherRoute, 'partial');
        assert.equal(marks(bytes(MATRIX), 3, partial, figures).otherRoute, null);
    });
});

// A sheet written by blocks, as a student fills it: a grid's rows split by
// '/'; a search's rows (|a|, s, measure) and then its pivot row; the
// multipliers of a pass in the order of its rows, the scale factors and the
// divisors by row.
function written(blocks) {
    const figures = new Map();
    for (const [key, text] of blocks) {
        const rows = text.split(' / ').map(row => row.split(' '));
        const p = Number(/\d+/.exec(key)?.[0] ?? 0);
        if (key.endsWith('.pair') || key.endsWith('.inverse')) {
            rows.forEach((row, i) => row.forEach((cell, j) => figures.set(`${key}.${i}.${j}`, cell)));
        } else if (key.startsWith('search')) {
            rows.slice(0, -1).forEach(([entry, scale, measure], k) => {
                figures.set(`${key}.entry${p + k}`, entry);
                figures.set(`${key}.scale${p + k}`, scale);
                figures.set(`${key}.measure${p + k}`, measure);
            });
            figures.set(`${key}.pivot`, rows.at(-1)[0]);
        } else {
            const row = k => (key.startsWith('below') ? p + 1 + k : key.startsWith('above') ? p - 1 - k : k);
            rows[0].forEach((value, k) => figures.set(`${key}${row(k)}`, value));
        }
    }
    return figures;
}

// 3 1 2 / 1 2 1 / 2 1 3 on the program's route, worked in fractions by hand
// (and checked with Python's fractions): right, and with the multipliers of
// column 1 applied with the sign reversed (the cleared entries written 0),
// then worked on rightly from there.
const FRACTIONS_FILE = bytes('3 1 2\n1 2 1\n2 1 3\n');
const BY_HAND = {
    right: [
        ['scales.s', '3 2 3'],
        ['search0', '3 3 1 / 1 2 1/2 / 2 3 2/3 / 1'],
        ['below0.m', '1/3 2/3'],
        ['below0.pair', '3 1 2 1 0 0 / 0 5/3 1/3 -1/3 1 0 / 0 1/3 5/3 -2/3 0 1'],
        ['search1', '5/3 2 5/6 / 1/3 3 1/9 / 2'],
        ['below1.m', '1/5'],
        ['below1.pair', '3 1 2 1 0 0 / 0 5/3 1/3 -1/3 1 0 / 0 0 8/5 -3/5 -1/5 1'],
        ['above2.m', '5/24 5/4'],
        ['above2.pair', '3 1 0 7/4 1/4 -5/4 / 0 5/3 0 -5/24 25/24 -5/24 / 0 0 8/5 -3/5 -1/5 1'],
        ['above1.m', '3/5'],
        ['above1.pair', '3 0 0 15/8 -3/8 -9/8 / 0 5/3 0 -5/24 25/24 -5/24 / 0 0 8/5 -3/5 -1/5 1'],
        ['divisions.divisor', '3 5/3 8/5'],
        ['divisions.inverse', '5/8 -1/8 -3/8 / -1/8 5/8 -1/8 / -3/8 -1/8 5/8'],
    ],
    sign: [
        ['scales.s', '3 2 3'],
        ['search0', '3 3 1 / 1 2 1/2 / 2 3 2/3 / 1'],
        ['below0.m', '1/3 2/3'],
        ['below0.pair', '3 1 2 1 0 0 / 0 7/3 5/3 1/3 1 0 / 0 5/3 13/3 2/3 0 1'],
        ['search1', '7/3 2 7/6 / 5/3 3 5/9 / 2'],
        ['below1.m', '5/7'],
        ['below1.pair', '3 1 2 1 0 0 / 0 7/3 5/3 1/3 1 0 / 0 0 22/7 3/7 -5/7 1'],
        ['above2.m', '35/66 7/11'],
        ['above2.pair', '3 1 0 8/11 5/11 -7/11 / 0 7/3 0 7/66 91/66 -35/66 / 0 0 22/7 3/7 -5/7 1'],
        ['above1.m', '3/7'],
        ['above1.pair', '3 0 0 15/22 -3/22 -9/22 / 0 7/3 0 7/66 91/66 -35/66 / 0 0 22/7 3/7 -5/7 1'],
        ['divisions.divisor', '3 7/3 22/7'],
        ['divisions.inverse', '5/22 -1/22 -3/22 / 1/22 13/22 -5/22 / 3/22 -5/22 7/22'],
    ],
};

describe('a whole solution in fractions, marked with Fractions on', () => {
    const route = { rule: 'scaled', order: 'divisionsLast', digits: 0, chopping: false };
    const marked = (figures, fractions) => markSheet({ file: FRACTIONS_FILE, n: 3, route, figures }, engine, fractions);

    it('takes the exact fractions as right, and holds a near one to the exact figure alone with Fractions on', () => {
        for (const fractions of [false, true]) {
            const marking = marked(written(BY_HAND.right), fractions);
            assert.deepEqual(Object.values(marksOf(marking)).filter(mark => mark !== 'right'), ['blank'], `Fractions ${fractions}`);
        }
        // 5/3 written as 1667/1000: four digits right, but not 5/3.
        const near = written(BY_HAND.right);
        near.set('below0.pair.1.1', '1667/1000');
        assert.equal(marked(near, false).marks.get('below0').mark, 'right');
        const exactly = marked(near, true).marks.get('below0');
        assert.equal(exactly.mark, 'wrong');
        assert.equal(exactly.first, 'below0.pair.1.1');
        assert.deepEqual(exactly.exacts.get('below0.pair.1.1'), { num: 5n, den: 3n });
        // A decimal is still held to four digits.
        near.set('below0.pair.1.1', '1.667');
        assert.equal(marked(near, true).marks.get('below0').mark, 'right');
    });

    it('runs each step after a slip exactly from the student\'s own fractions', () => {
        const marking = marked(written(BY_HAND.sign), true);
        assert.equal(marking.marks.get('below0').mark, 'wrong');
        assert.deepEqual(marking.marks.get('below0').slips, ['sign']);
        for (const id of ['search1', 'below1', 'above2', 'above1', 'divisions'])
            assert.equal(marking.marks.get(id).mark, 'follows', `${id}: ${JSON.stringify(marksOf(marking))}`);
        // A near fraction after the slip is wrong against the student's own
        // exact figure, which is not the engine's.
        const near = written(BY_HAND.sign);
        near.set('above2.m1', '5303/10000');
        const above = marked(near, true).marks.get('above2');
        assert.equal(above.mark, 'wrong');
        assert.deepEqual(above.exacts.get('above2.m1'), { num: 35n, den: 66n });
    });
});
