// decimal.cpp - the numbers of the data file: scanned, then converted
// exactly.
#include "decimal.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace {

// Significant digits kept of one number. A double is decided by at most 768
// of them; the digits beyond are folded into one sticky digit, so a number
// of any length converts exactly in fixed memory.
constexpr int kept_digits = 800;

// Beyond these decimal exponents of 0.ddd x 10^e the value is infinite or
// zero whatever the digits; they also keep the exponent's text short.
constexpr std::int64_t overflow_exponent = 310;
constexpr std::int64_t underflow_exponent = -330;
constexpr std::int64_t exponent_cap = 1000000000;

// The digits of one number as the scanner keeps them: value = 0.digits x
// 10^point, leading zeros dropped, those beyond kept_digits folded into
// sticky.
struct Digits {
    char text[2 + kept_digits + 1 + 24];   // "0." digits "e" exponent
    int count;                             // significant digits kept
    bool sticky;                           // a non-zero digit beyond them
    bool any;                              // a digit was taken at all
    std::int64_t point;
};

void take_digit(Digits &d, int digit, bool integer_part)
{
    d.any = true;
    if (d.count == 0 && digit == '0') {
        if (!integer_part)
            --d.point;   // a leading zero after the point
        return;
    }
    if (d.count < kept_digits)
        d.text[2 + d.count++] = static_cast<char>(digit);
    else if (digit != '0')
        d.sticky = true;
    if (integer_part)
        ++d.point;
}

// The nearest double to 0.digits x 10^exponent, for the exponents between
// the two bounds.
double convert(Digits &d, std::int64_t exponent)
{
    if (d.sticky)
        d.text[2 + d.count++] = '1';
    d.text[0] = '0';
    d.text[1] = '.';
    char *end = d.text + 2 + d.count;
    *end++ = 'e';
    end = std::to_chars(end, d.text + sizeof d.text - 1, exponent).ptr;
    double magnitude;
#if GAUSS_JORDAN_FLOAT_FROM_CHARS
    auto converted = std::from_chars(d.text, end, magnitude);
    // Out of range means infinity or zero, never a subnormal.
    if (converted.ec == std::errc::result_out_of_range)
        magnitude = exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
#else
    // The C library's conversion, correctly rounded on glibc, musl, macOS and
    // Windows, also below the normal range and beyond the largest double
    // (infinity). It reads the point as "." because the program never
    // changes the C locale from "C".
    *end = '\0';
    magnitude = std::strtod(d.text, nullptr);
#endif
    return magnitude;
}

} // namespace

bool read_number(ByteSource &data, double &value)
{
    int c = skip_blanks(data);
    bool negative = take_sign(data, c);
    Digits digits;
    digits.count = 0;
    digits.sticky = digits.any = false;
    digits.point = 0;
    for (; is_digit(c); c = next_byte(data))
        take_digit(digits, c, true);
    if (c == '.')
        for (c = next_byte(data); is_digit(c); c = next_byte(data))
            take_digit(digits, c, false);
    if (!digits.any)
        return false;

    // The marker and its sign are taken even when no digit follows; the
    // exponent is then 0.
    std::int64_t exponent = 0;
    if (c == 'e' || c == 'E') {
        c = next_byte(data);
        bool exponent_negative = take_sign(data, c);
        for (; is_digit(c); c = next_byte(data))
            if (exponent < exponent_cap)
                exponent = exponent * 10 + (c - '0');
        if (exponent_negative)
            exponent = -exponent;
    }

    double magnitude;
    std::int64_t decimal_exponent = digits.point + exponent;
    if (digits.count == 0)
        magnitude = 0.0;
    else if (decimal_exponent > overflow_exponent)
        magnitude = std::numeric_limits<double>::infinity();
    else if (decimal_exponent < underflow_exponent)
        magnitude = 0.0;
    else
        magnitude = convert(digits, decimal_exponent);
    value = negative ? -magnitude : magnitude;
    return true;
}
