// data_check.cpp - the data file read to its end by the program's reader.
#include "data_check.h"

#include <cmath>

#include "decimal.h"
#include "scan.h"

namespace {

// Whether the number's text [from, to) has a digit other than 0 before its
// exponent.
bool has_nonzero_digit(const unsigned char *from, const unsigned char *to)
{
    for (; from < to && *from != 'e' && *from != 'E'; ++from)
        if (*from >= '1' && *from <= '9')
            return true;
    return false;
}

} // namespace

DataReading check_data(const unsigned char *bytes, std::size_t size)
{
    DataReading reading{0, 0, 0, DataEnd::blanks, no_offset, no_offset, no_offset};
    ByteSource data;
    open_memory_source(data, bytes, size);
    end_at_ctrl_z(data);
    for (;;) {
        // Where the next read starts, once the blanks are behind it: a read
        // that takes nothing from there leaves every later one there too.
        int c = skip_blanks(data);
        std::size_t at = static_cast<std::size_t>(data.next - bytes);
        if (c < 0) {
            reading.end = at;
            reading.how = at < size ? DataEnd::ctrl_z : DataEnd::blanks;
            return reading;
        }
        double value = 0.0;
        bool number = read_number(data, value);
        if (data.next == bytes + at) {
            reading.end = at;
            reading.how = DataEnd::character;
            return reading;
        }
        ++reading.entries;
        if (!number) {
            if (reading.first_empty == no_offset)
                reading.first_empty = at;
            continue;
        }
        ++reading.numbers;
        if (std::isinf(value) && reading.first_infinite == no_offset)
            reading.first_infinite = at;
        if (value == 0.0 && reading.first_zeroed == no_offset && has_nonzero_digit(bytes + at, data.next))
            reading.first_zeroed = at;
    }
}
