// reader_cases.h - the data-file reader's table of files, which its own
// test and the test of the data file's check both read: a file, a size, and
// the entries that the reader gives it in row-major order.
#ifndef GAUSS_JORDAN_TESTS_READER_CASES_H
#define GAUSS_JORDAN_TESTS_READER_CASES_H

#include <string>
#include <vector>

// A table of data files held in memory, each paired with the matrix it should give. One test can
// fill a matrix from a row and compare it with the entries, while the data-check test takes the
// file and name and compares two readings of it. The rows cover number syntax, blanks, and the
// characters that end a reading early.
struct ReaderCase {
    const char *name;
    // A std::string, not a C string, because a file may hold a NUL: that row passes its length, 8,
    // so the bytes after the NUL stay in the file.
    std::string file;
    int n;
    // Holds n * n values in each row, with zeros where no number was read. A lone sign or point
    // also leaves a zero but uses up its place: "1 - 2 3 4" at n = 2 gives 1, 0, 2, 3, and the 4
    // is left over.
    std::vector<double> entries;
};

// Literals such as "\x1A" "3 4" are split because a hexadecimal escape takes every hexadecimal
// digit after it, and would swallow the 3.
inline const ReaderCase reader_cases[] = {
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

#endif
