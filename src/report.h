// report.h - the console report: section headers, the pair printout and the
// verification product (texts and stream: output.h; fields: number.h).
#ifndef GAUSS_JORDAN_REPORT_H
#define GAUSS_JORDAN_REPORT_H

#include <string_view>

#include "matrix.h"

// Opening rule, title, section_rule.
void section_header(std::string_view opening_rule, std::string_view title);

// The pair printout: pair_title, then each row of left beside right.
void print_pair(Matrix left, Matrix right, int n);

// Section 5: the product C x B, computed whole before it is written.
void verify_inverse(Matrix C, Matrix B, int n);

#endif
