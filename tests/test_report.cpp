// The report's texts and printouts: exact bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "capture.h"
#include "matrix.h"
#include "output.h"
#include "report.h"

#ifndef _WIN32
#include <iconv.h>

namespace {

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

TEST(Texts, DecodeToTheKoreanTexts)
{
    // A static C library run under an emulator finds no converters; the
    // end-to-end tests still check every text there.
    if (!have_cp949())
        GTEST_SKIP() << "the C library has no CP949 converter here";
    struct Text {
        std::string_view bytes;
        const char *utf8;
        std::size_t size;
    };
    const std::string hyphens(71, '-');
    const std::string caution = "----주의!!" + std::string(61, '-') + "\n\n";
    const std::string section_rule = "\n" + hyphens + "\n";
    const std::string banner_end_rule = "\n" + hyphens + "\n\n";
    const std::string verification_rule = "\n\n" + hyphens + "\n";
    const Text texts[] = {
        {text::caution, caution.c_str(), 73},
        {text::banner_1, "1. 이 프로그램을 구동하려면 matrix.txt라는 데이터파일이 필요합니다.\n\n", 69},
        {text::banner_2, "2. 데이터파일과 실행파일은 동일한 경로에 존재해야 합니다.\n\n", 59},
        {text::banner_3, "3. 데이터파일내의 열과 열은 스페이스바, 행과 행은 엔터로 구분합니다.\n\n", 70},
        {text::banner_4, "4. 프로그램 종료를 원할 경우, 행렬크기에 -1을 입력합니다.\n", 58},
        {text::banner_end_rule, banner_end_rule.c_str(), 74},
        {text::size_prompt, "행렬의 크기(n*n)를 입력해주세요: ", 33},
        {text::file_error, "파일을 열 수 없어서 프로그램을 종료합니다.\n", 43},
        {text::section_rule, section_rule.c_str(), 73},
        {text::original, "1. Original", 11},
        {text::pair_title, "행렬\n", 5},
        {text::pair_separator, "     |     ", 11},
        {text::forward, "2. Forward", 10},
        {text::after_exchange, "row_exchange후, \n", 17},
        {text::after_elimination, "elimination후,\n", 15},
        {text::backward, "3. Backward", 11},
        {text::result, "4. Result", 9},
        {text::verification_rule, verification_rule.c_str(), 74},
        {text::verification, "5. Verification", 15},
        {text::verification_note, "아래 행렬이 identity와 동일하면 inverse가 잘 구해진 것입니다.\n\n", 63},
        {text::size_not_integer, "행렬의 크기는 정수로 입력해주세요.\n", 35},
        {text::size_below_zero, "행렬의 크기는 0 이상이어야 합니다.\n", 35},
        {text::size_too_large, "행렬이 너무 커서 메모리를 할당할 수 없습니다.\n", 46},
        {text::output_error, "출력을 쓸 수 없어서 프로그램을 종료합니다.\n", 43},
    };
    for (const Text &t : texts) {
        EXPECT_EQ(decode_cp949(t.bytes), t.utf8);
        EXPECT_EQ(t.bytes.size(), t.size) << t.utf8;
    }
}

} // namespace
#endif

namespace {

Matrix make(int n, std::initializer_list<double> entries)
{
    Matrix M = new_matrix(n);
    int k = 0;
    for (double value : entries) {
        M[k / n][k % n] = value;
        ++k;
    }
    return M;
}

TEST(PairPrintout, Layout)
{
    Matrix A = make(2, {2, -0.0, 12345.678, -2.2e-16});
    Matrix B = make(2, {1, 0, 0, 0.5});
    std::string printed = capture_output([&] { print_pair(A, B, 2); });
    EXPECT_EQ(printed,
              "\xC7\xE0\xB7\xC4\n"
              "   2.00000  -0.00000     |        1.00000   0.00000\n"
              "12345.67800  -0.00000     |        0.00000   0.50000\n");
    EXPECT_EQ(capture_output([&] { print_pair(A, B, 0); }), "\xC7\xE0\xB7\xC4\n");
    EXPECT_EQ(capture_output([&] { print_pair(A, B, -3); }), "\xC7\xE0\xB7\xC4\n");
    free_matrix(A);
    free_matrix(B);
}

const std::string verification_header =
    "\n\n-----------------------------------------------------------------------\n"
    "5. Verification"
    "\n-----------------------------------------------------------------------\n" +
    std::string(text::verification_note);

// The product of the loaded matrix and an inverse, in the order of k.
TEST(Verification, Products)
{
    struct Case {
        int n;
        std::initializer_list<double> C, B;
        const char *rows;
    };
    const Case cases[] = {
        // 0.6*4 + -0.2*7 etc.: residuals of a few ulps, one negative.
        {2, {4, 7, 2, 6}, {0.6, -0.7, -0.2, 0.4}, "    1.0000    0.0000\n   -0.0000    1.0000\n"},
        {2, {2, 1, 1, 1}, {1, -1, -1, 2}, "    1.0000    0.0000\n    0.0000    1.0000\n"},
        {1, {3}, {1.0 / 3.0}, "    1.0000\n"},
        {0, {}, {}, ""},
        {1, {1e6}, {1}, "1000000.0000\n"},
        {1, {-2}, {INFINITY}, "      -inf\n"},
    };
    for (const Case &c : cases) {
        Matrix C = make(c.n, c.C);
        Matrix B = make(c.n, c.B);
        std::string printed = capture_output([&] { verify_inverse(C, B, c.n); });
        EXPECT_EQ(printed, verification_header + c.rows + "\n");
        free_matrix(C);
        free_matrix(B);
    }
}

} // namespace
