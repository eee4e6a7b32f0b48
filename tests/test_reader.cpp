// The data-file reader: file bytes in, matrix bits out.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "matrix.h"
#include "reader_cases.h"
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

TEST(Reader, TableOfFiles)
{
    for (const ReaderCase &c : reader_cases) {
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

} // namespace
