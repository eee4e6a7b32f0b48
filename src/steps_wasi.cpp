// steps_wasi.cpp - the step log of the WebAssembly program: each call goes
// to the host as an import of the module "gauss_jordan_steps", which the
// page's worker keeps for the steps it shows, and node's runner keeps the
// same way (web/steplog.js), so that both pay the same for it.
#include "steps.h"

extern "C" {
__attribute__((import_module("gauss_jordan_steps"), import_name("report")))
void host_report(int n);
__attribute__((import_module("gauss_jordan_steps"), import_name("scale")))
void host_scale(int r, double scale);
__attribute__((import_module("gauss_jordan_steps"), import_name("candidate")))
void host_candidate(int p, int r, double entry, double scale, double measure);
__attribute__((import_module("gauss_jordan_steps"), import_name("pivot")))
void host_pivot(int p, int row);
__attribute__((import_module("gauss_jordan_steps"), import_name("multiplier")))
void host_multiplier(int p, int r, double multiplier);
__attribute__((import_module("gauss_jordan_steps"), import_name("divisor")))
void host_divisor(int r, double divisor);
__attribute__((import_module("gauss_jordan_steps"), import_name("check")))
void host_check(double largest);
}

void step_report(int n) { host_report(n); }
void step_scale(int r, double scale) { host_scale(r, scale); }
void step_candidate(int p, int r, double entry, double scale, double measure)
{
    host_candidate(p, r, entry, scale, measure);
}
void step_pivot(int p, int row) { host_pivot(p, row); }
void step_multiplier(int p, int r, double multiplier) { host_multiplier(p, r, multiplier); }
void step_divisor(int r, double divisor) { host_divisor(r, divisor); }
void step_check(double largest) { host_check(largest); }
