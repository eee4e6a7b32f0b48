// The report's texts and printouts: exact bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "capture.h"
#include "engine.h"
#include "matrix.h"
#include "number.h"
#include "output.h"
#include "report.h"
#include "support.h"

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
    // Each entry of the table: its UTF-8 text, the decoding of its code
    // page 949 bytes, and the text as this test has it, all the same.
    struct Case {
        const Text &text;
        const char *utf8;
        std::size_t cp949_size;
    };
    const std::string hyphens(71, '-');
    const std::string caution = "----주의!!" + std::string(61, '-') + "\n\n";
    const std::string section_rule = "\n" + hyphens + "\n";
    const std::string banner_end_rule = "\n" + hyphens + "\n\n";
    const std::string verification_rule = "\n\n" + hyphens + "\n";
    const Case cases[] = {
        {texts::caution, caution.c_str(), 73},
        {texts::banner_1, "1. 이 프로그램을 구동하려면 matrix.txt라는 데이터파일이 필요합니다.\n\n", 69},
        {texts::banner_2, "2. 데이터파일과 실행파일은 동일한 경로에 존재해야 합니다.\n\n", 59},
        {texts::banner_3, "3. 데이터파일내의 열과 열은 스페이스바, 행과 행은 엔터로 구분합니다.\n\n", 70},
        {texts::banner_4, "4. 프로그램 종료를 원할 경우, 행렬크기에 -1을 입력합니다.\n", 58},
        {texts::banner_end_rule, banner_end_rule.c_str(), 74},
        {texts::size_prompt, "행렬의 크기(n*n)를 입력해주세요: ", 33},
        {texts::file_error, "파일을 열 수 없어서 프로그램을 종료합니다.\n", 43},
        {texts::section_rule, section_rule.c_str(), 73},
        {texts::original, "1. Original", 11},
        {texts::pair_title, "행렬\n", 5},
        {texts::pair_separator, "     |     ", 11},
        {texts::forward, "2. Forward", 10},
        {texts::after_exchange, "row_exchange후, \n", 17},
        {texts::after_elimination, "elimination후,\n", 15},
        {texts::backward, "3. Backward", 11},
        {texts::result, "4. Result", 9},
        {texts::verification_rule, verification_rule.c_str(), 74},
        {texts::verification, "5. Verification", 15},
        {texts::verification_note, "아래 행렬이 identity와 동일하면 inverse가 잘 구해진 것입니다.\n\n", 63},
        {texts::size_not_integer, "행렬의 크기는 정수로 입력해주세요.\n", 35},
        {texts::size_below_zero, "행렬의 크기는 0 이상이어야 합니다.\n", 35},
        {texts::size_too_large, "행렬이 너무 커서 메모리를 할당할 수 없습니다.\n", 46},
        {texts::output_error, "출력을 쓸 수 없어서 프로그램을 종료합니다.\n", 43},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.text.utf8, c.utf8);
        EXPECT_EQ(decode_cp949(c.text.cp949), c.utf8);
        EXPECT_EQ(c.text.cp949.size(), c.cp949_size) << c.utf8;
    }
}

} // namespace
#endif

namespace {

TEST(PairPrintout, Layout)
{
    Matrix A = make_matrix(2, {2, -0.0, 12345.678, -2.2e-16});
    Matrix B = make_matrix(2, {1, 0, 0, 0.5});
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

// --- the saved rows of the pair printouts ----------------------------------

// The rows of a pair printout of 2 x 2 matrices, title left out.
std::string rows_of(const std::string &printout)
{
    return printout.substr(texts::pair_title.cp949.size());
}

// One entry changed between two printouts: the second printout, through
// the saved rows, must show the new value, however close its bits lie.
TEST(SavedRows, AChangedEntryIsPrintedAnew)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double before, after;
        const char *row;   // row 0 of the second printout
    };
    const Case cases[] = {
        {0.0, -0.0, "   1.00000  -0.00000     |        1.00000   0.00000\n"},
        {-0.0, 0.0, "   1.00000   0.00000     |        1.00000   0.00000\n"},
        {1.0, std::nextafter(1.0, 2.0), "   1.00000   1.00000     |        1.00000   0.00000\n"},
        {nan, 1.0, "   1.00000   1.00000     |        1.00000   0.00000\n"},
        {1.0, nan, "   1.00000       nan     |        1.00000   0.00000\n"},
        {from_bits(0xFFF8000000000000), 0.0, "   1.00000   0.00000     |        1.00000   0.00000\n"},
        {12345.678, 2.0, "   1.00000   2.00000     |        1.00000   0.00000\n"},   // a wide field first
        {2.0, 12345.678, "   1.0000012345.67800     |        1.00000   0.00000\n"},
    };
    for (const Case &c : cases) {
        Matrix A = make_matrix(2, {1, c.before, 3, 4});
        Matrix B = make_matrix(2, {1, 0, 0, 1});
        open_saved_rows(2);
        std::string first = capture_output([&] { print_pair(A, B, 2); });
        A[0][1] = c.after;
        std::string second = capture_output([&] { print_pair(A, B, 2); });
        SavedRowCounts counts = saved_row_counts();
        close_saved_rows();
        EXPECT_EQ(rows_of(second), std::string(c.row) +
                  "   3.00000   4.00000     |        0.00000   1.00000\n") << c.row;
        // Row 0's left side formatted again; row 1 and the right sides reused.
        EXPECT_EQ(counts.formatted, 8u + 2u) << c.row;
        EXPECT_EQ(counts.reused, 6u) << c.row;
        free_matrix(A);
        free_matrix(B);
    }
}

TEST(SavedRows, BelongToOneSize)
{
    Matrix A = make_matrix(2, {1, 2, 3, 4});
    Matrix B = make_matrix(2, {1, 0, 0, 1});
    const std::string rows = "   1.00000   2.00000     |        1.00000   0.00000\n"
                             "   3.00000   4.00000     |        0.00000   1.00000\n";
    open_saved_rows(2);
    EXPECT_EQ(rows_of(capture_output([&] { print_pair(A, B, 2); })), rows);
    EXPECT_EQ(rows_of(capture_output([&] { print_pair(A, B, 2); })), rows);
    EXPECT_EQ(saved_row_counts().formatted, 8u);
    EXPECT_EQ(saved_row_counts().reused, 8u);
    // Another size's printout goes around the saved rows.
    EXPECT_EQ(rows_of(capture_output([&] { print_pair(A, B, 1); })),
              "   1.00000     |        1.00000\n");
    EXPECT_EQ(saved_row_counts().formatted + saved_row_counts().reused, 16u);
    close_saved_rows();
    // Closed, they are not used...
    EXPECT_EQ(rows_of(capture_output([&] { print_pair(A, B, 2); })), rows);
    EXPECT_EQ(saved_row_counts().formatted + saved_row_counts().reused, 0u);
    // ...and nothing carries over to the next size, even of the same n.
    open_saved_rows(2);
    EXPECT_EQ(rows_of(capture_output([&] { print_pair(A, B, 2); })), rows);
    EXPECT_EQ(saved_row_counts().formatted, 8u);
    EXPECT_EQ(saved_row_counts().reused, 0u);
    close_saved_rows();
    free_matrix(A);
    free_matrix(B);
}

// The whole trace of the elimination is the same with the saved rows as
// without: exchanges, residuals of either sign, zero pivots (NaNs and
// infinities), fields wider than ten columns.
TEST(SavedRows, TheTraceIsTheSameWithoutThem)
{
    const std::vector<std::vector<double>> loaded = {
        {1, 2, 3, 4},
        {2, 1, 1, 4, 3, 3, 8, 7, 9},
        {1, 2, 3, 0, 0, 0, 4, 5, 6},
        {0, 0, 1, 0, 1, 0, 1, 0, 0},
        {20000, 1, 0.5, 1, -3000, 2, 7, 1e-300, 1e300},
        {-2, 1, 1, 1},
        {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 18},
    };
    for (const std::vector<double> &entries : loaded) {
        int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(entries.size()))));
        std::string traces[2];
        for (int remembered = 0; remembered < 2; ++remembered) {
            Matrix A = make_matrix(n, entries), B = new_matrix(n);
            row_scale s = new_vector(n);
            set_identity(B, n);
            if (remembered != 0)
                open_saved_rows(n);
            traces[remembered] = capture_output([&] {
                print_pair(A, B, n);
                gauss_jordan(A, B, s, n);
                normalize_rows(A, B, n);
                print_pair(A, B, n);
            });
            if (remembered != 0) {
                EXPECT_GT(saved_row_counts().reused, 0u);
            }
            close_saved_rows();
            free_vector(s);
            free_matrix(A);
            free_matrix(B);
        }
        EXPECT_EQ(traces[1], traces[0]) << "size " << n;
    }
}

// Rows longer than the output buffer: the widest fields, with saved rows
// (sizes up to the buffer's reach) and without them (larger ones).
TEST(SavedRows, RowsLongerThanTheBuffer)
{
    const double largest = std::numeric_limits<double>::max();
    for (int n : {700, 800}) {
        Matrix A = new_matrix(n), B = new_matrix(n);
        for (int j = 0; j < n; ++j) {
            A[0][j] = largest;
            B[0][j] = -largest;
        }
        std::string row0, zero_side;
        char field[max_field_size];
        for (int j = 0; j < n; ++j)
            row0.append(field, format_field(largest, FieldFormat::pair_entry, field));
        row0 += texts::pair_separator.cp949;
        for (int j = 0; j < n; ++j)
            row0.append(field, format_field(-largest, FieldFormat::pair_entry, field));
        for (int j = 0; j < n; ++j)
            zero_side.append(field, format_field(0.0, FieldFormat::pair_entry, field));
        ASSERT_GT(row0.size(), output_buffer_size);
        std::string expected = std::string(texts::pair_title.cp949) + row0 + "\n";
        for (int i = 1; i < n; ++i)
            expected += zero_side + std::string(texts::pair_separator.cp949) + zero_side + "\n";

        open_saved_rows(n);
        for (int twice = 0; twice < 2; ++twice)
            EXPECT_EQ(capture_output([&] { print_pair(A, B, n); }), expected) << "size " << n;
        EXPECT_EQ(saved_row_counts().reused, n <= 700 ? 4u * (n - 1u) * n : 0u) << "size " << n;
        close_saved_rows();
        free_matrix(A);
        free_matrix(B);
    }
}

TEST(OutputStream, TextsLongerThanTheBuffer)
{
    std::string text;
    for (std::size_t k = 0; text.size() < 3 * output_buffer_size + 17; ++k)
        text += static_cast<char>('a' + k % 23);
    EXPECT_EQ(capture_output([&] { put_text(ascii(text)); }), text);
    EXPECT_EQ(capture_output([&] { put_text(ascii("x")); put_text(ascii(text)); put_text(ascii("y")); }),
              "x" + text + "y");
}

const std::string verification_header =
    "\n\n-----------------------------------------------------------------------\n"
    "5. Verification"
    "\n-----------------------------------------------------------------------\n" +
    std::string(texts::verification_note.cp949);

// The product of the loaded matrix and an inverse, in the order of k.
TEST(Verification, Products)
{
    struct Case {
        int n;
        std::vector<double> C, B;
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
        Matrix C = make_matrix(c.n, c.C);
        Matrix B = make_matrix(c.n, c.B);
        std::string printed = capture_output([&] { verify_inverse(C, B, c.n); });
        EXPECT_EQ(printed, verification_header + c.rows + "\n");
        free_matrix(C);
        free_matrix(B);
    }
}

} // namespace
