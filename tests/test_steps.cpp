// The step log: what the engine and the verification say of each size, in
// the order they do it, with the very doubles they use (bit patterns worked
// out by the algorithm in another language's IEEE doubles).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "capture.h"
#include "driver.h"
#include "steps_log.h"
#include "support.h"

namespace {

// One size's whole report for the loaded entries; its step log.
std::vector<Step> steps_for(int n, const std::vector<double> &loaded)
{
    Matrix A = make_matrix(n, loaded);
    step_log().clear();
    capture_output([&] { report_matrix(A, n); });
    free_matrix(A);
    return step_log();
}

// A step as the table writes it: kind, column, row, and the value's bits
// (for a candidate: entry, scale factor and measure).
struct Expected {
    StepKind kind;
    int p, r;
    std::uint64_t value, scale, measure;
};

void expect_steps(const std::vector<Step> &got, const std::vector<Expected> &expected, const char *name)
{
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (std::size_t k = 0; k < got.size(); ++k) {
        const Step &step = got[k];
        const Expected &want = expected[k];
        EXPECT_EQ(step.kind, want.kind) << name << " step " << k;
        EXPECT_EQ(step.p, want.p) << name << " step " << k;
        EXPECT_EQ(step.r, want.r) << name << " step " << k;
        EXPECT_EQ(bits_of(step.value), want.value) << name << " step " << k << ": " << step.value;
        EXPECT_EQ(bits_of(step.scale), want.scale) << name << " step " << k;
        EXPECT_EQ(bits_of(step.measure), want.measure) << name << " step " << k;
    }
}

using K = StepKind;

TEST(Steps, EveryStepWithItsDoubles)
{
    // (1, 2) over (3, 4): rows exchanged (measures 0.5 and 0.75), then the
    // multipliers 1/3 and, above the residual pivot 2/3, 5.999999999999999.
    expect_steps(steps_for(2, {1, 2, 3, 4}), {
        {K::report, 2, 0, 0, 0, 0},
        {K::scale, 0, 0, 0x4000000000000000, 0, 0},
        {K::scale, 0, 1, 0x4010000000000000, 0, 0},
        {K::candidate, 0, 0, 0x3FF0000000000000, 0x4000000000000000, 0x3FE0000000000000},
        {K::candidate, 0, 1, 0x4008000000000000, 0x4010000000000000, 0x3FE8000000000000},
        {K::pivot, 0, 1, 0, 0, 0},
        {K::multiplier, 0, 1, 0x3FD5555555555555, 0, 0},
        {K::multiplier, 1, 0, 0x4017FFFFFFFFFFFF, 0, 0},
        {K::divisor, 0, 0, 0x4008000000000000, 0, 0},
        {K::divisor, 0, 1, 0x3FE5555555555556, 0, 0},
        {K::check, 0, 0, 0x3CB0000000000000, 0, 0},
    }, "2 x 2");
    // (2, 1, 1), (4, 3, 3), (8, 7, 9): a tie in column 0 keeps row 0; the
    // scale factors move with their rows, so column 1 compares 1/4 with
    // 3/9 and exchanges rows 1 and 2.
    expect_steps(steps_for(3, {2, 1, 1, 4, 3, 3, 8, 7, 9}), {
        {K::report, 3, 0, 0, 0, 0},
        {K::scale, 0, 0, 0x4000000000000000, 0, 0},
        {K::scale, 0, 1, 0x4010000000000000, 0, 0},
        {K::scale, 0, 2, 0x4022000000000000, 0, 0},
        {K::candidate, 0, 0, 0x4000000000000000, 0x4000000000000000, 0x3FF0000000000000},
        {K::candidate, 0, 1, 0x4010000000000000, 0x4010000000000000, 0x3FF0000000000000},
        {K::candidate, 0, 2, 0x4020000000000000, 0x4022000000000000, 0x3FEC71C71C71C71C},
        {K::pivot, 0, 0, 0, 0, 0},
        {K::multiplier, 0, 1, 0x4000000000000000, 0, 0},
        {K::multiplier, 0, 2, 0x4010000000000000, 0, 0},
        {K::candidate, 1, 1, 0x3FF0000000000000, 0x4010000000000000, 0x3FD0000000000000},
        {K::candidate, 1, 2, 0x4008000000000000, 0x4022000000000000, 0x3FD5555555555555},
        {K::pivot, 1, 2, 0, 0, 0},
        {K::multiplier, 1, 2, 0x3FD5555555555555, 0, 0},
        {K::multiplier, 2, 1, 0xC01E000000000002, 0, 0},
        {K::multiplier, 2, 0, 0xBFF8000000000002, 0, 0},
        {K::multiplier, 1, 0, 0x3FD5555555555555, 0, 0},
        {K::divisor, 0, 0, 0x4000000000000000, 0, 0},
        {K::divisor, 0, 1, 0x4008000000000000, 0, 0},
        {K::divisor, 0, 2, 0xBFE5555555555554, 0, 0},
        {K::check, 0, 0, 0x3CC0000000000000, 0, 0},
    }, "3 x 3");
    // Size 1: a scale factor, no search, one divisor; size 0: nothing
    // between the report and its check.
    expect_steps(steps_for(1, {-4}), {
        {K::report, 1, 0, 0, 0, 0},
        {K::scale, 0, 0, 0x4010000000000000, 0, 0},
        {K::divisor, 0, 0, 0xC010000000000000, 0, 0},
        {K::check, 0, 0, 0, 0, 0},
    }, "1 x 1");
    expect_steps(steps_for(0, {}), {
        {K::report, 0, 0, 0, 0, 0},
        {K::check, 0, 0, 0, 0, 0},
    }, "0 x 0");
}

// A zero row as the current row measures 0/0, NaN, and keeps the pivot; the
// multipliers below it are then infinite or NaN, and so is the check.
TEST(Steps, AZeroPivotAsTheEngineMeetsIt)
{
    std::vector<Step> log = steps_for(2, {0, 0, 1, 1});
    std::vector<Step> candidates = steps_of(StepKind::candidate);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_TRUE(std::isnan(candidates[0].measure));
    EXPECT_EQ(candidates[1].measure, 1.0);
    std::vector<Step> pivots = steps_of(StepKind::pivot);
    ASSERT_EQ(pivots.size(), 1u);
    EXPECT_EQ(pivots[0].r, 0);
    std::vector<Step> multipliers = steps_of(StepKind::multiplier);
    ASSERT_EQ(multipliers.size(), 2u);
    EXPECT_TRUE(std::isinf(multipliers[0].value));
    std::vector<Step> checks = steps_of(StepKind::check);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_TRUE(std::isnan(checks[0].value));
}

// Each report hands its steps over once, when it is over: after the check,
// and whatever became of it, so not from the check itself.
TEST(Steps, HandedOverOnceEachReportIsOver)
{
    step_ends() = 0;
    std::vector<Step> log = steps_for(2, {1, 2, 3, 4});
    EXPECT_EQ(step_ends(), 1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().kind, StepKind::check);
    step_ends() = 0;
    steps_for(0, {});
    EXPECT_EQ(step_ends(), 1);
}

} // namespace
