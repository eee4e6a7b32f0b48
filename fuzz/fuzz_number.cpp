// fuzz_number.cpp - eight bytes are a double; both of its fields must equal
// what snprintf writes, but for a NaN, which is "nan" whatever its sign.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 8)
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    for (int decimals : {5, 4}) {
        char mine[max_field_size], theirs[400];
        std::size_t length = format_field(
            value, decimals == 5 ? FieldFormat::pair_entry : FieldFormat::product_entry, mine);
        int expected = std::isnan(value)
                           ? std::snprintf(theirs, sizeof theirs, "%10s", "nan")
                           : std::snprintf(theirs, sizeof theirs, decimals == 5 ? "%10.5f" : "%10.4f", value);
        if (length != static_cast<std::size_t>(expected) || std::memcmp(mine, theirs, length) != 0) {
            std::fprintf(stderr, "%a with %d decimals: [%.*s] != [%s]\n", value, decimals,
                         static_cast<int>(length), mine, theirs);
            std::abort();
        }
    }
    return 0;
}
