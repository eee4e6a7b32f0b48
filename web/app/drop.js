// drop.js - a file dropped anywhere on the page, told apart by what it
// holds: a sheet handed in opens in Work on the page (its part opened);
// several, the first of them a sheet, are sheets handed back to a teacher,
// read into the class's table; any other file is the data file, as Load a
// file makes it. A drop never takes the page away (the browser's own would
// open the file in its place), and of several files that are no sheets only
// the first is taken, the note saying so.
//
//   (no exports: it listens once loaded)
import { say } from '../console/announce.js';
import { byId } from '../common/dom.js';
import { show } from '../common/language.js';
import { loadFile } from '../datafile/datafile.js';

const dropping = {
    note: byId('dropped-file'),
};

/** Whether a drag carries files (a text dragged keeps the browser's own drop). @param {DragEvent} event */
const carriesFiles = event => [...(event.dataTransfer?.types ?? [])].includes('Files');

/**
 * Whether a file is a sheet: JSON that names a sheet's kind, which a
 * sheet's file writes first. Only its head is read where it is too large
 * to be one: it is then refused as a sheet, not taken as the data file.
 * @param {File} file
 */
async function isSheet(file) {
    // Asked for at a drop: the sheet's modules load when the part is opened.
    const { MOST_SHEET_BYTES, SHEET_KIND } = await import('../student/sheetfile.js');
    const head = await file.slice(0, 4096).text();
    if (!/^\s*\{/.test(head))
        return false;
    if (head.includes(`"${SHEET_KIND}"`))
        return true;
    if (file.size > MOST_SHEET_BYTES)
        return false;
    try {
        return JSON.parse(await file.text())?.kind === SHEET_KIND;
    } catch {
        return false;
    }
}

document.addEventListener('dragover', event => {
    if (!carriesFiles(event))
        return;
    event.preventDefault();
    if (event.dataTransfer !== null)
        event.dataTransfer.dropEffect = 'copy';
});

document.addEventListener('drop', async event => {
    if (!carriesFiles(event))
        return;
    event.preventDefault();
    const files = [...(event.dataTransfer?.files ?? [])];
    if (files.length === 0)
        return;
    const file = files[0];
    const sheet = await isSheet(file);
    if (sheet && files.length > 1) {
        const part = /** @type {HTMLDetailsElement} */ (byId('exercise'));
        part.open = true;
        const { openSheets } = await import('../student/handedbackpane.js');
        await openSheets(files);
        byId('back-table').scrollIntoView({ block: 'start' });
        return;
    }
    dropping.note.hidden = files.length === 1;
    if (files.length > 1) {
        show(dropping.note, 'droppedMany', files.length, files[0].name);
        say('droppedMany', files.length, files[0].name);
    }
    if (sheet) {
        const part = /** @type {HTMLDetailsElement} */ (byId('sheet'));
        part.open = true;
        const { openSheetFile } = await import('../student/sheetpane.js');
        await openSheetFile(file);
        part.scrollIntoView({ block: 'start' });
    } else {
        await loadFile(file);
    }
});
