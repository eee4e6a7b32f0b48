// steps_record.h - the step log as records, for a build that keeps them:
// each call of steps.h becomes one record of step_record_doubles doubles
// (its kind, then the column or the size, the row, the value, the scale
// factor, the measure), handed to keep_step_record, which that build's
// recorder defines: the WebAssembly program's (steps_wasi.cpp, to the host
// a block at a time) and the page's engine.wasm (web/student/engine_wasm.cpp,
// kept for the page to read). steps_record.cpp writes the calls, once.
#ifndef GAUSS_JORDAN_STEPS_RECORD_H
#define GAUSS_JORDAN_STEPS_RECORD_H

#include "steps.h"

// One record, kept as the recorder keeps it.
void keep_step_record(const double (&record)[step_record_doubles]);

#endif
