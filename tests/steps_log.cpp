// steps_log.cpp - the unit tests' step log: each call of the engine and the
// verification kept as it came.
#include "steps_log.h"

#include "steps.h"

// Built on first use, so a step call made during another file's static initialization still finds
// a log. The reference lets a test clear it.
std::vector<Step> &step_log()
{
    static std::vector<Step> log;
    return log;
}

// The steps are copied, so the result stays valid when later calls grow or clear the log.
std::vector<Step> steps_of(StepKind kind)
{
    std::vector<Step> found;
    for (const Step &step : step_log())
        if (step.kind == kind)
            found.push_back(step);
    return found;
}

void step_report(int n) { step_log().push_back({StepKind::report, n, 0, 0.0, 0.0, 0.0}); }
// The factor is kept in value, as in the records: step_scale(2, 5.0) gives p 0, r 2, value 5.0,
// scale 0.0.
void step_scale(int r, double scale) { step_log().push_back({StepKind::scale, 0, r, scale, 0.0, 0.0}); }
void step_candidate(int p, int r, double entry, double scale, double measure)
{
    step_log().push_back({StepKind::candidate, p, r, entry, scale, measure});
}
void step_pivot(int p, int row) { step_log().push_back({StepKind::pivot, p, row, 0.0, 0.0, 0.0}); }
void step_column(int p, int column) { step_log().push_back({StepKind::column, p, column, 0.0, 0.0, 0.0}); }
void step_multiplier(int p, int r, double multiplier)
{
    step_log().push_back({StepKind::multiplier, p, r, multiplier, 0.0, 0.0});
}
void step_divisor(int r, double divisor) { step_log().push_back({StepKind::divisor, 0, r, divisor, 0.0, 0.0}); }
void step_check(double largest) { step_log().push_back({StepKind::check, 0, 0, largest, 0.0, 0.0}); }
// Counted apart from the log, so clearing the log leaves this count as it was.
void step_end() { ++step_ends(); }

int &step_ends()
{
    static int ends = 0;
    return ends;
}
