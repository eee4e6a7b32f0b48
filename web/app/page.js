// page.js - the page: the data file in a text area beside the console that
// the program runs in. Each part is a module of its own; the program's
// output flows from the worker into the kept session, which the view draws
// (docs/architecture.md holds the picture of their imports):
//
//   language.js, texts.js, texts-*.js       the page's own texts, in Korean or English
//   datafile.js, checker.js, store.js       the data file, what the program reads of it, kept
//   run.js, worker.js, wasi.js              the program's run in a worker
//   layout.js, shape.js                     the report's layout, as the program's tables give it
//   session.js, packer.js                   the kept session, packed
//   chunks.js, lines.js, reports.js         its bytes, its lines, its runs and reports
//   search.js                               Find's search through them
//   view.js                                 the console's view of the session
//   selection.js                            its selection and copying
//   steplog.js, steps.js                    the engine's steps: recorded, kept
//   explain.js, choices.js, stepview.js     the steps told, as the student asked, in the pane
//   engine.js, check.js, checkpane.js       the student's own work checked, and Practice
//   compare.js, comparepane.js              the strategies side by side in a textbook's arithmetic
//   exercise.js, worksheet.js               a matrix where they differ, and a worksheet to print
//   marking.js, sheetfile.js, sheetpane.js  a whole solution typed on the page, marked, kept and handed in
//   goto.js, find.js                        Go to, and Find
//   where.js                                where the view is, and Copy printout
//   panes.js                                the parts of the page on a phone, a tap away
//   drop.js                                 a file dropped on the page: a sheet, or the data file
//   announce.js                             what a screen reader is told, and what an action did
//   save.js                                 a run saved as a file
//   offline.js, sw.js                       the page kept for use without a network
//   errors.js                               what went wrong, said (a classic script)
//   dom.js                                  the page's elements, found by their ids
//   early.js, prefetch.js                   typeahead, the worker and the WebAssembly, begun as the page is parsed
import { openDataFile } from '../datafile/datafile.js';
import { byId } from '../common/dom.js';
import '../places/find.js';
import '../places/where.js';
import { languageCode } from '../common/language.js';
import { keepOffline } from './offline.js';
import './drop.js';
import './panes.js';
// After panes.js: link.js brings in run.js, whose Enter at the prompt
// must follow the phone's scroll to the console, as the imports order them.
import './link.js';
import { fetchBytes, fileOpening, firstPrompt, makeWorker, prepare, start } from '../program/run.js';
import './save.js';
import { selection } from '../console/selection.js';
import { paneMade } from '../steps/stepview.js';
import { session } from '../session/session.js';
import { loadTexts } from '../common/texts.js';
import { drawn, pageText } from '../console/view.js';

// Check my work and Compare strategies, and the engine and exact
// arithmetic behind them, are loaded when the student first opens one (or
// asks to practise): the page's first visit evaluates a third less code.
const later = {
    check: () => import('../student/checkpane.js').then(() => {
        later.checkLoaded = true;
        if (later.tabbed)
            /** @type {HTMLElement | null} */ (byId('check-fields').querySelector('input, textarea'))?.focus();
    }),
    compare: () => import('../student/comparepane.js'),
    sheet: () => import('../student/sheetpane.js'),
    exercise: () => import('../student/exercisepane.js'),
    handedBack: () => import('../student/handedbackpane.js'),
    checkLoaded: false,
    tabbed: false,                // a Tab from Check my work's heading came while its fields were made
};
// Tab from the heading goes to the first field, also while the fields are
// still being made: it waits for them.
byId('check').querySelector('summary')?.addEventListener('keydown', event => {
    if (event.key !== 'Tab' || event.shiftKey || later.checkLoaded || !byId('check').hasAttribute('open'))
        return;
    event.preventDefault();
    later.tabbed = true;
});
byId('check').addEventListener('toggle', later.check, { once: true });
byId('practice').addEventListener('change', later.check, { once: true });
byId('compare').addEventListener('toggle', later.compare, { once: true });
byId('sheet').addEventListener('toggle', later.sheet, { once: true });
byId('exercise').addEventListener('toggle', later.exercise, { once: true });
byId('exercise').addEventListener('toggle', later.handedBack, { once: true });

// For the page's tests: the whole kept session as the console shows it,
// and the current run's lines alone.
/** @type {any} */ (window).gaussJordan = {
    text: () => session.text(pageText),
    runText: () => {
        const first = session.runs[session.runs.length - 1].line + (session.runs.length > 1 ? 1 : 0);
        return session.textBetween({ line: first, column: 0 },
                                   { line: session.lastLine, column: session.width(session.lastLine) }, pageText);
    },
    lines: () => session.lines,
    bytes: () => session.total - session.dropped,
    // The current run's bytes as written, a block at a time (the benchmark's check).
    eachSaved: (/** @type {(part: Uint8Array) => void} */ each) => { for (const part of session.outputBytes()) each(part); },
    language: languageCode,
    selection,
    // The console's view drawn as the session stands, and the steps pane
    // made for it.
    drawn: () => drawn() && paneMade(),
};

// The data file asked for first, as the lines typed before the modules ran
// wait for it; then the worker, which keeps what is typed for the
// program's first read while the program is fetched and compiled.
const opened = openDataFile(fetchBytes);
// For the page's tests: the data file opened, the sample fetched if it was asked for.
/** @type {any} */ (window).gaussJordan.opened = opened;
fileOpening(opened);
makeWorker();
prepare();
await start();
await opened;
await firstPrompt;
// The other language's table, for the switch, once the prompt is there.
loadTexts('ko').catch(() => {});
await keepOffline();
