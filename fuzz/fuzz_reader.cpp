// fuzz_reader.cpp - the data-file reader on any bytes: the first byte
// chooses n from 0 to 12, the rest is the file.
#include <cstddef>
#include <cstdint>

#include "matrix.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    int n = data[0] % 13;
    Matrix M = new_matrix(n);
    ByteSource file;
    open_memory_source(file, data + 1, size - 1);
    read_matrix(file, M, n);
    free_matrix(M);
    return 0;
}
