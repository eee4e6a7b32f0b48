// marking.test.mjs - a whole solution marked as a teacher marks it, without
// a browser (engine.wasm under node): for every route (three pivot rules,
// both orders of the divisions) in IEEE double and in 3 digits, a solution
// worked by a student who makes one slip at one step and works on rightly
// from their own figures: the steps before it right, that step wrong with
// its slip named, every later step following (or right, where the slip
// does not reach); two slips in two steps; blocks left blank or half
// filled, marked from the engine's figures; and pivot rows of another
// route than the one picked, named.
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

const marks = (file, n, route, figures) => markSheet({ file, n, route, figures }, engine);
const marksOf = marking => Object.fromEntries([...marking.marks].map(([id, mark]) => [id, mark.mark]));

describe('a whole solution marked', () => {
    const routes = [];
    for (const rule of ['scaled', 'partial', 'none'])
        for (const order of ['divisionsLast', 'divideFirst'])
            for (const digits of [0, 3])
                routes.push({ rule, order, digits, chopping: false });

    it('marks a right solution right on every route', () => {
        for (const route of routes) {
            const marking = marks(bytes(MATRIX), 3, route, solve(bytes(MATRIX), 3, route));
            const said = JSON.stringify(route);
            assert.equal(marking.wrong, 0, `${said}: ${JSON.stringify(marksOf(marking))}`);
            assert.equal(marking.follows, 0, said);
            assert.deepEqual(Object.values(marksOf(marking)).filter(mark => mark !== 'right'), ['blank'], said);
        }
    });

    it('costs one slip its own step, and marks the steps after it as following from the student\'s figures', () => {
        for (const route of routes) {
            const steps = stepsOfRoute(3, route);
            const first = steps.find(step => step.kind === 'below' || step.kind === 'whole');
            const figures = solve(bytes(MATRIX), 3, route, { [first.id]: 'sign' });
            const marking = marks(bytes(MATRIX), 3, route, figures);
            const said = `${JSON.stringify(route)}: ${JSON.stringify(marksOf(marking))}`;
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
