// scan.h - the byte stream that both readers read, and the characters they
// share: blanks, signs, digits.
#ifndef GAUSS_JORDAN_SCAN_H
#define GAUSS_JORDAN_SCAN_H

#include <cstddef>

#include "platform.h"

// A forward-only byte stream with one byte of lookahead. It holds no
// buffer of its own: a file is read into the block its opener hands in, so
// that memory does not grow with the input, and a block in memory is read
// where it lies.
struct ByteSource {
    int fd;                           // -1: a block in memory, never refilled
    bool ended;                       // no byte will come any more
    bool failed;                      // ended by a read error, not the end
    bool stops_at_ctrl_z;             // the byte 0x1A ends the data
    const unsigned char *next;        // unread part of the current block
    const unsigned char *end;
    unsigned char *buffer;            // where a file's reads go (null for memory)
    std::size_t capacity;
};

// The block that a file is read through: one read of a file takes this
// many bytes at most.
constexpr std::size_t source_block = 1 << 16;

void open_fd_source(ByteSource &in, int fd, unsigned char *buffer,
                    std::size_t capacity);
void open_memory_source(ByteSource &in, const unsigned char *bytes,
                        std::size_t size);
// False at the end of the stream; a read error ends it too, and sets failed.
bool refill_source(ByteSource &in);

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

// Space, tab, line feed, carriage return, vertical tab and form feed.
bool is_blank(int c);
bool is_digit(int c);

// Takes the byte last peeked; returns the one after it, unread (-1 at the
// end).
int next_byte(ByteSource &in);

// Skips blanks across lines; returns the first other byte, unread.
int skip_blanks(ByteSource &in);

// Takes a plus or minus sign if c is one, leaving in c the byte after it;
// true for a minus.
bool take_sign(ByteSource &in, int &c);

#endif
