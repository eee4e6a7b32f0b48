// The inversion engine: the matrices it leaves, bit for bit, and the shape
// of its trace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "capture.h"
#include "engine.h"
#include "matrix.h"

namespace {

std::uint64_t bits_of(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct Outcome {
    std::vector<double> A, B;   // row-major, after gauss_jordan (and normalize_rows)
    std::vector<double> s;
    std::string trace;
};

Outcome invert(const std::vector<double> &loaded, int n, bool normalize)
{
    Matrix A = new_matrix(n);
    Matrix B = new_matrix(n);
    row_scale s = new_vector(n);
    for (int k = 0; k < n * n; ++k)
        A[k / n][k % n] = loaded[static_cast<std::size_t>(k)];
    set_identity(B, n);
    Outcome run;
    run.trace = capture_output([&] {
        gauss_jordan(A, B, s, n);
        if (normalize)
            normalize_rows(A, B, n);
    });
    for (int i = 0; i < n; ++i) {
        run.s.push_back(s[i]);
        for (int j = 0; j < n; ++j) {
            run.A.push_back(A[i][j]);
            run.B.push_back(B[i][j]);
        }
    }
    free_matrix(A);
    free_matrix(B);
    free_vector(s);
    return run;
}

int count(const std::string &text, std::string_view label)
{
    int found = 0;
    for (std::size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1))
        ++found;
    return found;
}

void expect_bits(const std::vector<double> &got, const std::vector<double> &expected, const char *what)
{
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_EQ(bits_of(got[k]), bits_of(expected[k]))
            << what << "[" << k << "] is " << got[k] << ", expected " << expected[k];
}

// The rows (1, 2), (3, 4): one exchange; the phases' results are given
// exactly, each quotient and difference rounded once.
TEST(Engine, TwoByTwoWithExchange)
{
    Outcome forward_and_back = invert({1, 2, 3, 4}, 2, false);
    double third = 1.0 / 3.0;
    double a10 = 1.0 - third * 3.0;
    double a11 = 2.0 - third * 4.0;
    double ratio = 4.0 / a11;
    expect_bits(forward_and_back.A, {3.0 - ratio * a10, 4.0 - ratio * a11, a10, a11}, "A");
    expect_bits(forward_and_back.B, {0.0 - ratio * 1.0, 1.0 - ratio * (0.0 - third), 1.0, 0.0 - third}, "B");
    expect_bits(forward_and_back.s, {4, 2}, "s");
    EXPECT_EQ(count(forward_and_back.trace, text::after_exchange), 1);
    EXPECT_EQ(count(forward_and_back.trace, text::after_elimination), 2);

    Outcome result = invert({1, 2, 3, 4}, 2, true);
    EXPECT_EQ(result.A[0], 1.0);
    EXPECT_EQ(result.A[3], 1.0);
    EXPECT_NEAR(result.B[0], -2.0, 1e-15);
    EXPECT_NEAR(result.B[1], 1.0, 1e-15);
    EXPECT_NEAR(result.B[2], 1.5, 1e-15);
    EXPECT_NEAR(result.B[3], -0.5, 1e-15);
}

// Equal measures keep the current row: no exchange, no exchange trace.
TEST(Engine, TieKeepsCurrentRow)
{
    Outcome run = invert({2, 1, 4, 3}, 2, true);
    expect_bits(run.s, {2, 4}, "s");
    EXPECT_EQ(count(run.trace, text::after_exchange), 0);
    expect_bits(run.A, {1, 0, 0, 1}, "A");
    expect_bits(run.B, {1.5, -0.5, -2, 1}, "B");
}

// Column 1 exchanges rows 1 and 2 (measures 1/4 and 3/9), and the scale
// factors move with them.
TEST(Engine, ThreeByThreeExchangesInSecondColumn)
{
    Outcome run = invert({2, 1, 1, 4, 3, 3, 8, 7, 9}, 3, true);
    expect_bits(run.s, {2, 9, 4}, "s");
    EXPECT_EQ(count(run.trace, text::after_exchange), 1);
    EXPECT_EQ(count(run.trace, text::after_elimination), 4);
    // The exchange comes in column 1, after the first elimination trace.
    EXPECT_LT(run.trace.find(text::after_elimination), run.trace.find(text::after_exchange));
    const double expected[] = {1.5, -0.5, 0, -3, 2.5, -0.5, 1, -1.5, 0.5};
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(run.B[static_cast<std::size_t>(k)], expected[k], 1e-14) << k;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(run.A[static_cast<std::size_t>(4 * i)], 1.0);
}

// The singular cases: zeros flow on as NaNs and infinities, untested.
TEST(Engine, ZeroRowAsCurrentRowKeepsItsPlace)
{
    Outcome run = invert({0, 0, 1, 2}, 2, false);
    EXPECT_EQ(count(run.trace, text::after_exchange), 0);   // 0/0 is NaN: never chosen over
    EXPECT_TRUE(std::isnan(run.A[2]));                      // ratio 1/0 = inf; 1 - inf*0 = NaN
    EXPECT_TRUE(std::isnan(run.A[3]));
    EXPECT_EQ(run.B[2], -INFINITY);                         // 0 - inf*1
    EXPECT_TRUE(std::isnan(run.B[3]));                      // 1 - inf*0
    expect_bits(run.s, {0, 2}, "s");
}

TEST(Engine, ZeroRowBelowIsNeverChosen)
{
    // Row 1 (zeros) has the NaN measure; row 2 wins column 0 over row 0.
    Outcome run = invert({1, 2, 0, 0, 0, 0, 3, 1, 1}, 3, false);
    EXPECT_EQ(count(run.trace, text::after_exchange), 1);
    expect_bits(run.s, {3, 0, 2}, "s");
    std::string exchanged = std::string(text::after_exchange) + std::string(text::pair_title) +
                            "   3.00000   1.00000   1.00000     |        0.00000   0.00000   1.00000\n";
    EXPECT_EQ(run.trace.find(exchanged), run.trace.find(text::after_exchange));
}

TEST(Engine, ZeroColumnGivesNaNBelow)
{
    Outcome run = invert({0, 1, 0, 2}, 2, false);
    EXPECT_EQ(count(run.trace, text::after_exchange), 0);
    EXPECT_TRUE(std::isnan(run.A[2]));
    EXPECT_TRUE(std::isnan(run.A[3]));
    EXPECT_TRUE(std::isnan(run.B[2]));
    EXPECT_TRUE(std::isnan(run.B[3]));
}

// A column already zero below its pivot: ratios of zero, the trace is
// printed all the same, and a zero can change its sign.
TEST(Engine, ColumnAlreadyClear)
{
    Outcome run = invert({-2, 1, 0, 1}, 2, false);
    EXPECT_EQ(count(run.trace, text::after_elimination), 2);
    EXPECT_EQ(bits_of(run.A[2]), bits_of(0.0));   // 0 - (-0 * -2) = 0 - 0
    EXPECT_EQ(run.A[3], 1.0);
    // The exact zero above the diagonal divided by the negative pivot.
    Outcome result = invert({-2, 1, 1, 1}, 2, true);
    EXPECT_EQ(bits_of(result.A[1]), bits_of(-0.0));
}

// Small sizes: only the two section headers.
TEST(Engine, SizesZeroAndOne)
{
    std::string headers = std::string(text::section_rule) + std::string(text::forward) +
                          std::string(text::section_rule) + std::string(text::section_rule) +
                          std::string(text::backward) + std::string(text::section_rule);
    Outcome empty = invert({}, 0, true);
    EXPECT_EQ(empty.trace, headers);
    Outcome one = invert({-4}, 1, true);
    EXPECT_EQ(one.trace, headers);
    expect_bits(one.s, {4}, "s");
    expect_bits(one.A, {1}, "A");
    expect_bits(one.B, {-0.25}, "B");
}

} // namespace
