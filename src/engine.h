// engine.h - the inversion engine: Gauss-Jordan elimination with scaled
// partial pivoting in IEEE double, and its trace of every exchange and
// elimination pass; the program's instance of elimination.h.
#ifndef GAUSS_JORDAN_ENGINE_H
#define GAUSS_JORDAN_ENGINE_H

#include "matrix.h"

// Reduces A to a diagonal and applies every row operation to B as well;
// writes the "2. Forward" and "3. Backward" sections. s receives the scale
// factors, one per row, and moves with the rows.
void gauss_jordan(Matrix A, Matrix B, row_scale s, int n);

// Divides every row of A and B by that row's diagonal entry of A.
void normalize_rows(Matrix A, Matrix B, int n);

#endif
