// engine.cpp - the program's elimination: scaled partial pivoting in IEEE
// double (elimination.h's program_method), with its trace of every
// exchange and elimination pass in the report.
#include "engine.h"

#include <cfloat>

#include "elimination.h"
#include "output.h"
#include "report.h"
#include "steps.h"

// Extended-precision evaluation (the x87 unit of 32-bit x86) rounds each
// result twice, first to 64 bits and then to 53, and prints other digits
// than every other processor. MSVC may leave FLT_EVAL_METHOD undefined; its
// 32-bit x86 builds use SSE2 unless told /arch:IA32.
#if defined(FLT_EVAL_METHOD)
static_assert(FLT_EVAL_METHOD == 0,
              "doubles must be computed in double precision: build 32-bit x86 "
              "with -msse2 -mfpmath=sse (the project's CMakeLists.txt adds them)");
#elif defined(_M_IX86) && (!defined(_M_IX86_FP) || _M_IX86_FP < 2)
#error "doubles must be computed in double precision: build 32-bit x86 with /arch:SSE2"
#endif

namespace {

// The trace: the label of the step, the pair, a line end.
void print_trace(TraceEvent event, Matrix A, Matrix B, int n, int, void *)
{
    put_text(event == TraceEvent::exchange ? texts::after_exchange : texts::after_elimination);
    print_pair(A, B, n);
    put_text(texts::line_end);
}

constexpr Trace printed{print_trace, nullptr};

} // namespace

void gauss_jordan(Matrix A, Matrix B, row_scale s, int n)
{
    step_report(n);
    Workspace work{s, nullptr, nullptr, nullptr};
    compute_scale_factors(A, work, n, program_method);
    section_header(texts::section_rule, Section::forward);
    forward_phase(A, B, work, n, program_method, printed);
    section_header(texts::section_rule, Section::backward);
    backward_phase(A, B, n, program_method, printed);
}

void normalize_rows(Matrix A, Matrix B, int n)
{
    Workspace work{nullptr, nullptr, nullptr, nullptr};
    divide_rows(A, B, work, n, program_method);
}
