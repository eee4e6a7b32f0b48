// report.h - the console report: section headers, the pair printout and the
// verification product (texts and stream: output.h; fields: number.h).
#ifndef GAUSS_JORDAN_REPORT_H
#define GAUSS_JORDAN_REPORT_H

#include <cstdint>

#include "matrix.h"
#include "texts.h"

// The sections of a report, in the order written; the page names them in
// this order (web/report/layout.cpp writes its table from them).
enum class Section { original, forward, backward, result, verification };
constexpr Section last_section = Section::verification;

// A section's title: "1. Original", ...
constexpr const Text &section_title(Section section)
{
    return section == Section::original   ? texts::original
           : section == Section::forward  ? texts::forward
           : section == Section::backward ? texts::backward
           : section == Section::result   ? texts::result
                                          : texts::verification;
}

// Opening rule, the section's title, section_rule.
void section_header(const Text &opening_rule, Section section);

// The pair printout: pair_title, then each row of left beside right.
void print_pair(Matrix left, Matrix right, int n);

// The saved rows of the pair printouts of one size: opened before its first
// printout and closed after its last, so that nothing carries over to the
// next size. While they are open, a side of a row whose values are bit for
// bit those printed in that place the last time takes the saved text instead
// of being formatted again. Without them (closed, another n, or the
// allocation failed) every row is formatted; the printout is the same
// either way.
void open_saved_rows(int n);
void close_saved_rows();
std::uint64_t saved_rows_size(int n);   // bytes of the saved rows of size n, open or not

// The fields of the pair sides written through the saved rows since they
// were opened: formatted, and copied from the saved text. Zero while closed.
struct SavedRowCounts {
    std::uint64_t formatted;
    std::uint64_t reused;
};
SavedRowCounts saved_row_counts();

// Section 5: the product C x B, computed whole before it is written.
void verify_inverse(Matrix C, Matrix B, int n);

#endif
