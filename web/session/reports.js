// reports.js - the runs, the reports and their sections in the session's
// lines (lines.js): where each begins, for Go to, the line above the
// console, the steps and Save; and the pair printout at a line.
//
// A report begins at its title "1. Original" (as the program writes it);
// a section at any title of the report's. A run is one start of the
// program; the lines of a run after the first begin below the page's own
// line that marks it.
//
//   addTitles(titles, reading, file), sizeReports(), addRun(line), startAgain(),
//   dropBefore(line), where(line), printoutAt(line)

import { AFTER_TITLE, PAIR_TITLE, SEPARATOR } from '../report/layout.js';
import { sectionNamed, sizeOfRow } from '../report/shape.js';

/** @typedef {{ number: number, line: number, started: Date, reports: number }} Run  line: where it begins */
/**
 * A report: its number in the kept session, its run and its place among
 * that run's reports (from 0), the line of its "1. Original", its size once
 * its first row is there, and what the program read of the data file for
 * it (null where the page does not know) and the bytes it read.
 * @typedef {{ number: number, run: number, inRun: number, line: number, size: number | null,
 *             reading: import('../datafile/checker.js').Reading | null, file: Uint8Array | null }} Report
 */
/**
 * A section of a report: the line of its title, the title as the program
 * wrote it, the section's name (layout.js), its report.
 * @typedef {{ line: number, title: string, name: import('../report/layout.js').SectionName, report: Report }} Section
 */

export class ReportIndex {
    /** @param {import('./lines.js').LineIndex} lines */
    constructor(lines) {
        this.lines = lines;
        this.run = 1;                      // the run that output goes to now
        /** @type {Run[]} */
        this.runs = [{ number: 1, line: 0, started: new Date(), reports: 0 }];
        /** @type {Report[]} */
        this.reports = [];
        this.reportCount = 0;              // reports begun, those dropped too
        /** @type {Section[]} */
        this.sections = [];
    }

    /**
     * Titles that the program wrote, [line, title] in order; `reading` is
     * what it read of the data file for the reports that begin there, and
     * `file` the bytes it read.
     * @param {Array<[number, string]>} titles
     * @param {Report['reading']} reading
     * @param {Report['file']} file
     */
    addTitles(titles, reading, file) {
        for (const [line, title] of titles) {
            const name = sectionNamed(title);
            if (name === null)
                continue;
            if (name === 'original')
                this.reports.push({ number: ++this.reportCount, run: this.run,
                                    inRun: this.runs[this.runs.length - 1].reports++, line, size: null, reading, file });
            const report = this.reports.at(-1);
            if (report !== undefined && report.run === this.run)
                this.sections.push({ line, title, name, report });
        }
    }

    // A report's size is what the program took, counted from the first row
    // of its first printout, below its title, once that row is whole.
    sizeReports() {
        const firstRow = AFTER_TITLE + 1;
        for (const report of this.reports)
            if (report.size === null && report.line + firstRow < this.lines.lastLine)
                report.size = sizeOfRow(this.lines.line(report.line + firstRow));
    }

    // A new run, which begins below the page's own line `line`.
    /** @param {number} line */
    addRun(line) {
        this.run += 1;
        this.runs.push({ number: this.run, line, started: new Date(), reports: 0 });
    }

    // The run in hand begins again, now: it had nothing to keep.
    startAgain() {
        this.runs[this.runs.length - 1].started = new Date();
    }

    // The lines before `line` are gone. The section that the first kept
    // line is in stays, and its report, though their titles are gone: the
    // lines kept are still theirs.
    /** @param {number} line */
    dropBefore(line) {
        const into = this.sections.filter(section => section.line < line).at(-1);
        this.sections = this.sections.filter(section => section.line >= line || section === into);
        this.reports = this.reports.filter(report => report.line >= line || report === into?.report);
    }

    // The run, the report and the section that a line lies in (null where
    // there is none), as the jump list names them.
    /** @param {number} line */
    where(line) {
        let run = this.runs[0];
        for (const each of this.runs)
            if (each.line <= line)
                run = each;
        let section = null;
        for (const each of this.sections)
            if (each.line <= line)
                section = each;
        if (section !== null && section.report.run !== run.number)
            section = null;
        return { run, report: section?.report ?? null, section: section?.title ?? null,
                 sectionLine: section?.line ?? null };
    }

    // The pair printout ("행렬" and its rows) that holds the line, or else
    // the first one after it: { line, rows } (the line of its title and how
    // many rows follow it), or null.
    /** @param {number} line */
    printoutAt(line) {
        const lines = this.lines;
        let title = null;
        if (lines.line(line).includes(SEPARATOR)) {
            let above = line - 1;
            while (above > lines.firstLine && lines.line(above).includes(SEPARATOR))
                --above;
            if (lines.line(above) === PAIR_TITLE)
                title = above;
        }
        for (let at = line; title === null && at <= lines.lastLine; ++at)
            if (lines.line(at) === PAIR_TITLE)
                title = at;
        if (title === null)
            return null;
        let rows = 0;
        while (title + rows < lines.lastLine && lines.line(title + rows + 1).includes(SEPARATOR))
            ++rows;
        return { line: title, rows };
    }
}
