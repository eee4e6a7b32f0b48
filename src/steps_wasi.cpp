// steps_wasi.cpp - the step log of the WebAssembly program: the records are
// written into a block of the program's own memory, step_record_doubles
// a record (web/report/steplog.js reads them), and handed to the host a block at a time
// through the one import "gauss_jordan_steps.flush": at the end of each
// report (step_end), and whenever the block is full. A call per step across to the
// host would cost the page's worker more than the recording itself.
#include <cstddef>

#include "steps.h"

extern "C" {
__attribute__((import_module("gauss_jordan_steps"), import_name("flush")))
void host_flush(const double *records, std::size_t count);
}

namespace {

constexpr std::size_t record_size = step_record_doubles;
constexpr std::size_t records_a_block = 4096;

// The records not yet handed over. The one mutable state of the step log:
// nothing in the program reads it.
double block[records_a_block * record_size];
std::size_t filled = 0;

void flush()
{
    if (filled > 0)
        host_flush(block, filled);
    filled = 0;
}

void add(StepKind kind, double p, double r, double value, double scale, double measure)
{
    if (filled == records_a_block)
        flush();
    double *at = block + filled * record_size;
    at[0] = static_cast<double>(kind);
    at[1] = p;
    at[2] = r;
    at[3] = value;
    at[4] = scale;
    at[5] = measure;
    ++filled;
}

} // namespace

void step_report(int n) { add(StepKind::report, n, 0, 0, 0, 0); }
void step_scale(int r, double scale) { add(StepKind::scale, 0, r, scale, 0, 0); }
void step_candidate(int p, int r, double entry, double scale, double measure)
{
    add(StepKind::candidate, p, r, entry, scale, measure);
}
void step_pivot(int p, int row) { add(StepKind::pivot, p, row, 0, 0, 0); }
void step_column(int p, int column) { add(StepKind::column, p, column, 0, 0, 0); }
void step_multiplier(int p, int r, double multiplier) { add(StepKind::multiplier, p, r, multiplier, 0, 0); }
void step_divisor(int r, double divisor) { add(StepKind::divisor, 0, r, divisor, 0, 0); }
void step_check(double largest) { add(StepKind::check, 0, 0, largest, 0, 0); }
void step_end() { flush(); }
