// driver.h - the interactive driver: banner, size prompt, one report per
// size until -1.
#ifndef GAUSS_JORDAN_DRIVER_H
#define GAUSS_JORDAN_DRIVER_H

#include "scan.h"

// Writes the prompt and reads sizes until one is usable: -1 (also when the
// console input has ended) or a size whose matrices fit in memory. Refused
// answers get their message and the prompt again.
int read_matrix_size(ByteSource &console);

// One size's whole report: load, sections 1 to 5.
void run_iteration(int n);

#endif
