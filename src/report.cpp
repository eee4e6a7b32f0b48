// report.cpp - section headers, the pair printout and the verification
// product.
#include "report.h"

#include "number.h"
#include "output.h"

namespace {

// The fields of one row, written straight into the buffer, as many at a
// time as surely fit.
void put_row(const double *row, int n, int decimals)
{
    const int batch = static_cast<int>(output_buffer_size / max_field_size);
    for (int j = 0; j < n; j += batch) {
        int count = n - j < batch ? n - j : batch;
        char *at = reserve_output(static_cast<std::size_t>(count) * max_field_size);
        commit_output(format_fields(row + j, count, decimals, at));
    }
}

} // namespace

void section_header(std::string_view opening_rule, std::string_view title)
{
    put_text(opening_rule);
    put_text(title);
    put_text(text::section_rule);
}

void print_pair(Matrix left, Matrix right, int n)
{
    put_text(text::pair_title);
    for (int i = 0; i < n; ++i) {
        put_row(left[i], n, 5);
        put_text(text::pair_separator);
        put_row(right[i], n, 5);
        put_text("\n");
    }
}

void verify_inverse(Matrix C, Matrix B, int n)
{
    // Memory can run out here too, after the sizes check: the message of a
    // size too large, and the driver goes on with the next prompt.
    Matrix P = new_matrix(n);
    if (P == nullptr) {
        put_text(text::size_too_large);
        return;
    }
    // Each entry is the sum over k from 0 up, from +0.0, every product
    // rounded before it is added. Taking k outside j keeps that order per
    // entry and walks B and P row by row.
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) {
            double c = C[i][k];
            const double *b = B[k];
            double *p = P[i];
            for (int j = 0; j < n; ++j)
                p[j] = p[j] + c * b[j];
        }

    section_header(text::verification_rule, text::verification);
    put_text(text::verification_note);
    for (int i = 0; i < n; ++i) {
        put_row(P[i], n, 4);
        put_text("\n");
    }
    put_text("\n");
    free_matrix(P);
}
