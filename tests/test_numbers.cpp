// The number fields against exact expected text, against the exact decimal
// value of each double, and against glibc's printf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// The reference: the exact value of the double, m x 2^e, in decimal,
// rounded to the digits asked for with an exact half to the even neighbour,
// in a field of ten columns: big integers, digit by digit, nothing of the C
// library's. A NaN has its own text, with no sign.
std::string exact_field(double value, int decimals)
{
    if (std::isnan(value))
        return "       nan";
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isinf(value))
        text += "inf";
    else {
        int exponent;
        double fraction = std::frexp(std::fabs(value), &exponent);
        // value = mantissa x 2^(exponent - 53), the mantissa an integer.
        std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
        int shift = exponent - 53;
        // The number as 32-bit limbs, least significant first, times 10^decimals.
        std::vector<std::uint32_t> limbs = {static_cast<std::uint32_t>(mantissa),
                                            static_cast<std::uint32_t>(mantissa >> 32)};
        auto multiply = [&](std::uint32_t by) {
            std::uint64_t carry = 0;
            for (std::uint32_t &limb : limbs) {
                std::uint64_t product = std::uint64_t(limb) * by + carry;
                limb = static_cast<std::uint32_t>(product);
                carry = product >> 32;
            }
            if (carry != 0)
                limbs.push_back(static_cast<std::uint32_t>(carry));
        };
        multiply(decimals == 5 ? 100000 : 10000);
        auto bit = [&](int at) {
            std::size_t limb = static_cast<std::size_t>(at / 32);
            return limb < limbs.size() && (limbs[limb] >> (at % 32) & 1) != 0;
        };
        if (shift > 0) {
            // Times 2^shift: whole limbs, then the bits left.
            limbs.insert(limbs.begin(), static_cast<std::size_t>(shift / 32), 0);
            for (int k = 0; k < shift % 32; ++k)
                multiply(2);
        } else if (shift < 0) {
            // Divided by 2^-shift, rounded half to even: the bit below the
            // cut, and whether any bit below that one is set.
            int cut = -shift;
            std::size_t whole = static_cast<std::size_t>(cut / 32);
            int part = cut % 32;
            bool half = bit(cut - 1), below = false;
            std::size_t lowest = static_cast<std::size_t>((cut - 1) / 32);
            for (std::size_t k = 0; k < lowest && k < limbs.size() && !below; ++k)
                below = limbs[k] != 0;
            if (lowest < limbs.size())
                below = below || (limbs[lowest] & ((std::uint32_t(1) << ((cut - 1) % 32)) - 1)) != 0;
            std::vector<std::uint32_t> quotient;
            for (std::size_t k = whole; k < limbs.size(); ++k) {
                std::uint64_t high = k + 1 < limbs.size() ? limbs[k + 1] : 0;
                quotient.push_back(static_cast<std::uint32_t>(((high << 32) | limbs[k]) >> part));
            }
            limbs = quotient.empty() ? std::vector<std::uint32_t>{0} : quotient;
            if (half && (below || (limbs[0] & 1) != 0)) {
                std::size_t k = 0;
                while (k < limbs.size() && ++limbs[k] == 0)
                    ++k;
                if (k == limbs.size())
                    limbs.push_back(1);
            }
        }
        // Its decimal digits, nine at a time by division by 10^9.
        std::string digits;
        for (bool zero = false; !zero;) {
            std::uint64_t rest = 0;
            zero = true;
            for (std::size_t k = limbs.size(); k-- > 0;) {
                std::uint64_t part = (rest << 32) | limbs[k];
                limbs[k] = static_cast<std::uint32_t>(part / 1000000000);
                rest = part % 1000000000;
                zero = zero && limbs[k] == 0;
            }
            for (int k = 0; k < 9; ++k, rest /= 10)
                digits += static_cast<char>('0' + rest % 10);
        }
        std::reverse(digits.begin(), digits.end());
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        if (digits.size() <= static_cast<std::size_t>(decimals))
            digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
        text += digits.substr(0, digits.size() - static_cast<std::size_t>(decimals)) + "." +
                digits.substr(digits.size() - static_cast<std::size_t>(decimals));
    }
    return text.size() < 10 ? std::string(10 - text.size(), ' ') + text : text;
}

#ifdef __GLIBC__
// glibc's printf, held to the same fields where the library is glibc.
std::string printf_field(double value, int decimals)
{
    char buffer[400];
    int size = std::snprintf(buffer, sizeof buffer, decimals == 5 ? "%10.5f" : "%10.4f", value);
    return std::isnan(value) ? "       nan" : std::string(buffer, static_cast<std::size_t>(size));
}
#endif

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
    EXPECT_EQ(field(-largest, 4), exact_field(-largest, 4));
}

// Every class of double, held against its exact decimal value and, on
// glibc, against snprintf. A few million values in a few seconds.
TEST(NumberField, AgreesWithTheExactValueAndPrintf)
{
    std::mt19937_64 random(20261215);
    // Where glibc's printf is there it sees every value, and the exact
    // value, which costs more (most of all under an emulator), every 64th
    // round, enough to hold the two against each other; elsewhere the exact
    // value sees every other round.
    bool exactly = true;
    auto check = [&exactly](double value) {
        for (int decimals : {4, 5}) {
            std::string mine = field(value, decimals);
            std::string exact = exactly ? exact_field(value, decimals) : mine;
#ifdef __GLIBC__
            std::string theirs = printf_field(value, decimals);
#else
            std::string theirs = exact;
#endif
            if (mine != exact || mine != theirs) {
                ADD_FAILURE() << std::hex << "bits 0x" << bits_of(value) << " decimals " << decimals
                              << ": [" << mine << "], exactly [" << exact << "], printf [" << theirs << "]";
                return false;
            }
        }
        return true;
    };
    for (int i = 0; i < 400000; ++i) {
#ifdef __GLIBC__
        exactly = i % 64 == 0;
#else
        exactly = i % 2 == 0;
#endif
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
