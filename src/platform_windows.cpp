// platform_windows.cpp - the system interface on Windows.
#include "platform.h"
#include "write_all.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
// Without NOMINMAX, MSVC's <windows.h> defines min and max as macros, which
// break std::numeric_limits<...>::max() and std::min (MinGW's C++ headers
// define it already).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool is_console(int fd)
{
    DWORD mode;
    return GetConsoleMode(handle_of(fd), &mode) != 0;
}

// A file or a pipe: standard output and error stay in text mode, so the C
// runtime turns each line feed into CR LF. Its errors are errno's.
// _write takes an unsigned count: at most 1 GiB a call.
long write_some(int fd, const char *bytes, std::size_t size)
{
    unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    return _write(fd, bytes, chunk);
}

// A console takes UTF-16, which every console code page shows, through
// WriteConsoleW; each line feed gets the carriage return that text mode
// would have put before it. Pieces end before a UTF-8 sequence is cut. A
// console that takes nothing is, in errno's words, EIO.
int write_console(int fd, const char *bytes, std::size_t size)
{
    const std::size_t piece = 4096;
    wchar_t wide[piece];
    while (size > 0) {
        std::size_t take = size < piece ? size : piece;
        if (take < size)
            while (take > 0 && (static_cast<unsigned char>(bytes[take]) & 0xC0) == 0x80)
                --take;
        int count = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(take), wide, static_cast<int>(piece));
        if (count <= 0)
            return EILSEQ;
        wchar_t lines[2 * piece];
        int used = 0;
        for (int k = 0; k < count; ++k) {
            if (wide[k] == L'\n')
                lines[used++] = L'\r';
            lines[used++] = wide[k];
        }
        for (int done = 0; done < used;) {
            DWORD written = 0;
            if (!WriteConsoleW(handle_of(fd), lines + done, static_cast<DWORD>(used - done), &written, nullptr) ||
                written == 0)
                return EIO;
            done += static_cast<int>(written);
        }
        bytes += take;
        size -= take;
    }
    return 0;
}

int write_stream(int fd, const char *bytes, std::size_t size, Encoding encoding)
{
    return encoding == Encoding::utf8 ? write_console(fd, bytes, size) : write_all(fd, bytes, size, write_some);
}

} // namespace

long read_bytes(int fd, unsigned char *buffer, std::size_t size)
{
    return _read(fd, buffer, static_cast<unsigned>(size));
}

int open_file(const char *name)
{
    int fd = _open(name, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return -1;
    struct _stat64 info;
    if (_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFDIR) != 0) {
        _close(fd);
        return -1;
    }
    return fd;
}

void close_file(int fd) { _close(fd); }

// The console's code page is left as it is: UTF-16 shows in any of them.
Encoding stream_encoding(int fd) { return is_console(fd) ? Encoding::utf8 : Encoding::cp949; }

int write_standard_output(const char *bytes, std::size_t size, Encoding encoding)
{
    return write_stream(1, bytes, size, encoding);
}

int write_standard_error(const char *bytes, std::size_t size, Encoding encoding)
{
    return write_stream(2, bytes, size, encoding);
}

bool standard_output_is_terminal() { return _isatty(1) != 0; }

int close_standard_output() { return _close(1) == 0 ? 0 : errno; }

// strerror's text is the C runtime's, in English: the program's one thread
// makes MSVC's warning about its buffer moot.
const char *error_text(int error)
{
#ifdef _MSC_VER
#pragma warning(suppress : 4996)
#endif
    return std::strerror(error);
}

std::uint64_t usable_memory()
{
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return no_memory_limit;
    return status.ullTotalPhys;
}
