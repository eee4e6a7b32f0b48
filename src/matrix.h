// matrix.h - the matrix store and the data file matrix.txt.
#ifndef GAUSS_JORDAN_MATRIX_H
#define GAUSS_JORDAN_MATRIX_H

#include <cstddef>

#include "scan.h"

// A square table of n x n doubles, M[i][j] for row i and column j. One
// allocation holds the row table and the n x n entries behind it; the row
// references point into that block and never change. The size is not
// recorded: every operation takes n beside the matrix.
typedef double **Matrix;

// One scale factor per row.
typedef double *row_scale;

// All entries +0.0; a null result when the memory cannot be had.
Matrix new_matrix(int n);
// The bytes new_matrix takes for that many rows (the row table, then the
// entries); 0 when they are more than a size_t counts.
std::size_t matrix_bytes(std::size_t rows);
row_scale new_vector(int n);
void free_matrix(Matrix M);
void free_vector(row_scale s);

void set_identity(Matrix M, int n);
void copy_matrix(Matrix source, Matrix destination, int n);

// Fills M from the first n*n numbers of "matrix.txt" in the current folder.
// When the file cannot be opened, or a read of it fails, it writes its
// message and ends the program with status 101.
void load_matrix_file(Matrix M, int n);

// The reader itself, on any byte stream read as a text file (the byte 0x1A
// ends the data): the first n*n numbers in row-major order; entries that no
// number reaches keep their value.
void read_matrix(ByteSource &data, Matrix M, int n);

// The same, each number rounded to `digits` significant digits as k-digit
// arithmetic takes it (decimal.h's read_number_to); digits 0 is read_matrix.
void read_matrix_to(ByteSource &data, Matrix M, int n, int digits, bool chopping);

#endif
