// decimal.h - the numbers of the data file: the scanner of one decimal
// number and its exact conversion to the nearest double.
#ifndef GAUSS_JORDAN_DECIMAL_H
#define GAUSS_JORDAN_DECIMAL_H

#include <cstdint>

#include "scan.h"

// A number, as the syntax of the data file has it: sign, digits, point,
// digits, exponent, after any blanks. Without a digit, value keeps its
// value, and what was taken (a sign, a point) is used up. Any number of
// digits converts exactly in fixed memory; beyond the double range the value
// is infinite or zero. True when a number was read (the matrix's reader
// does not look; the data file's check does).
bool read_number(ByteSource &data, double &value);

// The same number as k-digit arithmetic takes it: its exact decimal value
// rounded to `digits` significant digits (half away from zero, or chopped
// toward zero), then the nearest double to that. With digits 0 it is
// read_number.
bool read_number_to(ByteSource &data, double &value, int digits, bool chopping);

// The nearest double to the decimal 0.d1 d2 ... x 10^exponent, its count
// digits given as ASCII, the first of them not 0: infinite or zero beyond
// the double's range, as a number of the data file is. With round_to, the
// decimal is first rounded to that many significant digits, half away
// from zero or chopped toward zero, as read_number_to rounds a number of
// the data file: the one rounding of k-digit arithmetic (arithmetic.h).
double nearest_double(bool negative, const char *digits, int count, std::int64_t exponent, int round_to = 0,
                      bool chopping = false);

#endif
