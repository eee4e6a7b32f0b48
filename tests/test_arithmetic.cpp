// The arithmetic of the entries: k-digit decimal bit for bit against its
// definition (the exact result rounded half away from zero, or chopped
// toward zero, to k significant digits, carried as the nearest double),
// at the edges: halves, carries into a new digit, chopping of negatives,
// operands far apart; IEEE double as it is; the data file's numbers read
// to k digits from their decimals as written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "arithmetic.h"
#include "decimal.h"
#include "support.h"

namespace {

enum class Op { sum, difference, product, quotient };

double apply(Op op, Arithmetic arithmetic, double a, double b)
{
    switch (op) {
    case Op::sum:
        return sum(arithmetic, a, b);
    case Op::difference:
        return difference(arithmetic, a, b);
    case Op::product:
        return product(arithmetic, a, b);
    case Op::quotient:
        break;
    }
    return quotient(arithmetic, a, b);
}

const char *name(Op op)
{
    return op == Op::sum ? "+" : op == Op::difference ? "-" : op == Op::product ? "*" : "/";
}

// Each operand is a k-digit number written as a decimal, so the double
// that the literal gives is the one the arithmetic carries; each result is
// the decimal worked out by hand, rounded and chopped.
TEST(Arithmetic, RoundsAndChopsTheExactResult)
{
    struct Case {
        int digits;
        Op op;
        double a, b;
        double rounded, chopped;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        // Halves go away from zero; chopping drops them, toward zero for
        // either sign.
        {4, Op::product, 1.25, 1.25, 1.563, 1.562},           // 1.5625
        {2, Op::product, 1.5, 1.5, 2.3, 2.2},                 // 2.25
        {2, Op::product, -1.5, 1.5, -2.3, -2.2},              // -2.25
        {2, Op::quotient, 1, 8, 0.13, 0.12},                  // 0.125
        {2, Op::quotient, -1, 8, -0.13, -0.12},
        {3, Op::quotient, 1, 8, 0.125, 0.125},                // exact in 3
        {4, Op::quotient, 2, 3, 0.6667, 0.6666},
        {4, Op::quotient, -2, 3, -0.6667, -0.6666},
        {8, Op::quotient, 2, 3, 0.66666667, 0.66666666},
        {8, Op::quotient, 1, 7, 0.14285714, 0.14285714},      // 0.142857142...
        {8, Op::product, 12345678, 87654321, 1.0821520e15, 1.0821520e15},   // 1082152022374638
        {8, Op::product, 99999999, 99999999, 9.9999998e15, 9.9999998e15},   // 9999999800000001
        // Carries into a new digit.
        {3, Op::sum, 9.99, 0.005, 10.0, 9.99},                // 9.995
        {4, Op::sum, 999.9, 0.06, 1000, 999.9},               // 999.96
        {2, Op::sum, -9.9, -0.05, -10, -9.9},                 // -9.95
        {3, Op::product, 1.19, 8.4, 10.0, 9.99},              // 9.996
        {3, Op::product, 3.17, 3.15, 9.99, 9.98},             // 9.9855
        // Operands far apart: the small one still decides a chop, and a
        // difference that leaves the decade.
        {4, Op::difference, 1000, 0.0001, 1000, 999.9},       // 999.9999
        {4, Op::sum, 1000, 0.0001, 1000, 1000},               // 1000.0001
        {4, Op::sum, 1.234, 1e-30, 1.234, 1.234},
        {4, Op::difference, 1.234, 1e-30, 1.234, 1.233},
        {3, Op::difference, -1, 1e-9, -1, -1},                // -1.000000001
        {3, Op::difference, 1, -1e-9, 1, 1},
        {4, Op::difference, 1, 0.9999, 0.0001, 0.0001},       // exact
        {4, Op::difference, 0.0001, 1, -0.9999, -0.9999},
        {4, Op::difference, 10000, 1, 9999, 9999},            // exact in 4
        {4, Op::difference, 1, 10000, -9999, -9999},
        {3, Op::sum, 123, 0.456, 123, 123},                   // 123.456
        {3, Op::sum, 123, 0.5, 124, 123},                     // 123.5
        // What IEEE double gives where k digits have nothing to say.
        {4, Op::quotient, 1, 0, inf, inf},
        {4, Op::quotient, -1, 0, -inf, -inf},
        {4, Op::sum, inf, 1, inf, inf},
    };
    for (const Case &c : cases)
        for (bool chopping : {false, true}) {
            Arithmetic arithmetic{c.digits, chopping};
            double got = apply(c.op, arithmetic, c.a, c.b);
            double expected = chopping ? c.chopped : c.rounded;
            EXPECT_EQ(bits_of(got), bits_of(expected))
                << c.a << " " << name(c.op) << " " << c.b << " in " << c.digits << " digits "
                << (chopping ? "chopped" : "rounded") << ": " << got << ", expected " << expected;
        }
}

// A sum of operands whose last digits lie far apart, on either side of
// the gap past which the smaller one is stood in for by a unit k + 2
// places below the larger's last digit: in 4 digits, 1 - b for a b 5, 6
// and 7 places below 1.000's last digit, and sums that carry or leave the
// decade. Each result is the exact sum rounded by hand.
TEST(Arithmetic, SumsOfOperandsFarApart)
{
    struct Case {
        double a, b;
        double rounded, chopped;
    };
    const Case cases[] = {
        {1, -0.00009, 0.9999, 0.9999},           // 0.99991, a gap of k + 1
        {1, -0.000009, 1, 0.9999},               // 0.999991, k + 2
        {1, -0.0000009, 1, 0.9999},              // 0.9999991, k + 3: stood in for
        {1, -9e-30, 1, 0.9999},
        {-1, 0.00009, -0.9999, -0.9999},
        {-1, 0.000009, -1, -0.9999},
        {1000, -0.00999, 1000, 999.9},           // 999.99001
        {1000, -0.0000999, 1000, 999.9},         // 999.9999001
        {9.999, 0.0005, 10, 9.999},              // 9.9995: a carry into a new digit
        {9.999, 0.0004999, 9.999, 9.999},        // 9.9994999
        {9.999, 0.00005, 9.999, 9.999},          // 9.99905
        {1, 0.000005, 1, 1},                     // 1.000005
        {0.0001, 1, 1, 1},                       // the larger one second
        {-0.000009, 1, 1, 0.9999},
    };
    for (const Case &c : cases)
        for (bool chopping : {false, true}) {
            Arithmetic four{4, chopping};
            double expected = chopping ? c.chopped : c.rounded;
            EXPECT_EQ(bits_of(sum(four, c.a, c.b)), bits_of(expected))
                << c.a << " + " << c.b << (chopping ? " chopped" : " rounded");
            EXPECT_EQ(bits_of(difference(four, c.a, -c.b)), bits_of(expected))
                << c.a << " - " << -c.b << (chopping ? " chopped" : " rounded");
        }
}

TEST(Arithmetic, ZerosAsIEEEHasThem)
{
    Arithmetic four{4, false};
    // An exact 0 of a sum is +0, whatever the signs, as IEEE's a - a is;
    // -0 + -0 alone is -0.
    EXPECT_EQ(bits_of(sum(four, -1.5, 1.5)), bits_of(0.0));
    EXPECT_EQ(bits_of(sum(four, 1.5, -1.5)), bits_of(0.0));
    EXPECT_EQ(bits_of(difference(four, -2.5, -2.5)), bits_of(0.0));
    EXPECT_EQ(bits_of(sum(Arithmetic{4, true}, -1.5, 1.5)), bits_of(0.0));
    EXPECT_EQ(bits_of(sum(four, -0.0, 0.0)), bits_of(0.0));
    EXPECT_EQ(bits_of(sum(four, 0.0, -0.0)), bits_of(0.0));
    EXPECT_EQ(bits_of(sum(four, -0.0, -2.5)), bits_of(-2.5));
    EXPECT_EQ(bits_of(difference(four, 1.234, 1.234)), bits_of(0.0));
    EXPECT_EQ(bits_of(product(four, -0.0, 5)), bits_of(-0.0));
    EXPECT_EQ(bits_of(product(four, -2, 0.0)), bits_of(-0.0));
    EXPECT_EQ(bits_of(quotient(four, 0.0, -3)), bits_of(-0.0));
    EXPECT_EQ(bits_of(sum(four, -0.0, -0.0)), bits_of(-0.0));
    EXPECT_TRUE(std::isnan(quotient(four, 0.0, 0.0)));
}

TEST(Arithmetic, DoubleIsTheOneOperation)
{
    const double pairs[][2] = {{0.1, 0.2}, {1.0 / 3, 3}, {1e308, 10}, {-2.5e-310, 0.5}, {7, -0.0}};
    for (const auto &pair : pairs) {
        double a = pair[0], b = pair[1];
        EXPECT_EQ(bits_of(sum(ieee_double, a, b)), bits_of(a + b));
        EXPECT_EQ(bits_of(difference(ieee_double, a, b)), bits_of(a - b));
        EXPECT_EQ(bits_of(product(ieee_double, a, b)), bits_of(a * b));
        EXPECT_EQ(bits_of(quotient(ieee_double, a, b)), bits_of(a / b));
    }
}

// A number of the data file read to k digits is its decimal as written
// rounded, not its double: 2.675's double lies below 2.675.
TEST(Arithmetic, TheDataFilesNumbersRoundedAsWritten)
{
    struct Case {
        const char *text;
        int digits;
        double rounded, chopped;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"2.675", 3, 2.68, 2.67},
        {"1.995", 3, 2.0, 1.99},           // a carry into a new digit: 2.00
        {"0.12345", 4, 0.1235, 0.1234},
        {"-0.12345", 4, -0.1235, -0.1234},
        {"9.9999", 3, 10.0, 9.99},
        {"-9.9999", 3, -10.0, -9.99},
        {"123456789", 4, 1.235e8, 1.234e8},
        {"0.000123456", 2, 0.00012, 0.00012},
        {"1.5", 2, 1.5, 1.5},
        {"0.00500", 2, 0.005, 0.005},
        {"+7.", 2, 7, 7},
        {"1e400", 4, inf, inf},
        {"1e-400", 4, 0.0, 0.0},
        {"99999999.5", 8, 1e8, 99999999},
    };
    for (const Case &c : cases)
        for (bool chopping : {false, true}) {
            ByteSource data;
            open_memory_source(data, reinterpret_cast<const unsigned char *>(c.text), std::strlen(c.text));
            double value = -1;
            ASSERT_TRUE(read_number_to(data, value, c.digits, chopping)) << c.text;
            double expected = chopping ? c.chopped : c.rounded;
            EXPECT_EQ(bits_of(value), bits_of(expected))
                << c.text << " to " << c.digits << (chopping ? " chopped: " : " rounded: ") << value;
        }
    ByteSource data;
    const char text[] = "2.675";
    open_memory_source(data, reinterpret_cast<const unsigned char *>(text), 5);
    double value;
    ASSERT_TRUE(read_number_to(data, value, 0, false));
    EXPECT_EQ(bits_of(value), bits_of(2.675));
}

// Every 3-digit number times every 2-digit one (a sample of them), held
// against the definition worked in integers here: the exact product's
// digits rounded or chopped to 3, written as a decimal and read back as
// the nearest double.
TEST(Arithmetic, ProductsOfSmallNumbersAgainstTheirDefinition)
{
    for (bool chopping : {false, true})
        for (int x = 100; x <= 999; x += 7)
            for (int y = -99; y <= 99; y += 3) {
                if (y > -10 && y < 10)
                    continue;
                Arithmetic three{3, chopping};
                double a = x / 100.0, b = y / 10.0;   // 1.00 to 9.99, and -9.9 to 9.9
                // The product x * y, in units of 10^-3, of 4 or 5 digits.
                long exact = static_cast<long>(x) * y;
                long magnitude = exact < 0 ? -exact : exact;
                int drop = magnitude >= 10000 ? 2 : 1;
                long unit = drop == 2 ? 100 : 10;
                long kept = magnitude / unit;
                if (!chopping && magnitude % unit * 2 >= unit)
                    ++kept;
                char text[32];
                std::snprintf(text, sizeof text, "%s%lde%d", exact < 0 ? "-" : "", kept, drop - 3);
                ByteSource data;
                open_memory_source(data, reinterpret_cast<const unsigned char *>(text), std::strlen(text));
                double expected;
                read_number(data, expected);
                EXPECT_EQ(bits_of(product(three, a, b)), bits_of(expected)) << a << " * " << b << " is " << text;
            }
}

} // namespace
