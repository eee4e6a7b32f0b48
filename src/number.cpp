// number.cpp - the number fields: short values in integer arithmetic and
// tables, the rest through std::to_chars.
#include "number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>

namespace {

// "   0" to "9999" (and "  -0" to "-999"): the whole part of a pair entry
// that fits the field, with its blanks and sign, four characters a value.
struct WholeTable {
    char text[2][10000 * 4];   // [negative][whole]
};

WholeTable make_whole_table()
{
    WholeTable table{};
    for (int negative = 0; negative < 2; ++negative)
        for (int whole = 0; whole < 10000; ++whole) {
            char *field = table.text[negative] + 4 * whole;
            for (int k = 0; k < 4; ++k)
                field[k] = ' ';
            int at = 3, rest = whole;
            do {
                field[at--] = static_cast<char>('0' + rest % 10);
                rest /= 10;
            } while (rest != 0);
            if (negative != 0 && at >= 0)
                field[at] = '-';
        }
    return table;
}

// Built at start-up, not by the compiler: tens of thousands of steps are
// beyond what MSVC evaluates as a constant by default (/constexpr:steps).
const WholeTable whole_table = make_whole_table();

// ".000" to ".999" and "00" to "99": the point and the fraction digits,
// so that a field is three stores of 4, 4 and 2 bytes.
struct DigitTable {
    char point_triples[1000 * 4];
    char pairs[100 * 2];
};

DigitTable make_digit_table()
{
    DigitTable table{};
    for (int v = 0; v < 1000; ++v) {
        table.point_triples[4 * v] = '.';
        table.point_triples[4 * v + 1] = static_cast<char>('0' + v / 100);
        table.point_triples[4 * v + 2] = static_cast<char>('0' + v / 10 % 10);
        table.point_triples[4 * v + 3] = static_cast<char>('0' + v % 10);
    }
    for (int v = 0; v < 100; ++v) {
        table.pairs[2 * v] = static_cast<char>('0' + v / 10);
        table.pairs[2 * v + 1] = static_cast<char>('0' + v % 10);
    }
    return table;
}

const DigitTable digits = make_digit_table();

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

// The magnitude times 10^5 rounded to an integer, from the exact binary
// value: the value is m * 2^-q, so the integer is m * 10^5 / 2^q, rounded to
// nearest with an exact half going to the even neighbour. For magnitudes
// from 2^-18 to 2^14 (biased exponents 1005 to 1036).
std::uint64_t scaled_units(std::uint64_t bits)
{
    std::uint64_t m = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    int q = 1075 - static_cast<int>((bits >> 52) & 0x7FF);   // from 39 to 70
    std::uint64_t halves = shifted_product(m, 100000, q - 1);
    std::uint64_t units = halves >> 1;
    // Exactly half when the bits below the half are all zero: m * 10^5 has
    // as many trailing zeros as m, plus 5 (10^5 = 5^5 * 2^5). Branch-free,
    // as the half bit is a coin toss.
    int below = q - 1 - 5;   // 33 or more
    std::uint64_t below_mask = below < 53 ? (std::uint64_t(1) << below) - 1 : ~std::uint64_t(0);
    std::uint64_t exact_half = (m & below_mask) == 0 ? 1 : 0;
    return units + ((halves & 1) & ((exact_half ^ 1) | (units & 1)));
}

// The text right-aligned in the field.
std::size_t place(const char *text, std::size_t size, char *out)
{
    std::size_t pad = size < field_width ? field_width - size : 0;
    std::memset(out, ' ', pad);
    std::memcpy(out + pad, text, size);
    return pad + size;
}

// Every value the short forms do not take: std::to_chars rounds the exact
// binary value like glibc's printf does. A NaN is written without its sign
// bit, which carries no meaning and which processors set differently: x86
// gives 0/0 the sign bit, ARM does not.
std::size_t format_long(double value, int decimals, char *out)
{
    if (std::isnan(value))
        return place("nan", 3, out);
    char text[max_field_size];
#if GAUSS_JORDAN_FLOAT_TO_CHARS
    auto result = std::to_chars(text, text + sizeof text, value,
                                std::chars_format::fixed, decimals);
    std::size_t size = static_cast<std::size_t>(result.ptr - text);
#else
    // Where the library has no to_chars for doubles: the C library's
    // printf, exact on glibc, musl, macOS and Windows; its point is "."
    // because the program never changes the C locale from "C".
    std::size_t size = static_cast<std::size_t>(
        std::snprintf(text, sizeof text, "%.*f", decimals, value));
#endif
    return place(text, size, out);
}

// Below 2^-18 (2^-15 for four decimals) a magnitude is less than half the
// last printed unit: all zeros, with the value's own sign.
bool rounds_to_zero(int biased, int decimals)
{
    return biased < 1023 - (decimals == 5 ? 18 : 15);
}

std::size_t format_zero(bool negative, int decimals, char *out)
{
    std::memcpy(out, decimals == 5 ? (negative ? "  -0.00000" : "   0.00000")
                                   : (negative ? "   -0.0000" : "    0.0000"),
                field_width);
    return field_width;
}

// The pair entry, "%10.5f": the common fields of ten columns from tables,
// everything else the long way.
std::size_t format_five(double value, char *out)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bool negative = (bits >> 63) != 0;
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (rounds_to_zero(biased, 5))
        return format_zero(negative, 5, out);
    if (biased < 1023 + 14) {   // below 16384: under 2^31 units
        // Here value * 10^5 + 1/2 in doubles, two roundings, is within 2^-22
        // of the exact sum, so its truncation is the correctly rounded
        // integer unless the sum lies within 2^-19 of an integer (the value
        // near a half); only then is the exact product needed. The test for
        // that runs beside the digits, off their path.
        double magnitude = std::fabs(value);
        double halfway = magnitude * 100000.0 + 0.5;
        auto units = static_cast<std::uint32_t>(halfway);
        auto whole = static_cast<std::uint32_t>(magnitude);
        if (std::fabs(halfway - units - 0.5) > 0.5 - 0x1p-19)
            units = static_cast<std::uint32_t>(scaled_units(bits));
        // The whole part comes from the value itself, not from a division;
        // rounding may carry into it.
        std::uint32_t fraction = units - whole * 100000;
        if (fraction >= 100000) {
            ++whole;
            fraction -= 100000;
        }
        if (whole < (negative ? 1000u : 10000u)) {
            std::memcpy(out, whole_table.text[negative ? 1 : 0] + 4 * whole, 4);
            std::memcpy(out + 4, digits.point_triples + 4 * (fraction / 100), 4);
            std::memcpy(out + 8, digits.pairs + 2 * (fraction % 100), 2);
            return field_width;
        }
    }
    return format_long(value, 5, out);
}

// The product entry, "%10.4f": n^2 of them a size, against some n^3 pair
// entries, so the zeros are the one short form.
std::size_t format_four(double value, char *out)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (rounds_to_zero(biased, 4))
        return format_zero((bits >> 63) != 0, 4, out);
    return format_long(value, 4, out);
}

} // namespace

std::size_t format_field(double value, FieldFormat format, char *out)
{
    return format == FieldFormat::pair_entry ? format_five(value, out) : format_four(value, out);
}

std::size_t format_fields(const double *values, int count, FieldFormat format, char *out)
{
    char *at = out;
    if (format == FieldFormat::pair_entry)
        for (int j = 0; j < count; ++j)
            at += format_five(values[j], at);
    else
        for (int j = 0; j < count; ++j)
            at += format_four(values[j], at);
    return static_cast<std::size_t>(at - out);
}

// Bits, not ==: -0.0 prints otherwise than +0.0, and a NaN equals nothing.
// A whole side at a time: a field-by-field merge, which would also spare the
// unchanged fields of a changed row (those left of the pivot column in a
// forward pass), formats a third fewer fields and still measures slower, its
// branches costing more than the formatting it saves.
SideWritten format_pair_side(const double *values, double *saved, char *saved_text,
                             int count, char *out)
{
    std::size_t size = static_cast<std::size_t>(count > 0 ? count : 0);
    if (std::memcmp(values, saved, size * sizeof(double)) == 0) {
        std::memcpy(out, saved_text, size * field_width);
        return {size * field_width, true};
    }
    std::size_t length = format_fields(values, count, FieldFormat::pair_entry, out);
    if (length == size * field_width) {   // wider fields leave the older pair
        std::memcpy(saved_text, out, length);
        std::memcpy(saved, values, size * sizeof(double));
    }
    return {length, false};
}
