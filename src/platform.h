// platform.h - the system interface: byte streams in, bytes out, memory size.
//
// Everything that differs between POSIX and Windows lives behind these few
// calls; the scanners and the number writer above them are the same code on
// both.
#ifndef GAUSS_JORDAN_PLATFORM_H
#define GAUSS_JORDAN_PLATFORM_H

#include <cstddef>
#include <cstdint>

// A forward-only byte stream with one byte of lookahead, read through a
// fixed buffer so that memory does not grow with the input.
struct ByteSource {
    int fd;                           // -1: a block in memory, never refilled
    bool ended;                       // no byte will come any more
    bool failed;                      // ended by a read error, not the end
    bool text;                        // the byte 0x1A ends the data
    const unsigned char *next;        // unread part of the current block
    const unsigned char *end;
    unsigned char buffer[1 << 16];
};

void open_fd_source(ByteSource &in, int fd);
void open_memory_source(ByteSource &in, const unsigned char *bytes,
                        std::size_t size);
// False at the end of the stream; a read error ends it too, and sets failed.
bool refill_source(ByteSource &in);
void end_source(ByteSource &in);      // nothing more is read after this

// Reads the rest of the stream as a text file is read on Windows: the byte
// 0x1A (Ctrl-Z) ends the data. (A carriage return needs nothing: both
// readers take it as a blank.)
void end_at_ctrl_z(ByteSource &in);

// The next byte without taking it, or -1 at the end of the stream.
inline int peek_byte(ByteSource &in)
{
    if (in.next == in.end && !refill_source(in))
        return -1;
    return *in.next;
}

inline void skip_byte(ByteSource &in) { ++in.next; }

// Standard input: the console's answers.
constexpr int console_fd = 0;

// Opens a data file for reading, as raw bytes; -1 if it cannot be opened,
// which includes a folder of that name.
int open_data_file(const char *name);
void close_data_file(int fd);

// Writes all of the bytes to standard output, whose line feeds leave as the
// platform's line end; false when the write failed.
bool write_standard_output(const char *bytes, std::size_t size);
bool standard_output_is_terminal();
void write_standard_error(const char *bytes, std::size_t size);

// Bytes of memory the program may take: the least of the machine's
// physical memory, the memory limit of the process's control group and its
// limits on address space and data; no_memory_limit when none can be told.
constexpr std::uint64_t no_memory_limit = ~std::uint64_t(0);
std::uint64_t usable_memory();

// The memory limit of the control group named in cgroup_file (as
// /proc/self/cgroup), with the groups' files below mount (as
// /sys/fs/cgroup): the least of the group's own limit and its parents',
// for version 2 and version 1; no_memory_limit for none.
std::uint64_t cgroup_memory_limit(const char *cgroup_file, const char *mount);

#endif
