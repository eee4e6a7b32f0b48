// texts-en.js - the page's own texts in English (the program's stay as it
// writes them). Each entry is a text, or a function of the figures that
// go into it; texts-ko.js has the same entries in Korean.
// A whole number with its thousands marked, 40,000, as both languages
// write them (toLocaleString's first call costs a first visit 15 ms).
/** @param {number} value */
const count = value => String(value).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
/** @param {number} value */
const ordinal = value => {
    const tens = value % 100, ones = value % 10;
    const suffix = tens >= 11 && tens <= 13 ? 'th' : ones === 1 ? 'st' : ones === 2 ? 'nd' : ones === 3 ? 'rd' : 'th';
    return `${count(value)}${suffix}`;
};
/** @param {number} value @param {string} one @param {string} many */
const plural = (value, one, many) => `${count(value)} ${value === 1 ? one : many}`;
/** @param {number} n */
const size = n => `${n} \u00d7 ${n}`;
/** @param {number} value */
const bytes = value => value < 1024 ? plural(value, 'byte', 'bytes')
    : value < 1048576 ? `${(value / 1024).toFixed(1)} KiB`
    : value < 1073741824 ? `${(value / 1048576).toFixed(1)} MiB` : `${(value / 1073741824).toFixed(1)} GiB`;

/** @satisfies {import('./texts.js').TextTable} */
const english = {
    languageName: 'English',
    pageTitle: 'gauss-jordan: Gauss-Jordan elimination, every step',
    intro: 'Inverts a square matrix by Gauss-Jordan elimination with scaled partial pivoting and prints ' +
           'every step: the matrix beside the identity, the pair after every row exchange and every ' +
           'elimination pass, the inverse, and the product of the matrix with its inverse. This is the ' +
           'console program itself, compiled to WebAssembly and running in your browser: its report is ' +
           'the same, byte for byte, as on a console.',
    loadFile: 'Load a file\u2026',
    sample: 'The sample',
    undo: 'Undo',
    ownAside: 'Your own file was kept aside when an exercise took its place: Undo brings it back.',
    sampleReplaced: 'The sample replaced your matrix.',
    replacedInAnotherTab: 'A later change in another tab replaced your change here.',
    dataHint: 'Numbers separated by blanks: for a size n the first n\u00d7n are taken, row by row. The ' +
              'program reads the file again at every size, so an edit here is seen at the next size. ' +
              'The file stays in this browser for your next visit.',
    consoleHeading: 'Console',
    consoleLabel: 'Console',
    answerLabel: 'Answer at the prompt',
    jump: 'Go to\u2026',
    findLabel: 'Find in the session',
    matchCase: 'Match case',
    previous: 'Previous',
    next: 'Next',
    copyPrintout: 'Copy printout',
    stop: 'Stop',
    restart: 'Start again',
    saveUtf8: 'Save this run',
    saveCp949: 'Save the bytes the console program writes (code page 949)',
    consoleHint: 'Type a size and Enter; several sizes on one line are taken one per prompt, and -1 ends ' +
                 'the program. Drag over the console to select, Ctrl+C to copy; with the console focused, ' +
                 'Ctrl+A selects the whole session. Save this run saves its text as UTF-8; the bytes the ' +
                 'console program writes are those of gauss-jordan > report.txt.',

    loading: 'The program is loading.',
    running: 'The program is running.',
    waiting: 'The program waits for the size: type it at the prompt, then Enter.',
    ended: status => `The program has ended, with exit status ${status}.`,
    stopped: 'The program was stopped.',
    crashed: message => `The program stopped: ${message}`,
    couldNotLoad: (name, status) => `${name} could not be loaded: HTTP ${status}`.trim(),
    dropped: (kept, dropped) => `The console keeps the last ${kept} MiB of output: the first ` +
                                `${dropped.toFixed(1)} MiB of this session were dropped.`,
    runLine: number => `\u2500\u2500 the program started again: run ${number} \u2500\u2500`,

    runEntry: number => `Run ${number}`,
    reportEntry: (number, n) => n === null ? `Report ${number}` : `Report ${number} (${size(n)})`,
    sectionEntry: (number, n, title) => `Report ${number}${n === null ? '' : ` (${size(n)})`}: ${title}`,
    beforeReports: 'Before the first report',
    inRun: (run, place) => `Run ${run}, ${place[0].toLowerCase()}${place.slice(1)}`,

    searching: query => `Searching for \u201c${query}\u201d\u2026`,
    found: (query, place) => `\u201c${query}\u201d: ${place}.`,
    notFound: (query, backwards) => `\u201c${query}\u201d is not found ${backwards ? 'above' : 'below'}.`,

    copiedPrintout: (rows, place) => `Copied the printout of ${plural(rows, 'row', 'rows')}: ${place}.`,
    noPrintout: 'There is no printout at or below the top of the view.',
    copied: (lines, characters) => `Copied ${plural(lines, 'line', 'lines')}, ${plural(characters, 'character', 'characters')}.`,
    tooLongToCopy: selected => `The selection is ${bytes(selected)}, too much for the clipboard: ` +
                               'save the run instead.',
    saved: (name, length, utf8) => `Saved ${name} (${bytes(length)}, ` +
        `${utf8 ? 'UTF-8' : 'code page 949, the console program\u2019s bytes'}) to the browser\u2019s downloads.`,

    reads: (numbers, entries) => {
        const size = Math.floor(Math.sqrt(entries));
        if (numbers === 0)
            return 'The program reads no numbers from this file.';
        return `The program reads ${plural(numbers, 'number', 'numbers')} from this file: ` +
            (size > 1 ? `they fill the matrix of a size up to ${size}.`
                : `${numbers === 1 ? 'it fills' : 'the first fills'} the matrix of size 1.`);
    },
    stopsAt: (line, column, character) => `It stops reading at line ${line}, column ${column}: ${character}.`,
    endsAt: (line, column) => `The byte 0x1A (Ctrl-Z) at line ${line}, column ${column} ends the data there.`,
    restZero: entries => entries === 0 ? 'Every entry of the matrix stays 0.'
        : `Every entry after the ${ordinal(entries)} stays 0.`,
    emptyEntry: (line, column) => `A sign or point without a digit at line ${line}, column ${column} takes ` +
                                  'an entry of its own, which stays 0.',
    readAsInfinity: (line, column, number) => `The number at line ${line}, column ${column} (${number}) is beyond ` +
        'the largest that a double holds: the program reads it as infinity (inf), as on the console, and every ' +
        'number of the report that it reaches is inf or nan.',
    readAsZero: (line, column, number) => `The number at line ${line}, column ${column} (${number}) is nearer 0 ` +
        'than the smallest that a double holds: the program reads it as 0, as on the console, and the report ' +
        'goes on as if the entry were 0.',
    stopsAtByte: (line, column, value) => `It stops reading at line ${line}, column ${column}: the byte ` +
        `0x${value.toString(16).toUpperCase().padStart(2, '0')}, which is no UTF-8 (the file may be in another encoding).`,
    meantMinus: 'This is probably meant as a minus sign: type - (the hyphen-minus key) instead.',
    meantDecimalComma: 'This is probably a decimal comma: the program takes only a point, as in 1.5.',
    meantCommas: 'Commas between numbers stop the reading: separate the numbers with spaces.',
    meantFullWidth: 'This is a full-width character: type it in half-width (ASCII) mode.',
    meantWord: 'Only numbers can stand in the file: words, letters and other scripts stop the reading.',
    meantInfinity: 'The program reads no inf or nan: write the number itself.',
    meantHex: 'The program reads no hexadecimal numbers: write the number in decimal.',
    meantBom: 'This file begins with a UTF-8 byte order mark (an invisible U+FEFF). Save the file ' +
              'without it, or delete the mark here.',
    meantBomInside: 'This is a UTF-8 byte order mark, which cannot be seen: one is often left where two files ' +
                    'were joined. Delete it.',
    meantSpace: 'This space is not one of the blanks the program skips: type an ordinary space.',
    meantOther: 'The program reads only ASCII digits, signs, points, exponents and blanks.',
    keptFile: 'This is your file from your last visit, kept in this browser.',
    updateReady: 'A new version of this page is ready.',
    reloadForUpdate: 'Reload to use it',
    notOffline: 'This page cannot be kept in this browser, so it will not work without a network.',
    notLasting: 'The browser did not promise to keep your data file: it may remove it when it runs short of room.',
    changedInAnotherTab: 'This file was changed in another tab of this page, and is shown here as it is there.',
    notChecked: 'The page could not check what the program reads of this file. The program reads it all ' +
                'the same, and its report shows the matrix it read.',

    restOfMatrix: (report, n, entries) => (entries === 0
        ? `${report}: the data file gave no entries, so the whole matrix is 0.`
        : `${report}: the data file gave ${plural(entries, 'entry', 'entries')} of the ${count(n * n)}, ` +
          'so the rest of the matrix is 0.'),
    largeReport: (report, length) => `${report} is about ${bytes(length)} of output: it takes a while, and Stop ends it.`,

    moreLines: lines => `\u2026and ${plural(lines, 'more line', 'more lines')}: Tab to the console to read them ` +
                        'line by line, or use Go to.',

    stepsHeading: 'Steps',
    stepsIdle: 'Once a report is in the console, this pane says, for the printout at the top of its view, what ' +
               'the engine did and why, with the numbers it used.',
    stepsSource: 'Every figure here is one that the engine itself used in this report.',
    stepPlace: (number, n) => `Report ${number} (${size(n)})`,
    stepScales: list => `Scale factors s: the largest magnitude in each row of the loaded matrix, taken once and ` +
                        `moved with its row in every exchange: ${list}.`,
    stepSearch: k => `Pivot search in column ${k}: each row r from row ${k} down measures |a_r${k}| / s_r, in this order.`,
    stepRowHead: () => 'Row',
    stepEntryHead: k => `|a_r${k}|`,
    stepScaleHead: () => 's_r',
    stepMeasureHead: () => 'Measure',
    stepChosen: '(pivot)',
    stepExchange: (k, best, measure, own, exchange) => `Row ${best} measures the most (${measure}), strictly more ` +
        `than row ${k} (${own}), so it takes the pivot: ${exchange}.`,
    stepKeep: k => `No row below measures strictly more than row ${k}: row ${k} keeps the pivot, and no exchange ` +
                   'is printed.',
    stepOwnNaN: k => `Row ${k} is a zero row: its measure is 0/0, NaN, which no comparison passes, so it keeps the ` +
                     'pivot whatever the other rows measure.',
    stepTie: (rows, measure, kept) => `${rows.includes(',') ? `Rows ${rows} measure` : `Row ${rows} measures`} as ` +
        `much (${measure}): a tie keeps the upper row, row ${kept}.`,
    stepNaNBelow: rows => `Row ${rows} measures NaN (a zero row, 0/0), which never takes the pivot.`,
    stepUnmoved: 'The scale factors are those of the loaded rows, and no exchange has moved them yet: they are ' +
                 'not taken again from the rows as they stand now.',
    stepMoved: 'The scale factors moved with their rows in the exchanges before: they are not taken again from ' +
               'the rows as they stand now.',
    stepAfterExchange: exchange => `After the exchange ${exchange}:`,
    stepForward: (k, name, pivot) => `Elimination below the pivot ${name} = ${pivot} in column ${k}, each ` +
        'multiplier the entry to clear divided by the pivot:',
    stepBackward: (k, name, pivot) => `Elimination above the pivot ${name} = ${pivot} in column ${k}, which the ` +
        'forward phase left; the backward phase makes no pivot search:',
    stepLastColumn: n => `Column ${n}, the last, has no pivot search: its pivot is the entry that the forward phase leaves.`,
    stepNoElimination: n => `A matrix of size ${n} has nothing to eliminate: no pivot search, no exchange, no pass.`,
    stepNoForward: n => `The forward phase, below the diagonal. A matrix of size ${n} has nothing to eliminate: no ` +
                        'pivot search, no exchange, no pass.',
    stepNoBackward: n => `The backward phase, above the diagonal. A matrix of size ${n} has nothing to eliminate ` +
                         'there either: no pass.',
    stepResult: 'Each row of both matrices is divided by its diagonal entry of A, which leaves A the identity ' +
                'and B the inverse:',
    stepCheck: (largest, within) => `The largest |P \u2212 I| entry, P being the product printed here, is ` +
        `${largest}: ${within ? 'within' : 'beyond'} the bound of 1e-8.`,
    stepNearlySingular: 'The matrix is nearly singular: the inverse printed is not to be trusted.',
    stepSingular: 'The matrix is singular: the product holds infinities or NaNs, and there is no inverse.',
    stepZeroPivot: k => `The pivot of column ${k} is 0: every multiplier of this pass divides by 0, and the ` +
                        'infinities and NaNs that follow in the report come from this step. The matrix is singular.',
    stepFromZeroPivot: k => `The infinities and NaNs here come from the pivot 0 of column ${k}: the matrix is singular.`,
    previousStep: 'Previous step',
    nextStep: 'Next step',
    copyStep: 'Copy step',
    latexStep: 'LaTeX',
    wholeDoubles: 'Whole doubles',
    stepsHint: 'Previous step and Next step (the keys [ and ], also at an empty prompt) move the console ' +
               'from printout to printout. Copy step copies the step and its printout as text; LaTeX copies ' +
               'the printout as an augmented matrix with the operation beside it; with The whole run, both ' +
               'take every step of the run. Whole doubles shows each figure as the full double the engine used.',
    saveSteps: 'Save with steps',
    toldOriginal: number => `Report ${number}: the scale factors.`,
    toldExchange: (k, exchange, pivot) => `Column ${k}: ${exchange}, the pivot in row ${pivot}.`,
    toldForward: (k, pivot) => `Column ${k}: elimination below the pivot in row ${pivot}.`,
    toldBackward: (k, pivot) => `Column ${k}: elimination above the pivot in row ${pivot}.`,
    toldNoElimination: (number, backward) => `Report ${number}: the ${backward ? 'backward' : 'forward'} phase, ` +
                                             'nothing to eliminate.',
    toldResult: number => `Report ${number}: each row divided by its pivot.`,
    toldVerification: number => `Report ${number}: the check of the product.`,
    columnEntry: (number, n, k, exchange) => `Report ${number} (${size(n)}): column ${k}, ` +
        `${exchange === null ? 'no exchange' : exchange}`,
    guide: 'The guide to this page',
    panesLabel: 'Parts of the page',
    dataTab: 'Data file',
    fractions: 'Fractions',
    fractionsSaid: 'Fractions: the same elimination in exact arithmetic of the data file\u2019s numbers as written ' +
                   '(0.1 is 1/10), along the program\u2019s own exchanges. This is the one computation here outside ' +
                   'the engine\u2019s run; the reasons stay the engine\u2019s, in its doubles.',
    fractionsInverse: 'The inverse in exact fractions:',
    fractionsTooLarge: most => `Fractions are made for sizes up to ${most}.`,
    fractionsNotPlain: 'Fractions are made for a data file of plain numbers of up to 15 digits and exponents up ' +
                       'to 20, with nothing else in it.',
    fractionsZeroPivot: k => `In exact arithmetic the pivot of column ${k} is exactly 0: the matrix is singular, ` +
                             'whatever the doubles give.',
    fractionsOtherChoice: (k, exact, chosen) => `In exact arithmetic column ${k} would choose row ${exact}, not ` +
                                                `row ${chosen}: the doubles' rounding decided this search.`,
    wholeRun: 'The whole run',
    copiedSteps: (steps, latex) => `Copied ${steps === 1 ? 'the step' : `${count(steps)} steps`}, with ` +
        `${steps === 1 ? 'its printout' : 'their printouts'}, as ${latex ? 'LaTeX' : 'text'}.`,
    checkHeading: 'Check my work',
    checkIntro: 'Type the figures you worked out for the step in view, then Check (or Enter in a field, Ctrl+Enter ' +
                'in a text area). A field left blank is not checked. Write numbers as in the data file, or as ' +
                'fractions such as 5/12, and inf, -inf or nan.',
    checkButton: 'Check',
    checkNone: 'This step has no figures to write.',
    checkTooLarge: most => `Check my work is made for sizes up to ${most}.`,
    checkNoFile: 'The page does not know the data file that this report read, so it cannot run the step again.',
    checkMeasure: row => `measure of ${row}`,
    checkPivotRow: 'pivot row',
    checkPair: 'The pair after the pass (each row: the left side, then the right)',
    checkBlockSize: (rows, columns) => `${plural(rows, 'row', 'rows')} of ${plural(columns, 'number', 'numbers')}`,
    checkPairShort: 'the pair after the pass',
    checkInverseShort: 'the inverse',
    checkDivisor: row => `divisor of ${row}`,
    checkInverse: 'The inverse',
    checkLargest: 'the largest |P \u2212 I| entry',
    checkRows: (name, wanted, got) => `In ${name}: ${plural(wanted, 'row is', 'rows are')} wanted, and ` +
                                      `${plural(got, 'row is', 'rows are')} there.`,
    checkColumns: (name, row, wanted, got) => `In ${name}: row ${row} needs ${plural(wanted, 'number', 'numbers')}, ` +
                                              `and has ${count(got)}.`,
    checkUnreadable: (name, text) => `In ${name}: \u201c${text}\u201d cannot be read as a number.`,
    checkCharacter: (name, column, character) => `In ${name}: the character ${character} at column ${column} ` +
                                                 'cannot be read as part of a number.',
    checkCharacterAt: (name, row, column, character) => `In ${name}: the character ${character} at row ${row}, ` +
                                                        `column ${column} cannot be read as part of a number.`,
    checkPivotUnreadable: (name, text, n) => `In ${name}: \u201c${text}\u201d is not a row: type its number, 1 to ` +
                                             `${n}, or its name, as R2.`,
    checkFrom: 'Checked from the engine\u2019s pair before this step, the one the console shows.',
    checkFromDigits: (digits, chopping) => `Checked against the engine\u2019s run in ${digits}-digit ` +
        `${chopping ? 'chopping' : 'rounding'}, from its pair before this step.`,
    checkNothing: 'Type a figure first: every field is blank.',
    checkAllMatch: 'All your figures match.',
    checkEntryOf: (name, row, column) => `${name}, row ${row}, column ${column}`,
    checkDiffers: (place, typed, engine) => `The first figure that differs: ${place}: you have ${typed}, the engine ` +
                                            `has ${engine}.`,
    checkSlips: slips => `Your figures are what this step gives with ${slips.join(', or with ')}.`,
    checkArithmetic: (name, row, column) => `Only this entry of ${name} differs, row ${row}, column ${column}, and no ` +
                                            'slip explains it: an arithmetic slip.',
    checkNoSlip: 'None of the slips that the page knows explains your figures: look again at the first that differs.',
    checkDivideFirst: result => 'Your figures divide the pivot row by its pivot first, as some textbooks do. The page ' +
                                `follows the program\u2019s order: each row is divided by its pivot last, at ${result}.`,
    slipScalesAgain: 'the scale factors taken again from the current rows',
    slipScalesUnmoved: 'the scale factors not moved with their rows in an exchange',
    slipNoAbsolute: 'the scale factors or the measures without absolute values',
    slipUnscaled: 'the pivot chosen without scaling (the largest |a_rk|)',
    slipRowsAbove: 'the rows above the pivot row searched too',
    slipLowerOfTie: 'the lower row of a tie taken',
    slipSign: "the multiplier's sign reversed",
    slipUpsideDown: 'the multiplier upside down (a_kk / a_ik)',
    slipLeftOnly: 'the operation not carried to the right-hand side',
    slipUnexchangedRight: 'the exchange not carried to the right-hand side',
    arithmetic: 'The arithmetic of Check my work',
    digits: 'Digits',
    digitsDouble: 'double',
    rounding: 'Rounding',
    chopping: 'Chopping',
    practice: 'Practice',
    practiceCovered: 'Covered for practice: check your figures for this step, or show it.',
    practiceCoverNote: 'Covered for practice:\ncheck your figures for this step, or show it.',
    practiceShow: 'Show this step',
    compareHeading: 'Compare strategies',
    compareIdle: 'Once a report is in the console, this compares the strategies on its matrix.',
    compareTooLarge: most => `The comparison is made for sizes up to ${most}.`,
    compareEmpty: 'A matrix of size 0 has nothing to compare.',
    compareOne: 'A matrix of size 1 has nothing to compare: every strategy takes its one entry as the pivot.',
    compareSingular: 'The matrix is singular: it has no exact inverse to compare with.',
    compareSaid: arithmetic => `The same matrix eliminated by each strategy ${arithmetic}, each inverse X against the ` +
        'exact inverse: its largest relative error |X\u1d62\u2c7c \u2212 A\u207b\u00b9\u1d62\u2c7c| / |A\u207b\u00b9\u1d62\u2c7c|, the ' +
        'residual \u2016AX \u2212 I\u2016\u221e with A as the data file writes it, computed exactly, and the growth factor. ' +
        'Choose a row for the worksheet.',
    compareStrategy: 'Strategy',
    comparePivots: 'Pivots',
    compareError: 'Largest relative error',
    compareResidual: '\u2016AX \u2212 I\u2016\u221e',
    compareGrowth: 'Growth',
    compareInverse: 'Inverse',
    compareShow: 'Show',
    compareHide: 'Hide',
    compareShowInverse: strategy => `Show the inverse of ${strategy}`,
    compareHideInverse: strategy => `Hide the inverse of ${strategy}`,
    comparePivotAt: (row, column) => `${row} (column ${column})`,
    compareInverseOf: strategy => `The inverse of ${strategy}, as the console writes the program\u2019s:`,
    compareWorksheetOf: strategy => `${strategy} on the worksheet`,
    compareFailed: column => `Meets a pivot of 0 in column ${column}.`,
    compareParted: column => `The strategies part at column ${column}, marked in their pivots.`,
    compareSame: 'Every strategy chooses the same pivots.',
    chartFailed: column => `a pivot of 0 in column ${column}`,
    compareCondition: value => `\u03ba\u221e(A) = \u2016A\u2016\u221e \u2016A\u207b\u00b9\u2016\u221e = ${value}, from the exact inverse.`,
    compareChartSaid: list => `The largest relative error of each strategy, on a logarithmic scale from 1e-17 ` +
        `(an error of 0) up (a failed strategy at the top): ${list.join('; ')}.`,
    arithmeticDouble: 'in IEEE double, as the program computes',
    arithmeticDigits: (digits, chopping) => `in ${digits}-digit ${chopping ? 'chopping' : 'rounding'}`,
    arithmeticNameDouble: 'IEEE double',
    arithmeticNameDigits: (digits, chopping) => `${digits}-digit ${chopping ? 'chopping' : 'rounding'}`,
    strategyNone: 'No pivoting',
    strategyPartial: 'Partial pivoting',
    strategyScaled: 'Scaled partial pivoting',
    strategyComplete: 'Complete pivoting',
    strategyNoneShort: 'None',
    strategyPartialShort: 'Partial',
    strategyScaledShort: 'Scaled',
    strategyCompleteShort: 'Complete',
    seed: 'Seed',
    differing: 'A matrix where they differ',
    differingPut: (n, seed) => `A matrix of size ${n} where the strategies differ, made from seed ${seed}, replaced ` +
                               'your matrix.',
    differingAnswered: (n, seed) => `The matrix of size ${n} from seed ${seed} is in the data file, and its size is ` +
                                    'answered at the prompt.',
    differingTypeSize: (n, seed) => `The matrix of size ${n} from seed ${seed} is in the data file: type ${n} at the ` +
                                    'prompt for its report.',
    seedRefused: (text, most) => `A seed is a whole number from 0 to ${most}, not \u201c${text}\u201d: type another.`,
    differingSize: 'Size',
    differingSizeSeed: 'the seed\u2019s',
    printWorksheet: 'Print worksheet',
    worksheetTitle: (report, n, arithmetic) => `Worksheet: report ${report} (${size(n)}), ${arithmetic}`,
    worksheetSeedTitle: (report, n, arithmetic, seed, code) => `Worksheet: report ${report} (${size(n)}), seed ${seed}, ` +
                                                               `${arithmetic}${code === '' ? '' : `; exercise code ${code}`}`,
    worksheetKey: 'Key',
    worksheetName: 'Name: ______________________',
    worksheetMatrix: 'The matrix',
    worksheetScales: 'Scale factors',
    worksheetSearch: k => `Column ${k}: the pivot search`,
    worksheetColumn: k => `Column ${k}: the elimination below the pivot`,
    worksheetPairAfter: 'The pair after the pass:',
    worksheetPivotRow: 'Pivot row:',
    worksheetPivotAt: pivot => `Pivot (its row and its column): ${pivot}`,
    worksheetFailed: k => `This strategy meets a pivot of 0 in column ${k}: its elimination cannot go on, and the ` +
                          'sheet stops here.',
    worksheetVerification: 'The verification',
    worksheetBackward: k => `Column ${k}: the elimination above the pivot`,
    worksheetDivisors: 'Divisors',
    worksheetInverse: 'The inverse',
    sheetHeading: 'Work on the page',
    sheetIntro: 'Write the whole solution of the report in view, step by step as the worksheet lays it out, then ' +
                'Mark my sheet. Each step is marked right, following rightly from your own earlier figures, wrong ' +
                'with its first wrong figure, or blank. In a grid, the arrow keys move from cell to cell, and a ' +
                'paste of rows fills it from the cell it lands in. The sheet is kept in this browser as you type.',
    sheetRoute: 'Your route',
    sheetRule: 'Pivoting',
    sheetOrder: 'Divisions',
    sheetOrderLast: 'each row divided by its pivot last',
    sheetOrderFirst: 'the pivot row divided first',
    sheetArithmetic: name => `Arithmetic: ${name} (Digits, in the steps pane).`,
    sheetName: 'Name',
    sheetMark: 'Mark my sheet',
    sheetSave: 'Save my sheet',
    sheetOpen: 'Open a sheet\u2026',
    sheetPrint: 'Print my sheet',
    sheetPrintTitle: n => `My sheet: ${size(n)}`,
    sheetForget: 'Forget my sheets',
    sheetWhole: k => `Column ${k}: the pivot row divided, its column cleared above and below`,
    sheetPairAfter: heading => `the pair after ${heading}`,
    sheetCell: (grid, row, column) => `${grid}, row ${row}, column ${column}`,
    sheetSteps: 'The steps of my sheet',
    sheetBack: 'Previous',
    sheetOn: 'Next',
    sheetAt: (k, count) => `Step ${k} of ${count}`,
    sheetStartsFrom: what => `It starts from ${what}:`,
    sheetFromMatrix: 'the matrix beside the identity',
    sheetFromInverse: 'the inverse',
    sheetFromExchanged: (what, a, b) => `${what}, with ${a} and ${b} exchanged`,
    sheetNotKept: 'This browser keeps nothing for the page (its storage is refused or full): save your sheet as a ' +
                  'file so as not to lose it.',
    sheetListed: (n, name, date) => `${size(n)}, ${name}, ${date}`,
    sheetNoName: 'no name',
    sheetListedBroken: 'A kept sheet that cannot be read',
    sheetOpenKept: 'Open',
    sheetDelete: 'Delete',
    sheetKept: 'Sheets kept in this browser',
    sheetRight: 'Right.',
    sheetFollows: 'Right from your own earlier figures.',
    sheetBlank: 'Blank.',
    sheetWrong: (place, figure) => place === '' ? 'Wrong.' : `Wrong: first at ${place}, where the engine has ${figure}.`,
    sheetFromYours: 'Checked from your own figures before it.',
    sheetFromEngine: 'Checked from the engine\u2019s figures before it, since yours there are not all written.',
    sheetSummary: (right, follows, wrong, blank) => `Marked: ${plural(right, 'step', 'steps')} right, ` +
        `${count(follows)} following from your own figures, ${count(wrong)} wrong, ${count(blank)} blank.`,
    sheetFirstWrong: (heading, mark) => `The first wrong step: ${heading}. ${mark}`,
    sheetToWrong: 'Go to the first wrong figure',
    exerciseHeading: 'Hand out this exercise',
    exerciseIntro: 'A link opens the exercise of the report in view on any computer: its matrix (or the seed it was ' +
                   'made from), Digits, the route of Work on the page, and Practice. The link holds it after \u201c#\u201d, ' +
                   'which never reaches a server. A matrix made from a seed also has a code of digits to read aloud or ' +
                   'write on the board, which Open an exercise takes.',
    exerciseCopyLink: 'Copy a link to this exercise',
    exerciseLink: 'Link',
    exerciseCodeShown: code => `Its code: ${code}`,
    exerciseNoCode: 'A matrix of your own has a link but no code: a code is for a matrix made from a seed (in Compare ' +
                    'strategies).',
    exerciseNone: 'No report is in view: run one first.',
    exerciseTooLarge: most => `A link holds sizes up to ${most}.`,
    exerciseCopied: 'The link is copied.',
    exerciseCopiedLocal: 'The link is copied. It names this computer (a local address): it opens on this computer only.',
    exerciseCode: 'Exercise code',
    exerciseOpen: 'Open an exercise',
    exercisePut: n => `The exercise\u2019s matrix (size ${n}) replaced your matrix.`,
    exerciseOpened: n => `The exercise is open: its report of size ${n} is in view.`,
    exerciseTypeSize: n => `The exercise is open: type ${n} at the prompt for its report.`,
    classSetHeading: 'Print a class set',
    classSetIntro: 'A worksheet for each student, every one a different matrix made from the seeds up from the first, ' +
                   'each titled with its code; then the keys, each under its code. Digits and the route\u2019s pivoting ' +
                   'are those chosen.',
    classFirst: 'First seed',
    classCount: 'Sheets',
    classSize: 'Size',
    classPrint: 'Print a class set',
    classStop: 'Stop',
    classMaking: 'The class set being made',
    classMade: (made, count) => `${made} of ${count} worksheets made.`,
    classStopped: 'The class set was stopped: nothing was printed.',
    classCountRefused: (text, most) => `A class set has 1 to ${most} worksheets, not \u201c${text}\u201d.`,
    classShort: (made, count) => `The seeds ran out: ${made} of ${count} worksheets printed.`,
    classSetTitle: (k, count, n, arithmetic, code) => `Exercise ${k} of ${count} (${size(n)}), ${arithmetic}; exercise ` +
                                                      `code ${code}`,
    backHeading: 'Sheets handed back',
    backIntro: 'Open the sheet files your class saved, several at once (or drop them on the page): each is marked ' +
               'afresh, a row a file, and a row opens its sheet. The table is not kept after a reload, since it holds ' +
               'the students\u2019 names; Save as CSV keeps it on this computer. Nothing leaves it.',
    backOpen: 'Open sheets\u2026',
    backCsv: 'Save as CSV',
    backCaption: count => `${plural(count, 'file', 'files')} handed back`,
    backStudent: 'Student',
    backFile: 'File',
    backExercise: 'Exercise',
    backRoute: 'Route',
    backMarked: 'Right or following',
    backFirst: 'First wrong step',
    backFlag: 'Its code',
    backOpenRow: 'Open',
    backOpenName: file => `Open ${file}`,
    backMatrix: n => `a matrix of ${size(n)}`,
    backCount: (good, steps) => `${good} of ${steps}`,
    backNone: 'none',
    backWrongAt: (heading, slips) => `${heading}: ${slips.length === 0 ? 'no slip that Check my work knows' : slips.join(' or ')}`,
    backDiffers: 'not the exercise of its code',
    backSame: 'the exercise of its code',
    backNotSheet: reason => `Not a sheet: ${reason}`,
    backTooMany: (taken, count, most) => `The table holds ${most} files: ${taken} of the ${count} were read, the rest ` +
                                         'not.',
    backRead: (count, refused) => `${plural(count, 'file', 'files')} read, ${refused} of them no sheet.`,
    codeNotDigits: 'An exercise code is digits alone (blanks and hyphens between them are fine). Nothing was opened.',
    codeLength: (count, wanted) => `This code has ${plural(count, 'digit', 'digits')}: an exercise code has ${wanted}. ` +
                                   'Nothing was opened.',
    codeCheck: 'This code is not one the page made: a digit is wrong, or two are swapped. Nothing was opened.',
    codeVersion: version => `This code is of version ${version}, which this page does not know: a newer page made it. ` +
                            'Nothing was opened.',
    linkTooLong: kib => `This link\u2019s exercise is longer than ${kib} KiB, more than any exercise holds. Nothing was ` +
                        'changed.',
    linkMalformed: 'This link\u2019s exercise cannot be read: it was cut or changed on its way. Nothing was changed.',
    linkVersion: version => `This link\u2019s exercise is of version \u201c${version}\u201d, which this page does not ` +
                            'know: a newer page made it. Nothing was changed.',
    linkTooLarge: (n, most) => `This link\u2019s matrix is of size ${n}: a link holds sizes up to ${most}. Nothing was ` +
                               'changed.',
    linkNumbers: count => `This link\u2019s matrix does not hold ${count} plain numbers. Nothing was changed.`,
    sheetOtherRoute: rule => `Your pivot rows are those of another rule: ${rule}.`,
    sheetPut: n => `The matrix of the sheet opened (size ${n}) replaced your matrix.`,
    sheetOpened: n => `A sheet of size ${n} opened, and its matrix put in the data file: type ${n} at the prompt ` +
                      'for its report.',
    sheetPasteCut: 'The paste ran past the grid\u2019s edge: what lay beyond it was not taken.',
    sheetForgotten: 'Every kept sheet deleted.',
    droppedMany: (count, name) => `${count} files were dropped: only the first, ${name}, was opened.`,
    sheetNewerElsewhere: 'This sheet was changed in another tab after this one: the other tab\u2019s figures are ' +
                         'kept, and this tab\u2019s last change is not.',
    sheetFromOtherTab: 'This sheet was changed in another tab: its figures are shown here.',
    sheetTooLarge: (kib, most) => `This file is ${count(kib)} KiB: a sheet is at most ${most} MiB. Nothing was opened.`,
    sheetNotJson: 'This file is not a sheet: it is not JSON. Nothing was opened.',
    sheetForbiddenKey: 'This file holds a key that the page never takes from a file. Nothing was opened.',
    sheetOtherKind: kind => `This file is not a sheet of this page (its kind is \u201c${kind}\u201d). Nothing was opened.`,
    sheetOtherVersion: (version, mine) => `This sheet is of version \u201c${version}\u201d, and the page reads version ` +
                                          `${mine}. Nothing was opened.`,
    sheetBadSize: (n, most) => `This sheet\u2019s size, \u201c${n}\u201d, is not a whole number from 1 to ${most}. ` +
                               'Nothing was opened.',
    sheetBadMatrix: 'This sheet has no matrix. Nothing was opened.',
    sheetBadRoute: 'This sheet\u2019s route (its pivoting, arithmetic and divisions) cannot be read. Nothing was opened.',
    sheetBadFigures: 'This sheet\u2019s figures cannot be read. Nothing was opened.',
    sheetForeignFigure: (key, n) => `This sheet has a figure, \u201c${key}\u201d, that a sheet of size ${n} on its ` +
                                    'route has no place for. Nothing was opened.',
    sheetLongFigure: (key, most) => `This sheet\u2019s figure \u201c${key}\u201d is not text of at most ${most} ` +
                                    'characters. Nothing was opened.',
};
export default english;
