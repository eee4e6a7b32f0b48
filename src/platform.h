// platform.h - the system interface: files and standard streams as raw
// bytes, how the console shows text, the memory the program may take.
//
// One source file per system stands behind these calls: platform_posix.cpp
// (also WebAssembly's WASI, whose C library offers the same calls), beside
// which platform_wasi.cpp holds what the WebAssembly program has of its own
// (its code page, its memory, the buffer of Asyncify); platform_windows.cpp;
// memory_limits.cpp holds the memory limits of a POSIX process. Everything
// above them, the byte stream and its scanners among it, is the same code on
// every system.
#ifndef GAUSS_JORDAN_PLATFORM_H
#define GAUSS_JORDAN_PLATFORM_H

#include <cstddef>
#include <cstdint>

// Standard input: the console's answers.
constexpr int console_fd = 0;

// Up to size bytes of the file; 0 at its end, negative on a read error.
// An interrupted read is tried again.
long read_bytes(int fd, unsigned char *buffer, std::size_t size);

// Opens a file for reading, as raw bytes; -1 if it cannot be opened, which
// includes a folder of that name.
int open_file(const char *name);
void close_file(int fd);

// How a standard stream takes the program's texts. A file, a pipe, a
// terminal of any other character set, and every stream of the web page's
// program get code page 949 bytes; a terminal whose locale is UTF-8, and on
// Windows any console (written as UTF-16), get UTF-8. Decided from the
// stream and the locale's character set, leaving the locale as it was.
enum class Encoding { cp949, utf8 };
Encoding stream_encoding(int fd);

// Writes all of the bytes to standard output or error, whose line feeds
// leave as the platform's line end; in the encoding that stream_encoding
// gave for it. 0 when written, else the system's error number (errno).
int write_standard_output(const char *bytes, std::size_t size, Encoding encoding);
int write_standard_error(const char *bytes, std::size_t size, Encoding encoding);
bool standard_output_is_terminal();

// Closes standard output at the end, where a system may say at last that
// what was written could not be kept: 0, else the error number.
int close_standard_output();

// The system's own words for an error number, in ASCII (the program's
// locale stays "C").
const char *error_text(int error);

// Bytes of memory the program may take: on POSIX systems the least of the
// machine's physical memory, the memory limit of the process's control
// group and its limits on address space and data; no_memory_limit when
// none can be told.
constexpr std::uint64_t no_memory_limit = ~std::uint64_t(0);
std::uint64_t usable_memory();

#endif
