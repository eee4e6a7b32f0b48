// console.cpp - the reader of the size answers.
#include "console.h"

#include <cstdint>

#include "scan.h"

namespace {

// Drops the rest of a word that is not an integer, so the next prompt does
// not meet it again.
void drop_word(ByteSource &console)
{
    int c = peek_byte(console);
    while (c >= 0 && !is_blank(c))
        c = next_byte(console);
}

} // namespace

Answer read_size_answer(ByteSource &console)
{
    int c = skip_blanks(console);
    if (c < 0)
        return {AnswerKind::end, 0};
    bool negative = take_sign(console, c);
    if (!is_digit(c)) {
        drop_word(console);
        return {AnswerKind::not_integer, 0};
    }
    // Saturates just above the largest size, so any number of digits reads
    // without overflow.
    const std::int64_t largest = 2147483647;
    std::int64_t magnitude = 0;
    for (; is_digit(c); c = next_byte(console))
        if (magnitude <= largest)
            magnitude = magnitude * 10 + (c - '0');
    if (negative && magnitude > 1)
        return {AnswerKind::below_minus_one, 0};
    if (magnitude > largest)
        return {AnswerKind::too_large, 0};
    int size = static_cast<int>(magnitude);
    return {AnswerKind::size, negative ? -size : size};
}
