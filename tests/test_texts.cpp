// The table of the program's texts against the tests' own copy of them
// (tests/texts.json): each entry's UTF-8 is the text, and its code page 949
// bytes decode to it.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>

#include "texts.h"
#include "texts_file.h"

#ifndef _WIN32
#include <iconv.h>
#endif

namespace {

struct Entry {
    const char *name;
    const Text &text;
};

const Entry entries[] = {
    {"caution", texts::caution},
    {"banner_1", texts::banner_1},
    {"banner_2", texts::banner_2},
    {"banner_3", texts::banner_3},
    {"banner_4", texts::banner_4},
    {"banner_end_rule", texts::banner_end_rule},
    {"size_prompt", texts::size_prompt},
    {"size_not_integer", texts::size_not_integer},
    {"size_below_zero", texts::size_below_zero},
    {"size_too_large", texts::size_too_large},
    {"file_error", texts::file_error},
    {"output_error", texts::output_error},
    {"section_rule", texts::section_rule},
    {"original", texts::original},
    {"pair_title", texts::pair_title},
    {"pair_separator", texts::pair_separator},
    {"forward", texts::forward},
    {"after_exchange", texts::after_exchange},
    {"after_elimination", texts::after_elimination},
    {"backward", texts::backward},
    {"result", texts::result},
    {"verification_rule", texts::verification_rule},
    {"verification", texts::verification},
    {"verification_note", texts::verification_note},
    {"line_end", texts::line_end},
};

// Every entry, and every text of the copy, one for one.
TEST(Texts, AreTheTestsTexts)
{
    const auto expected = read_test_texts();
    EXPECT_EQ(expected.size(), std::size(entries));
    for (const Entry &entry : entries) {
        auto found = expected.find(entry.name);
        ASSERT_NE(found, expected.end()) << entry.name;
        EXPECT_EQ(entry.text.utf8, found->second) << entry.name;
    }
}

#ifndef _WIN32
bool have_cp949()
{
    iconv_t convert = iconv_open("UTF-8", "CP949");
    if (convert == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(convert);
    return true;
}

// The text decoded from code page 949 by the C library, as UTF-8.
std::string decode_cp949(std::string_view bytes)
{
    iconv_t convert = iconv_open("UTF-8", "CP949");
    std::string in(bytes);
    std::string out(bytes.size() * 3 + 1, '\0');
    char *in_at = in.data();
    char *out_at = out.data();
    std::size_t in_left = in.size(), out_left = out.size();
    std::size_t done = iconv(convert, &in_at, &in_left, &out_at, &out_left);
    iconv_close(convert);
    if (done == static_cast<std::size_t>(-1))
        return "<not CP949>";
    out.resize(out.size() - out_left);
    return out;
}

TEST(Texts, CodePage949BytesDecodeToThem)
{
    // A static C library run under an emulator finds no converters; the
    // end-to-end tests still check every text there.
    if (!have_cp949())
        GTEST_SKIP() << "the C library has no CP949 converter here";
    const auto expected = read_test_texts();
    for (const Entry &entry : entries)
        EXPECT_EQ(decode_cp949(entry.text.cp949), expected.at(entry.name)) << entry.name;
}
#endif

} // namespace
