// platform.cpp - the system interface for POSIX and Windows.
#include "platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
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
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef __wasi__
#include <sys/resource.h>
#endif
#endif

static std::uint64_t least(std::uint64_t a, std::uint64_t b) { return a < b ? a : b; }

void open_fd_source(ByteSource &in, int fd)
{
    in.fd = fd;
    in.ended = in.failed = false;
    in.text = false;
    in.next = in.end = in.buffer;
}

void open_memory_source(ByteSource &in, const unsigned char *bytes,
                        std::size_t size)
{
    in.fd = -1;
    in.ended = in.failed = false;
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

std::uint64_t usable_memory()
{
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return no_memory_limit;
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

#ifdef __wasi__

// A WebAssembly program has one linear memory, of at most 4 GiB for wasm32,
// which grows as the allocator asks; what the host grants is learnt only
// from an allocation that fails.
std::uint64_t usable_memory() { return std::uint64_t(1) << 32; }

// Where the web page's runtime saves the call stack while the program waits
// for an answer (Binaryen's Asyncify unwinds it from the console read and
// winds it up again when the answer comes): a few hundred bytes for the
// frames from main down to the read, so 16 KiB leaves room.
alignas(16) static unsigned char asyncify_data[16384];
extern "C" __attribute__((export_name("asyncify_data"))) void *asyncify_data_start() { return asyncify_data; }
extern "C" __attribute__((export_name("asyncify_data_size"))) std::size_t asyncify_data_size()
{
    return sizeof asyncify_data;
}

#else

// A container or a service manager limits memory through the process's
// control group; the kernel then ends a process that goes beyond it,
// without a word, where an allocation beyond physical memory would only
// fail. The limits of the address space and of the data segment make the
// allocation itself fail.
std::uint64_t usable_memory()
{
    std::uint64_t usable = no_memory_limit;
    long pages = sysconf(_SC_PHYS_PAGES);
    long page_size = sysconf(_SC_PAGESIZE);
    if (pages > 0 && page_size > 0)
        usable = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
    usable = least(usable, cgroup_memory_limit("/proc/self/cgroup", "/sys/fs/cgroup"));
    const int resources[] = {RLIMIT_AS, RLIMIT_DATA};
    for (int resource : resources) {
        struct rlimit limit;
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            usable = least(usable, static_cast<std::uint64_t>(limit.rlim_cur));
    }
    return usable;
}

#endif // __wasi__

#endif

bool write_standard_output(const char *bytes, std::size_t size)
{
    return write_all(1, bytes, size);
}

void write_standard_error(const char *bytes, std::size_t size)
{
    write_all(2, bytes, size);
}

// A read error ends the stream as the end of the file does, and says so:
// the console's reader takes it for the end of the input, the data file's
// for a file that cannot be read.
bool refill_source(ByteSource &in)
{
    if (in.ended || in.fd < 0)
        return false;
    long got = read_some(in.fd, in.buffer, sizeof in.buffer);
    if (got <= 0) {
        in.failed = got < 0;
        end_source(in);
        return false;
    }
    in.next = in.buffer;
    in.end = in.buffer + got;
    if (in.text)
        cut_at_ctrl_z(in);
    return in.next != in.end;
}

// --- control groups -------------------------------------------------------

namespace {

// A whole small file, NUL-terminated (at most size - 1 bytes); false when
// it cannot be read.
bool read_small_file(const char *path, char *text, std::size_t size)
{
    int fd = open_data_file(path);
    if (fd < 0)
        return false;
    std::size_t used = 0;
    long got = 0;
    while (used + 1 < size &&
           (got = read_some(fd, reinterpret_cast<unsigned char *>(text) + used, size - 1 - used)) > 0)
        used += static_cast<std::size_t>(got);
    close_data_file(fd);
    text[used] = '\0';
    return got >= 0;
}

// A limit file holds bytes in decimal, or "max"; anything else, or a file
// that is not there, is no limit.
std::uint64_t read_limit(const char *path)
{
    char text[64];
    if (!read_small_file(path, text, sizeof text) || text[0] < '0' || text[0] > '9')
        return no_memory_limit;
    std::uint64_t value = 0;
    const char *at = text;
    for (; *at >= '0' && *at <= '9'; ++at) {
        unsigned digit = static_cast<unsigned>(*at - '0');
        if (value > (no_memory_limit - digit) / 10)
            return no_memory_limit;
        value = value * 10 + digit;
    }
    return *at == '\n' || *at == '\0' ? value : no_memory_limit;
}

// The least limit in the file name of the group at path (below mount) and of
// each group above it, the mount's own root included: a group is held to
// the limits of all its parents.
std::uint64_t least_limit(const char *mount, const char *path, std::size_t length, const char *name)
{
    std::uint64_t limit = no_memory_limit;
    while (length > 0 && path[length - 1] == '/')
        --length;
    for (;;) {
        char file[4096];
        int written = std::snprintf(file, sizeof file, "%s%.*s/%s", mount, static_cast<int>(length),
                                    path, name);
        if (written > 0 && static_cast<std::size_t>(written) < sizeof file)
            limit = least(limit, read_limit(file));
        if (length == 0)
            return limit;
        while (length > 0 && path[length - 1] != '/')
            --length;
        while (length > 0 && path[length - 1] == '/')
            --length;
    }
}

// Whether the comma-separated list of controllers [list, end) holds memory.
bool lists_memory(const char *list, const char *end)
{
    while (list < end) {
        const char *comma = static_cast<const char *>(std::memchr(list, ',', static_cast<std::size_t>(end - list)));
        const char *item_end = comma != nullptr ? comma : end;
        if (item_end - list == 6 && std::memcmp(list, "memory", 6) == 0)
            return true;
        list = item_end + 1;
    }
    return false;
}

} // namespace

// Each line of the cgroup file is "id:controllers:path". Version 2 has one
// line with no controllers, its limit in memory.max below mount; version 1
// has a line whose controllers include memory, its limit in
// memory.limit_in_bytes below mount/memory.
std::uint64_t cgroup_memory_limit(const char *cgroup_file, const char *mount)
{
    char text[4096];
    if (!read_small_file(cgroup_file, text, sizeof text))
        return no_memory_limit;
    char v1_mount[4096];
    int written = std::snprintf(v1_mount, sizeof v1_mount, "%s/memory", mount);
    bool v1_fits = written > 0 && static_cast<std::size_t>(written) < sizeof v1_mount;
    std::uint64_t limit = no_memory_limit;
    for (const char *line = text; *line != '\0';) {
        const char *line_end = std::strchr(line, '\n');
        if (line_end == nullptr)
            line_end = line + std::strlen(line);
        const char *first = static_cast<const char *>(std::memchr(line, ':', static_cast<std::size_t>(line_end - line)));
        const char *second = first == nullptr ? nullptr
                             : static_cast<const char *>(std::memchr(first + 1, ':', static_cast<std::size_t>(line_end - first - 1)));
        if (second != nullptr && second[1] == '/') {
            const char *path = second + 1;
            std::size_t length = static_cast<std::size_t>(line_end - path);
            std::uint64_t here = no_memory_limit;
            if (second == first + 1)
                here = least_limit(mount, path, length, "memory.max");
            else if (v1_fits && lists_memory(first + 1, second))
                here = least_limit(v1_mount, path, length, "memory.limit_in_bytes");
            limit = least(limit, here);
        }
        line = *line_end == '\n' ? line_end + 1 : line_end;
    }
    return limit;
}
