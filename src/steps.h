// steps.h - the step log: what the engine and the verification do, said by
// the code that does it, with the very doubles it uses, for the web page's
// steps. The report never shows it.
//
// One recorder per build stands behind these calls, as behind the
// platform's: steps_off.cpp in the native program (every call does
// nothing); in the WebAssembly program each call is a record
// (steps_record.h), which steps_wasi.cpp hands to the host (the page's
// worker or node's runner) a block at a time; the page's engine.wasm keeps
// the records for the page; and the tests have their own recorder.
#ifndef GAUSS_JORDAN_STEPS_H
#define GAUSS_JORDAN_STEPS_H

// The kinds of record, as a host reads them: each record is the kind, then
// five doubles (column, row, value, scale factor, measure), each call below
// one record.
enum class StepKind { report = 0, scale = 1, candidate = 2, pivot = 3, multiplier = 4, divisor = 5, check = 6, column = 7 };
constexpr int step_record_doubles = 6;

// A report of size n begins: the steps after it are its own.
void step_report(int n);

// The scale factor of row r of the loaded matrix.
void step_scale(int r, double scale);

// A candidate of the pivot search for column p, in the order compared (row
// p first): its row r, its entry A[r][p], its scale factor and its measure.
void step_candidate(int p, int r, double entry, double scale, double measure);

// The row that the search for column p chose (p itself: no exchange).
void step_pivot(int p, int row);

// The column that complete pivoting's search for column p chose (the
// program's rule chooses none).
void step_column(int p, int column);

// A row operation: row r takes multiplier times row p away (below the
// pivot in the forward phase, above it in the backward one).
void step_multiplier(int p, int r, double multiplier);

// Row r of A and B is divided by its diagonal entry, the divisor.
void step_divisor(int r, double divisor);

// The verification: the largest |P - I| entry of the product P it prints
// (NaN where any entry is NaN).
void step_check(double largest);

// The report is over, its verification made or not (the product may find
// no memory): the host has its steps now.
void step_end();

#endif
