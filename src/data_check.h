// data_check.h - a data file as the program's reader reads it: how many
// numbers it gives, and where and why the reading stops, for the web page's
// note on the file. The matrix's reader itself never looks.
#ifndef GAUSS_JORDAN_DATA_CHECK_H
#define GAUSS_JORDAN_DATA_CHECK_H

#include <cstddef>
#include <cstdint>

// Where the reading of a file ends, read for ever larger sizes.
enum class DataEnd {
    blanks,      // at the end of the data, or only blanks after the last number
    ctrl_z,      // at a byte 0x1A, which ends the data
    character    // at a character that cannot begin a number: every later read stops there
};

struct DataReading {
    std::uint64_t numbers;     // reads that gave a number
    std::uint64_t entries;     // reads that used something up: the numbers, and each sign or
                               // point without a digit, whose entry keeps its 0
    std::size_t end;           // offset where the reading ends: the size, the 0x1A's, or the
                               // character's
    DataEnd how;
    std::size_t first_empty;   // offset of the first sign or point without a digit, or no_offset
    std::size_t first_infinite;   // offset of the first number beyond a double's range, read as
                                  // infinity, or no_offset
    std::size_t first_zeroed;     // offset of the first number with a digit other than 0 that is
                                  // read as 0 (below a double's range), or no_offset
};

constexpr std::size_t no_offset = ~std::size_t(0);

// Reads bytes[0, size) as load_matrix_file reads matrix.txt, as many
// numbers as there are: a size n gets the first n*n of the entries, and 0
// in every entry beyond them.
DataReading check_data(const unsigned char *bytes, std::size_t size);

#endif
