// output.cpp - the output stream.
#include "output.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "platform.h"

namespace {

// The stream's state: the bytes not yet delivered, and how standard output
// takes them.
struct Output {
    char buffer[output_buffer_size];
    std::size_t used;
    bool flush_lines;   // a terminal sees every line as soon as it ends
    Encoding encoding;
    bool started;
};

// On a line of the cache of its own: the report's speed then does not
// change with where the linker puts it, which moves with the size of the
// code before it (a buffer 32 bytes off a 64-byte line took 4% longer at
// size 200).
alignas(64) Output out;

void start_output()
{
    out.flush_lines = standard_output_is_terminal();
    out.encoding = stream_encoding(1);
    out.started = true;
}

std::string_view in_encoding(const Text &text, Encoding encoding)
{
    return encoding == Encoding::utf8 ? text.utf8 : text.cp949;
}

// A report that cannot be written must not end as a success: the message
// and its cause go to standard error, in the encoding that standard error
// takes, and the program ends at once.
[[noreturn]] void fail_output(int error)
{
    Encoding error_encoding = stream_encoding(2);
    std::string_view message = in_encoding(texts::output_error, error_encoding);
    std::string_view cause = error_text(error);
    char line[512];
    std::size_t size = 0;
    for (std::string_view part : {message, std::string_view(" ("), cause, std::string_view(")\n")}) {
        std::size_t take = part.size() < sizeof line - size ? part.size() : sizeof line - size;
        std::memcpy(line + size, part.data(), take);
        size += take;
    }
    write_standard_error(line, size, error_encoding);
    std::_Exit(1);
}

} // namespace

void flush_output()
{
    if (out.used != 0) {
        int error = write_standard_output(out.buffer, out.used, out.encoding);
        if (error != 0)
            fail_output(error);
    }
    out.used = 0;
}

// Closing is where a file system may report at last that the bytes written
// could not be kept (NFS does, for one).
void finish_output()
{
    flush_output();
    int error = close_standard_output();
    if (error != 0)
        fail_output(error);
}

void end_program(int status)
{
    finish_output();
    std::exit(status);
}



char *reserve_output(std::size_t size)
{
    if (!out.started)
        start_output();
    if (sizeof out.buffer - out.used < size)
        flush_output();
    return out.buffer + out.used;
}

void commit_output(std::size_t used)
{
    const char *start = out.buffer + out.used;
    out.used += used;
    if (out.flush_lines && std::memchr(start, '\n', used) != nullptr)
        flush_output();
}

// A text longer than the whole buffer goes in pieces of the buffer's size.
void put_text(const Text &text)
{
    if (!out.started)
        start_output();
    std::string_view bytes = in_encoding(text, out.encoding);
    while (!bytes.empty()) {
        std::size_t piece = bytes.size() < sizeof out.buffer ? bytes.size() : sizeof out.buffer;
        std::memcpy(reserve_output(piece), bytes.data(), piece);
        commit_output(piece);
        bytes.remove_prefix(piece);
    }
}
