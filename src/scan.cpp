// scan.cpp - the byte stream and the characters that both readers share.
#include "scan.h"

#include <cstring>

namespace {

void end_source(ByteSource &in)
{
    in.ended = true;
    in.next = in.end;
}

// The block in hand ends before its first 0x1A, and so does the stream.
void cut_at_ctrl_z(ByteSource &in)
{
    if (in.next == in.end)
        return;
    const void *stop = std::memchr(in.next, 0x1A, static_cast<std::size_t>(in.end - in.next));
    if (stop != nullptr) {
        in.end = static_cast<const unsigned char *>(stop);
        in.ended = true;
    }
}

} // namespace

void open_fd_source(ByteSource &in, int fd, unsigned char *buffer,
                    std::size_t capacity)
{
    in.fd = fd;
    in.buffer = buffer;
    in.capacity = capacity;
    in.ended = in.failed = false;
    in.stops_at_ctrl_z = false;
    in.next = in.end = in.buffer;
}

void open_memory_source(ByteSource &in, const unsigned char *bytes,
                        std::size_t size)
{
    in.fd = -1;
    in.ended = in.failed = false;
    in.stops_at_ctrl_z = false;
    in.next = bytes;
    in.end = bytes + size;
    in.buffer = nullptr;
    in.capacity = 0;
}

// A read error ends the stream as the end of the file does, and says so:
// the console's reader takes it for the end of the input, the data file's
// for a file that cannot be read.
bool refill_source(ByteSource &in)
{
    if (in.ended || in.fd < 0)
        return false;
    long got = read_bytes(in.fd, in.buffer, in.capacity);
    if (got <= 0) {
        in.failed = got < 0;
        end_source(in);
        return false;
    }
    in.next = in.buffer;
    in.end = in.buffer + got;
    if (in.stops_at_ctrl_z)
        cut_at_ctrl_z(in);
    return in.next != in.end;
}

void end_at_ctrl_z(ByteSource &in)
{
    in.stops_at_ctrl_z = true;
    cut_at_ctrl_z(in);
}

bool is_blank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' ||
           c == '\f';
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

int next_byte(ByteSource &in)
{
    skip_byte(in);
    return peek_byte(in);
}

int skip_blanks(ByteSource &in)
{
    int c = peek_byte(in);
    while (is_blank(c))
        c = next_byte(in);
    return c;
}

bool take_sign(ByteSource &in, int &c)
{
    if (c != '+' && c != '-')
        return false;
    bool negative = c == '-';
    c = next_byte(in);
    return negative;
}
