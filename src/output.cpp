// output.cpp - the output stream.
#include "output.h"

#include <cstdlib>
#include <cstring>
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

Output out;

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

} // namespace

// A report that cannot be written must not end as a success: the message
// goes to standard error, in the encoding that standard error takes, and
// the program ends at once.
void flush_output()
{
    if (out.used != 0 && !write_standard_output(out.buffer, out.used, out.encoding)) {
        Encoding error_encoding = stream_encoding(2);
        std::string_view message = in_encoding(texts::output_error, error_encoding);
        write_standard_error(message.data(), message.size(), error_encoding);
        std::_Exit(1);
    }
    out.used = 0;
}

void end_program(int status)
{
    flush_output();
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
