// driver.h - the interactive driver: banner, size prompt, one report per
// size until -1.
#ifndef GAUSS_JORDAN_DRIVER_H
#define GAUSS_JORDAN_DRIVER_H

#include "matrix.h"
#include "report.h"
#include "scan.h"

// The whole session: the banner, then a report for every size the console
// answers, until -1 or the end of its input; the program's exit status.
int run_program();

// Writes the prompt and reads sizes until one is usable: -1 (also when the
// console input has ended) or a size whose matrices fit in memory. Refused
// answers get their message and the prompt again.
int read_matrix_size(ByteSource &console);

// One size's whole report: A loaded from the data file, then report_matrix.
void run_iteration(int n);

// The sections of one size for A as loaded: B made the identity and C the
// copy of A, the saved rows of the printouts opened where they fit (never
// when saved_rows is false), sections 1 to 5; A ends as the identity. The
// fields that the printouts formatted and reused, which only the tests and
// the benchmarks look at.
SavedRowCounts report_matrix(Matrix A, int n, bool saved_rows = true);

#endif
