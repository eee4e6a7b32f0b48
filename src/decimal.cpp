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

// The nearest double to the text [text, end) of the form 0.ddd e x, whose
// buffer has a byte more after end; large says whether x > 0.
double converted(char *text, char *end, bool large)
{
    double magnitude;
#if GAUSS_JORDAN_FLOAT_FROM_CHARS
    auto result = std::from_chars(text, end, magnitude);
    // Out of range means infinity or zero, never a subnormal.
    if (result.ec == std::errc::result_out_of_range)
        magnitude = large ? std::numeric_limits<double>::infinity() : 0.0;
#else
    // The C library's conversion, correctly rounded on glibc, musl, macOS and
    // Windows, also below the normal range and beyond the largest double
    // (infinity). It reads the point as "." because the program never
    // changes the C locale from "C".
    // strtod gives infinity or zero beyond the range itself.
    static_cast<void>(large);
    *end = '\0';
    magnitude = std::strtod(text, nullptr);
#endif
    return magnitude;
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
    return converted(d.text, end, exponent > 0);
}

// The magnitude of 0.digits x 10^exponent: infinite or zero beyond the
// bounds, else the nearest double.
double magnitude_of(Digits &d, std::int64_t exponent)
{
    if (d.count == 0)
        return 0.0;
    if (exponent > overflow_exponent)
        return std::numeric_limits<double>::infinity();
    if (exponent < underflow_exponent)
        return 0.0;
    return convert(d, exponent);
}

// The digits rounded to the first `keep` of them: half away from zero (a
// digit 5 or more after them carries into them) or chopped toward zero.
// A carry out of the first digit makes "1" and moves the point.
void round_digits(Digits &d, std::int64_t &exponent, int keep, bool chopping)
{
    if (d.count <= keep)
        return;
    bool up = !chopping && d.text[2 + keep] >= '5';
    d.count = keep;
    d.sticky = false;
    for (int k = keep - 1; up && k >= 0; --k) {
        up = d.text[2 + k] == '9';
        d.text[2 + k] = up ? '0' : static_cast<char>(d.text[2 + k] + 1);
    }
    if (up) {
        d.text[2] = '1';
        d.count = 1;
        ++exponent;
    }
    while (d.count > 1 && d.text[2 + d.count - 1] == '0')
        --d.count;
}

// Scans one number: its sign, digits and exponent, 0.digits x 10^exponent.
// False where no digit came.
bool scan_number(ByteSource &data, bool &negative, Digits &digits, std::int64_t &decimal_exponent)
{
    int c = skip_blanks(data);
    negative = take_sign(data, c);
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
    decimal_exponent = digits.point + exponent;
    return true;
}

} // namespace

bool read_number(ByteSource &data, double &value)
{
    return read_number_to(data, value, 0, false);
}

bool read_number_to(ByteSource &data, double &value, int digits, bool chopping)
{
    bool negative;
    Digits scanned;
    std::int64_t exponent;
    if (!scan_number(data, negative, scanned, exponent))
        return false;
    if (digits > 0)
        round_digits(scanned, exponent, digits, chopping);
    double magnitude = magnitude_of(scanned, exponent);
    value = negative ? -magnitude : magnitude;
    return true;
}

double nearest_double(bool negative, const char *digits, int count, std::int64_t exponent, int round_to, bool chopping)
{
    Digits d;
    d.count = 0;
    d.sticky = false;
    for (int k = 0; k < count && k < kept_digits; ++k)
        d.text[2 + d.count++] = digits[k];
    if (round_to > 0)
        round_digits(d, exponent, round_to, chopping);
    double magnitude = magnitude_of(d, exponent);
    return negative ? -magnitude : magnitude;
}
