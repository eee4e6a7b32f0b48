// report.cpp - the output stream, the number fields, the pair printout and
// the verification product.
#include "report.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform.h"

// --- the output stream --------------------------------------------------

namespace {

// The program's one piece of mutable state: the bytes not yet delivered.
struct Output {
    char buffer[1 << 16];
    std::size_t used;
    bool flush_lines;   // a terminal sees every line as soon as it ends
    bool started;
};

Output out;

void start_output()
{
    out.flush_lines = standard_output_is_terminal();
    out.started = true;
}

// Room for the longest number field before it is written in place.
char *reserve(std::size_t size)
{
    if (sizeof out.buffer - out.used < size)
        flush_output();
    return out.buffer + out.used;
}

} // namespace

void flush_output()
{
    if (out.used != 0 && !write_standard_output(out.buffer, out.used)) {
        write_standard_error(text::output_error.data(), text::output_error.size());
        std::_Exit(1);
    }
    out.used = 0;
}

void end_program(int status)
{
    flush_output();
    std::exit(status);
}

void put_text(std::string_view text)
{
    if (!out.started)
        start_output();
    if (sizeof out.buffer - out.used < text.size()) {
        flush_output();
        if (text.size() > sizeof out.buffer) {
            if (!write_standard_output(text.data(), text.size())) {
                out.used = 0;
                write_standard_error(text::output_error.data(),
                                     text::output_error.size());
                std::_Exit(1);
            }
            return;
        }
    }
    std::memcpy(out.buffer + out.used, text.data(), text.size());
    out.used += text.size();
    if (out.flush_lines && text.find('\n') != std::string_view::npos)
        flush_output();
}

// --- number fields ------------------------------------------------------

namespace {

constexpr int field_width = 10;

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

std::size_t pad_field(const char *text, std::size_t size, char *out_field)
{
    std::size_t pad = size < field_width ? field_width - size : 0;
    std::memset(out_field, ' ', pad);
    std::memcpy(out_field + pad, text, size);
    return pad + size;
}

// Everything the short path does not take: non-finite values and
// magnitudes of 2^40 and more. std::to_chars rounds the exact binary value
// like glibc's printf does.
std::size_t format_long(double value, int decimals, char *out_field)
{
    char text[max_field_size];
    auto result = std::to_chars(text, text + sizeof text, value,
                                std::chars_format::fixed, decimals);
    return pad_field(text, static_cast<std::size_t>(result.ptr - text), out_field);
}

} // namespace

std::size_t format_field(double value, int decimals, char *out_field)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bool negative = (bits >> 63) != 0;
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased >= 1023 + 40)
        return format_long(value, decimals, out_field);

    std::uint64_t scale = decimals == 5 ? 100000 : 10000;
    int scale_twos = decimals == 5 ? 5 : 4;   // 10^d = 5^d * 2^d

    // value * 10^d rounded to an integer, from the exact binary value: the
    // value is m * 2^-q, so the integer is m * 10^d / 2^q, rounded to
    // nearest with an exact half going to the even neighbour.
    std::uint64_t units = 0;
    if (biased != 0) {   // zero and subnormals round to 0
        std::uint64_t m = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
        int q = 1075 - biased;   // 13 or more here
        if (q <= 71) {
            std::uint64_t halves = shifted_product(m, scale, q - 1);
            units = halves >> 1;
            if ((halves & 1) != 0) {
                // Exactly half when the bits below the half are all zero:
                // m * 10^d has as many trailing zeros as m, plus d.
                int below = q - 1 - scale_twos;
                bool exact_half = below < 53 &&
                                  (m & ((std::uint64_t(1) << below) - 1)) == 0;
                if (!exact_half || (units & 1) != 0)
                    ++units;
            }
        }
    }

    char text[32];
    char *end = text + sizeof text;
    char *p = end;
    std::uint64_t whole = units / scale;
    std::uint64_t fraction = units % scale;
    for (int i = 0; i < decimals; ++i) {
        *--p = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    *--p = '.';
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative)
        *--p = '-';
    return pad_field(p, static_cast<std::size_t>(end - p), out_field);
}

// --- the printouts ------------------------------------------------------

namespace {

void put_row(const double *row, int n, int decimals)
{
    for (int j = 0; j < n; ++j) {
        char *field = reserve(max_field_size);
        out.used += format_field(row[j], decimals, field);
    }
}

} // namespace

void section_header(std::string_view opening_rule, std::string_view title)
{
    put_text(opening_rule);
    put_text(title);
    put_text(text::section_rule);
}

void print_pair(Matrix left, Matrix right, int n)
{
    put_text(text::pair_title);
    for (int i = 0; i < n; ++i) {
        put_row(left[i], n, 5);
        put_text(text::pair_separator);
        put_row(right[i], n, 5);
        put_text("\n");
    }
}

void verify_inverse(Matrix C, Matrix B, int n)
{
    Matrix P = new_matrix(n);
    if (P == nullptr) {
        put_text(text::size_too_large);
        return;
    }
    // Each entry is the sum over k from 0 up, from +0.0, every product
    // rounded before it is added. Taking k outside j keeps that order per
    // entry and walks B and P row by row.
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < n; ++k) {
            double c = C[i][k];
            const double *b = B[k];
            double *p = P[i];
            for (int j = 0; j < n; ++j)
                p[j] = p[j] + c * b[j];
        }

    section_header(text::verification_rule, text::verification);
    put_text(text::verification_note);
    for (int i = 0; i < n; ++i) {
        put_row(P[i], n, 4);
        put_text("\n");
    }
    put_text("\n");
    free_matrix(P);
}
