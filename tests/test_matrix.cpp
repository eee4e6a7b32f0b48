// The matrix store: zero-filled matrices of one block, the identity and the
// copy, and sizes whose bytes a size_t cannot count.
#include <gtest/gtest.h>

#include <cstdint>

#include "matrix.h"
#include "support.h"

namespace {

TEST(MatrixStore, IdentityAndCopy)
{
    const int n = 3;
    Matrix A = new_matrix(n);
    Matrix B = new_matrix(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(bits_of(A[i][j]), 0u);
    A[0][1] = -0.0;
    A[2][2] = 5;
    set_identity(B, n);
    copy_matrix(A, B, n);
    EXPECT_EQ(bits_of(B[0][1]), bits_of(-0.0));
    EXPECT_EQ(B[0][0], 0.0);
    EXPECT_EQ(B[2][2], 5.0);
    // Rows lie back to back in one block.
    EXPECT_EQ(A[1], A[0] + n);
    EXPECT_EQ(A[2], A[0] + 2 * n);
    free_matrix(A);
    free_matrix(B);
    Matrix empty = new_matrix(0);
    EXPECT_NE(empty, nullptr);
    free_matrix(empty);
}

// The bytes of a matrix, and 0 where they would wrap around past the
// largest size_t. The rows are read from a volatile, so that the compiler
// cannot fold the call: size 0 is a division by zero to the sanitizers
// where its guard is missing.
TEST(MatrixStore, BytesOfAMatrix)
{
    const bool wide = sizeof(std::size_t) == 8;
    const struct {
        std::size_t rows, bytes;
    } sizes[] = {
        {0, 0},
        {1, sizeof(double *) + 8},
        {3, 3 * sizeof(double *) + 72},
        {65535, wide ? 65535 * sizeof(double *) + std::size_t(65535) * 65535 * 8 : 0},
        {65536, (wide ? 65536 * sizeof(double *) + std::size_t(65536) * 65536 * 8 : 0)},
        {std::size_t(1) << (4 * sizeof(std::size_t)), 0},       // rows * rows wraps to 0
    };
    for (const auto &size : sizes) {
        volatile std::size_t rows = size.rows;
        EXPECT_EQ(matrix_bytes(rows), size.bytes) << size.rows << " rows";
    }
}

// A size whose bytes would wrap around past the largest size_t must give
// no matrix, not a block too small for it.
TEST(MatrixStore, SizesBeyondAnyMemory)
{
    EXPECT_EQ(new_matrix(2147483647), nullptr);
    if (sizeof(std::size_t) == 4) {
        EXPECT_EQ(new_matrix(65536), nullptr);   // 2^32 entries: 0 bytes, wrapped
        EXPECT_EQ(new_matrix(23171), nullptr);   // 2^32 bytes and a little more
    } else {
        EXPECT_EQ(new_matrix(1518500250), nullptr);   // 2^64 bytes and a little more
    }
}

} // namespace
