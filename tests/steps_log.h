// steps_log.h - the unit tests' step log (src/steps.h): every call kept, in
// order, as the test that reads it left it.
#ifndef GAUSS_JORDAN_TESTS_STEPS_LOG_H
#define GAUSS_JORDAN_TESTS_STEPS_LOG_H

#include <vector>

#include "steps.h"

struct Step {
    StepKind kind;
    int p, r;             // the column (or n for a report) and the row, where the call has them
    double value;         // the scale factor, entry, multiplier, divisor or largest deviation
    double scale;         // a candidate's scale factor
    double measure;       // a candidate's measure
};

// The calls since the last clear.
std::vector<Step> &step_log();

// The calls of one kind, in order.
std::vector<Step> steps_of(StepKind kind);

// The calls of step_end since the test set it to 0.
int &step_ends();

#endif
