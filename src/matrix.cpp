// matrix.cpp - the matrix store and the reader of the data file.
#include "matrix.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "output.h"
#include "scan.h"

namespace {
void read_number(ByteSource &data, double &value);   // the scanner, below
}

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

// A file that cannot be read to its end is as good as one that cannot be
// opened: the entries not yet read would stay 0, and the report would show
// a matrix that is not the file's.
void load_matrix_file(Matrix M, int n)
{
    int fd = open_file("matrix.txt");
    if (fd >= 0) {
        ByteSource data;
        open_fd_source(data, fd);
        read_matrix(data, M, n);
        close_file(fd);
        if (!data.failed)
            return;
    }
    put_text(texts::file_error);
    end_program(101);
}

void read_matrix(ByteSource &data, Matrix M, int n)
{
    end_at_ctrl_z(data);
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

// A number, as the syntax of the data file has it: sign, digits, point,
// digits, exponent. Without a digit the entry keeps its value, and what was
// taken (a sign, a point) is used up.
void read_number(ByteSource &data, double &value)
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
        return;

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
}

} // namespace
