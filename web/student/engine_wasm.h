// engine_wasm.h - what engine.wasm's run() takes and gives that the page
// must know: the largest size, the step whose pair is kept, and the codes
// of what it refuses. web/report/layout.cpp writes them into the page's
// layout.js, so that the page has no copy of its own.
#ifndef GAUSS_JORDAN_ENGINE_WASM_H
#define GAUSS_JORDAN_ENGINE_WASM_H

#include "elimination.h"

// The largest size the module runs.
constexpr int engine_most_size = 16;

// The step whose pair a run keeps: a trace event of the elimination's, or
// the divisions, or none.
enum class KeptStep {
    none = -1,
    exchange = static_cast<int>(TraceEvent::exchange),
    forward_pass = static_cast<int>(TraceEvent::forward_pass),
    backward_pass = static_cast<int>(TraceEvent::backward_pass),
    divisions
};

// What run() and step() refuse, each a count of records no run gives.
enum class Refusal { size = -1, rule = -2, digits = -3, slip = -4, phase = -5, kept = -6, order = -7, step = -8 };

// The one step that step() runs from a state: column p's pivot search and
// exchange, its pass below the pivot, its pass above it, its whole pass of
// the order that divides first, or the divisions.
enum class OneStep { search, below, above, whole, divisions };
constexpr OneStep last_one_step = OneStep::divisions;

#endif
