// elimination.cpp - Gauss-Jordan elimination over its pivot rule, its
// arithmetic and a slip.
//
// In IEEE double every step is one double operation in the order written
// here: the build turns off the contraction of a*b-c into a fused
// multiply-add, which would round once instead of twice and change the
// printed digits. No pivot is checked for zero: a zero pivot gives
// infinities and NaNs, which the trace shows as they are.
#include "elimination.h"

#include <algorithm>
#include <cmath>

#include "steps.h"

namespace {

// Names, the same in every function here: p is the pivot's row and column,
// r a row, k a column.

// The slip of the method where it is made in this phase and column, else none.
Slip slip_in(const Method &method, Phase phase, int p)
{
    bool here = method.slip_phase == phase &&
                (phase == Phase::scales || phase == Phase::divisions || method.slip_column == p);
    return here ? method.slip : Slip::none;
}

// The largest magnitude of a row (or its largest entry, without absolute
// values). The search starts from the row's first entry and replaces it
// only by a strictly larger one: of equal magnitudes the first stays, a NaN
// later in the row is skipped, and a NaN in the first entry stays.
double largest_of(const double *row, int n, bool absolute)
{
    double largest = absolute ? std::fabs(row[0]) : row[0];
    for (int k = 0; k < n; ++k) {
        double magnitude = absolute ? std::fabs(row[k]) : row[k];
        if (magnitude > largest)
            largest = magnitude;
    }
    return largest;
}

// row[k] -= ratio * pivot_row[k] for k in [from, n). In IEEE double the
// product is rounded before the difference; contiguous and independent per
// k, the loop vectorises to the same bits.
void subtract_doubles(double *row, const double *pivot_row, double ratio, int from, int n)
{
    for (int k = from; k < n; ++k)
        row[k] = row[k] - ratio * pivot_row[k];
}

void subtract_multiple(double *row, const double *pivot_row, double ratio, int from, int n, Arithmetic arithmetic)
{
    if (arithmetic.digits == 0) {
        subtract_doubles(row, pivot_row, ratio, from, n);
        return;
    }
    for (int k = from; k < n; ++k)
        row[k] = difference(arithmetic, row[k], product(arithmetic, ratio, pivot_row[k]));
}

// A quotient in the arithmetic: in IEEE double the one division, inline.
inline double divided(Arithmetic arithmetic, double a, double b)
{
    return arithmetic.digits == 0 ? a / b : quotient(arithmetic, a, b);
}

void tell(Trace trace, TraceEvent event, Matrix A, Matrix B, int n, int p)
{
    if (trace.after != nullptr)
        trace.after(event, A, B, n, p, trace.context);
}

// The search of the scaled rule (the program's) for column p, with the
// slips that change it: which scale factors, which measures, which rows,
// which of a tie. The current row's measure divides after the absolute
// value, the others' before it: both give the same value for a scale
// factor >= 0, and the same bits as the program has always had.
int scaled_search(Matrix A, Workspace &work, int n, int p, const Method &method, Slip slip)
{
    Arithmetic arithmetic = method.arithmetic;
    const double *scales = slip == Slip::scales_unmoved ? work.loaded_scales : work.s;
    int first = slip == Slip::rows_above ? 0 : p;
    int best = first;
    double best_measure = 0.0;
    // Without absolute values, the scale factors are the rows' largest
    // entries, as the slip at the scale factors takes them.
    if (slip == Slip::no_absolute && work.signed_scales != nullptr)
        scales = work.signed_scales;
    for (int r = first; r < n; ++r) {
        double scale = slip == Slip::scales_again ? largest_of(A[r], n, true) : scales[r];
        double measure = slip == Slip::unscaled ? std::fabs(A[r][p])
                         : slip == Slip::no_absolute ? divided(arithmetic, A[r][p], scale)
                         : r == first ? divided(arithmetic, std::fabs(A[r][p]), scale)
                                      : std::fabs(divided(arithmetic, A[r][p], scale));
        step_candidate(p, r, A[r][p], scale, measure);
        // Strict: the upper row wins a tie, and a NaN never wins; the slip
        // takes the lower.
        if (r == first)
            best_measure = measure;
        else if (slip == Slip::lower_of_tie ? best_measure <= measure : best_measure < measure) {
            best = r;
            best_measure = measure;
        }
    }
    return best;
}

// The search of the other rules for column p: the row, and for complete
// pivoting the column.
int other_search(Matrix A, int n, int p, PivotRule rule, int &column)
{
    column = p;
    if (rule == PivotRule::none) {
        for (int r = p; r < n; ++r) {
            step_candidate(p, r, A[r][p], 1.0, std::fabs(A[r][p]));
            if (A[r][p] != 0.0)
                return r;
        }
        return p;
    }
    int best = p;
    double best_measure = std::fabs(A[p][p]);
    int last_column = rule == PivotRule::complete ? n - 1 : p;
    for (int k = p; k <= last_column; ++k)
        for (int r = p; r < n; ++r) {
            double measure = std::fabs(A[r][k]);
            if (k == p)
                step_candidate(p, r, A[r][p], 1.0, measure);
            if (best_measure < measure) {
                best = r;
                column = k;
                best_measure = measure;
            }
        }
    return best;
}

// The pivot search for column p among rows p to n-1 (and columns, for
// complete pivoting), and the exchange of the chosen row into row p.
void select_pivot(Matrix A, Matrix B, Workspace &work, int n, int p, const Method &method, Trace trace)
{
    Slip slip = slip_in(method, Phase::forward, p);
    int column = p;
    int best = method.rule == PivotRule::scaled ? scaled_search(A, work, n, p, method, slip)
                                                : other_search(A, n, p, method.rule, column);
    step_pivot(p, best);
    if (method.rule == PivotRule::complete) {
        work.columns[p] = column;
        step_column(p, column);
        if (column != p)
            for (int r = 0; r < n; ++r)
                std::swap(A[r][p], A[r][column]);
    }
    if (best == p) {
        if (column != p)
            tell(trace, TraceEvent::exchange, A, B, n, p);
        return;
    }
    std::swap_ranges(A[p], A[p] + n, A[best]);
    if (slip != Slip::unexchanged_right)
        std::swap_ranges(B[p], B[p] + n, B[best]);
    std::swap(work.s[p], work.s[best]);
    if (work.signed_scales != nullptr)
        std::swap(work.signed_scales[p], work.signed_scales[best]);
    tell(trace, TraceEvent::exchange, A, B, n, p);
}

// One row operation: row r takes the multiplier times row p away, from
// column `from` of A and every column of B. The multiplier is taken once,
// before row r changes; in IEEE double A[r][p] then keeps the computed
// residual, not an assigned zero, and in k-digit arithmetic it is 0, as a
// student writes it, whatever the slip, but for the two slips after which
// the formula leaves another figure there (2 a_rp under the sign slip).
void eliminate_row(Matrix A, Matrix B, int n, int p, int r, int from, const Method &method, Slip slip)
{
    Arithmetic arithmetic = method.arithmetic;
    double ratio = slip == Slip::upside_down ? divided(arithmetic, A[p][p], A[r][p])
                                             : divided(arithmetic, A[r][p], A[p][p]);
    step_multiplier(p, r, ratio);
    double applied = slip == Slip::sign ? -ratio : ratio;
    subtract_multiple(A[r], A[p], applied, from, n, arithmetic);
    if (slip != Slip::left_only)
        subtract_multiple(B[r], B[p], applied, 0, n, arithmetic);
    if (arithmetic.digits != 0 && slip != Slip::sign && slip != Slip::upside_down)
        A[r][p] = 0.0;
}

// The pivot row divided by its pivot, before the pass (the slip
// divide_first).
void divide_row(Matrix A, Matrix B, int n, int p, Arithmetic arithmetic)
{
    double pivot = A[p][p];
    for (int k = 0; k < n; ++k) {
        A[p][k] = divided(arithmetic, A[p][k], pivot);
        B[p][k] = divided(arithmetic, B[p][k], pivot);
    }
}

} // namespace

void compute_scale_factors(Matrix A, Workspace &work, int n, const Method &method)
{
    bool absolute = slip_in(method, Phase::scales, 0) != Slip::no_absolute;
    for (int r = 0; r < n; ++r) {
        double largest = largest_of(A[r], n, absolute);
        work.s[r] = largest;
        if (work.loaded_scales != nullptr)
            work.loaded_scales[r] = largest;
        if (work.signed_scales != nullptr)
            work.signed_scales[r] = largest_of(A[r], n, false);
        step_scale(r, largest);
    }
}

void search_column(Matrix A, Matrix B, Workspace &work, int n, int p, const Method &method, Trace trace)
{
    select_pivot(A, B, work, n, p, method, trace);
}

void pass_below(Matrix A, Matrix B, int n, int p, const Method &method, Trace trace)
{
    Slip slip = slip_in(method, Phase::forward, p);
    if (slip == Slip::divide_first)
        divide_row(A, B, n, p, method.arithmetic);
    for (int r = p + 1; r < n; ++r)
        eliminate_row(A, B, n, p, r, p, method, slip);
    tell(trace, TraceEvent::forward_pass, A, B, n, p);
}

void pass_above(Matrix A, Matrix B, int n, int p, const Method &method, Trace trace)
{
    Slip slip = slip_in(method, Phase::backward, p);
    if (slip == Slip::divide_first)
        divide_row(A, B, n, p, method.arithmetic);
    // Rows and columns are independent within one pivot column, so the
    // ascending column order gives the same bits as any other.
    for (int r = p - 1; r >= 0; --r)
        eliminate_row(A, B, n, p, r, 0, method, slip);
    tell(trace, TraceEvent::backward_pass, A, B, n, p);
}

// The order divide_first's pass of column p: the pivot row divided by its
// pivot (told as the divisions tell a divisor), then every other row,
// above and below, cleared by the row it leaves, each whole, in the order
// of the rows.
void pass_whole(Matrix A, Matrix B, int n, int p, const Method &method, Trace trace)
{
    Slip slip = slip_in(method, Phase::forward, p);
    step_divisor(p, A[p][p]);
    if (slip == Slip::left_only) {
        double pivot = A[p][p];
        for (int k = 0; k < n; ++k)
            A[p][k] = divided(method.arithmetic, A[p][k], pivot);
    } else {
        divide_row(A, B, n, p, method.arithmetic);
    }
    for (int r = 0; r < n; ++r)
        if (r != p)
            eliminate_row(A, B, n, p, r, 0, method, slip);
    tell(trace, TraceEvent::forward_pass, A, B, n, p);
}

void forward_phase(Matrix A, Matrix B, Workspace &work, int n, const Method &method, Trace trace)
{
    if (method.order == Order::divide_first) {
        for (int p = 0; p < n; ++p) {
            if (p < n - 1)
                search_column(A, B, work, n, p, method, trace);
            pass_whole(A, B, n, p, method, trace);
        }
        return;
    }
    for (int p = 0; p < n - 1; ++p) {
        search_column(A, B, work, n, p, method, trace);
        pass_below(A, B, n, p, method, trace);
    }
}

void backward_phase(Matrix A, Matrix B, int n, const Method &method, Trace trace)
{
    if (method.order == Order::divide_first)
        return;
    for (int p = n - 1; p >= 1; --p)
        pass_above(A, B, n, p, method, trace);
}

void divide_rows(Matrix A, Matrix B, const Workspace &work, int n, const Method &method)
{
    Arithmetic arithmetic = method.arithmetic;
    bool right = slip_in(method, Phase::divisions, 0) != Slip::left_only;
    for (int r = 0; r < n && method.order == Order::divisions_last; ++r) {
        // Taken once: dividing A[r][r] by itself first would change the
        // divisor of the rest of the row.
        double pivot = A[r][r];
        step_divisor(r, pivot);
        if (arithmetic.digits == 0) {
            for (int k = 0; k < n; ++k) {
                A[r][k] = A[r][k] / pivot;
                if (right)
                    B[r][k] = B[r][k] / pivot;
            }
        } else {
            for (int k = 0; k < n; ++k) {
                A[r][k] = quotient(arithmetic, A[r][k], pivot);
                if (right)
                    B[r][k] = quotient(arithmetic, B[r][k], pivot);
            }
        }
    }
    // The columns exchanged last are put back first: B is then the
    // inverse of A itself, not of A with its columns exchanged.
    if (method.rule == PivotRule::complete)
        for (int p = n - 2; p >= 0; --p)
            if (work.columns[p] != p)
                std::swap_ranges(B[p], B[p] + n, B[work.columns[p]]);
}
