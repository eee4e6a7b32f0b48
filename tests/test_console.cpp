// The size answers read from the console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"

namespace {

// Each answer of the input until its end, written as "size 3", "end",
// "not integer", "below -1" or "too large".
std::vector<std::string> answers(const std::string &input)
{
    // A new source for each call, so no unread input passes from one case to the next.
    ByteSource console;
    open_memory_source(console, reinterpret_cast<const unsigned char *>(input.data()), input.size());
    std::vector<std::string> seen;
    // Only the end answer leaves the loop, which is why every expected list closes with "end".
    for (;;) {
        Answer answer = read_size_answer(console);
        switch (answer.kind) {
        // The size -1 arrives here as an ordinary size; only numbers under it are "below -1".
        case AnswerKind::size: seen.push_back("size " + std::to_string(answer.size)); break;
        case AnswerKind::end: seen.push_back("end"); return seen;
        case AnswerKind::not_integer: seen.push_back("not integer"); break;
        case AnswerKind::below_minus_one: seen.push_back("below -1"); break;
        case AnswerKind::too_large: seen.push_back("too large"); break;
        }
    }
}

struct Case {
    const char *input;
    std::vector<std::string> expected;
};

// A number stops at the first character that cannot continue it, and the rest of the word is
// refused once: "2abc 3" gives size 2, not integer, size 3. The limit is the largest 32-bit int,
// 2147483647, judged by value and not by digit count, so a 5 behind many zeros is still size 5.
const Case cases[] = {
    {"", {"end"}},
    {"  \n\n\t ", {"end"}},
    {"2\n", {"size 2", "end"}},
    {"3 2 -1", {"size 3", "size 2", "size -1", "end"}},
    {"\n\n  7\r\n", {"size 7", "end"}},
    {"+2 -01 -0 0", {"size 2", "size -1", "size 0", "size 0", "end"}},
    {"abc 2", {"not integer", "size 2", "end"}},
    {"- 2", {"not integer", "size 2", "end"}},
    {"+x 3", {"not integer", "size 3", "end"}},
    {"--2 4", {"not integer", "size 4", "end"}},
    {"2.5", {"size 2", "not integer", "end"}},
    {"2abc 3", {"size 2", "not integer", "size 3", "end"}},
    {"-2 -100 -99999999999999999999", {"below -1", "below -1", "below -1", "end"}},
    {"2147483647 2147483648", {"size 2147483647", "too large", "end"}},
    {"99999999999 000000000000000000000000000005", {"too large", "size 5", "end"}},
    {"-", {"not integer", "end"}},
    {"\xC7\xE0 1", {"not integer", "size 1", "end"}},
};

TEST(Console, TableOfAnswers)
{
    // The brackets in the message make leading and trailing blanks of a failing input visible.
    for (const Case &c : cases)
        EXPECT_EQ(answers(c.input), c.expected) << "input [" << c.input << "]";
}

} // namespace
