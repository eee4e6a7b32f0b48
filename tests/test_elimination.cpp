// The elimination over its rules, on cases worked by hand: each pivot rule
// (no pivoting, partial, scaled, complete with its column exchanges undone),
// k-digit arithmetic against IEEE double on a tiny first pivot, and each
// slip, the rule with one change in one step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "elimination.h"
#include "matrix.h"
#include "steps_log.h"
#include "support.h"

namespace {

struct Outcome {
    std::vector<double> A, B;       // after the divisions
    std::vector<int> pivots;        // the row each search chose
    std::vector<Step> steps;        // the step log
    std::vector<double> pair;       // A then B, as they stood after the pass asked for
};

struct Capture {
    TraceEvent event;
    int p;
    std::vector<double> *pair;
};

void keep_pair(TraceEvent event, Matrix A, Matrix B, int n, int p, void *context)
{
    Capture &capture = *static_cast<Capture *>(context);
    if (event != capture.event || p != capture.p)
        return;
    *capture.pair = entries_of(A, n);
    std::vector<double> right = entries_of(B, n);
    capture.pair->insert(capture.pair->end(), right.begin(), right.end());
}

// The whole elimination by the method; the pair after the event of column p;
// the scale factors without absolute values kept for the slip no_absolute
// in a search, or not.
Outcome eliminate(const std::vector<double> &loaded, int n, const Method &method,
              TraceEvent event = TraceEvent::forward_pass, int p = -1, bool signed_scales_kept = true)
{
    Matrix A = make_matrix(n, loaded), B = new_matrix(n);
    set_identity(B, n);
    std::vector<double> s(static_cast<std::size_t>(n)), loaded_scales(static_cast<std::size_t>(n)),
        signed_scales(static_cast<std::size_t>(n));
    std::vector<int> columns(static_cast<std::size_t>(n));
    Workspace work{s.data(), loaded_scales.data(), columns.data(), signed_scales_kept ? signed_scales.data() : nullptr};
    Outcome run;
    Capture capture{event, p, &run.pair};
    Trace trace{keep_pair, &capture};
    step_log().clear();
    compute_scale_factors(A, work, n, method);
    forward_phase(A, B, work, n, method, trace);
    backward_phase(A, B, n, method, trace);
    divide_rows(A, B, work, n, method);
    run.A = entries_of(A, n);
    run.B = entries_of(B, n);
    run.steps = step_log();
    for (const Step &step : steps_of(StepKind::pivot))
        run.pivots.push_back(step.r);
    free_matrix(A);
    free_matrix(B);
    return run;
}

Method method_of(PivotRule rule, Arithmetic arithmetic = ieee_double)
{
    return Method{rule, arithmetic, Slip::none, Phase::scales, 0};
}

Method slipped(Slip slip, Phase phase, int column, PivotRule rule = PivotRule::scaled,
               Arithmetic arithmetic = ieee_double)
{
    return Method{rule, arithmetic, slip, phase, column};
}

const std::vector<double> sample = {2, 1, 1, 4, 3, 3, 8, 7, 9};

TEST(Elimination, EachRuleChoosesItsPivotRows)
{
    struct Case {
        const char *name;
        PivotRule rule;
        int n;
        std::vector<double> loaded;
        std::vector<int> pivots;
    };
    const Case cases[] = {
        // No pivoting takes the first entry that is not 0, however small.
        {"none, a zero first entry", PivotRule::none, 2, {0, 1, 1, 1}, {1}},
        {"none, a tiny first entry", PivotRule::none, 2, {1e-4, 1, 1, 1}, {0}},
        // Partial and scaled pivoting part: row 1's 2 is the larger, but
        // against its row's 100 it measures 0.02, row 2's 1 measures 1.
        {"partial", PivotRule::partial, 2, {2, 100, 1, 1}, {0}},
        {"scaled", PivotRule::scaled, 2, {2, 100, 1, 1}, {1}},
        // The sample: partial takes 8 in column 1, then in column 2 the
        // rows (0, -0.5, -1.5) and (0, -0.75, -1.25) give 0.75 over 0.5;
        // scaled keeps row 1 on the tie 1 = 4/4 and then takes 3/9 over 1/4.
        {"partial, the sample", PivotRule::partial, 3, sample, {2, 2}},
        {"scaled, the sample", PivotRule::scaled, 3, sample, {0, 2}},
        // A tie keeps the upper row in every rule.
        {"partial, a tie", PivotRule::partial, 2, {-3, 1, 3, 2}, {0}},
        {"complete", PivotRule::complete, 2, {1, 2, 3, 4}, {1}},
        // Complete pivoting scans column by column, each from its top: of
        // the two 2s, column 1's (row 2) comes first and stays.
        {"complete, a tie", PivotRule::complete, 2, {1, 2, 2, 1}, {1}},
        {"complete, a tie in one row", PivotRule::complete, 2, {2, -2, 1, 1}, {0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(eliminate(c.loaded, c.n, method_of(c.rule)).pivots, c.pivots) << c.name;
}

// Complete pivoting takes 4 at row 2, column 2: the rows and the columns
// exchanged, A' = (4, 3), (2, 1). Worked by hand: m = 0.5 leaves (0, -0.5)
// and B's row (1, -0.5); m = -6 above it leaves B's row (6, -2); divided,
// B = (1.5, -0.5), (-2, 1), whose rows the column exchange puts back: the
// inverse of A itself.
TEST(Elimination, CompletePivotingUndoesItsColumnExchanges)
{
    Outcome run = eliminate({1, 2, 3, 4}, 2, method_of(PivotRule::complete));
    EXPECT_EQ(run.B, (std::vector<double>{-2, 1, 1.5, -0.5}));
    std::vector<Step> columns = steps_of(StepKind::column);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].r, 1);
    // Of size 3, columns first then rows, the first on a tie: 9 in row 3,
    // column 3. The inverse is the matrix's own, to its last bits.
    Outcome three = eliminate(sample, 3, method_of(PivotRule::complete));
    const double inverse[] = {1.5, -0.5, 0, -3, 2.5, -0.5, 1, -1.5, 0.5};
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(three.B[static_cast<std::size_t>(k)], inverse[k], 1e-14) << k;
    EXPECT_EQ(steps_of(StepKind::column)[0].r, 2);
    // The tie of (1, 2), (2, 1): column 1's 2 is found first, so no
    // column is exchanged; (2, -2), (1, 1) keeps column 1 too.
    eliminate({1, 2, 2, 1}, 2, method_of(PivotRule::complete));
    EXPECT_EQ(steps_of(StepKind::column)[0].r, 0);
    eliminate({2, -2, 1, 1}, 2, method_of(PivotRule::complete));
    EXPECT_EQ(steps_of(StepKind::column)[0].r, 0);
}

// Scaled pivoting compares the measures as the arithmetic gives them: in
// 2 digits 0.33 / 1 and 1 / 3 both measure 0.33, and the upper row keeps
// the pivot; in IEEE double 1/3 is the larger.
TEST(Elimination, KDigitMeasuresAreKDigitQuotients)
{
    const std::vector<double> close = {0.33, 1, 1, 3};
    EXPECT_EQ(eliminate(close, 2, method_of(PivotRule::scaled, Arithmetic{2, false})).pivots,
              (std::vector<int>{0}));
    EXPECT_EQ(eliminate(close, 2, method_of(PivotRule::scaled)).pivots, (std::vector<int>{1}));
    std::vector<Step> candidates = steps_of(StepKind::candidate);
    eliminate(close, 2, method_of(PivotRule::scaled, Arithmetic{2, true}));
    EXPECT_EQ(steps_of(StepKind::candidate)[1].measure, 0.33);
    EXPECT_NE(candidates[1].measure, 0.33);
}

// The classic tiny pivot, A = (0.0001, 1), (1, 1), in 4-digit rounding,
// worked by hand. No pivoting: m = 10000, a22 = 1 - 10000 = -9999, B's row
// 2 = (-10000, 1); above it m = 1 / -9999 = -0.0001000, B's row 1 = (1 - 1,
// 0.0001); divided, X = (0, 1), (1.000, -0.0001000), where the inverse is
// (-1.0001, 1.0001), (1.0001, -0.00010001): its first entry is lost.
// Scaled pivoting exchanges the rows (measures 0.0001 and 1): m = 0.0001,
// a22 = 0.9999, B's row 2 = (1, -0.0001); m = 1/0.9999 = 1.000, B's row 1
// = (-1, 1.0001 = 1.000); divided, X = (-1, 1), (1.000, -0.0001000).
TEST(Elimination, ATinyPivotInFourDigits)
{
    Arithmetic four{4, false};
    const std::vector<double> tiny = {0.0001, 1, 1, 1};
    Outcome none = eliminate(tiny, 2, method_of(PivotRule::none, four));
    EXPECT_EQ(none.pivots, (std::vector<int>{0}));
    EXPECT_EQ(none.B, (std::vector<double>{0, 1, 1, -0.0001}));
    Outcome scaled = eliminate(tiny, 2, method_of(PivotRule::scaled, four));
    EXPECT_EQ(scaled.pivots, (std::vector<int>{1}));
    EXPECT_EQ(scaled.B, (std::vector<double>{-1, 1, 1, -0.0001}));
    // A cleared entry is 0 in k digits, where IEEE double keeps its
    // residual; the divisions leave A the identity.
    EXPECT_EQ(none.A, (std::vector<double>{1, 0, 0, 1}));
    // Chopped, 1/0.9999 = 1.00010001 chops to 1.000 too, and -0.0001 /
    // 0.9999 to -0.0001000: the same X.
    EXPECT_EQ(eliminate(tiny, 2, method_of(PivotRule::scaled, Arithmetic{4, true})).B,
              (std::vector<double>{-1, 1, 1, -0.0001}));
}

TEST(Elimination, EachSlipChangesTheRuleInOnePlace)
{
    // The sample's column 2: the rows (0, 1, 1) and (0, 3, 5), their
    // loaded rows' scale factors 4 and 9 (measures 0.25, 0.33: row 3).
    auto candidates = [](const Outcome &run, int p) {
        std::vector<std::vector<double>> found;
        for (const Step &step : run.steps)
            if (step.kind == StepKind::candidate && step.p == p)
                found.push_back({static_cast<double>(step.r), step.scale, step.measure});
        return found;
    };
    Outcome rule = eliminate(sample, 3, program_method);
    EXPECT_EQ(rule.pivots, (std::vector<int>{0, 2}));
    // Taken again from the rows as they stand: 1 and 5, measures 1 and
    // 0.6, and row 2 keeps the pivot.
    Outcome again = eliminate(sample, 3, slipped(Slip::scales_again, Phase::forward, 1));
    EXPECT_EQ(again.pivots, (std::vector<int>{0, 1}));
    EXPECT_EQ(candidates(again, 1), (std::vector<std::vector<double>>{{1, 1, 1}, {2, 5, 0.6}}));
    // The lower of the tie 1 = 4/4 in column 1.
    EXPECT_EQ(eliminate(sample, 3, slipped(Slip::lower_of_tie, Phase::forward, 0)).pivots[0], 1);
    // Without scaling, the largest |a_r1| is row 3's 8.
    EXPECT_EQ(eliminate(sample, 3, slipped(Slip::unscaled, Phase::forward, 0)).pivots[0], 2);
    // Row 1 searched too in column 2, from the first row: its 1 / 2 = 0.5
    // measures the most.
    Outcome above = eliminate(sample, 3, slipped(Slip::rows_above, Phase::forward, 1));
    EXPECT_EQ(above.pivots[1], 0);
    EXPECT_EQ(candidates(above, 1).size(), 3u);
    // Scale factors not moved: after R1 <-> R3 of (1 2 3), (4 5 6), (7 8 10)
    // the row at place 3 measures against 10, the loaded row 3's, not 3.
    const std::vector<double> moved = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    Outcome unmoved = eliminate(moved, 3, slipped(Slip::scales_unmoved, Phase::forward, 1));
    EXPECT_EQ(candidates(unmoved, 1)[1][1], 10);
    EXPECT_EQ(candidates(eliminate(moved, 3, program_method), 1)[1][1], 3);
    // Scale factors without absolute values: (-5, 1) gives 1, not 5.
    eliminate({-5, 1, 2, 3}, 2, slipped(Slip::no_absolute, Phase::scales, 0));
    EXPECT_EQ(steps_of(StepKind::scale)[0].value, 1);
    // And a search: the entries as they are, the scale factors the rows'
    // largest entries (1 and 3, moved with their rows), and the measures
    // -5/1 and 2/3, of which the second takes the pivot.
    Outcome unsigned_search = eliminate({-5, 1, 2, 3}, 2, slipped(Slip::no_absolute, Phase::forward, 0));
    EXPECT_EQ(unsigned_search.pivots, (std::vector<int>{1}));
    EXPECT_EQ(candidates(unsigned_search, 0), (std::vector<std::vector<double>>{{0, 1, -5}, {1, 3, 2.0 / 3}}));
    EXPECT_EQ(steps_of(StepKind::candidate)[0].value, -5);
    // With no signed scale factors kept, the rule's: -5/5 = -1 and 2/3.
    Outcome rule_scales = eliminate({-5, 1, 2, 3}, 2, slipped(Slip::no_absolute, Phase::forward, 0),
                                    TraceEvent::forward_pass, -1, false);
    EXPECT_EQ(candidates(rule_scales, 0), (std::vector<std::vector<double>>{{0, 5, -1}, {1, 3, 2.0 / 3}}));
    // In column 2, after R1 <-> R3 of (1 2 3), (4 5 6), (7 8 10) and the
    // pass: row 3 is the loaded row 1, whose largest entry is 3.
    const std::vector<double> negative = {-1, 2, 3, 4, -5, 6, 7, 8, -10};
    Outcome later = eliminate(negative, 3, slipped(Slip::no_absolute, Phase::forward, 1));
    std::vector<std::vector<double>> second = candidates(later, 1);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0][1], 6);
    EXPECT_EQ(second[1][1], 3);
}

// Each pivot row divided first, its column cleared above and below in one
// pass: (2, 1), (4, 3), worked by hand. Column 1: R1 / 2 = (1, 0.5 | 0.5,
// 0); R2 - 4 R1 = (0, 1 | -2, 1). Column 2: R2 / 1; R1 - 0.5 R2 = (1, 0 |
// 1.5, -0.5). No pass above the pivots, nothing left to divide.
TEST(Elimination, TheOrderThatDividesFirst)
{
    Method first = method_of(PivotRule::scaled);
    first.order = Order::divide_first;
    Outcome run = eliminate({2, 1, 4, 3}, 2, first, TraceEvent::forward_pass, 1);
    EXPECT_EQ(run.B, (std::vector<double>{1.5, -0.5, -2, 1}));
    EXPECT_EQ(run.A, (std::vector<double>{1, 0, 0, 1}));
    std::vector<double> divisors, multipliers;
    for (const Step &step : run.steps) {
        if (step.kind == StepKind::divisor)
            divisors.push_back(step.value);
        if (step.kind == StepKind::multiplier)
            multipliers.push_back(step.value);
        EXPECT_NE(step.kind == StepKind::multiplier && step.p == 1 && step.r > 1, true);
    }
    EXPECT_EQ(divisors, (std::vector<double>{2, 1}));
    EXPECT_EQ(multipliers, (std::vector<double>{4, 0.5}));
    EXPECT_EQ(run.pair, (std::vector<double>{1, 0, 0, 1, 1.5, -0.5, -2, 1}));
    // The sample in 3 digits: the same inverse as the program's order gives,
    // to its three digits, and the pivot rows the same.
    Method three = method_of(PivotRule::scaled, Arithmetic{3, false});
    Method three_first = three;
    three_first.order = Order::divide_first;
    Outcome last = eliminate(sample, 3, three), divided = eliminate(sample, 3, three_first);
    EXPECT_EQ(divided.pivots, last.pivots);
    for (std::size_t k = 0; k < 9; ++k)
        EXPECT_NEAR(divided.B[k], last.B[k], 0.02) << k;
}

// One step from a state, as a sheet is marked: column 2's pass below the
// pivot of the sample after column 1, from the pair the student wrote.
TEST(Elimination, OneStepFromAState)
{
    Matrix A = make_matrix(3, {2, 1, 1, 0, 3, 5, 0, 1, 1}), B = make_matrix(3, {1, 0, 0, -4, 0, 1, -2, 1, 0});
    step_log().clear();
    pass_below(A, B, 3, 1, program_method, Trace{nullptr, nullptr});
    EXPECT_EQ(entries_of(A, 3)[7], 0.0);
    EXPECT_EQ(entries_of(A, 3)[8], 1 - (1.0 / 3) * 5);
    EXPECT_EQ(steps_of(StepKind::multiplier).size(), 1u);
    EXPECT_EQ(steps_of(StepKind::multiplier)[0].value, 1.0 / 3);
    free_matrix(A);
    free_matrix(B);
}

// In k digits a - m b is rounded twice, the product and then the
// difference: (3, 3.1), (1, 1) in 2 digits without pivoting, m = 0.33,
// 0.33 * 3.1 = 1.023 rounds to 1.0, and 1 - 1.0 = 0, where one rounding
// of 1 - 1.023 would give -0.023.
TEST(Elimination, KDigitRowOperationsRoundTwice)
{
    Outcome run = eliminate({3, 3.1, 1, 1}, 2, method_of(PivotRule::none, Arithmetic{2, false}),
                            TraceEvent::forward_pass, 0);
    ASSERT_EQ(run.pair.size(), 8u);
    EXPECT_EQ(run.pair[3], 0.0);
    EXPECT_EQ(steps_of(StepKind::multiplier)[0].value, 0.33);
}

// In k-digit arithmetic a cleared entry is 0 after every slip's pass, as
// the student writes it, but where the slip's formula leaves another
// figure: the sign slip's a + m b = 2 a, the multiplier upside down's
// a - (a_pp / a) a_pp. (3, 1, 2), (1, 2, 1), (2, 1, 3) in 2 digits: m21 =
// 0.33, whose 1 - 0.33 * 3 = 0.01 is not 0.
TEST(Elimination, AClearedEntryInKDigitsAfterASlip)
{
    Arithmetic two{2, false};
    const std::vector<double> loaded = {3, 1, 2, 1, 2, 1, 2, 1, 3};
    struct Case {
        const char *name;
        Slip slip;
        double cleared;   // A[1][0] after column 1's pass
    };
    const Case cases[] = {
        {"the rule", Slip::none, 0},
        {"the right-hand side", Slip::left_only, 0},
        {"divided first", Slip::divide_first, 0},
        {"the sign", Slip::sign, 2},                  // 1 + 0.99 = 1.99, rounded 2.0
        {"upside down", Slip::upside_down, -8},       // m = 3: 1 - 9
    };
    for (const Case &c : cases) {
        Outcome run = eliminate(loaded, 3, slipped(c.slip, Phase::forward, 0, PivotRule::scaled, two),
                                TraceEvent::forward_pass, 0);
        ASSERT_EQ(run.pair.size(), 18u) << c.name;
        EXPECT_EQ(run.pair[3], c.cleared) << c.name;
        EXPECT_EQ(run.pair[6], c.slip == Slip::sign ? 4.0 : c.slip == Slip::upside_down ? run.pair[6] : 0.0) << c.name;
    }
    // In IEEE double the rule keeps the residual: 1 - (1/3) 3 is 0 there,
    // 0.1 - (0.1 / 0.3) 0.3 is not.
    Outcome residual = eliminate({0.3, 1, 0.1, 2}, 2, program_method, TraceEvent::forward_pass, 0);
    EXPECT_EQ(residual.pair[2], 0.1 - (0.1 / 0.3) * 0.3);
}

TEST(Elimination, EachSlipOfAPass)
{
    // (2, 1), (4, 3): m = 2 leaves (0, 1); B's row 2 (-2, 1).
    const std::vector<double> two = {2, 1, 4, 3};
    struct Case {
        const char *name;
        Slip slip;
        std::vector<double> pair;   // A then B after the forward pass
        double multiplier;
    };
    const Case cases[] = {
        {"the rule", Slip::none, {2, 1, 0, 1, 1, 0, -2, 1}, 2},
        {"the sign", Slip::sign, {2, 1, 8, 5, 1, 0, 2, 1}, 2},
        {"upside down", Slip::upside_down, {2, 1, 3, 2.5, 1, 0, -0.5, 1}, 0.5},
        {"the left side alone", Slip::left_only, {2, 1, 0, 1, 1, 0, 0, 1}, 2},
        {"divided first", Slip::divide_first, {1, 0.5, 0, 1, 0.5, 0, -2, 1}, 4},
    };
    for (const Case &c : cases) {
        Outcome run = eliminate(two, 2, slipped(c.slip, Phase::forward, 0), TraceEvent::forward_pass, 0);
        EXPECT_EQ(run.pair, c.pair) << c.name;
        EXPECT_EQ(steps_of(StepKind::multiplier)[0].value, c.multiplier) << c.name;
    }
    // An exchange not carried to the right-hand side: (1, 2), (3, 4)
    // exchanges its rows in A alone, and B's rows stay (1, 0), (0, 1).
    Outcome unexchanged = eliminate({1, 2, 3, 4}, 2, slipped(Slip::unexchanged_right, Phase::forward, 0),
                                    TraceEvent::exchange, 0);
    EXPECT_EQ(unexchanged.pair, (std::vector<double>{3, 4, 1, 2, 1, 0, 0, 1}));
    // A slip in one column leaves the others to the rule.
    Outcome later = eliminate(sample, 3, slipped(Slip::sign, Phase::forward, 1), TraceEvent::forward_pass, 0);
    Outcome rule = eliminate(sample, 3, program_method, TraceEvent::forward_pass, 0);
    EXPECT_EQ(later.pair, rule.pair);
    // Above the pivot too: (2, 1), (0, 1) after the forward pass; m = 1,
    // with the sign slip (2, 2) in place of (2, 0).
    Outcome back = eliminate(two, 2, slipped(Slip::sign, Phase::backward, 1), TraceEvent::backward_pass, 1);
    EXPECT_EQ(std::vector<double>(back.pair.begin(), back.pair.begin() + 4), (std::vector<double>{2, 2, 0, 1}));
}

} // namespace
