// The output stream: texts of any length, whole and in order.
#include <gtest/gtest.h>

#include <string>

#include "capture.h"
#include "output.h"

namespace {

TEST(OutputStream, TextsLongerThanTheBuffer)
{
    std::string text;
    for (std::size_t k = 0; text.size() < 3 * output_buffer_size + 17; ++k)
        text += static_cast<char>('a' + k % 23);
    EXPECT_EQ(capture_output([&] { put_text(ascii(text)); }), text);
    EXPECT_EQ(capture_output([&] { put_text(ascii("x")); put_text(ascii(text)); put_text(ascii("y")); }),
              "x" + text + "y");
}

} // namespace
