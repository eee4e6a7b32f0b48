// engine.cpp - Gauss-Jordan elimination with scaled partial pivoting.
//
// Every step is one IEEE double operation in the order written here: the
// build turns off the contraction of a*b-c into a fused multiply-add, which
// would round once instead of twice and change the printed digits. Nothing
// tests for zero: a zero pivot gives infinities and NaNs, which the trace
// shows as they are.
#include "engine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "output.h"
#include "report.h"

// Extended-precision evaluation (the x87 unit of 32-bit x86) rounds each
// result twice, first to 64 bits and then to 53, and prints other digits
// than every other processor.
static_assert(FLT_EVAL_METHOD == 0,
              "doubles must be computed in double precision: build 32-bit x86 "
              "with -msse2 -mfpmath=sse (the project's CMakeLists.txt adds them)");

namespace {

// The largest magnitude of each row of the loaded matrix; the strict
// comparison keeps the first of equal magnitudes, and skips NaNs.
void compute_scale_factors(Matrix A, row_scale s, int n)
{
    for (int r = 0; r < n; ++r) {
        double m = std::fabs(A[r][0]);
        for (int c = 0; c < n; ++c)
            if (std::fabs(A[r][c]) > m)
                m = std::fabs(A[r][c]);
        s[r] = m;
    }
}

// row[k] -= ratio * pivot_row[k] for k in [from, n): the product is rounded
// before the difference. Contiguous and independent per k, so it vectorises
// to the same bits.
void subtract_multiple(double *row, const double *pivot_row, double ratio,
                       int from, int n)
{
    for (int k = from; k < n; ++k)
        row[k] = row[k] - ratio * pivot_row[k];
}

void print_trace(std::string_view label, Matrix A, Matrix B, int n)
{
    put_text(label);
    print_pair(A, B, n);
    put_text("\n");
}

} // namespace

void select_pivot(Matrix A, Matrix B, row_scale s, int n, int i)
{
    // The current row's measure divides after the absolute value, the
    // others' before it; both give the same value for a scale factor >= 0.
    double c = std::fabs(A[i][i]) / s[i];
    int best = i;
    for (int r = i + 1; r < n; ++r) {
        double d = std::fabs(A[r][i] / s[r]);
        // Strict: the upper row wins a tie, and a NaN never wins.
        if (c < d) {
            best = r;
            c = d;
        }
    }
    if (best == i)
        return;
    std::swap_ranges(A[i], A[i] + n, A[best]);
    std::swap_ranges(B[i], B[i] + n, B[best]);
    std::swap(s[i], s[best]);
    print_trace(text::after_exchange, A, B, n);
}

void gauss_jordan(Matrix A, Matrix B, row_scale s, int n)
{
    compute_scale_factors(A, s, n);

    section_header(text::section_rule, text::forward);
    for (int i = 0; i < n - 1; ++i) {
        select_pivot(A, B, s, n, i);
        for (int j = i + 1; j < n; ++j) {
            // The ratio is taken once, before row j changes; A[j][i] then
            // keeps the computed residual, not an assigned zero.
            double r = A[j][i] / A[i][i];
            subtract_multiple(A[j], A[i], r, i, n);
            subtract_multiple(B[j], B[i], r, 0, n);
        }
        print_trace(text::after_elimination, A, B, n);
    }

    section_header(text::section_rule, text::backward);
    for (int p = n - 1; p >= 1; --p) {
        // Rows and columns are independent within one pivot column, so the
        // ascending column order gives the same bits as any other.
        for (int i = p - 1; i >= 0; --i) {
            double r = A[i][p] / A[p][p];
            subtract_multiple(A[i], A[p], r, 0, n);
            subtract_multiple(B[i], B[p], r, 0, n);
        }
        print_trace(text::after_elimination, A, B, n);
    }
}

void normalize_rows(Matrix A, Matrix B, int n)
{
    for (int i = 0; i < n; ++i) {
        // Taken once: dividing A[i][i] by itself first would change the
        // divisor of the rest of the row.
        double x = A[i][i];
        for (int j = 0; j < n; ++j) {
            A[i][j] = A[i][j] / x;
            B[i][j] = B[i][j] / x;
        }
    }
}
