// decimal.h - the numbers of the data file: the scanner of one decimal
// number and its exact conversion to the nearest double.
#ifndef GAUSS_JORDAN_DECIMAL_H
#define GAUSS_JORDAN_DECIMAL_H

#include "scan.h"

// A number, as the syntax of the data file has it: sign, digits, point,
// digits, exponent, after any blanks. Without a digit, value keeps its
// value, and what was taken (a sign, a point) is used up. Any number of
// digits converts exactly in fixed memory; beyond the double range the value
// is infinite or zero. True when a number was read (the matrix's reader
// does not look; the data file's check does).
bool read_number(ByteSource &data, double &value);

#endif
