// The data file's check: what the reader reads of a file, and where and why
// it stops, agreeing with the reader itself.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "data_check.h"
#include "matrix.h"
#include "reader_cases.h"

namespace {

DataReading check(const std::string &file)
{
    return check_data(reinterpret_cast<const unsigned char *>(file.data()), file.size());
}

// A file and its reading.
struct Case {
    const char *name;
    std::string file;
    std::uint64_t numbers, entries;
    std::size_t end;
    DataEnd how;
    std::size_t first_empty;
    std::size_t first_infinite = no_offset, first_zeroed = no_offset;
};

void expect_readings(const Case *cases, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k) {
        const Case &c = cases[k];
        DataReading got = check(c.file);
        EXPECT_EQ(got.numbers, c.numbers) << c.name;
        EXPECT_EQ(got.entries, c.entries) << c.name;
        EXPECT_EQ(got.end, c.end) << c.name;
        EXPECT_EQ(got.how, c.how) << c.name;
        EXPECT_EQ(got.first_empty, c.first_empty) << c.name;
        EXPECT_EQ(got.first_infinite, c.first_infinite) << c.name;
        EXPECT_EQ(got.first_zeroed, c.first_zeroed) << c.name;
    }
}

TEST(DataCheck, WhereTheReadingEnds)
{
    const Case cases[] = {
        {"empty", "", 0, 0, 0, DataEnd::blanks, no_offset},
        {"blanks only", " \n\t ", 0, 0, 4, DataEnd::blanks, no_offset},
        {"a grid", "1 2\n3 4\n", 4, 4, 8, DataEnd::blanks, no_offset},
        {"CR LF", "1 2\r\n3 4\r\n", 4, 4, 10, DataEnd::blanks, no_offset},
        {"Unicode minus", "1 2\n3 \xE2\x88\x92" "4\n", 3, 3, 6, DataEnd::character, no_offset},
        {"decimal comma", "1,5 2", 1, 1, 1, DataEnd::character, no_offset},
        {"commas between", "1, 2, 3", 1, 1, 1, DataEnd::character, no_offset},
        {"full-width digit", "1 \xEF\xBC\x92", 1, 1, 2, DataEnd::character, no_offset},
        {"byte order mark", "\xEF\xBB\xBF" "1 2", 0, 0, 0, DataEnd::character, no_offset},
        {"a word", "1 2 x 3", 2, 2, 4, DataEnd::character, no_offset},
        {"exponent marker, then a letter", "3ex 4", 1, 1, 2, DataEnd::character, no_offset},
        {"a lone minus uses an entry", "1 - 2", 2, 3, 5, DataEnd::blanks, 2},
        {"a lone point, then a sign before a letter", ". 1 -x", 1, 3, 5, DataEnd::character, 0},
        {"Ctrl-Z ends the data", "1 2\x1A" "3 4", 2, 2, 3, DataEnd::ctrl_z, no_offset},
        {"Ctrl-Z after blanks", "1 2 \x1A", 2, 2, 4, DataEnd::ctrl_z, no_offset},
        {"Ctrl-Z first", "\x1A" "1", 0, 0, 0, DataEnd::ctrl_z, no_offset},
        {"NUL", std::string("1\0 2", 4), 1, 1, 1, DataEnd::character, no_offset},
        {"numbers without blanks", "1-2 1.5.5", 4, 4, 9, DataEnd::blanks, no_offset},
    };
    expect_readings(cases, sizeof cases / sizeof cases[0]);
}

// The first number read as infinity, beyond the largest double, and the
// first whose digits are not all 0 read as 0, below the smallest: where
// they begin. A subnormal is in range, and 0 written any way is 0.
TEST(DataCheck, NumbersBeyondADoublesRange)
{
    const struct {
        const char *name;
        std::string file;
        std::size_t first_infinite, first_zeroed;
    } cases[] = {
        {"in range", "1.7976931348623157e308 -4.9e-324 0.000e-999 0 -0", no_offset, no_offset},
        {"1e400", "1 2\n1e400 -1e400", 4, no_offset},
        {"400 digits", "7 " + std::string(400, '9'), 2, no_offset},
        {"1e-400", "1 -1e-400 2e-400", no_offset, 2},
        {"a point, zeros, then a digit", "5 .0000e3 0.00001e-330", no_offset, 10},
        {"both, the first of each", "1e-999 2 3e999 1e-400", 9, 0},
        {"after the reading stops, none", "1 x 1e400", no_offset, no_offset},
    };
    for (const auto &c : cases) {
        DataReading got = check(c.file);
        EXPECT_EQ(got.first_infinite, c.first_infinite) << c.name;
        EXPECT_EQ(got.first_zeroed, c.first_zeroed) << c.name;
    }
}

// For every file of the reader's own table, read into a matrix large
// enough to hold all of it and filled with NaN beforehand (no read gives a
// NaN): the entries that the check counts are the first ones, those that got
// a number are as many as it says, and every entry after them is untouched.
TEST(DataCheck, AgreesWithTheReader)
{
    for (const ReaderCase &c : reader_cases) {
        DataReading got = check(c.file);
        int n = 1;
        while (static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(n) <= got.entries)
            ++n;
        Matrix M = new_matrix(n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                M[i][j] = std::numeric_limits<double>::quiet_NaN();
        ByteSource data;
        open_memory_source(data, reinterpret_cast<const unsigned char *>(c.file.data()), c.file.size());
        read_matrix(data, M, n);
        std::uint64_t filled = 0, last_filled = 0;
        for (int k = 0; k < n * n; ++k)
            if (!std::isnan(M[k / n][k % n])) {
                ++filled;
                last_filled = static_cast<std::uint64_t>(k) + 1;
            }
        EXPECT_EQ(filled, got.numbers) << c.name;
        EXPECT_LE(last_filled, got.entries) << c.name;
        EXPECT_LE(got.end, c.file.size()) << c.name;
        free_matrix(M);
    }
}

// A 200 x 200 matrix of entries "i-j.ddd", row i, column j (306 KB).
std::string grid(int n)
{
    std::string file;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            int fraction = (i * j) % 1000;
            file += std::to_string(i - j) + '.';
            file += static_cast<char>('0' + fraction / 100);
            file += static_cast<char>('0' + fraction / 10 % 10);
            file += static_cast<char>('0' + fraction % 10);
            file += j == n - 1 ? '\n' : ' ';
        }
    return file;
}

// A 1000 x 1000 matrix of entries "0.dddddd" (9,000,000 bytes), then a
// letter where the reading stops. The digits are written here, not by
// snprintf, which a million times over takes minutes under Wine and qemu;
// the products need 64 bits, which a long is not on Windows.
std::string large()
{
    std::string file;
    file.reserve(9000001);
    for (std::uint64_t k = 0; k < 1000000; ++k) {
        std::uint64_t digits = (k * 7919) % 1000000;
        char entry[] = "0.000000 ";
        for (int at = 7; at >= 2; --at, digits /= 10)
            entry[at] = static_cast<char>('0' + digits % 10);
        entry[8] = k % 1000 == 999 ? '\n' : ' ';
        file += entry;
    }
    return file + "x";
}

// Files that a student pastes into the page, which the page's checker
// (web/test/node/checker.test.mjs) reads from the same bytes with the same
// table: a reading that fits no buffer, a number of any length.
TEST(DataCheck, LargeFiles)
{
    const Case cases[] = {
        {"the sample", "1 2 3\n4 5 6\n7 8 10\n", 9, 9, 19, DataEnd::blanks, no_offset},
        {"a 200 x 200 matrix", grid(200), 40000, 40000, 306290, DataEnd::blanks, no_offset},
        {"a number of 400 digits", "1" + std::string(399, '2') + " -5", 2, 2, 403, DataEnd::blanks, no_offset, 0},
        {"a number of 100,000 digits", "3." + std::string(100000, '1') + "e-99999 7\n", 2, 2, 100012,
         DataEnd::blanks, no_offset, no_offset, 0},
        {"a 1000 x 1000 matrix, then a letter", large(), 1000000, 1000000, 9000000, DataEnd::character, no_offset},
        {"after it, a small file again", "1 - 2", 2, 3, 5, DataEnd::blanks, 2},
    };
    expect_readings(cases, sizeof cases / sizeof cases[0]);
}

} // namespace
