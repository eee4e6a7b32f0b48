// texts.h - the table of every text the program writes, each in UTF-8 as
// it reads and as its code page 949 bytes.
//
// The report is code page 949 wherever it is stored or passed on; a
// terminal or console that shows UTF-8 gets the same texts in UTF-8. The
// numbers, the only other bytes of the report, are ASCII, the same in
// both. A unit test holds each UTF-8 text against the decoding of its
// code page 949 bytes.
#ifndef GAUSS_JORDAN_TEXTS_H
#define GAUSS_JORDAN_TEXTS_H

#include <string_view>

struct Text {
    std::string_view utf8;
    std::string_view cp949;
};

// A text of ASCII characters alone is the same bytes in both.
constexpr Text ascii(std::string_view characters) { return {characters, characters}; }

namespace texts {
inline constexpr Text caution =
    {"----주의!!-------------------------------------------------------------\n\n",
     "----\xC1\xD6\xC0\xC7!!-------------------------------------------------------------\n\n"};
inline constexpr Text banner_1 =
    {"1. 이 프로그램을 구동하려면 matrix.txt라는 데이터파일이 필요합니다.\n\n",
     "1. \xC0\xCC \xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5\xC0\xBB \xB1\xB8\xB5\xBF\xC7\xCF\xB7\xC1\xB8\xE9 matrix.txt\xB6\xF3\xB4\xC2 \xB5\xA5\xC0\xCC\xC5\xCD\xC6\xC4\xC0\xCF\xC0\xCC \xC7\xCA\xBF\xE4\xC7\xD5\xB4\xCF\xB4\xD9.\n\n"};
inline constexpr Text banner_2 =
    {"2. 데이터파일과 실행파일은 동일한 경로에 존재해야 합니다.\n\n",
     "2. \xB5\xA5\xC0\xCC\xC5\xCD\xC6\xC4\xC0\xCF\xB0\xFA \xBD\xC7\xC7\xE0\xC6\xC4\xC0\xCF\xC0\xBA \xB5\xBF\xC0\xCF\xC7\xD1 \xB0\xE6\xB7\xCE\xBF\xA1 \xC1\xB8\xC0\xE7\xC7\xD8\xBE\xDF \xC7\xD5\xB4\xCF\xB4\xD9.\n\n"};
inline constexpr Text banner_3 =
    {"3. 데이터파일내의 열과 열은 스페이스바, 행과 행은 엔터로 구분합니다.\n\n",
     "3. \xB5\xA5\xC0\xCC\xC5\xCD\xC6\xC4\xC0\xCF\xB3\xBB\xC0\xC7 \xBF\xAD\xB0\xFA \xBF\xAD\xC0\xBA \xBD\xBA\xC6\xE4\xC0\xCC\xBD\xBA\xB9\xD9, \xC7\xE0\xB0\xFA \xC7\xE0\xC0\xBA \xBF\xA3\xC5\xCD\xB7\xCE \xB1\xB8\xBA\xD0\xC7\xD5\xB4\xCF\xB4\xD9.\n\n"};
inline constexpr Text banner_4 =
    {"4. 프로그램 종료를 원할 경우, 행렬크기에 -1을 입력합니다.\n",
     "4. \xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5 \xC1\xBE\xB7\xE1\xB8\xA6 \xBF\xF8\xC7\xD2 \xB0\xE6\xBF\xEC, \xC7\xE0\xB7\xC4\xC5\xA9\xB1\xE2\xBF\xA1 -1\xC0\xBB \xC0\xD4\xB7\xC2\xC7\xD5\xB4\xCF\xB4\xD9.\n"};
inline constexpr Text banner_end_rule = ascii("\n-----------------------------------------------------------------------\n\n");
inline constexpr Text size_prompt =
    {"행렬의 크기(n*n)를 입력해주세요: ",
     "\xC7\xE0\xB7\xC4\xC0\xC7 \xC5\xA9\xB1\xE2(n*n)\xB8\xA6 \xC0\xD4\xB7\xC2\xC7\xD8\xC1\xD6\xBC\xBC\xBF\xE4: "};
inline constexpr Text size_not_integer =
    {"행렬의 크기는 정수로 입력해주세요.\n",
     "\xC7\xE0\xB7\xC4\xC0\xC7 \xC5\xA9\xB1\xE2\xB4\xC2 \xC1\xA4\xBC\xF6\xB7\xCE \xC0\xD4\xB7\xC2\xC7\xD8\xC1\xD6\xBC\xBC\xBF\xE4.\n"};
inline constexpr Text size_below_zero =
    {"행렬의 크기는 0 이상이어야 합니다.\n",
     "\xC7\xE0\xB7\xC4\xC0\xC7 \xC5\xA9\xB1\xE2\xB4\xC2 0 \xC0\xCC\xBB\xF3\xC0\xCC\xBE\xEE\xBE\xDF \xC7\xD5\xB4\xCF\xB4\xD9.\n"};
inline constexpr Text size_too_large =
    {"행렬이 너무 커서 메모리를 할당할 수 없습니다.\n",
     "\xC7\xE0\xB7\xC4\xC0\xCC \xB3\xCA\xB9\xAB \xC4\xBF\xBC\xAD \xB8\xDE\xB8\xF0\xB8\xAE\xB8\xA6 \xC7\xD2\xB4\xE7\xC7\xD2 \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.\n"};
inline constexpr Text file_error =
    {"파일을 열 수 없어서 프로그램을 종료합니다.\n",
     "\xC6\xC4\xC0\xCF\xC0\xBB \xBF\xAD \xBC\xF6 \xBE\xF8\xBE\xEE\xBC\xAD \xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5\xC0\xBB \xC1\xBE\xB7\xE1\xC7\xD5\xB4\xCF\xB4\xD9.\n"};
inline constexpr Text output_error =  // to standard error, its cause after it
    {"출력을 쓸 수 없어서 프로그램을 종료합니다.",
     "\xC3\xE2\xB7\xC2\xC0\xBB \xBE\xB5 \xBC\xF6 \xBE\xF8\xBE\xEE\xBC\xAD \xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5\xC0\xBB \xC1\xBE\xB7\xE1\xC7\xD5\xB4\xCF\xB4\xD9."};
inline constexpr Text section_rule = ascii("\n-----------------------------------------------------------------------\n");
inline constexpr Text verification_rule = ascii("\n\n-----------------------------------------------------------------------\n");
inline constexpr Text original = ascii("1. Original");
inline constexpr Text forward = ascii("2. Forward");
inline constexpr Text backward = ascii("3. Backward");
inline constexpr Text result = ascii("4. Result");
inline constexpr Text verification = ascii("5. Verification");
inline constexpr Text pair_title =
    {"행렬\n",
     "\xC7\xE0\xB7\xC4\n"};
inline constexpr Text pair_separator = ascii("     |     ");
inline constexpr Text after_exchange =
    {"row_exchange후, \n",
     "row_exchange\xC8\xC4, \n"};
inline constexpr Text after_elimination =
    {"elimination후,\n",
     "elimination\xC8\xC4,\n"};
inline constexpr Text verification_note =
    {"아래 행렬이 identity와 동일하면 inverse가 잘 구해진 것입니다.\n\n",
     "\xBE\xC6\xB7\xA1 \xC7\xE0\xB7\xC4\xC0\xCC identity\xBF\xCD \xB5\xBF\xC0\xCF\xC7\xCF\xB8\xE9 inverse\xB0\xA1 \xC0\xDF \xB1\xB8\xC7\xD8\xC1\xF8 \xB0\xCD\xC0\xD4\xB4\xCF\xB4\xD9.\n\n"};
inline constexpr Text line_end = ascii("\n");
} // namespace texts

#endif
