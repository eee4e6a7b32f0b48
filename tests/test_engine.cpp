// The inversion engine: the matrices it leaves, bit for bit, and the shape
// of its trace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "capture.h"
#include "elimination.h"
#include "engine.h"
#include "matrix.h"
#include "steps_log.h"
#include "support.h"

namespace {

struct Outcome {
    std::vector<double> A, B;   // row-major, after gauss_jordan (and normalize_rows)
    std::vector<double> s;
    std::string trace;
};

Outcome invert(const std::vector<double> &loaded, int n, bool normalize)
{
    Matrix A = make_matrix(n, loaded);
    Matrix B = new_matrix(n);
    row_scale s = new_vector(n);
    set_identity(B, n);
    Outcome run;
    run.trace = capture_output([&] {
        gauss_jordan(A, B, s, n);
        if (normalize)
            normalize_rows(A, B, n);
    });
    run.A = entries_of(A, n);
    run.B = entries_of(B, n);
    run.s.assign(s, s + n);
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

void expect_bits(const std::vector<double> &got, const std::vector<std::uint64_t> &expected,
                 const char *what)
{
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_EQ(bits_of(got[k]), expected[k])
            << what << "[" << k << "] is " << got[k] << ", expected " << from_bits(expected[k]);
}

void expect_values(const std::vector<double> &got, const std::vector<double> &expected, const char *what)
{
    std::vector<std::uint64_t> bits;
    for (double value : expected)
        bits.push_back(bits_of(value));
    expect_bits(got, bits, what);
}

// The matrices the engine leaves, every bit pinned: each quotient, product
// and difference rounded once, in the order of the elimination, with no
// fused multiply-add (with one, every one of these cases comes out
// otherwise). The values were worked out apart from the program.
TEST(Engine, ResultsToTheBit)
{
    struct Case {
        const char *name;
        int n;
        std::vector<double> loaded;
        bool normalize;
        std::vector<std::uint64_t> A, B;
    };
    const Case cases[] = {
        // Rows (1, 2), (3, 4): one exchange, ratios 1/3 then 6. A is (3, 0),
        // (0, 2/3); B is (-6, 3), (1, -1/3) to within the last bits.
        {"2x2, both phases", 2, {1, 2, 3, 4}, false,
         {0x4008000000000000, 0x0000000000000000, 0x0000000000000000, 0x3FE5555555555556},
         {0xC017FFFFFFFFFFFF, 0x4007FFFFFFFFFFFF, 0x3FF0000000000000, 0xBFD5555555555555}},
        // The inverse (-2, 1), (1.5, -0.5), each entry one ulp short.
        {"2x2, normalised", 2, {1, 2, 3, 4}, true,
         {0x3FF0000000000000, 0x0000000000000000, 0x0000000000000000, 0x3FF0000000000000},
         {0xBFFFFFFFFFFFFFFF, 0x3FEFFFFFFFFFFFFF, 0x3FF7FFFFFFFFFFFF, 0xBFDFFFFFFFFFFFFF}},
        // Rows (2, 1, 1), (4, 3, 3), (8, 7, 9): rows 1 and 2 exchange in
        // column 1; the last pivot comes out -2/3 + 1 ulp.
        {"3x3, both phases", 3, {2, 1, 1, 4, 3, 3, 8, 7, 9}, false,
         {0x4000000000000000, 0x0000000000000000, 0x0000000000000000,
          0x0000000000000000, 0x4008000000000000, 0x0000000000000000,
          0x0000000000000000, 0x0000000000000000, 0xBFE5555555555554},
         {0x4008000000000000, 0xBFF0000000000000, 0x0000000000000000,
          0xC022000000000001, 0x401E000000000002, 0xBFF8000000000002,
          0xBFE5555555555556, 0x3FF0000000000000, 0xBFD5555555555555}},
        // The inverse (1.5, -0.5, 0), (-3, 2.5, -0.5), (1, -1.5, 0.5); the
        // zeros of the last row, divided by its negative pivot, turn -0.0.
        {"3x3, normalised", 3, {2, 1, 1, 4, 3, 3, 8, 7, 9}, true,
         {0x3FF0000000000000, 0x0000000000000000, 0x0000000000000000,
          0x0000000000000000, 0x3FF0000000000000, 0x0000000000000000,
          0x8000000000000000, 0x8000000000000000, 0x3FF0000000000000},
         {0x3FF8000000000000, 0xBFE0000000000000, 0x0000000000000000,
          0xC008000000000001, 0x4004000000000001, 0xBFE0000000000001,
          0x3FF0000000000002, 0xBFF8000000000002, 0x3FE0000000000001}},
    };
    for (const Case &c : cases) {
        Outcome run = invert(c.loaded, c.n, c.normalize);
        expect_bits(run.A, c.A, c.name);
        expect_bits(run.B, c.B, c.name);
    }
}

// The trace of the same two matrices, and the scale factors moving with the
// rows.
TEST(Engine, ExchangesAndTheirTrace)
{
    Outcome two = invert({1, 2, 3, 4}, 2, false);
    expect_values(two.s, {4, 2}, "s");
    EXPECT_EQ(count(two.trace, texts::after_exchange.cp949), 1);
    EXPECT_EQ(count(two.trace, texts::after_elimination.cp949), 2);

    // Column 1 exchanges rows 1 and 2 (measures 1/4 and 3/9), after the
    // first elimination trace.
    Outcome three = invert({2, 1, 1, 4, 3, 3, 8, 7, 9}, 3, true);
    expect_values(three.s, {2, 9, 4}, "s");
    EXPECT_EQ(count(three.trace, texts::after_exchange.cp949), 1);
    EXPECT_EQ(count(three.trace, texts::after_elimination.cp949), 4);
    EXPECT_LT(three.trace.find(texts::after_elimination.cp949), three.trace.find(texts::after_exchange.cp949));
}

// Equal measures keep the current row: no exchange, no exchange trace.
TEST(Engine, TieKeepsCurrentRow)
{
    Outcome run = invert({2, 1, 4, 3}, 2, true);
    expect_values(run.s, {2, 4}, "s");
    EXPECT_EQ(count(run.trace, texts::after_exchange.cp949), 0);
    expect_values(run.A, {1, 0, 0, 1}, "A");
    expect_values(run.B, {1.5, -0.5, -2, 1}, "B");
}

// The singular cases: zeros flow on as NaNs and infinities, no pivot
// checked for zero.
TEST(Engine, ZeroRowAsCurrentRowKeepsItsPlace)
{
    Outcome run = invert({0, 0, 1, 2}, 2, false);
    EXPECT_EQ(count(run.trace, texts::after_exchange.cp949), 0);   // 0/0 is NaN: never chosen over
    EXPECT_TRUE(std::isnan(run.A[2]));                      // ratio 1/0 = inf; 1 - inf*0 = NaN
    EXPECT_TRUE(std::isnan(run.A[3]));
    EXPECT_EQ(run.B[2], -INFINITY);                         // 0 - inf*1
    EXPECT_TRUE(std::isnan(run.B[3]));                      // 1 - inf*0
    expect_values(run.s, {0, 2}, "s");
}

TEST(Engine, ZeroRowBelowIsNeverChosen)
{
    // Row 1 (zeros) has the NaN measure; row 2 wins column 0 over row 0.
    Outcome run = invert({1, 2, 0, 0, 0, 0, 3, 1, 1}, 3, false);
    EXPECT_EQ(count(run.trace, texts::after_exchange.cp949), 1);
    expect_values(run.s, {3, 0, 2}, "s");
    std::string exchanged = std::string(texts::after_exchange.cp949) + std::string(texts::pair_title.cp949) +
                            "   3.00000   1.00000   1.00000     |        0.00000   0.00000   1.00000\n";
    EXPECT_EQ(run.trace.find(exchanged), run.trace.find(texts::after_exchange.cp949));
}

TEST(Engine, ZeroColumnGivesNaNBelow)
{
    Outcome run = invert({0, 1, 0, 2}, 2, false);
    EXPECT_EQ(count(run.trace, texts::after_exchange.cp949), 0);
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
    EXPECT_EQ(count(run.trace, texts::after_elimination.cp949), 2);
    EXPECT_EQ(bits_of(run.A[2]), bits_of(0.0));   // 0 - (-0 * -2) = 0 - 0
    EXPECT_EQ(run.A[3], 1.0);
    // The exact zero above the diagonal divided by the negative pivot.
    Outcome result = invert({-2, 1, 1, 1}, 2, true);
    EXPECT_EQ(bits_of(result.A[1]), bits_of(-0.0));
}

// Small sizes: only the two section headers.
TEST(Engine, SizesZeroAndOne)
{
    std::string headers = std::string(texts::section_rule.cp949) + std::string(texts::forward.cp949) +
                          std::string(texts::section_rule.cp949) + std::string(texts::section_rule.cp949) +
                          std::string(texts::backward.cp949) + std::string(texts::section_rule.cp949);
    Outcome empty = invert({}, 0, true);
    EXPECT_EQ(empty.trace, headers);
    Outcome one = invert({-4}, 1, true);
    EXPECT_EQ(one.trace, headers);
    expect_values(one.s, {4}, "s");
    expect_values(one.A, {1}, "A");
    expect_values(one.B, {-0.25}, "B");
}

} // namespace

// The program's engine is the elimination's instance of the scaled rule in
// IEEE double: run with no trace, the general code gives the very step log
// and matrices, bit for bit, that gauss_jordan and normalize_rows give.
TEST(Engine, IsTheEliminationsProgramInstance)
{
    const std::vector<std::vector<double>> cases = {
        {2, 1, 1, 4, 3, 3, 8, 7, 9},
        {1, 2, 3, 4, 5, 6, 7, 8, 10},
        {0, 0, 0, 1, 2, 3, 4, 5, 6},
        {0.1, 0.2, 0.3, 0.7, 1e-17, 3, 2, 0.5, -4, 6, 1, 1, 1, -2, 8, 0.25},
    };
    for (const std::vector<double> &loaded : cases) {
        int n = loaded.size() == 16 ? 4 : 3;
        step_log().clear();
        Outcome program = invert(loaded, n, true);
        std::vector<Step> logged = step_log();
        Matrix A = make_matrix(n, loaded), B = new_matrix(n);
        set_identity(B, n);
        std::vector<double> s(static_cast<std::size_t>(n));
        Workspace work{s.data(), nullptr, nullptr, nullptr};
        step_log().clear();
        step_report(n);
        compute_scale_factors(A, work, n, program_method);
        forward_phase(A, B, work, n, program_method, Trace{nullptr, nullptr});
        backward_phase(A, B, n, program_method, Trace{nullptr, nullptr});
        divide_rows(A, B, work, n, program_method);
        std::vector<std::uint64_t> a, b;
        for (double value : program.A)
            a.push_back(bits_of(value));
        for (double value : program.B)
            b.push_back(bits_of(value));
        expect_bits(entries_of(A, n), a, "A");
        expect_bits(entries_of(B, n), b, "B");
        ASSERT_EQ(step_log().size(), logged.size());
        for (std::size_t k = 0; k < logged.size(); ++k) {
            const Step &x = step_log()[k], &y = logged[k];
            EXPECT_TRUE(x.kind == y.kind && x.p == y.p && x.r == y.r && bits_of(x.value) == bits_of(y.value) &&
                        bits_of(x.scale) == bits_of(y.scale) && bits_of(x.measure) == bits_of(y.measure))
                << "record " << k;
        }
        free_matrix(A);
        free_matrix(B);
    }
}
