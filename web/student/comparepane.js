// comparepane.js - Compare strategies, in the steps pane: for the report in
// view, each strategy's row (compare.js: its pivot rows, the first column
// where they part marked, its error, residual and growth, or the column of
// its pivot 0), the condition number, a chart of the errors on a
// logarithmic scale with its text alternative, each strategy's inverse one
// action away written as the console writes the program's, the strategy
// of the worksheet, A matrix where they differ (exercise.js) and Print
// worksheet (worksheet.js). The arithmetic is the one chosen above it
// (choices.js's Digits, Rounding and Chopping).
import { say } from '../console/announce.js';
import { arithmetic, onChoice } from '../steps/choices.js';
import { compareStrategies, MOST_SIZE } from './compare.js';
import { putMatrix } from '../datafile/datafile.js';
import { byId, element } from '../common/dom.js';
import { rowName } from '../common/names.js';
import { loadEngine } from './engine.js';
import { differingMatrix, MOST_SEED } from './exercise.js';
import { onLanguage, show as showText, t } from '../common/language.js';
import { answerFor } from '../program/run.js';
import { STRATEGY_NAMES, STRATEGY_SHORT_NAMES } from '../common/texts.js';
import { fixed } from '../report/shape.js';
import { onStep, stepInView } from '../steps/stepview.js';
import { printWorksheet } from './worksheet.js';
import { failureOf } from '../common/failure.js';

/** @typedef {import('./compare.js').Comparison} Comparison */
/** @typedef {import('./engine.js').Rule} Rule */

const FLOOR = -17;                // log10 of the chart's floor, where an error of 0 is drawn
const SVG = 'http://www.w3.org/2000/svg';

const SEED_KEY = 'gauss-jordan:seed';      // the seed used last, kept in local storage
const SIZE_KEY = 'gauss-jordan:seed-size'; // and the size asked for with it

/**
 * A choice of the student's kept for the next visit; one that cannot be
 * kept (storage refused) is left, as the choice itself is made.
 * @param {string} key
 * @param {string} value
 */
function keepChoice(key, value) {
    try {
        localStorage.setItem(key, value);
    } catch {
        // A choice unkept costs a retyped seed, nothing more.
    }
}

/** @param {string} key */
function keptChoice(key) {
    try {
        return localStorage.getItem(key);
    } catch {
        return null;
    }
}

const comparing = {
    panel: /** @type {HTMLDetailsElement} */ (byId('compare')),
    body: byId('compare-body'),
    seed: /** @type {HTMLInputElement} */ (byId('seed')),
    size: /** @type {HTMLSelectElement} */ (byId('differing-size')),
    note: byId('differing-note'),
    differing: /** @type {HTMLButtonElement} */ (byId('differing')),
    print: /** @type {HTMLButtonElement} */ (byId('print-worksheet')),
    /** @type {Rule} */
    worksheet: 'scaled',          // the strategy of the worksheet
    /** @type {Rule | null} */
    inverse: null,                // the strategy whose inverse is shown
    shown: '',                    // what the table shows: its report, arithmetic and language
    /** @type {{ key: string, comparison: Comparison | { refused: import('../common/texts.js').TextKey } } | null} */
    made: null,                   // the comparison made last
    drawing: 0,                   // the drawing asked for last: an earlier one that waited gives way to it
    /** @type {{ text: string, seed: number } | null} */
    put: null,                    // the matrix put last from a seed
};

/**
 * A sentence of the comparison as a paragraph (or another element), each
 * figure in it kept whole on its line: a browser may break 9.11e-14 after
 * its minus.
 * @param {string} tag
 * @param {string} text
 */
function withFigures(tag, text) {
    const made = document.createElement(tag);
    for (const [k, part] of text.split(/(-?\d+(?:\.\d+)?e[+-]\d+)/).entries()) {
        if (k % 2 === 1) {
            const figure = element('span', part, 'figure');
            made.append(figure);
        } else if (part !== '') {
            made.append(part);
        }
    }
    return made;
}

/** A figure of the comparison: three significant digits, 0 as 0. @param {number} value */
export const figure = value => (Number.isNaN(value) ? 'nan' : !Number.isFinite(value) ? 'inf'
    : value === 0 ? '0' : value.toExponential(2));

/** The arithmetic as the comparison says it. @param {{ digits: number, chopping: boolean }} chosen */
export const arithmeticName = chosen => (chosen.digits === 0 ? t('arithmeticDouble')
    : t('arithmeticDigits', chosen.digits, chosen.chopping));

/** @param {Rule} rule */
export const strategyName = rule => t(STRATEGY_NAMES[rule]);

/**
 * A strategy's pivot of column p as the table names it: its row (R2), and
 * for complete pivoting its column too.
 * @param {import('./compare.js').Strategy} strategy
 * @param {number} p
 */
export const pivotName = (strategy, p) => (strategy.rule === 'complete'
    ? t('comparePivotAt', rowName(strategy.pivots[p]), strategy.columns[p] + 1) : rowName(strategy.pivots[p]));

/** The comparison of the report in view, made once for each report and arithmetic. */
async function comparison() {
    const step = stepInView();
    if (step === null)
        return null;
    const chosen = arithmetic();
    const key = `${step.report.run}:${step.report.inRun}:${chosen.digits}:${chosen.chopping}`;
    if (comparing.made?.key !== key) {
        const file = step.report.file;
        const n = step.steps.n;
        const made = n > MOST_SIZE ? { refused: /** @type {const} */ ('compareTooLarge') }
            : n === 1 ? { refused: /** @type {const} */ ('compareOne') }
            : file === null ? { refused: /** @type {const} */ ('checkNoFile') }
            : compareStrategies(file, n, chosen, await loadEngine());
        comparing.made = { key, comparison: made };
    }
    return { report: step.report, comparison: comparing.made.comparison, chosen };
}

// The table, the condition number and the chart, for the report in view.
async function show() {
    if (!comparing.panel.open)
        return;
    // Each drawing is of the comparison it names: one that waited for the
    // engine while the arithmetic or the report changed gives way to the
    // drawing that the change asked for.
    const drawing = ++comparing.drawing;
    let made;
    try {
        made = await comparison();
    } catch (error) {
        if (drawing === comparing.drawing) {
            const { file, status } = failureOf(error, 'engine.wasm');
            comparing.body.replaceChildren(element('p', t('couldNotLoad', file, status)));
        }
        return;
    }
    if (drawing !== comparing.drawing)
        return;
    const key = made === null ? 'none' : `${comparing.made?.key}:${t('languageName')}:${comparing.inverse}:${comparing.worksheet}`;
    if (key === comparing.shown)
        return;
    comparing.shown = key;
    comparing.print.disabled = made === null || 'refused' in made.comparison;
    if (made === null) {
        comparing.body.replaceChildren(element('p', t('compareIdle'), 'hint'));
        return;
    }
    const { comparison: compared, chosen } = made;
    if ('refused' in compared) {
        comparing.body.replaceChildren(element('p', t(compared.refused, MOST_SIZE), 'hint'));
        return;
    }
    const scroll = element('div', '', 'table-scroll');
    scroll.append(table(compared));
    comparing.body.replaceChildren(
        element('p', t('compareSaid', arithmeticName(chosen))),
        scroll,
        element('p', compared.parted < 0 ? t('compareSame') : t('compareParted', compared.parted + 1)),
        withFigures('p', t('compareCondition', figure(compared.condition))),
        chart(compared),
        ...inverse(compared));
}

/** @param {Comparison} compared */
function table(compared) {
    const made = /** @type {HTMLTableElement} */ (element('table', '', 'strategies'));
    const head = made.createTHead().insertRow();
    for (const key of /** @type {const} */ (['compareStrategy', 'comparePivots', 'compareError', 'compareResidual',
                                             'compareGrowth', 'compareInverse']))
        head.append(element('th', t(key)));
    const body = made.createTBody();
    for (const strategy of compared.strategies) {
        const row = body.insertRow();
        row.dataset.strategy = strategy.rule;
        const name = element('th', '');
        name.setAttribute('scope', 'row');
        const choice = document.createElement('input');
        choice.type = 'radio';
        choice.name = 'worksheet-strategy';
        choice.value = strategy.rule;
        choice.checked = strategy.rule === comparing.worksheet;
        choice.setAttribute('aria-label', t('compareWorksheetOf', strategyName(strategy.rule)));
        choice.addEventListener('change', () => {
            comparing.worksheet = strategy.rule;
        });
        name.append(choice, ` ${strategyName(strategy.rule)}`);
        row.append(name);
        const pivots = element('td', '', 'pivots');
        strategy.pivots.forEach((pivot, p) => {
            if (p > 0)
                pivots.append(' ');
            const name = pivotName(strategy, p);
            pivots.append(p === compared.parted ? element('mark', name) : name);
        });
        row.append(pivots);
        if (strategy.failed !== null) {
            const failed = /** @type {HTMLTableCellElement} */ (element('td', t('compareFailed', strategy.failed), 'failed'));
            failed.colSpan = 3;
            row.append(failed);
        } else {
            row.append(element('td', figure(strategy.error)), element('td', figure(strategy.residual)),
                       element('td', figure(strategy.growth)));
        }
        const cell = element('td');
        const shown = comparing.inverse === strategy.rule;
        const button = element('button', t(shown ? 'compareHide' : 'compareShow'));
        button.setAttribute('type', 'button');
        button.setAttribute('aria-expanded', String(shown));
        // The accessible name begins with the visible word.
        button.setAttribute('aria-label', t(shown ? 'compareHideInverse' : 'compareShowInverse', strategyName(strategy.rule)));
        button.addEventListener('click', () => {
            comparing.inverse = comparing.inverse === strategy.rule ? null : strategy.rule;
            show();
        });
        cell.append(button);
        row.append(cell);
    }
    return made;
}

/**
 * Each strategy's error on a logarithmic scale, from an error of 0 at the
 * floor to a failed strategy at the top, and the same said in words.
 * @param {Comparison} compared
 */
function chart(compared) {
    const figureElement = element('figure', '', 'chart');
    const width = 320, height = 150, left = 44, bottom = 30, top = 8;
    const finite = compared.strategies.map(s => s.error).filter(e => e > 0 && Number.isFinite(e)).map(Math.log10);
    const ceiling = Math.max(1, Math.ceil(Math.max(0, ...finite)));
    const svg = document.createElementNS(SVG, 'svg');
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    svg.setAttribute('role', 'img');
    svg.setAttribute('aria-labelledby', 'compare-chart-said');
    const y = (/** @type {number} */ log) => top + (ceiling - log) / (ceiling - FLOOR) * (height - top - bottom);
    const line = (/** @type {Record<string, string | number>} */ attributes, name = 'line') => {
        const made = document.createElementNS(SVG, name);
        for (const [key, value] of Object.entries(attributes))
            made.setAttribute(key, String(value));
        svg.append(made);
        return made;
    };
    for (let log = FLOOR + 1; log <= ceiling; log += 4) {
        line({ x1: left, x2: width - 4, y1: y(log), y2: y(log), class: 'grid' });
        line({ x: left - 4, y: y(log) + 4, 'text-anchor': 'end', class: 'label' }, 'text').textContent = `1e${log}`;
    }
    const step = (width - left - 8) / compared.strategies.length;
    compared.strategies.forEach((strategy, k) => {
        const log = strategy.failed !== null || !Number.isFinite(strategy.error) ? ceiling
            : strategy.error === 0 ? FLOOR : Math.max(FLOOR, Math.log10(strategy.error));
        const x = left + step * k + step / 2;
        line({ x: x - 8, y: y(log), width: 16, height: y(FLOOR) - y(log), class: strategy.failed !== null ? 'bar failed' : 'bar' },
             'rect');
        line({ x, y: height - 6, 'text-anchor': 'middle', class: 'name' }, 'text').textContent =
            t(STRATEGY_SHORT_NAMES[strategy.rule]);
    });
    const said = withFigures('figcaption', t('compareChartSaid', compared.strategies.map(strategy =>
        `${strategyName(strategy.rule)}: ${strategy.failed !== null ? t('chartFailed', strategy.failed)
                                                                   : figure(strategy.error)}`)));
    said.id = 'compare-chart-said';
    figureElement.append(svg, said);
    return figureElement;
}

/**
 * The inverse of the strategy asked for, as the console writes the
 * program's: fields of ten columns with five decimals.
 * @param {Comparison} compared
 */
function inverse(compared) {
    const strategy = compared.strategies.find(each => each.rule === comparing.inverse);
    if (strategy === undefined)
        return [];
    const text = strategy.inverse.map(row => row.map(value => fixed(value).padStart(10)).join('')).join('\n');
    const printed = element('pre', text, 'inverse');
    printed.lang = 'en';
    printed.setAttribute('aria-label', t('compareInverseOf', strategyName(strategy.rule)));
    return [element('p', t('compareInverseOf', strategyName(strategy.rule))), printed];
}

comparing.panel.addEventListener('toggle', () => {
    comparing.shown = '';
    show();
});
onStep(() => show());
onChoice(() => {
    comparing.shown = '';
    show();
});
onLanguage(() => {
    comparing.shown = '';
    show();
});

/**
 * The seed as typed: a whole number of the generator's, or null.
 * @param {string} text
 */
function seedOf(text) {
    const trimmed = text.trim();
    if (!/^[0-9]{1,10}$/.test(trimmed))
        return null;
    const seed = Number(trimmed);
    return seed <= MOST_SEED ? seed : null;
}

/**
 * What a matrix put did, said beside its button and to a screen reader.
 * @param {import('../common/texts.js').TextKey} key
 * @param {...(string | number)} figures
 */
function note(key, ...figures) {
    showText(comparing.note, key, ...figures);
    comparing.note.hidden = false;
    say(key, ...figures);
}

// A matrix where the strategies differ, of the seed shown (which stays
// shown, and kept for the next visit) and the size asked for, in the data
// file; at the prompt with nothing typed, its size is answered for the
// student, else the note says to type it.
comparing.differing.addEventListener('click', async () => {
    const seed = seedOf(comparing.seed.value);
    if (seed === null) {
        note('seedRefused', comparing.seed.value.trim(), MOST_SEED);
        comparing.seed.setAttribute('aria-invalid', 'true');
        return;
    }
    comparing.seed.removeAttribute('aria-invalid');
    const size = /** @type {0 | 3 | 4} */ (Number(comparing.size.value));
    comparing.differing.disabled = true;
    try {
        const made = differingMatrix(seed, await loadEngine(), size);
        putMatrix(made.text, 'differingPut', made.n, seed);
        comparing.put = { text: made.text, seed };
        keepChoice(SEED_KEY, String(seed));
        keepChoice(SIZE_KEY, String(size));
        if (answerFor(String(made.n)))
            note('differingAnswered', made.n, seed);
        else
            note('differingTypeSize', made.n, seed);
    } catch (error) {
        const { file, status } = failureOf(error, 'engine.wasm');
        say('couldNotLoad', file, status);
    } finally {
        comparing.differing.disabled = false;
    }
});
comparing.seed.addEventListener('input', () => {
    comparing.seed.removeAttribute('aria-invalid');
    comparing.note.hidden = true;
});

// Loaded when the panel is first opened: its buttons wait for it. The
// seed and size used last are shown again.
comparing.seed.value = keptChoice(SEED_KEY) ?? comparing.seed.value;
comparing.size.value = keptChoice(SIZE_KEY) ?? comparing.size.value;
comparing.differing.disabled = false;
show();

comparing.print.addEventListener('click', async () => {
    const made = await comparison();
    if (made === null || 'refused' in made.comparison)
        return;
    // The seed of the matrix, where the report's is the one put from it.
    const put = comparing.put;
    const seed = put !== null && made.report.file !== null && new TextDecoder().decode(made.report.file) === put.text
        ? put.seed : null;
    printWorksheet(made.report, made.comparison, comparing.worksheet, made.chosen, await loadEngine(), seed);
});
