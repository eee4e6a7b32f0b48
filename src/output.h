// output.h - the output stream, one buffer in front of standard output.
#ifndef GAUSS_JORDAN_OUTPUT_H
#define GAUSS_JORDAN_OUTPUT_H

#include <cstddef>

#include "texts.h"

// The stream. Bytes collect in the buffer and leave when it is full, at
// every line end when standard output is a terminal, before every read of
// the console and at the end. The texts go in the encoding that standard
// output takes (platform.h), chosen at the first write. A failed write, or
// a failed close of standard output at the end, ends the program with
// status 1 and a message on standard error that says why, as GNU's tools
// say it: "출력을 쓸 수 없어서 프로그램을 종료합니다. (No space left on device)".
//
// 256 KiB: writes are few (a report of size 150 is 200 MB in some 800
// writes), and the buffer stays in the cache beside the matrices and the
// memory of the pair printout, which a larger one measurably does not.
constexpr std::size_t output_buffer_size = 1 << 18;

void put_text(const Text &text);            // any length
void flush_output();                        // before every read of the console
void finish_output();                       // at the end: delivers everything, closes
[[noreturn]] void end_program(int status);  // finish_output, then exits

// Room for size bytes (at most output_buffer_size) at the end of the
// stream, to be written in place; commit_output then takes the first used
// of them.
char *reserve_output(std::size_t size);
void commit_output(std::size_t used);

#endif
