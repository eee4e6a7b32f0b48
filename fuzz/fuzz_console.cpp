// fuzz_console.cpp - the size answers on any console input, read until the
// input ends; every answer must leave the reader further on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ByteSource console;
    open_memory_source(console, data, size);
    for (std::size_t answers = 0;; ++answers) {
        Answer answer = read_size_answer(console);
        if (answer.kind == AnswerKind::end)
            break;
        if (answer.kind == AnswerKind::size && answer.size < -1)
            std::abort();
        if (answers > size)   // no answer without taking a byte
            std::abort();
    }
    return 0;
}
