// output.h - the output stream, one buffer in front of standard output, and
// the table of every text the program writes.
#ifndef GAUSS_JORDAN_OUTPUT_H
#define GAUSS_JORDAN_OUTPUT_H

#include <cstddef>
#include <string_view>

// The texts, as code page 949 bytes.
namespace text {
// ----주의!!---...
inline constexpr std::string_view caution =
    "----\xC1\xD6\xC0\xC7!!-------------------------------------------------------------\n\n";
// 1. 이 프로그램을 구동하려면 matrix.txt라는 데이터파일이 필요합니다.
inline constexpr std::string_view banner_1 =
    "1. \xC0\xCC \xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5\xC0\xBB \xB1\xB8\xB5\xBF\xC7\xCF\xB7\xC1\xB8\xE9 matrix.txt\xB6\xF3\xB4\xC2 \xB5\xA5\xC0\xCC\xC5\xCD\xC6\xC4\xC0\xCF\xC0\xCC \xC7\xCA\xBF\xE4\xC7\xD5\xB4\xCF\xB4\xD9.\n\n";
// 2. 데이터파일과 실행파일은 동일한 경로에 존재해야 합니다.
inline constexpr std::string_view banner_2 =
    "2. \xB5\xA5\xC0\xCC\xC5\xCD\xC6\xC4\xC0\xCF\xB0\xFA \xBD\xC7\xC7\xE0\xC6\xC4\xC0\xCF\xC0\xBA \xB5\xBF\xC0\xCF\xC7\xD1 \xB0\xE6\xB7\xCE\xBF\xA1 \xC1\xB8\xC0\xE7\xC7\xD8\xBE\xDF \xC7\xD5\xB4\xCF\xB4\xD9.\n\n";
// 3. 데이터파일내의 열과 열은 스페이스바, 행과 행은 엔터로 구분합니다.
inline constexpr std::string_view banner_3 =
    "3. \xB5\xA5\xC0\xCC\xC5\xCD\xC6\xC4\xC0\xCF\xB3\xBB\xC0\xC7 \xBF\xAD\xB0\xFA \xBF\xAD\xC0\xBA \xBD\xBA\xC6\xE4\xC0\xCC\xBD\xBA\xB9\xD9, \xC7\xE0\xB0\xFA \xC7\xE0\xC0\xBA \xBF\xA3\xC5\xCD\xB7\xCE \xB1\xB8\xBA\xD0\xC7\xD5\xB4\xCF\xB4\xD9.\n\n";
// 4. 프로그램 종료를 원할 경우, 행렬크기에 -1을 입력합니다.
inline constexpr std::string_view banner_4 =
    "4. \xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5 \xC1\xBE\xB7\xE1\xB8\xA6 \xBF\xF8\xC7\xD2 \xB0\xE6\xBF\xEC, \xC7\xE0\xB7\xC4\xC5\xA9\xB1\xE2\xBF\xA1 -1\xC0\xBB \xC0\xD4\xB7\xC2\xC7\xD5\xB4\xCF\xB4\xD9.\n";
inline constexpr std::string_view banner_end_rule =
    "\n-----------------------------------------------------------------------\n\n";
// 행렬의 크기(n*n)를 입력해주세요:
inline constexpr std::string_view size_prompt =
    "\xC7\xE0\xB7\xC4\xC0\xC7 \xC5\xA9\xB1\xE2(n*n)\xB8\xA6 \xC0\xD4\xB7\xC2\xC7\xD8\xC1\xD6\xBC\xBC\xBF\xE4: ";
// 행렬의 크기는 정수로 입력해주세요.
inline constexpr std::string_view size_not_integer =
    "\xC7\xE0\xB7\xC4\xC0\xC7 \xC5\xA9\xB1\xE2\xB4\xC2 \xC1\xA4\xBC\xF6\xB7\xCE \xC0\xD4\xB7\xC2\xC7\xD8\xC1\xD6\xBC\xBC\xBF\xE4.\n";
// 행렬의 크기는 0 이상이어야 합니다.
inline constexpr std::string_view size_below_zero =
    "\xC7\xE0\xB7\xC4\xC0\xC7 \xC5\xA9\xB1\xE2\xB4\xC2 0 \xC0\xCC\xBB\xF3\xC0\xCC\xBE\xEE\xBE\xDF \xC7\xD5\xB4\xCF\xB4\xD9.\n";
// 행렬이 너무 커서 메모리를 할당할 수 없습니다.
inline constexpr std::string_view size_too_large =
    "\xC7\xE0\xB7\xC4\xC0\xCC \xB3\xCA\xB9\xAB \xC4\xBF\xBC\xAD \xB8\xDE\xB8\xF0\xB8\xAE\xB8\xA6 \xC7\xD2\xB4\xE7\xC7\xD2 \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9.\n";
// 파일을 열 수 없어서 프로그램을 종료합니다.
inline constexpr std::string_view file_error =
    "\xC6\xC4\xC0\xCF\xC0\xBB \xBF\xAD \xBC\xF6 \xBE\xF8\xBE\xEE\xBC\xAD \xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5\xC0\xBB \xC1\xBE\xB7\xE1\xC7\xD5\xB4\xCF\xB4\xD9.\n";
// 출력을 쓸 수 없어서 프로그램을 종료합니다.  (to standard error)
inline constexpr std::string_view output_error =
    "\xC3\xE2\xB7\xC2\xC0\xBB \xBE\xB5 \xBC\xF6 \xBE\xF8\xBE\xEE\xBC\xAD \xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5\xC0\xBB \xC1\xBE\xB7\xE1\xC7\xD5\xB4\xCF\xB4\xD9.\n";
inline constexpr std::string_view section_rule =
    "\n-----------------------------------------------------------------------\n";
inline constexpr std::string_view verification_rule =
    "\n\n-----------------------------------------------------------------------\n";
inline constexpr std::string_view original = "1. Original";
inline constexpr std::string_view forward = "2. Forward";
inline constexpr std::string_view backward = "3. Backward";
inline constexpr std::string_view result = "4. Result";
inline constexpr std::string_view verification = "5. Verification";
// 행렬
inline constexpr std::string_view pair_title = "\xC7\xE0\xB7\xC4\n";
inline constexpr std::string_view pair_separator = "     |     ";
// row_exchange후,
inline constexpr std::string_view after_exchange = "row_exchange\xC8\xC4, \n";
// elimination후,
inline constexpr std::string_view after_elimination = "elimination\xC8\xC4,\n";
// 아래 행렬이 identity와 동일하면 inverse가 잘 구해진 것입니다.
inline constexpr std::string_view verification_note =
    "\xBE\xC6\xB7\xA1 \xC7\xE0\xB7\xC4\xC0\xCC identity\xBF\xCD \xB5\xBF\xC0\xCF\xC7\xCF\xB8\xE9 inverse\xB0\xA1 \xC0\xDF \xB1\xB8\xC7\xD8\xC1\xF8 \xB0\xCD\xC0\xD4\xB4\xCF\xB4\xD9.\n\n";
} // namespace text

// The stream. Bytes collect in the buffer and leave when it is full, at
// every line end when standard output is a terminal, before every read of
// the console and at the end. A failed write ends the program with status 1
// and a message on standard error.
//
// 256 KiB: writes are few (a report of size 150 is 200 MB in some 800
// writes), and the buffer stays in the cache beside the matrices and the
// memory of the pair printout, which a larger one measurably does not.
constexpr std::size_t output_buffer_size = 1 << 18;

void put_text(std::string_view text);       // any length
void flush_output();                        // before every read of the console
[[noreturn]] void end_program(int status);  // delivers everything, then exits

// Room for size bytes (at most output_buffer_size) at the end of the
// stream, to be written in place; commit_output then takes the first used
// of them.
char *reserve_output(std::size_t size);
void commit_output(std::size_t used);

#endif
