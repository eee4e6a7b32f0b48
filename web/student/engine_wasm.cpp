// engine_wasm.cpp - the elimination over its rules (src/elimination.h) as
// the page's WebAssembly module, engine.wasm: the program's own code, run
// beside the report and never in it, to set the strategies side by side in
// a textbook's arithmetic and to rerun a step of a student's with one
// change. The page puts the data file's bytes where room() gives, then
// calls run(); what the run did lies in the exported blocks: its step log's
// records (as the program's, src/steps.h), the matrices it left, the pair
// after the step asked for, the matrix as read, and the largest entry of A
// after each pass.
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "arithmetic.h"

#include "elimination.h"
#include "engine_wasm.h"
#include "matrix.h"
#include "scan.h"
#include "steps_record.h"

// The module reads a block of memory and never a file (the C library's
// strtod, which the reader's converter uses, scans through a stream and so
// links its reads, which it never makes).
long read_bytes(int, unsigned char *, std::size_t) { return -1; }

namespace {

constexpr int most_size = engine_most_size;
constexpr std::size_t most_records = 4096;

// The one state of the module: the last run's results, which the page reads.
struct Results {
    double records[most_records * step_record_doubles];
    std::size_t count;
    double loaded[most_size * most_size];      // A as read, rounded to the run's digits
    double left[most_size * most_size];        // A after the divisions
    double right[most_size * most_size];       // B after the divisions: the inverse
    double pair[2 * most_size * most_size];    // A then B after the step asked for
    double largest[most_size];                 // the largest |a_ij| as loaded, then after each forward pass
    double pivots[most_size];                  // each column's pivot, as the passes below and above divide by it
    TraceEvent event;                          // the step asked for: its event and column
    int column;
    unsigned char *file;
    std::size_t room;
};

Results results;

// The largest |a_ij|: NaN once any entry is NaN, which no comparison would keep.
double largest_entry(Matrix A, int n)
{
    double largest = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double magnitude = std::fabs(A[i][j]);
            if (std::isnan(magnitude) || magnitude > largest)
                largest = magnitude;
            if (std::isnan(largest))
                return largest;
        }
    return largest;
}

void copy_pair(Matrix A, Matrix B, int n)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            results.pair[i * n + j] = A[i][j];
            results.pair[n * n + i * n + j] = B[i][j];
        }
}

void traced(TraceEvent event, Matrix A, Matrix B, int n, int p, void *)
{
    if (event == TraceEvent::forward_pass) {
        results.largest[p + 1] = largest_entry(A, n);
        results.pivots[p] = A[p][p];
    }
    if (event == results.event && p == results.column)
        copy_pair(A, B, n);
}

} // namespace

// The step log of this module (steps_record.h): each record kept for the
// page, and no more than the block holds.
void keep_step_record(const double (&record)[step_record_doubles])
{
    if (results.count == most_records)
        return;
    double *at = results.records + results.count * step_record_doubles;
    for (int k = 0; k < step_record_doubles; ++k)
        at[k] = record[k];
    ++results.count;
}

// Room for a data file of size bytes; null where there is none.
extern "C" __attribute__((export_name("room"))) unsigned char *room(std::size_t size)
{
    if (size > results.room) {
        std::free(results.file);
        results.file = static_cast<unsigned char *>(std::malloc(size > 0 ? size : 1));
        results.room = results.file == nullptr ? 0 : size;
    }
    return results.file;
}

namespace {

// What run() and step() both refuse, or 0: a value outside its range is
// never cast into an enum, nor met by a loop that would not end (the
// k-digit arithmetic's powers of ten end at 18 digits).
int refusal(int n, int rule, int digits, int slip, int phase, int order)
{
    if (n < 1 || n > most_size)
        return static_cast<int>(Refusal::size);
    if (rule < 0 || rule > static_cast<int>(last_rule))
        return static_cast<int>(Refusal::rule);
    if (digits != 0 && (digits < fewest_digits || digits > most_digits))
        return static_cast<int>(Refusal::digits);
    if (slip < 0 || slip > static_cast<int>(last_slip))
        return static_cast<int>(Refusal::slip);
    if (phase < 0 || phase > static_cast<int>(last_phase))
        return static_cast<int>(Refusal::phase);
    if (order < 0 || order > static_cast<int>(last_order))
        return static_cast<int>(Refusal::order);
    return 0;
}

// A figure of a state as the arithmetic takes it: a k-digit number is its
// own product with 1, and any other value goes to the k-digit number
// nearest it; in IEEE double, itself.
double taken(Arithmetic arithmetic, double value)
{
    return arithmetic.digits == 0 ? value : product(arithmetic, value, 1.0);
}

} // namespace

// One run on the first size bytes of the room, of size n: the rule (0 none,
// 1 partial, 2 scaled, 3 complete), the digits (0: IEEE double, else
// fewest_digits to most_digits) and whether they are chopped, the slip
// (Slip's order) with its phase (Phase's order) and column, and the step
// whose pair is kept (KeptStep: a trace event, the divisions or none) and
// its column; whether the slip no_absolute in a search takes the scale
// factors without absolute values too (the student's own signed s_r) or
// as the rule has them; and the order of the divisions (Order). The count
// of records, or a Refusal.
extern "C" __attribute__((export_name("run"))) int run(std::size_t size, int n, int rule, int digits, int chopping,
                                                      int slip, int phase, int slip_column, int event, int column,
                                                      int signed_scales_too, int order)
{
    if (int refused = refusal(n, rule, digits, slip, phase, order))
        return refused;
    if (size > results.room)
        return static_cast<int>(Refusal::size);
    if (event < static_cast<int>(KeptStep::none) || event > static_cast<int>(KeptStep::divisions))
        return static_cast<int>(Refusal::kept);
    Method method{static_cast<PivotRule>(rule), Arithmetic{digits, chopping != 0}, static_cast<Slip>(slip),
                  static_cast<Phase>(phase), slip_column, static_cast<Order>(order)};
    results.count = 0;
    results.event = static_cast<TraceEvent>(event);
    results.column = column;
    for (double &value : results.pair)
        value = 0.0;
    Matrix A = new_matrix(n), B = new_matrix(n);
    row_scale s = new_vector(n), loaded_scales = new_vector(n), signed_scales = new_vector(n);
    int *columns = static_cast<int *>(std::calloc(static_cast<std::size_t>(n), sizeof(int)));
    if (A == nullptr || B == nullptr || s == nullptr || loaded_scales == nullptr || signed_scales == nullptr ||
        columns == nullptr)
        std::abort();
    ByteSource data;
    open_memory_source(data, results.file, size);
    read_matrix_to(data, A, n, digits, chopping != 0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            results.loaded[i * n + j] = A[i][j];
    set_identity(B, n);
    Workspace work{s, loaded_scales, columns, signed_scales_too != 0 ? signed_scales : nullptr};
    Trace trace{traced, nullptr};
    step_report(n);
    results.largest[0] = largest_entry(A, n);
    compute_scale_factors(A, work, n, method);
    forward_phase(A, B, work, n, method, trace);
    results.pivots[n - 1] = A[n - 1][n - 1];
    backward_phase(A, B, n, method, trace);
    divide_rows(A, B, work, n, method);
    if (event == static_cast<int>(KeptStep::divisions))
        copy_pair(A, B, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            results.left[i * n + j] = A[i][j];
            results.right[i * n + j] = B[i][j];
        }
    std::free(columns);
    free_vector(signed_scales);
    free_vector(loaded_scales);
    free_vector(s);
    free_matrix(B);
    free_matrix(A);
    return static_cast<int>(results.count);
}

// The state that step() runs from, which the page writes: A, then B (n x n
// each, row by row), then the scale factors of the rows at each place, of
// the loaded rows where they were loaded, and without absolute values.
// step() leaves the state after the step in the same place.
double state_block[2 * most_size * most_size + 3 * most_size];

extern "C" __attribute__((export_name("state"))) double *state() { return state_block; }

// One step of size n from the state: the method as run() takes it, the
// step (OneStep) and its column. In k-digit arithmetic every entry of the
// state is first rounded to its digits, as a student's figures are taken.
// The step's records (a search's candidates and pivot, a pass's
// multipliers, the divisions' divisors) as run() keeps them, the state
// after it in state(), and the pair after it in pair(). The count of
// records, or a Refusal.
extern "C" __attribute__((export_name("step"))) int step(int n, int rule, int digits, int chopping, int slip, int phase,
                                                        int slip_column, int signed_scales_too, int order, int kind,
                                                        int column)
{
    if (int refused = refusal(n, rule, digits, slip, phase, order))
        return refused;
    if (kind < 0 || kind > static_cast<int>(last_one_step) || column < 0 || column >= n)
        return static_cast<int>(Refusal::step);
    Arithmetic arithmetic{digits, chopping != 0};
    Method method{static_cast<PivotRule>(rule), arithmetic, static_cast<Slip>(slip), static_cast<Phase>(phase),
                  slip_column, static_cast<Order>(order)};
    results.count = 0;
    results.event = static_cast<TraceEvent>(-1);
    Matrix A = new_matrix(n), B = new_matrix(n);
    row_scale s = new_vector(n), loaded_scales = new_vector(n), signed_scales = new_vector(n);
    int *columns = static_cast<int *>(std::calloc(static_cast<std::size_t>(n), sizeof(int)));
    if (A == nullptr || B == nullptr || s == nullptr || loaded_scales == nullptr || signed_scales == nullptr ||
        columns == nullptr)
        std::abort();
    const double *at = state_block;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            A[i][j] = taken(arithmetic, *at++);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            B[i][j] = taken(arithmetic, *at++);
    row_scale scales[] = {s, loaded_scales, signed_scales};
    for (row_scale each : scales)
        for (int r = 0; r < n; ++r)
            each[r] = taken(arithmetic, *at++);
    for (int p = 0; p < n; ++p)
        columns[p] = p;
    Workspace work{s, loaded_scales, columns, signed_scales_too != 0 ? signed_scales : nullptr};
    Trace nobody{nullptr, nullptr};
    switch (static_cast<OneStep>(kind)) {
    case OneStep::search:
        search_column(A, B, work, n, column, method, nobody);
        break;
    case OneStep::below:
        pass_below(A, B, n, column, method, nobody);
        break;
    case OneStep::above:
        pass_above(A, B, n, column, method, nobody);
        break;
    case OneStep::whole:
        pass_whole(A, B, n, column, method, nobody);
        break;
    case OneStep::divisions:
        divide_rows(A, B, work, n, method);
        break;
    }
    copy_pair(A, B, n);
    double *out = state_block;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            *out++ = A[i][j];
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            *out++ = B[i][j];
    for (row_scale each : scales)
        for (int r = 0; r < n; ++r)
            *out++ = each[r];
    std::free(columns);
    free_vector(signed_scales);
    free_vector(loaded_scales);
    free_vector(s);
    free_matrix(B);
    free_matrix(A);
    return static_cast<int>(results.count);
}

extern "C" __attribute__((export_name("records"))) double *records() { return results.records; }
extern "C" __attribute__((export_name("loaded"))) double *loaded() { return results.loaded; }
extern "C" __attribute__((export_name("left"))) double *left() { return results.left; }
extern "C" __attribute__((export_name("right"))) double *right() { return results.right; }
extern "C" __attribute__((export_name("pair"))) double *pair() { return results.pair; }
extern "C" __attribute__((export_name("largest"))) double *largest() { return results.largest; }
extern "C" __attribute__((export_name("pivots"))) double *pivots() { return results.pivots; }
