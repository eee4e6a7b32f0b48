// where.js - the line above the console that says where its view is, with
// what the page knows of the report there (the rest of its matrix 0, a very
// long report); and Copy printout, the pair printout there to the clipboard.
import { say } from '../console/announce.js';
import { byId } from '../common/dom.js';
import { placeName, reportName } from './goto.js';
import { onLanguage, t } from '../common/language.js';
import { copyText } from '../console/selection.js';
import { session } from '../session/session.js';
import { reportSize } from '../report/shape.js';
import * as view from '../console/view.js';

/** @typedef {import('../session/session.js').Report} Report */

const LARGE = 64 << 20;           // bytes of a report said to be large

const where = {
    line: byId('where'),
    reportNote: byId('report-note'),
    copyPrintout: byId('copy-printout'),
    /** @type {string | null} */
    shown: '',                    // the name shown in the line
};

// --- Copy printout -------------------------------------------------------

// The pair printout at the top of the view ("행렬" and its rows), or the
// first one below it, to the clipboard whole: a student takes the inverse
// of "4. Result" in one click.
where.copyPrintout.addEventListener('click', () => {
    const printout = session.printoutAt(view.topPlace());
    if (printout === null || printout.line >= view.coveredFrom()) {
        say('noPrintout');
        return;
    }
    const last = Math.min(printout.line + printout.rows, view.coveredFrom() - 1);
    copyText(session.textBetween({ line: printout.line, column: 0 },
                                 { line: last, column: session.width(last) }, view.pageText) + '\n');
    say('copiedPrintout', last - printout.line, placeName(printout.line));
});

// --- where the view is ---------------------------------------------------

// The line above the console: the place gone to (Go to puts a report's
// title two lines below the top of the view, under the end of the one
// before), else the place at the top of the view; and the note on its
// report.
function showWhere() {
    const line = view.goneTo() ?? view.topPlace();
    const name = session.reports.length === 0 && session.runs.length === 1 ? '' : placeName(line);
    if (name !== where.shown) {
        where.line.textContent = name;
        where.shown = name;
    }
    noteReport(session.where(line).report);
}

// What the page knows of the report beyond its printout: the entries that
// the data file did not reach, and the size of a very long report.
/** @param {Report | null} report */
function noteReport(report) {
    const notes = [];
    if (report !== null && report.size !== null) {
        const entries = report.reading?.entries;
        if (entries !== undefined && report.size * report.size > entries)
            notes.push(t('restOfMatrix', reportName(report), report.size, entries));
        const length = reportSize(report.size);
        if (length >= LARGE)
            notes.push(t('largeReport', reportName(report), length));
    }
    const text = notes.join(' ');
    if (where.reportNote.textContent !== text) {
        where.reportNote.textContent = text;
        where.reportNote.hidden = text === '';
    }
}

view.onDraw(showWhere);
onLanguage(() => {
    where.shown = null;
    showWhere();
});
