// steps_wasi.cpp - the step log of the WebAssembly program: the records
// (steps_record.h) are kept in a block of the program's own memory
// (web/report/steplog.js reads them), and handed to the host a block at a
// time through the one import "gauss_jordan_steps.flush": at the end of
// each report (step_end), and whenever the block is full. A call per step
// across to the host would cost the page's worker more than the recording
// itself.
#include <cstddef>

#include "steps_record.h"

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

} // namespace

void keep_step_record(const double (&record)[step_record_doubles])
{
    if (filled == records_a_block)
        flush();
    double *at = block + filled * record_size;
    for (std::size_t k = 0; k < record_size; ++k)
        at[k] = record[k];
    ++filled;
}

void step_end() { flush(); }
