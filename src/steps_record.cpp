// steps_record.cpp - each call of the step log as one record.
#include "steps_record.h"

namespace {

// The ints arrive widened to double, which holds a 32-bit int exactly, so a record is one plain
// run of doubles.
void record(StepKind kind, double p, double r, double value, double scale, double measure)
{
    // The order is the record's layout: step_pivot(2, 4) becomes {3, 2, 4, 0, 0, 0}.
    const double made[step_record_doubles] = {static_cast<double>(kind), p, r, value, scale, measure};
    keep_step_record(made);
}

} // namespace

void step_report(int n) { record(StepKind::report, n, 0, 0, 0, 0); }
// The factor goes in the value slot; only a candidate fills the scale slot. The 0 for the column
// is filler.
void step_scale(int r, double scale) { record(StepKind::scale, 0, r, scale, 0, 0); }
void step_candidate(int p, int r, double entry, double scale, double measure)
{
    record(StepKind::candidate, p, r, entry, scale, measure);
}
void step_pivot(int p, int row) { record(StepKind::pivot, p, row, 0, 0, 0); }
void step_column(int p, int column) { record(StepKind::column, p, column, 0, 0, 0); }
void step_multiplier(int p, int r, double multiplier) { record(StepKind::multiplier, p, r, multiplier, 0, 0); }
void step_divisor(int r, double divisor) { record(StepKind::divisor, 0, r, divisor, 0, 0); }
void step_check(double largest) { record(StepKind::check, 0, 0, largest, 0, 0); }
