// console.cpp - the reader of the size answers.
#include "console.h"

#include <cstdint>

namespace {

bool is_blank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' ||
           c == '\f';
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Drops the rest of a word that is not an integer, so the next prompt does
// not meet it again.
void drop_word(ByteSource &console)
{
    for (int c = peek_byte(console); c >= 0 && !is_blank(c); c = peek_byte(console))
        skip_byte(console);
}

} // namespace

Answer read_size_answer(ByteSource &console)
{
    int c = peek_byte(console);
    while (is_blank(c)) {
        skip_byte(console);
        c = peek_byte(console);
    }
    if (c < 0)
        return {answer_end, 0};
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        skip_byte(console);
        c = peek_byte(console);
    }
    if (!is_digit(c)) {
        drop_word(console);
        return {answer_not_integer, 0};
    }
    // Saturates just above the largest size, so any number of digits reads
    // without overflow.
    const std::int64_t largest = 2147483647;
    std::int64_t magnitude = 0;
    while (is_digit(c)) {
        if (magnitude <= largest)
            magnitude = magnitude * 10 + (c - '0');
        skip_byte(console);
        c = peek_byte(console);
    }
    if (negative && magnitude > 1)
        return {answer_below_zero, 0};
    if (magnitude > largest)
        return {answer_too_large, 0};
    int size = static_cast<int>(magnitude);
    return {answer_size, negative ? -size : size};
}
