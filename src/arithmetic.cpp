// arithmetic.cpp - IEEE double and k-digit decimal arithmetic.
#include "arithmetic.h"

#include <cmath>
#include <cstdint>

#include "decimal.h"

namespace {

// A decimal m x 10^e, exact: m holds at most 18 digits, so every step below
// fits in 64 bits without a wider type (which 32-bit processors lack).
struct Decimal {
    bool negative;
    std::int64_t m;      // >= 0
    int e;
};

const std::int64_t powers[] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000, 100000000000,
    1000000000000, 10000000000000, 100000000000000, 1000000000000000, 10000000000000000, 100000000000000000,
    1000000000000000000,
};

int digits_of(std::int64_t m)
{
    int count = 1;
    while (count < 19 && m >= powers[count])
        ++count;
    return count;
}

// 10^e as a double: exact for |e| <= 22, else within a few units in its
// last place, which the rounding below leaves far behind.
double power_of_ten(int e)
{
    double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    int left = e < 0 ? -e : e;
    double power = 1.0;
    while (left > 22) {
        power *= 1e22;
        left -= 22;
    }
    power *= exact[left];
    return e < 0 ? 1.0 / power : power;
}

// The k-digit decimal that a finite double carries: the double is the
// nearest to m x 10^e with m of k digits, so m is the nearest integer to
// |x| / 10^e, which the few roundings of the division miss by far less
// than a half (|m| < 10^8 against errors of about 10^-16 of it). Below
// the normal range a double holds fewer digits, and carries the number as
// closely as it can.
Decimal decimal_of(double x, int k)
{
    Decimal d{std::signbit(x), 0, 0};
    double magnitude = std::fabs(x);
    if (magnitude == 0.0)
        return d;
    int shift = 0;
    if (magnitude < 1e-290) {
        magnitude *= 1e100;
        shift = -100;
    }
    int e = static_cast<int>(std::floor(std::log10(magnitude))) - (k - 1);
    // The logarithm may miss a power of ten by one either way.
    double m = 0.0;
    for (int tries = 0; tries < 4; ++tries) {
        m = std::nearbyint(e >= 0 ? magnitude / power_of_ten(e) : magnitude * power_of_ten(-e));
        if (m >= static_cast<double>(powers[k]))
            ++e;
        else if (m < static_cast<double>(powers[k - 1]))
            --e;
        else
            break;
    }
    d.m = static_cast<std::int64_t>(m);
    d.e = e + shift;
    return d;
}

// The exact value m x 10^e rounded to k digits, as the double nearest to
// it: its digits written out and rounded where a number of the data file
// is rounded (decimal.h's nearest_double), so that the two roundings of
// k-digit arithmetic are one.
double rounded_value(bool negative, std::int64_t m, int e, Arithmetic arithmetic)
{
    if (m == 0)
        return negative ? -0.0 : 0.0;
    char text[20];
    int length = digits_of(m);
    for (int at = length - 1; at >= 0; --at) {
        text[at] = static_cast<char>('0' + m % 10);
        m /= 10;
    }
    // 0.d1 d2 ... x 10^(e + length) is m x 10^e.
    return nearest_double(negative, text, length, static_cast<std::int64_t>(e) + length, arithmetic.digits,
                          arithmetic.chopping);
}

// a + b exactly, then rounded; both of k digits (decimal_of). a's digits
// are aligned over b's when the exponents are near. When b's last digit
// lies more than k + 2 places below a's, b is below a hundredth of a's
// last place, and a unit k + 2 places below it stands in for b: the sum
// stays a below a half of the result's last place (which is a's, or a
// tenth of it where a difference leaves a decade), and below a's
// neighbour toward zero, so both round alike either way.
double exact_sum(Decimal a, Decimal b, Arithmetic arithmetic)
{
    if (a.m == 0)
        return b.m == 0 ? ((a.negative && b.negative) ? -0.0 : 0.0) : rounded_value(b.negative, b.m, b.e, arithmetic);
    if (b.m == 0)
        return rounded_value(a.negative, a.m, a.e, arithmetic);
    // a the one whose last digit is the higher.
    if (a.e < b.e) {
        Decimal swap = a;
        a = b;
        b = swap;
    }
    int k = arithmetic.digits;
    int gap = a.e - b.e;
    std::int64_t bm = b.m;
    int e = b.e;
    if (gap > k + 2) {
        gap = k + 2;
        e = a.e - gap;
        bm = 1;
    }
    // At most 8 + 10 digits.
    std::int64_t am = a.m * powers[gap];
    std::int64_t total;
    bool negative;
    if (a.negative == b.negative) {
        total = am + bm;
        negative = a.negative;
    } else if (am >= bm) {
        total = am - bm;
        negative = a.negative;
    } else {
        total = bm - am;
        negative = b.negative;
    }
    // An exact 0, as IEEE's a - a, is +0.
    if (total == 0)
        return 0.0;
    return rounded_value(negative, total, e, arithmetic);
}

} // namespace

double sum(Arithmetic arithmetic, double a, double b)
{
    if (arithmetic.digits == 0 || !std::isfinite(a) || !std::isfinite(b))
        return a + b;
    return exact_sum(decimal_of(a, arithmetic.digits), decimal_of(b, arithmetic.digits), arithmetic);
}

double difference(Arithmetic arithmetic, double a, double b)
{
    if (arithmetic.digits == 0 || !std::isfinite(a) || !std::isfinite(b))
        return a - b;
    Decimal minus = decimal_of(b, arithmetic.digits);
    minus.negative = !minus.negative;
    return exact_sum(decimal_of(a, arithmetic.digits), minus, arithmetic);
}

double product(Arithmetic arithmetic, double a, double b)
{
    if (arithmetic.digits == 0 || !std::isfinite(a) || !std::isfinite(b))
        return a * b;
    Decimal x = decimal_of(a, arithmetic.digits), y = decimal_of(b, arithmetic.digits);
    // Two mantissas of at most 8 digits: a product of at most 16.
    return rounded_value(x.negative != y.negative, x.m * y.m, x.e + y.e, arithmetic);
}

double quotient(Arithmetic arithmetic, double a, double b)
{
    if (arithmetic.digits == 0 || !std::isfinite(a) || !std::isfinite(b) || b == 0.0)
        return a / b;
    Decimal x = decimal_of(a, arithmetic.digits), y = decimal_of(b, arithmetic.digits);
    bool negative = x.negative != y.negative;
    if (x.m == 0)
        return negative ? -0.0 : 0.0;
    // Long division, a digit at a time, to k + 1 digits: the remainder
    // stays below y.m < 10^8, so ten times it fits. The remainder left
    // after them never changes the rounding: chopped, the digits beyond
    // are dropped, and rounded half away from zero, what lies beyond a
    // (k+1)st digit 5 would round up as the 5 alone does.
    int k = arithmetic.digits;
    std::int64_t q = x.m / y.m, r = x.m % y.m;
    int e = x.e - y.e;
    while (q == 0 || digits_of(q) < k + 1) {
        q = q * 10 + (r * 10) / y.m;
        r = (r * 10) % y.m;
        --e;
    }
    return rounded_value(negative, q, e, arithmetic);
}
