// report.cpp - section headers, the pair printout and the verification
// product.
#include "report.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "number.h"
#include "output.h"
#include "steps.h"

namespace {

// The fields of one row, written straight into the buffer, as many at a
// time as surely fit.
void put_row(const double *row, int n, FieldFormat format)
{
    const int batch = static_cast<int>(output_buffer_size / max_field_size);
    for (int j = 0; j < n; j += batch) {
        int count = n - j < batch ? n - j : batch;
        char *at = reserve_output(static_cast<std::size_t>(count) * max_field_size);
        commit_output(format_fields(row + j, count, format, at));
    }
}

// The one state the report keeps between its calls, for one size. Per row
// of the pair printout and per side, the values last printed in that place
// and their text, n fields of ten columns. A field's text is a function of
// its value alone, so a saved text is right for any row of the same bits,
// whichever matrix holds it and whatever changed it; each side always holds
// values beside their own text, from the zeros it starts with on.
struct SavedRows {
    int n;              // 0: closed
    double *values;     // 2n per row: the left side, then the right
    char *texts;        // 20n per row, the same way
    SavedRowCounts counts;
};

SavedRows saved;

// The most that one side of a pair row can take: n of the widest fields.
// A side is formatted in one piece so that its text can be saved from the
// buffer; sizes whose sides may not fit get no saved rows.
std::size_t widest_side(int n) { return static_cast<std::size_t>(n) * max_field_size; }

void put_side(const double *row, double *saved_values, char *saved_text, int n)
{
    char *at = reserve_output(widest_side(n));
    SideWritten side = format_pair_side(row, saved_values, saved_text, n, at);
    commit_output(side.length);
    (side.reused ? saved.counts.reused : saved.counts.formatted) += static_cast<std::uint64_t>(n);
}

// The largest |P - I| entry, for the step log's one-number check of the
// product: NaN as soon as one entry is NaN, which no comparison would keep.
double largest_deviation(Matrix P, int n)
{
    double largest = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double deviation = std::fabs(P[i][j] - (i == j ? 1.0 : 0.0));
            if (std::isnan(deviation) || deviation > largest)
                largest = deviation;
            if (std::isnan(largest))
                return largest;
        }
    return largest;
}

} // namespace

void section_header(const Text &opening_rule, Section section)
{
    put_text(opening_rule);
    put_text(section_title(section));
    put_text(texts::section_rule);
}

void print_pair(Matrix left, Matrix right, int n)
{
    put_text(texts::pair_title);
    bool remembered = saved.n == n;
    std::size_t size = static_cast<std::size_t>(n > 0 ? n : 0);
    for (std::size_t i = 0; i < size; ++i) {
        if (remembered) {
            double *values = saved.values + 2 * size * i;
            char *texts = saved.texts + 2 * size * field_width * i;
            put_side(left[i], values, texts, n);
            put_text(texts::pair_separator);
            put_side(right[i], values + size, texts + size * field_width, n);
        } else {
            put_row(left[i], n, FieldFormat::pair_entry);
            put_text(texts::pair_separator);
            put_row(right[i], n, FieldFormat::pair_entry);
        }
        put_text(texts::line_end);
    }
}

// A failed allocation only leaves them closed.
void open_saved_rows(int n)
{
    close_saved_rows();
    if (n <= 0 || widest_side(n) > output_buffer_size)
        return;
    std::size_t places = 2 * static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    saved.values = static_cast<double *>(std::calloc(places, sizeof(double)));
    saved.texts = static_cast<char *>(std::malloc(places * field_width));
    if (saved.values == nullptr || saved.texts == nullptr) {
        close_saved_rows();
        return;
    }
    // Every place starts as +0.0 beside its text.
    char zero[max_field_size];
    format_field(0.0, FieldFormat::pair_entry, zero);
    for (std::size_t place = 0; place < places; ++place)
        std::memcpy(saved.texts + place * field_width, zero, field_width);
    saved.n = n;
}

void close_saved_rows()
{
    std::free(saved.values);
    std::free(saved.texts);
    saved = SavedRows{};
}

SavedRowCounts saved_row_counts() { return saved.counts; }

std::uint64_t saved_rows_size(int n)
{
    std::uint64_t places = 2 * static_cast<std::uint64_t>(n > 0 ? n : 0) * static_cast<std::uint64_t>(n > 0 ? n : 0);
    return places * (sizeof(double) + field_width);
}

void verify_inverse(Matrix C, Matrix B, int n)
{
    // Memory can run out here too, after the sizes check: the message of a
    // size too large, and the driver goes on with the next prompt.
    Matrix P = new_matrix(n);
    if (P == nullptr) {
        put_text(texts::size_too_large);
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

    step_check(largest_deviation(P, n));

    section_header(texts::verification_rule, Section::verification);
    put_text(texts::verification_note);
    for (int i = 0; i < n; ++i) {
        put_row(P[i], n, FieldFormat::product_entry);
        put_text(texts::line_end);
    }
    put_text(texts::line_end);
    free_matrix(P);
}
