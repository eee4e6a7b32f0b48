// elimination.h - Gauss-Jordan elimination over its rules: the pivot rule,
// the arithmetic of the entries, and a slip (the rule with one change, in
// one step). The program's report is one instance of it (engine.h: scaled
// partial pivoting in IEEE double); the web page runs others beside the
// report, to set the strategies side by side and to find the slip behind a
// student's figures. Each step is told to the step log (steps.h) as the
// program's steps are.
#ifndef GAUSS_JORDAN_ELIMINATION_H
#define GAUSS_JORDAN_ELIMINATION_H

#include "arithmetic.h"
#include "matrix.h"

enum class PivotRule {
    none,       // the first row from the pivot's down whose entry is not 0
    partial,    // the largest |a_rp|, the upper row on a tie
    scaled,     // the largest |a_rp| / s_r, the upper row on a tie: the program's
    complete    // the largest |a_rc| over the rows and columns from p, column by column, the first on a tie
};
constexpr PivotRule last_rule = PivotRule::complete;

// A slip that students make, each a change of the rule in one place.
enum class Slip {
    none,
    scales_again,     // a search: the scale factors taken again from the rows as they stand
    scales_unmoved,   // a search: the scale factors where the rows were loaded, not moved with them
    no_absolute,      // the scale factors, or a search's entries, scale factors and measures, without absolute values
    unscaled,         // a search: the largest |a_rp|, no scale factors
    rows_above,       // a search: the rows above the pivot's searched too, from the first
    lower_of_tie,     // a search: the lower of two rows that measure the same
    sign,             // a pass: a + m*b in place of a - m*b
    upside_down,      // a pass: the multiplier a_pp / a_rp
    left_only,        // a pass or the divisions: the right-hand side not carried along
    divide_first,     // a pass: the pivot row divided by its pivot first, as some textbooks do
    unexchanged_right // an exchange: the right-hand side's rows not exchanged
};
constexpr Slip last_slip = Slip::unexchanged_right;

// Where a slip is made: the scale factors; column p's search, exchange and
// pass below the pivot; column p's pass above the pivot; the divisions.
enum class Phase { scales, forward, backward, divisions };
constexpr Phase last_phase = Phase::divisions;

// The order of the divisions: the program's, each row divided by its pivot
// at the end, after the passes above the pivots; or each pivot row divided
// by its pivot first and its column cleared above and below it in one
// pass, as many textbooks do Gauss-Jordan, with no pass above the pivots
// and nothing left to divide at the end.
enum class Order { divisions_last, divide_first };
constexpr Order last_order = Order::divide_first;

struct Method {
    PivotRule rule;
    Arithmetic arithmetic;
    Slip slip;
    Phase slip_phase;
    int slip_column;
    Order order = Order::divisions_last;
};

// The program's own: scaled partial pivoting in IEEE double, no slip.
constexpr Method program_method{PivotRule::scaled, ieee_double, Slip::none, Phase::scales, 0, Order::divisions_last};

// What the elimination tells its caller after each exchange and each pass
// (the console prints the pair); null tells nobody.
enum class TraceEvent { exchange, forward_pass, backward_pass };
struct Trace {
    void (*after)(TraceEvent event, Matrix A, Matrix B, int n, int p, void *context);
    void *context;
};

// The state beside A and B: the scale factor of the row at each place,
// moved with the rows; those of the loaded rows, where they were loaded
// (needed by the slip scales_unmoved, else null); complete pivoting's
// column taken into each place p (needed by it, else null); the scale
// factors without absolute values (each row's largest entry), moved with
// the rows (where given, the slip no_absolute in a search takes them in
// place of s).
struct Workspace {
    row_scale s;
    row_scale loaded_scales;
    int *columns;
    row_scale signed_scales;
};

// The scale factors of the rows of A as they stand: the largest magnitude
// of each row, the first kept on a tie.
void compute_scale_factors(Matrix A, Workspace &work, int n, const Method &method);

// Columns 0 to n-2: the pivot search and exchange, then the pass below the
// pivot; A keeps the computed residuals in IEEE double, and a cleared
// entry is 0 in k-digit arithmetic, as textbooks take it (also under a
// slip, but for the two that leave another figure there: the sign,
// 2 a_rp, and the multiplier upside down, a_rp - a_pp^2 / a_rp). In the
// order divide_first, columns 0 to n-1, each its search (but the last,
// which has one row) and its whole pass.
void forward_phase(Matrix A, Matrix B, Workspace &work, int n, const Method &method, Trace trace);

// Columns n-1 down to 1: the pass above the pivot, with no search; none in
// the order divide_first.
void backward_phase(Matrix A, Matrix B, int n, const Method &method, Trace trace);

// Each row of A and B divided by its diagonal entry of A, taken once (in
// the order divide_first, already done); then complete pivoting's column
// exchanges undone in B, which makes it the inverse of the matrix as
// loaded.
void divide_rows(Matrix A, Matrix B, const Workspace &work, int n, const Method &method);

// The steps of the phases, each alone, to run one step from a state (the
// page marks a student's sheet so, a step at a time from their figures):
// column p's pivot search and exchange; its pass below the pivot; its pass
// above the pivot; its whole pass of the order divide_first (the pivot row
// divided, then every other row cleared).
void search_column(Matrix A, Matrix B, Workspace &work, int n, int p, const Method &method, Trace trace);
void pass_below(Matrix A, Matrix B, int n, int p, const Method &method, Trace trace);
void pass_above(Matrix A, Matrix B, int n, int p, const Method &method, Trace trace);
void pass_whole(Matrix A, Matrix B, int n, int p, const Method &method, Trace trace);

#endif
