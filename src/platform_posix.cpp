// platform_posix.cpp - the system interface on POSIX systems, and on WASI,
// whose C library has the same calls (its program's encoding and memory:
// platform_wasi.cpp).
#include "platform.h"
#include "write_all.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef __wasi__
#include <clocale>
#include <langinfo.h>
#endif

namespace {

long write_some(int fd, const char *bytes, std::size_t size)
{
    return static_cast<long>(write(fd, bytes, size));
}

#ifndef __wasi__
// "UTF-8", "utf8", "UTF8" and the like, as the C libraries name it.
bool names_utf8(const char *codeset)
{
    const char *want = "utf8";
    for (; *codeset != '\0'; ++codeset) {
        if (*codeset == '-' || *codeset == '_')
            continue;
        char c = *codeset >= 'A' && *codeset <= 'Z' ? static_cast<char>(*codeset - 'A' + 'a') : *codeset;
        if (*want == '\0' || c != *want)
            return false;
        ++want;
    }
    return *want == '\0';
}
#endif

} // namespace

long read_bytes(int fd, unsigned char *buffer, std::size_t size)
{
    ssize_t got;
    do
        got = read(fd, buffer, size);
    while (got < 0 && errno == EINTR);
    return static_cast<long>(got);
}

// fopen and open succeed on a folder here, so a folder is refused by hand.
int open_file(const char *name)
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

void close_file(int fd) { close(fd); }

#ifndef __wasi__
// The locale's character set is the one the terminal shows: the C library
// resolves LC_ALL, LC_CTYPE and LANG for it. The program itself goes on in
// the "C" locale, as it started, so that nothing it reads or writes changes.
Encoding stream_encoding(int fd)
{
    if (isatty(fd) == 0)
        return Encoding::cp949;
    bool utf8 = std::setlocale(LC_CTYPE, "") != nullptr && names_utf8(nl_langinfo(CODESET));
    std::setlocale(LC_CTYPE, "C");
    return utf8 ? Encoding::utf8 : Encoding::cp949;
}
#endif

// The texts are already in the stream's encoding, and a line feed is the
// line end.
int write_standard_output(const char *bytes, std::size_t size, Encoding)
{
    return write_all(1, bytes, size, write_some);
}

int write_standard_error(const char *bytes, std::size_t size, Encoding)
{
    return write_all(2, bytes, size, write_some);
}

bool standard_output_is_terminal() { return isatty(1) != 0; }

// An interrupted close has closed the descriptor all the same (POSIX leaves
// it unspecified; Linux and the BSDs close it), so it is not tried again.
int close_standard_output()
{
    if (close(1) == 0 || errno == EINTR)
        return 0;
    return errno;
}

const char *error_text(int error) { return std::strerror(error); }
