// console.h - the answers typed at the size prompt.
#ifndef GAUSS_JORDAN_CONSOLE_H
#define GAUSS_JORDAN_CONSOLE_H

#include "scan.h"

enum class AnswerKind {
    size,              // an integer from -1 to 2147483647, in Answer::size
    end,               // the console input has ended
    not_integer,       // no integer here; the word was dropped
    below_minus_one,   // an integer below -1
    too_large          // an integer above 2147483647
};

struct Answer {
    AnswerKind kind;
    int size;
};

// Reads one answer: blanks are skipped across lines, then an optional sign
// and digits; the first character after the digits stays unread for the
// next answer.
Answer read_size_answer(ByteSource &console);

#endif
