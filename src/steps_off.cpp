// steps_off.cpp - the step log of the native program: nobody reads it, so
// every call does nothing.
#include "steps.h"

void step_report(int) {}
void step_scale(int, double) {}
void step_candidate(int, int, double, double, double) {}
void step_pivot(int, int) {}
void step_column(int, int) {}
void step_multiplier(int, int, double) {}
void step_divisor(int, double) {}
void step_check(double) {}
void step_end() {}
