// number.cpp - the number fields: short values in integer arithmetic, the
// rest through std::to_chars.
#include "number.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

constexpr int field_width = 10;

const char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void put_pair(char *at, std::uint32_t value)   // value < 100
{
    std::memcpy(at, digit_pairs + 2 * value, 2);
}

// The 128-bit product m * scale shifted right by `shift` bits (1 to 127),
// for m below 2^53 and scale below 2^32.
std::uint64_t shifted_product(std::uint64_t m, std::uint64_t scale, int shift)
{
    std::uint64_t low_part = (m & 0xFFFFFFFFu) * scale;
    std::uint64_t high_part = (m >> 32) * scale;
    std::uint64_t low = low_part + (high_part << 32);
    std::uint64_t high = (high_part >> 32) + (low < low_part ? 1 : 0);
    if (shift >= 64)
        return high >> (shift - 64);
    return (low >> shift) | (high << (64 - shift));
}

// The text right-aligned in the field.
std::size_t place(const char *text, std::size_t size, char *out)
{
    std::size_t pad = size < field_width ? field_width - size : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, text, size);
    return pad + size;
}

// Values that are not finite or of 2^40 and more: std::to_chars rounds the
// exact binary value like glibc's printf does.
std::size_t format_long(double value, int decimals, char *out)
{
    char text[max_field_size];
    auto result = std::to_chars(text, text + sizeof text, value,
                                std::chars_format::fixed, decimals);
    return place(text, static_cast<std::size_t>(result.ptr - text), out);
}

// Digits of a whole part below 2^40, right-aligned before `end`; returns
// the first digit.
char *put_whole(char *end, std::uint64_t whole)
{
    while (whole >= 100) {
        end -= 2;
        put_pair(end, static_cast<std::uint32_t>(whole % 100));
        whole /= 100;
    }
    if (whole >= 10) {
        end -= 2;
        put_pair(end, static_cast<std::uint32_t>(whole));
    } else {
        *--end = static_cast<char>('0' + whole);
    }
    return end;
}

// One field; inlined with decimals a constant, so that the divisions by
// the power of ten become multiplications.
inline std::size_t format_fixed(double value, int decimals, char *out)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bool negative = (bits >> 63) != 0;
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    bool five = decimals == 5;

    // Below 2^-18 (2^-15 for four decimals) a value is less than half the
    // last printed unit: all zeros, with the value's own sign.
    if (biased < 1023 - (five ? 18 : 15)) {
        std::memcpy(out, five ? (negative ? "  -0.00000" : "   0.00000")
                              : (negative ? "   -0.0000" : "    0.0000"),
                    field_width);
        return field_width;
    }
    if (biased >= 1023 + 40)
        return format_long(value, decimals, out);

    // value * 10^d rounded to an integer from the exact binary value: the
    // value is m * 2^-q, so the integer is m * 10^d / 2^q, rounded to
    // nearest with an exact half going to the even neighbour.
    const std::uint64_t scale = five ? 100000 : 10000;
    const int scale_twos = five ? 5 : 4;   // 10^d = 5^d * 2^d
    std::uint64_t m = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    int q = 1075 - biased;   // from 13 to 70 here
    std::uint64_t halves = shifted_product(m, scale, q - 1);
    std::uint64_t units = halves >> 1;
    // Exactly half when the bits below the half are all zero: m * 10^d has
    // as many trailing zeros as m, plus d. Branch-free, as the half bit is
    // a coin toss.
    int below = q - 1 - scale_twos;   // 7 or more
    std::uint64_t below_mask = below < 53 ? (std::uint64_t(1) << below) - 1 : ~std::uint64_t(0);
    std::uint64_t exact_half = (m & below_mask) == 0 ? 1 : 0;
    units += (halves & 1) & ((exact_half ^ 1) | (units & 1));

    // The common field: exactly ten columns, whole part and fraction
    // written at fixed places, leading zeros then turned into blanks.
    const std::uint64_t whole_limit = five ? 10000 : 100000;   // whole digits that fit
    std::uint64_t whole = units / scale;
    if (whole < whole_limit / (negative ? 10 : 1)) {
        auto w = static_cast<std::uint32_t>(whole);
        auto f = static_cast<std::uint32_t>(units % scale);
        if (five) {
            put_pair(out, w / 100);
            put_pair(out + 2, w % 100);
            out[4] = '.';
            put_pair(out + 5, f / 1000);
            put_pair(out + 7, f % 1000 / 10);
            out[9] = static_cast<char>('0' + f % 10);
        } else {
            out[0] = static_cast<char>('0' + w / 10000);
            put_pair(out + 1, w / 100 % 100);
            put_pair(out + 3, w % 100);
            out[5] = '.';
            put_pair(out + 6, f / 100);
            put_pair(out + 8, f % 100);
        }
        const int whole_places = five ? 4 : 5;
        int blanks = whole_places - 1 - (w >= 10) - (w >= 100) - (w >= 1000) - (!five && w >= 10000);
        for (int k = 0; k < whole_places - 1; ++k)
            out[k] = k < blanks ? ' ' : out[k];
        // The sign stands on the last blank; without one the store goes to
        // the scratch room after the field.
        out[negative ? blanks - 1 : 15] = '-';
        return field_width;
    }

    // Longer fields, written from the right end.
    std::uint32_t fraction = static_cast<std::uint32_t>(units % scale);
    std::size_t whole_digits = 1;
    for (std::uint64_t power = 10; whole >= power; power *= 10)
        ++whole_digits;
    std::size_t size = (negative ? 1 : 0) + whole_digits + 1 + static_cast<std::size_t>(decimals);
    char *end = out + size;
    char *p = end;
    if (five) {
        *--p = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    p -= 4;
    put_pair(p + 2, fraction % 100);
    put_pair(p, fraction / 100);
    *--p = '.';
    p = put_whole(p, whole);
    if (negative)
        *--p = '-';
    return size;
}

} // namespace

std::size_t format_field(double value, int decimals, char *out)
{
    return decimals == 5 ? format_fixed(value, 5, out) : format_fixed(value, 4, out);
}

std::size_t format_fields(const double *values, int count, int decimals, char *out)
{
    char *at = out;
    if (decimals == 5)
        for (int j = 0; j < count; ++j)
            at += format_fixed(values[j], 5, at);
    else
        for (int j = 0; j < count; ++j)
            at += format_fixed(values[j], 4, at);
    return static_cast<std::size_t>(at - out);
}
