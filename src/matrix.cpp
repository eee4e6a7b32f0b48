// matrix.cpp - the matrix store and the reader of the data file.
#include "matrix.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "output.h"

Matrix new_matrix(int n)
{
    std::size_t rows = n > 0 ? static_cast<std::size_t>(n) : 0;
    std::size_t limit = std::numeric_limits<std::size_t>::max() / sizeof(double);
    if (rows != 0 && rows > (limit - 1) / rows)
        return nullptr;
    std::size_t bytes = rows * sizeof(double *) + rows * rows * sizeof(double);
    // calloc gives the zero-filled entries; a zero-byte request may return
    // null, so ask for at least one byte.
    void *block = std::calloc(1, bytes != 0 ? bytes : 1);
    if (block == nullptr)
        return nullptr;
    Matrix M = static_cast<double **>(block);
    double *entries = reinterpret_cast<double *>(M + rows);
    for (std::size_t i = 0; i < rows; ++i)
        M[i] = entries + i * rows;
    return M;
}

row_scale new_vector(int n)
{
    std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 1;
    return static_cast<double *>(std::calloc(count, sizeof(double)));
}

void free_matrix(Matrix M) { std::free(M); }
void free_vector(row_scale s) { std::free(s); }

void set_identity(Matrix M, int n)
{
    for (int i = 0; i < n; ++i)
        M[i][i] = 1.0;
}

void copy_matrix(Matrix source, Matrix destination, int n)
{
    for (int i = 0; i < n; ++i)
        std::memcpy(destination[i], source[i],
                    static_cast<std::size_t>(n) * sizeof(double));
}

void load_matrix_file(Matrix M, int n)
{
    int fd = open_data_file("matrix.txt");
    if (fd < 0) {
        put_text(text::file_error);
        end_program(101);
    }
    ByteSource data;
    open_fd_source(data, fd);
    read_matrix(data, M, n);
    close_data_file(fd);
}

void read_matrix(ByteSource &data, Matrix M, int n)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            read_number(data, M[i][j]);
}

// --- the scanner --------------------------------------------------------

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

bool is_blank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' ||
           c == '\f';
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The byte 0x1A (Ctrl-Z) ends the data for good.
int data_peek(ByteSource &data)
{
    int c = peek_byte(data);
    if (c == 0x1A) {
        end_source(data);
        return -1;
    }
    return c;
}

} // namespace

bool read_number(ByteSource &data, double &value)
{
    int c = data_peek(data);
    while (is_blank(c)) {
        skip_byte(data);
        c = data_peek(data);
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        skip_byte(data);
        c = data_peek(data);
    }

    // "0." digits "e" exponent, built for the conversion.
    char text[2 + kept_digits + 1 + 24];
    char *digits = text + 2;
    int count = 0;                  // significant digits kept
    bool sticky = false;            // a non-zero digit beyond those kept
    bool any_digit = false;
    std::int64_t point = 0;         // value = 0.digits x 10^point
    auto take_digit = [&](int digit, bool integer_part) {
        any_digit = true;
        if (count == 0 && digit == '0') {
            if (!integer_part)
                --point;            // a leading zero after the point
            return;
        }
        if (count < kept_digits)
            digits[count++] = static_cast<char>(digit);
        else if (digit != '0')
            sticky = true;
        if (integer_part)
            ++point;
    };
    while (is_digit(c)) {
        take_digit(c, true);
        skip_byte(data);
        c = data_peek(data);
    }
    if (c == '.') {
        skip_byte(data);
        c = data_peek(data);
        while (is_digit(c)) {
            take_digit(c, false);
            skip_byte(data);
            c = data_peek(data);
        }
    }
    if (!any_digit)
        return false;

    // The marker and its sign are taken even when no digit follows; the
    // exponent is then 0.
    std::int64_t exponent = 0;
    if (c == 'e' || c == 'E') {
        skip_byte(data);
        c = data_peek(data);
        bool exponent_negative = false;
        if (c == '+' || c == '-') {
            exponent_negative = c == '-';
            skip_byte(data);
            c = data_peek(data);
        }
        while (is_digit(c)) {
            if (exponent < exponent_cap)
                exponent = exponent * 10 + (c - '0');
            skip_byte(data);
            c = data_peek(data);
        }
        if (exponent_negative)
            exponent = -exponent;
    }

    if (count == 0) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    std::int64_t decimal_exponent = point + exponent;
    double magnitude;
    if (decimal_exponent > overflow_exponent) {
        magnitude = std::numeric_limits<double>::infinity();
    } else if (decimal_exponent < underflow_exponent) {
        magnitude = 0.0;
    } else {
        if (sticky)
            digits[count++] = '1';
        text[0] = '0';
        text[1] = '.';
        char *end = digits + count;
        *end++ = 'e';
        end = std::to_chars(end, text + sizeof text, decimal_exponent).ptr;
        auto converted = std::from_chars(text, end, magnitude);
        // Out of range means infinity or zero, never a subnormal.
        if (converted.ec == std::errc::result_out_of_range)
            magnitude = decimal_exponent > 0
                            ? std::numeric_limits<double>::infinity()
                            : 0.0;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}
