// report.h - the console report: section headers, the pair printout and the
// verification product (texts and stream: output.h; fields: number.h).
#ifndef GAUSS_JORDAN_REPORT_H
#define GAUSS_JORDAN_REPORT_H

#include <cstdint>
#include <string_view>

#include "matrix.h"

// Opening rule, title, section_rule.
void section_header(std::string_view opening_rule, std::string_view title);

// The pair printout: pair_title, then each row of left beside right.
void print_pair(Matrix left, Matrix right, int n);

// The memory of the pair printouts of one size: opened before its first
// printout and closed after its last, so that nothing carries over to the
// next size. While it is open, a row whose values are bit for bit those
// printed in that row the last time gets its saved text instead of being
// formatted again. Without it (closed, another n, or no memory to be had)
// every row is formatted; the printout is the same either way.
void open_pair_memory(int n);
void close_pair_memory();

// Fields that the pair printouts formatted and reused since the memory
// was opened.
struct PairCounts {
    std::uint64_t formatted;
    std::uint64_t reused;
};
PairCounts pair_counts();

// Section 5: the product C x B, computed whole before it is written.
void verify_inverse(Matrix C, Matrix B, int n);

#endif
