// The number fields against exact expected text and against glibc's printf.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "number.h"
#include "support.h"

namespace {

// The field of a value in one of the two formats: 5 decimals for a pair
// entry, 4 for a product entry.
std::string field(double value, int decimals)
{
    char buffer[max_field_size];
    std::size_t size = format_field(
        value, decimals == 5 ? FieldFormat::pair_entry : FieldFormat::product_entry, buffer);
    return std::string(buffer, size);
}

// The reference: glibc's printf; elsewhere std::to_chars, which rounds the
// same. A NaN has its own text, with no sign.
std::string printf_field(double value, int decimals)
{
    if (std::isnan(value))
        return "       nan";
    char buffer[400];
#ifdef __GLIBC__
    int size = std::snprintf(buffer, sizeof buffer, decimals == 5 ? "%10.5f" : "%10.4f", value);
    return std::string(buffer, static_cast<std::size_t>(size));
#else
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    return text.size() < 10 ? std::string(10 - text.size(), ' ') + text : text;
#endif
}

struct Case {
    double value;
    const char *five;   // "%10.5f"
    const char *four;   // "%10.4f"
};

const double inf = std::numeric_limits<double>::infinity();

const Case cases[] = {
    {1.0, "   1.00000", "    1.0000"},
    {-0.5, "  -0.50000", "   -0.5000"},
    {2.0 / 3.0, "   0.66667", "    0.6667"},
    {-2.2e-16, "  -0.00000", "   -0.0000"},
    {0.000006, "   0.00001", "    0.0000"},
    {10000.0, "10000.00000", "10000.0000"},
    {-1000.0, "-1000.00000", "-1000.0000"},
    {0.0, "   0.00000", "    0.0000"},
    {-0.0, "  -0.00000", "   -0.0000"},
    {9999.999996, "10000.00000", "10000.0000"},
    {99999.99995, "99999.99995", "99999.9999"},  // stored below the half
    {-999.999996, "-1000.00000", "-1000.0000"},
    // Exact halves go to the even neighbour, the values beside them do not.
    {0.015625, "   0.01562", "    0.0156"},
    {0.03125, "   0.03125", "    0.0312"},
    {from_bits(0x3F90000000000001), "   0.01563", "    0.0156"},  // 0.015625 + 1 ulp
    {from_bits(0x3F8FFFFFFFFFFFFF), "   0.01562", "    0.0156"},  // 0.015625 - 1 ulp
    {0.000155, "   0.00015", "    0.0002"},   // stored just below the half
    {2.5e-5, "   0.00003", "    0.0000"},     // stored just above the half
    {1.5, "   1.50000", "    1.5000"},
    {from_bits(0x0000000000000001), "   0.00000", "    0.0000"},  // smallest subnormal
    {from_bits(0x8000000000000001), "  -0.00000", "   -0.0000"},
    {from_bits(0x000FFFFFFFFFFFFF), "   0.00000", "    0.0000"},  // largest subnormal
    {1099511627775.99987, "1099511627775.99988", "1099511627775.9999"},  // just below 2^40
    {1099511627776.0, "1099511627776.00000", "1099511627776.0000"},      // 2^40
    {1e22, "10000000000000000000000.00000", "10000000000000000000000.0000"},
    {inf, "       inf", "       inf"},
    {-inf, "      -inf", "      -inf"},
    {from_bits(0x7FF8000000000000), "       nan", "       nan"},
    // Every NaN alike: x86 gives 0/0 the sign bit, ARM does not.
    {from_bits(0xFFF8000000000000), "       nan", "       nan"},
    {from_bits(0x7FF0000000000001), "       nan", "       nan"},   // signalling
    {from_bits(0xFFFFFFFFFFFFFFFF), "       nan", "       nan"},
    {std::sqrt(-1.0), "       nan", "       nan"},
};

TEST(NumberField, TableOfValues)
{
    for (const Case &c : cases) {
        EXPECT_EQ(field(c.value, 5), c.five) << "value " << c.value;
        EXPECT_EQ(field(c.value, 4), c.four) << "value " << c.value;
    }
}

TEST(NumberField, LargestDoubleIsWrittenWhole)
{
    double largest = std::numeric_limits<double>::max();
    std::string text = field(largest, 5);
    EXPECT_EQ(text.size(), 309u + 6u);
    EXPECT_EQ(text.substr(0, 17), "17976931348623157");
    EXPECT_EQ(text.substr(309), ".00000");
    EXPECT_EQ(field(-largest, 4), printf_field(-largest, 4));
}

// Every class of double, held against snprintf. A few million values in a
// few seconds.
TEST(NumberField, AgreesWithPrintf)
{
    std::mt19937_64 random(20261215);
    auto check = [](double value) {
        for (int decimals : {4, 5}) {
            std::string mine = field(value, decimals);
            std::string theirs = printf_field(value, decimals);
            if (mine != theirs) {
                ADD_FAILURE() << std::hex << "bits 0x" << bits_of(value) << " decimals " << decimals
                              << ": [" << mine << "] != [" << theirs << "]";
                return false;
            }
        }
        return true;
    };
    for (int i = 0; i < 400000; ++i) {
        // Random bit patterns: every exponent, subnormals, NaN payloads.
        if (!check(from_bits(random())))
            return;
        // Magnitudes where matrix entries live, 1e-12 to 1e13.
        std::uniform_real_distribution<double> exponent(-12.0, 13.0);
        double value = std::pow(10.0, exponent(random));
        if (!check((random() & 1) ? value : -value))
            return;
        // Exact halves k / 2^m at the printed digit, and their neighbours.
        std::uint64_t k = random() % 2000000;
        int m = static_cast<int>(random() % 30);
        double half = std::ldexp(static_cast<double>(2 * k + 1), -m - 1);
        if (!check(half) || !check(std::nextafter(half, 0.0)) || !check(std::nextafter(half, inf)))
            return;
        // Decimal fractions at and around the rounding point: x.xxxxx5.
        double decimal = static_cast<double>(random() % 100000000) / 1e5 + 5e-6;
        if (!check(decimal) || !check(-decimal))
            return;
        // Values that round up to a new digit.
        double nines = std::pow(10.0, static_cast<double>(random() % 12)) - 5e-6;
        if (!check(nines) || !check(std::nextafter(nines, inf)) || !check(std::nextafter(nines, 0.0)))
            return;
    }
}

} // namespace
