// platform.cpp - the system interface for POSIX and Windows.
#include "platform.h"

#include <cerrno>
#include <cstring>
#include <limits>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

void open_fd_source(ByteSource &in, int fd)
{
    in.fd = fd;
    in.ended = false;
    in.text = false;
    in.next = in.end = in.buffer;
}

void open_memory_source(ByteSource &in, const unsigned char *bytes,
                        std::size_t size)
{
    in.fd = -1;
    in.ended = false;
    in.text = false;
    in.next = bytes;
    in.end = bytes + size;
}

void end_source(ByteSource &in)
{
    in.ended = true;
    in.next = in.end;
}

// The block in hand ends before its first 0x1A, and so does the stream.
static void cut_at_ctrl_z(ByteSource &in)
{
    if (in.next == in.end)
        return;
    const void *stop = std::memchr(in.next, 0x1A, static_cast<std::size_t>(in.end - in.next));
    if (stop != nullptr) {
        in.end = static_cast<const unsigned char *>(stop);
        in.ended = true;
    }
}

void end_at_ctrl_z(ByteSource &in)
{
    in.text = true;
    cut_at_ctrl_z(in);
}

#ifdef _WIN32

static long read_some(int fd, unsigned char *buffer, std::size_t size)
{
    return _read(fd, buffer, static_cast<unsigned>(size));
}

int open_data_file(const char *name)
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

void close_data_file(int fd) { _close(fd); }

// Standard output and error stay in text mode, so the C runtime turns each
// line feed into CR LF, on the console and in a redirected file alike.
static bool write_all(int fd, const char *bytes, std::size_t size)
{
    while (size > 0) {
        unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
        int written = _write(fd, bytes, chunk);
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool standard_output_is_terminal() { return _isatty(1) != 0; }

std::uint64_t physical_memory()
{
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return std::numeric_limits<std::uint64_t>::max();
    return status.ullTotalPhys;
}

#else

static long read_some(int fd, unsigned char *buffer, std::size_t size)
{
    ssize_t got;
    do
        got = read(fd, buffer, size);
    while (got < 0 && errno == EINTR);
    return static_cast<long>(got);
}

// fopen and open succeed on a folder here, so a folder is refused by hand.
int open_data_file(const char *name)
{
    int fd;
    do
        fd = open(name, O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

void close_data_file(int fd) { close(fd); }

static bool write_all(int fd, const char *bytes, std::size_t size)
{
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool standard_output_is_terminal() { return isatty(1) != 0; }

std::uint64_t physical_memory()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

#endif

bool write_standard_output(const char *bytes, std::size_t size)
{
    return write_all(1, bytes, size);
}

void write_standard_error(const char *bytes, std::size_t size)
{
    write_all(2, bytes, size);
}

// A read error ends the stream like the end of the file does: the numbers
// not read keep their zeros.
bool refill_source(ByteSource &in)
{
    if (in.ended || in.fd < 0)
        return false;
    long got = read_some(in.fd, in.buffer, sizeof in.buffer);
    if (got <= 0) {
        end_source(in);
        return false;
    }
    in.next = in.buffer;
    in.end = in.buffer + got;
    if (in.text)
        cut_at_ctrl_z(in);
    return in.next != in.end;
}
