// fuzz_elimination.cpp - the k-digit reader, the arithmetic and the
// elimination over its rules, under checks that need no model. The first
// byte chooses the arithmetic (IEEE double, or 2 to 8 digits rounded or
// chopped), the second the pivot rule and a slip, the third the size (1 to
// 6); the rest is the data file. Every entry read is a k-digit number;
// for each two of them a + b = b + a and a * b = b * a bit for bit, a - b
// = a + (-b), and each result a k-digit number; the whole elimination
// leaves k-digit numbers; and in IEEE double with scaled or complete
// pivoting and a bounded condition number, the residual |A X - I| is
// within a bound that such a matrix meets.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "arithmetic.h"
#include "elimination.h"
#include "matrix.h"
#include "scan.h"

namespace {

std::uint64_t bits_of(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

[[noreturn]] void fail(const char *what, double a, double b, double got, double other, Arithmetic arithmetic)
{
    std::fprintf(stderr, "%s in %d digits%s: a = %a, b = %a: %a against %a\n", what, arithmetic.digits,
                 arithmetic.chopping ? " chopped" : "", a, b, got, other);
    std::abort();
}

// A k-digit number is its own k-digit product with 1; a double is any
// double, and so is one below the normal range, which holds fewer digits
// than k and carries the number as closely as it can.
bool is_k_digit(double x, Arithmetic arithmetic)
{
    return arithmetic.digits == 0 || !std::isfinite(x) || std::fpclassify(x) == FP_SUBNORMAL ||
           bits_of(product(arithmetic, x, 1.0)) == bits_of(x);
}

void check_operations(double a, double b, Arithmetic arithmetic)
{
    double ab = sum(arithmetic, a, b), ba = sum(arithmetic, b, a);
    if (bits_of(ab) != bits_of(ba) && !(std::isnan(ab) && std::isnan(ba)))
        fail("a + b != b + a", a, b, ab, ba, arithmetic);
    double times = product(arithmetic, a, b), back = product(arithmetic, b, a);
    if (bits_of(times) != bits_of(back) && !(std::isnan(times) && std::isnan(back)))
        fail("a * b != b * a", a, b, times, back, arithmetic);
    double less = difference(arithmetic, a, b), plus = sum(arithmetic, a, -b);
    if (bits_of(less) != bits_of(plus) && !(std::isnan(less) && std::isnan(plus)))
        fail("a - b != a + (-b)", a, b, less, plus, arithmetic);
    for (double result : {ab, times, less, quotient(arithmetic, a, b)})
        if (!is_k_digit(result, arithmetic))
            fail("a result is no k-digit number", a, b, result, product(arithmetic, result, 1.0), arithmetic);
}

// The infinity norm of an n x n matrix held row by row.
double norm(const std::vector<double> &M, int n)
{
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        double row = 0.0;
        for (int j = 0; j < n; ++j)
            row += std::fabs(M[static_cast<std::size_t>(i * n + j)]);
        largest = std::fmax(largest, row);
    }
    return largest;
}

// Entries of a size where the bound is sure: 0, or between 1e-100 and 1e100.
bool ordinary(double x)
{
    return x == 0.0 || (std::fabs(x) >= 1e-100 && std::fabs(x) <= 1e100);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    int digits = data[0] % 8;   // 0, then 2 to 8 below
    Arithmetic arithmetic{digits == 0 ? 0 : digits + 1, (data[0] & 0x80) != 0};
    PivotRule rule = static_cast<PivotRule>(data[1] % 4);
    Slip slip = static_cast<Slip>((data[1] >> 2) % 12);
    Phase phase = static_cast<Phase>((data[1] >> 6) % 4);
    int n = data[2] % 6 + 1;
    Method method{rule, arithmetic, slip, phase, (data[2] >> 3) % n};

    Matrix A = new_matrix(n), B = new_matrix(n);
    std::vector<double> s(static_cast<std::size_t>(n)), loaded(static_cast<std::size_t>(n)),
        signed_scales(static_cast<std::size_t>(n));
    std::vector<int> columns(static_cast<std::size_t>(n));
    if (A == nullptr || B == nullptr)
        std::abort();
    ByteSource source;
    open_memory_source(source, data + 3, size - 3);
    read_matrix_to(source, A, n, arithmetic.digits, arithmetic.chopping);
    std::vector<double> read(static_cast<std::size_t>(n * n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            read[static_cast<std::size_t>(i * n + j)] = A[i][j];
            if (!is_k_digit(A[i][j], arithmetic))
                fail("an entry read is no k-digit number", A[i][j], 0, product(arithmetic, A[i][j], 1.0), 0,
                     arithmetic);
        }
    for (std::size_t k = 0; k < read.size(); ++k)
        for (std::size_t m = k; m < read.size() && m < k + 4; ++m)
            check_operations(read[k], read[m], arithmetic);

    set_identity(B, n);
    Workspace work{s.data(), loaded.data(), columns.data(), signed_scales.data()};
    Trace nobody{nullptr, nullptr};
    compute_scale_factors(A, work, n, method);
    forward_phase(A, B, work, n, method, nobody);
    backward_phase(A, B, n, method, nobody);
    divide_rows(A, B, work, n, method);
    std::vector<double> X(static_cast<std::size_t>(n * n));
    bool finite = true;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            X[static_cast<std::size_t>(i * n + j)] = B[i][j];
            finite = finite && std::isfinite(B[i][j]);
            if (!is_k_digit(A[i][j], arithmetic) || !is_k_digit(B[i][j], arithmetic))
                fail("an entry left is no k-digit number", A[i][j], B[i][j], 0, 0, arithmetic);
        }

    // The residual of a stable elimination: |A X - I| <= c n^3 2^n u |A| |X|,
    // with c far above what is met (the growth of scaled or complete
    // pivoting stays below 2^(n-1)); only where the numbers are ordinary and
    // |A| |X| is at most 1e8.
    bool stable = slip == Slip::none && arithmetic.digits == 0 &&
                  (rule == PivotRule::scaled || rule == PivotRule::complete);
    bool plain = finite;
    for (double x : read)
        plain = plain && ordinary(x);
    for (double x : X)
        plain = plain && ordinary(x);
    double condition = norm(read, n) * norm(X, n);
    if (stable && plain && condition > 0.0 && condition <= 1e8) {
        std::vector<double> residual(static_cast<std::size_t>(n * n));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                long double total = i == j ? -1.0L : 0.0L;
                for (int k = 0; k < n; ++k)
                    total += static_cast<long double>(read[static_cast<std::size_t>(i * n + k)]) *
                             X[static_cast<std::size_t>(k * n + j)];
                residual[static_cast<std::size_t>(i * n + j)] = static_cast<double>(total);
            }
        double bound = 1e4 * n * n * n * std::ldexp(1.0, n) * std::ldexp(1.0, -53) * condition;
        if (!(norm(residual, n) <= bound)) {
            std::fprintf(stderr, "residual %g over the bound %g (size %d, |A| |X| = %g)\n", norm(residual, n), bound,
                         n, condition);
            std::abort();
        }
    }
    free_matrix(A);
    free_matrix(B);
    return 0;
}
