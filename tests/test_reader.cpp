// The data-file reader: file bytes in, matrix bits out.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "matrix.h"
#include "support.h"

namespace {

// The first n*n entries the reader gives for the file, in row-major order.
std::vector<double> read_file(const std::string &file, int n)
{
    Matrix M = new_matrix(n);
    ByteSource data;
    open_memory_source(data, reinterpret_cast<const unsigned char *>(file.data()), file.size());
    read_matrix(data, M, n);
    std::vector<double> entries = entries_of(M, n);
    free_matrix(M);
    return entries;
}

const double inf = std::numeric_limits<double>::infinity();

struct Case {
    const char *name;
    std::string file;
    int n;
    std::vector<double> entries;
};

const Case cases[] = {
    {"grid read as 2x2", "1 2 3\n4 5 6\n7 8 10\n", 2, {1, 2, 3, 4}},
    {"grid read as 4x4", "1 2 3\n4 5 6\n7 8 10\n", 4, {1, 2, 3, 4, 5, 6, 7, 8, 10, 0, 0, 0, 0, 0, 0, 0}},
    {"empty file", "", 2, {0, 0, 0, 0}},
    {"blanks only", " \t\n\r\v\f ", 2, {0, 0, 0, 0}},
    {"lone minus uses up one entry", "1 - 2 3 4", 2, {1, 0, 2, 3}},
    {"comma stops every read", "1,2,3,4", 2, {1, 0, 0, 0}},
    {"byte-order mark", "\xEF\xBB\xBF" "1 2 3 4", 2, {0, 0, 0, 0}},
    {"word first", "abc 1 2 3 4", 2, {0, 0, 0, 0}},
    {"inf stops", "1 inf 2 3", 2, {1, 0, 0, 0}},
    {"nan stops", "1 2 nan 3", 2, {1, 2, 0, 0}},
    {"hexadecimal is 0 then text", "0x10 5 6 7", 2, {0, 0, 0, 0}},
    {"syntax forms", "3 -2.5 +.5 7.", 2, {3, -2.5, 0.5, 7}},
    {"exponents", "1e3 2.5E-2 1E+2 -4e0", 2, {1000, 0.025, 100, -4}},
    {"exponent marker without digits", "3e 4E+ 5e- 6", 2, {3, 4, 5, 6}},
    {"exponent marker then text", "3ex 4", 2, {3, 0, 0, 0}},
    {"numbers without blanks", "1-2 1.5.5", 2, {1, -2, 1.5, 0.5}},
    {"point alone is used up", ". 1 -. 2 +", 2, {0, 1, 0, 2}},
    {"sign then letter", "-x 1", 2, {0, 0, 0, 0}},
    {"CRLF line ends", "1 2\r\n3 4\r\n", 2, {1, 2, 3, 4}},
    {"CR alone is a blank", "1\r2\r3\r4", 2, {1, 2, 3, 4}},
    {"Ctrl-Z ends the data", "1 2\x1A" "3 4", 2, {1, 2, 0, 0}},
    {"Ctrl-Z ends a number", "1 25\x1A" "3 4", 2, {1, 25, 0, 0}},
    {"NUL stops", std::string("1 2\0 3 4", 8), 2, {1, 2, 0, 0}},
    {"high bytes stop", "1 \xB0\xA1 2", 2, {1, 0, 0, 0}},
    {"surplus numbers ignored", "1 2 3 4 5 6", 1, {1}},
    {"leading zeros", "007 00.50 0.000125 -000", 2, {7, 0.5, 0.000125, -0.0}},
    {"n = 0 reads nothing", "1 2 3", 0, {}},
};

TEST(Reader, TableOfFiles)
{
    for (const Case &c : cases) {
        std::vector<double> got = read_file(c.file, c.n);
        ASSERT_EQ(got.size(), c.entries.size()) << c.name;
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_EQ(bits_of(got[k]), bits_of(c.entries[k]))
                << c.name << ": entry " << k << " is " << got[k] << ", expected " << c.entries[k];
    }
}

// Conversion at the ends of the range, compared bit for bit.
TEST(Reader, RangeAndSignedZero)
{
    struct Value {
        const char *text;
        std::uint64_t bits;
    };
    const Value values[] = {
        {"1e400", 0x7FF0000000000000},
        {"-1e400", 0xFFF0000000000000},
        {"1e-400", 0x0000000000000000},
        {"-1e-400", 0x8000000000000000},
        {"-0", 0x8000000000000000},
        {"-0.0e5", 0x8000000000000000},
        {"+0", 0x0000000000000000},
        {"4.9e-324", 0x0000000000000001},           // smallest subnormal
        {"2.4703282292062328e-324", 0x0000000000000001},
        {"2.4703282292062327e-324", 0x0000000000000000},
        {"2.2250738585072011e-308", 0x000FFFFFFFFFFFFF},
        {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFF},
        {"1.7976931348623159e308", 0x7FF0000000000000},
        {"0.1", 0x3FB999999999999A},
        {"1e999999999999999999999", 0x7FF0000000000000},
        {"1e-999999999999999999999", 0x0000000000000000},
        {"123456789012345678901234567890", 0x45F8EE90FF6C373E},
    };
    for (const Value &v : values) {
        std::vector<double> got = read_file(v.text, 1);
        EXPECT_EQ(bits_of(got[0]), v.bits) << v.text;
    }
}

// Numbers longer than the digits kept still round exactly: the halfway
// point between 1 and the next double, then a non-zero digit far behind.
TEST(Reader, LongNumbersRoundExactly)
{
    const std::string half = "1.00000000000000011102230246251565404236316680908203125";
    EXPECT_EQ(bits_of(read_file(half, 1)[0]), 0x3FF0000000000000u);  // tie to even
    EXPECT_EQ(bits_of(read_file(half + std::string(5000, '0') + "1", 1)[0]), 0x3FF0000000000001u);
    EXPECT_EQ(bits_of(read_file(half + std::string(5000, '0'), 1)[0]), 0x3FF0000000000000u);
    std::string tiny = "0." + std::string(100000, '0') + "1 7";
    std::vector<double> got = read_file(tiny, 2);
    EXPECT_EQ(bits_of(got[0]), 0u);
    EXPECT_EQ(got[1], 7.0);
    std::string huge = std::string(100000, '9') + " 7";
    got = read_file(huge, 2);
    EXPECT_EQ(got[0], inf);
    EXPECT_EQ(got[1], 7.0);
    // Leading zeros do not count against the digits kept.
    std::string padded = std::string(3000, '0') + "2.5 " + "0." + std::string(3000, '0') + "25e3001";
    got = read_file(padded, 2);
    EXPECT_EQ(got[0], 2.5);
    EXPECT_EQ(got[1], 2.5);
}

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

} // namespace
