// support.h - what the unit tests share: doubles as bit patterns, matrices
// from lists of values.
#ifndef GAUSS_JORDAN_TESTS_SUPPORT_H
#define GAUSS_JORDAN_TESTS_SUPPORT_H

#include <cstdint>
#include <cstring>
#include <vector>

#include "matrix.h"

inline std::uint64_t bits_of(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double from_bits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A new n x n matrix holding the values in row-major order; entries beyond
// them stay +0.0. Freed with free_matrix.
inline Matrix make_matrix(int n, const std::vector<double> &values)
{
    Matrix M = new_matrix(n);
    for (std::size_t k = 0; k < values.size(); ++k)
        M[k / static_cast<std::size_t>(n)][k % static_cast<std::size_t>(n)] = values[k];
    return M;
}

// The entries of an n x n matrix in row-major order.
inline std::vector<double> entries_of(Matrix M, int n)
{
    std::vector<double> entries;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            entries.push_back(M[i][j]);
    return entries;
}

#endif
