// fuzz_rows.cpp - rows of pair entries through the saved row of their place:
// the first byte sets the row's length (1 to 8), the rest are the doubles of
// the rows printed one after another in the same place. Every row must come
// out as formatting it afresh writes it, whatever the saved row held.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    int count = data[0] % 8 + 1;
    std::size_t row_bytes = static_cast<std::size_t>(count) * sizeof(double);
    double saved[8] = {};
    char saved_text[8 * field_width];
    char zero[max_field_size];
    format_field(0.0, FieldFormat::pair_entry, zero);
    for (int j = 0; j < count; ++j)
        std::memcpy(saved_text + j * field_width, zero, field_width);
    for (std::size_t at = 1; at + row_bytes <= size; at += row_bytes) {
        double row[8];
        std::memcpy(row, data + at, row_bytes);
        char through_saved[8 * max_field_size], afresh[8 * max_field_size];
        bool unchanged = std::memcmp(row, saved, row_bytes) == 0;
        SideWritten side = format_pair_side(row, saved, saved_text, count, through_saved);
        std::size_t length = side.length;
        std::size_t expected = format_fields(row, count, FieldFormat::pair_entry, afresh);
        if (side.reused != unchanged || length != expected || std::memcmp(through_saved, afresh, length) != 0) {
            std::fprintf(stderr, "row at byte %zu: [%.*s] != [%.*s]\n", at, static_cast<int>(length),
                         through_saved, static_cast<int>(expected), afresh);
            std::abort();
        }
    }
    return 0;
}
