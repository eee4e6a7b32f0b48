// output.cpp - the output stream.
#include "output.h"

#include <cstdlib>
#include <cstring>

#include "platform.h"

namespace {

// The stream's state: the bytes not yet delivered.
struct Output {
    char buffer[output_buffer_size];
    std::size_t used;
    bool flush_lines;   // a terminal sees every line as soon as it ends
    bool started;
};

Output out;

void start_output()
{
    out.flush_lines = standard_output_is_terminal();
    out.started = true;
}

} // namespace

// A report that cannot be written must not end as a success: the message
// goes to standard error and the program ends at once.
void flush_output()
{
    if (out.used != 0 && !write_standard_output(out.buffer, out.used)) {
        write_standard_error(text::output_error.data(), text::output_error.size());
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
void put_text(std::string_view text)
{
    while (!text.empty()) {
        std::size_t piece = text.size() < sizeof out.buffer ? text.size() : sizeof out.buffer;
        std::memcpy(reserve_output(piece), text.data(), piece);
        commit_output(piece);
        text.remove_prefix(piece);
    }
}
