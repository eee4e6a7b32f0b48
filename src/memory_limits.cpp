// memory_limits.cpp - the memory limits of a POSIX process.
#include "memory_limits.h"

#include <cstdio>
#include <cstring>

#include <sys/resource.h>
#include <unistd.h>

namespace {

std::uint64_t least(std::uint64_t a, std::uint64_t b) { return a < b ? a : b; }

// A whole small file, NUL-terminated (at most size - 1 bytes); false when
// it cannot be read.
bool read_small_file(const char *path, char *text, std::size_t size)
{
    int fd = open_file(path);
    if (fd < 0)
        return false;
    std::size_t used = 0;
    long got = 0;
    while (used + 1 < size &&
           (got = read_bytes(fd, reinterpret_cast<unsigned char *>(text) + used, size - 1 - used)) > 0)
        used += static_cast<std::size_t>(got);
    close_file(fd);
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
