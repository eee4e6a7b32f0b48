// engine.cpp - Gauss-Jordan elimination with scaled partial pivoting.
//
// Every step is one IEEE double operation in the order written here: the
// build turns off the contraction of a*b-c into a fused multiply-add, which
// would round once instead of twice and change the printed digits. No
// pivot is checked for zero: a zero pivot gives infinities and NaNs, which
// the trace shows as they are.
#include "engine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "output.h"
#include "report.h"
#include "steps.h"

// Extended-precision evaluation (the x87 unit of 32-bit x86) rounds each
// result twice, first to 64 bits and then to 53, and prints other digits
// than every other processor. MSVC may leave FLT_EVAL_METHOD undefined; its
// 32-bit x86 builds use SSE2 unless told /arch:IA32.
#if defined(FLT_EVAL_METHOD)
static_assert(FLT_EVAL_METHOD == 0,
              "doubles must be computed in double precision: build 32-bit x86 "
              "with -msse2 -mfpmath=sse (the project's CMakeLists.txt adds them)");
#elif defined(_M_IX86) && (!defined(_M_IX86_FP) || _M_IX86_FP < 2)
#error "doubles must be computed in double precision: build 32-bit x86 with /arch:SSE2"
#endif

namespace {

// The largest magnitude of each row of the loaded matrix. The search starts
// from the row's first entry and replaces it only by a strictly larger one:
// of equal magnitudes the first stays, a NaN later in the row is skipped,
// and a NaN in the first entry stays the row's scale factor.
void compute_scale_factors(Matrix A, row_scale s, int n)
{
    for (int r = 0; r < n; ++r) {
        double largest = std::fabs(A[r][0]);
        for (int k = 0; k < n; ++k)
            if (std::fabs(A[r][k]) > largest)
                largest = std::fabs(A[r][k]);
        s[r] = largest;
        step_scale(r, largest);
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

void print_trace(const Text &label, Matrix A, Matrix B, int n)
{
    put_text(label);
    print_pair(A, B, n);
    put_text(texts::line_end);
}

// Names, the same in every function here: p is the pivot's row and column,
// r a row, k a column.

// The pivot search for column p among rows p to n-1, and the exchange of
// the chosen row into row p with its trace.
void select_pivot(Matrix A, Matrix B, row_scale s, int n, int p)
{
    // The current row's measure divides after the absolute value, the
    // others' before it; both give the same value for a scale factor >= 0.
    double best_measure = std::fabs(A[p][p]) / s[p];
    int best = p;
    step_candidate(p, p, A[p][p], s[p], best_measure);
    for (int r = p + 1; r < n; ++r) {
        double measure = std::fabs(A[r][p] / s[r]);
        step_candidate(p, r, A[r][p], s[r], measure);
        // Strict: the upper row wins a tie, and a NaN never wins.
        if (best_measure < measure) {
            best = r;
            best_measure = measure;
        }
    }
    step_pivot(p, best);
    if (best == p)
        return;
    std::swap_ranges(A[p], A[p] + n, A[best]);
    std::swap_ranges(B[p], B[p] + n, B[best]);
    std::swap(s[p], s[best]);
    print_trace(texts::after_exchange, A, B, n);
}

} // namespace

void gauss_jordan(Matrix A, Matrix B, row_scale s, int n)
{
    step_report(n);
    compute_scale_factors(A, s, n);

    section_header(texts::section_rule, texts::forward);
    for (int p = 0; p < n - 1; ++p) {
        select_pivot(A, B, s, n, p);
        for (int r = p + 1; r < n; ++r) {
            // The ratio is taken once, before row r changes; A[r][p] then
            // keeps the computed residual, not an assigned zero.
            double ratio = A[r][p] / A[p][p];
            step_multiplier(p, r, ratio);
            subtract_multiple(A[r], A[p], ratio, p, n);
            subtract_multiple(B[r], B[p], ratio, 0, n);
        }
        print_trace(texts::after_elimination, A, B, n);
    }

    section_header(texts::section_rule, texts::backward);
    for (int p = n - 1; p >= 1; --p) {
        // Rows and columns are independent within one pivot column, so the
        // ascending column order gives the same bits as any other.
        for (int r = p - 1; r >= 0; --r) {
            double ratio = A[r][p] / A[p][p];
            step_multiplier(p, r, ratio);
            subtract_multiple(A[r], A[p], ratio, 0, n);
            subtract_multiple(B[r], B[p], ratio, 0, n);
        }
        print_trace(texts::after_elimination, A, B, n);
    }
}

void normalize_rows(Matrix A, Matrix B, int n)
{
    for (int r = 0; r < n; ++r) {
        // Taken once: dividing A[r][r] by itself first would change the
        // divisor of the rest of the row.
        double pivot = A[r][r];
        step_divisor(r, pivot);
        for (int k = 0; k < n; ++k) {
            A[r][k] = A[r][k] / pivot;
            B[r][k] = B[r][k] / pivot;
        }
    }
}
