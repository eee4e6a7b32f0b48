// faults.cpp - faults made on purpose, for the end-to-end tests: a library
// preloaded into the program (LD_PRELOAD) that stands in for the C
// library's allocation, read, write, open and close, and fails or splits
// them as its environment says:
//
//   GJ_FAULT_ALLOC=K          the K-th allocation returns null (ENOMEM)
//   GJ_FAULT_WRITE=K[,ENOSPC] the K-th write to standard output fails (EIO)
//   GJ_FAULT_WRITE=K,ZERO     the K-th write takes nothing and returns 0, with
//                             errno left as an earlier call left it (ENOENT,
//                             or EINTR when calls are interrupted)
//   GJ_FAULT_SHORT=one|random every write to standard output takes one byte,
//                             or a random count from 1 to all
//   GJ_FAULT_EINTR=1          every read and write is first interrupted
//   GJ_FAULT_READ_DATA=K      the K-th read of a file named matrix.txt fails
//   GJ_FAULT_READ_CONSOLE=K   the K-th read of standard input fails (EIO)
//   GJ_FAULT_CLOSE=1          closing standard output closes it, and fails
//                             (EIO), as a file system that could not keep
//                             what was written says it
//   GJ_FAULT_LOG=PATH         what happened, for the test to read
//
// Counting starts at the first read of standard input, so that what the C
// and C++ runtimes allocate at start-up is not counted. The log holds a
// record for each write to standard output ("W length\n" and the bytes
// written), each read of standard input ("R\n"), each fault made ("F what
// size\n") and, at the end, the blocks allocated since counting began and
// not freed ("L count\n").
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void __libc_free(void *block);
}

namespace {

struct Faults {
    bool started;                 // the constructor has read the environment
    bool counting;                // the first console read has come
    long alloc_at, write_at, read_data_at, read_console_at;
    int write_errno;              // 0: the write takes nothing instead
    bool close_fails;
    int short_writes;             // 0: off, 1: one byte, 2: random
    bool interrupt;
    int log_fd;
    long allocations, writes, data_reads, console_reads;
    bool interrupted_last;        // the last call was interrupted: this one goes
    int data_fd;                  // the open matrix.txt, or -1
    std::uint64_t random;
    void *live[4096];             // blocks allocated since counting began
    long live_count;
};

Faults faults = {false, false, 0, 0, 0, 0, EIO, false, 0, false, -1, 0, 0, 0, 0, false, -1, 88172645463325252u, {}, 0};

long number_from(const char *name)
{
    const char *text = std::getenv(name);
    return text != nullptr ? std::strtol(text, nullptr, 10) : 0;
}

ssize_t raw_write(int fd, const void *bytes, size_t size) { return syscall(SYS_write, fd, bytes, size); }

void log_text(const char *text)
{
    if (faults.log_fd >= 0)
        raw_write(faults.log_fd, text, std::strlen(text));
}

void log_fault(const char *what, long size)
{
    char line[64];
    std::snprintf(line, sizeof line, "F %s %ld\n", what, size);
    log_text(line);
}

__attribute__((constructor)) void start()
{
    faults.alloc_at = number_from("GJ_FAULT_ALLOC");
    faults.write_at = number_from("GJ_FAULT_WRITE");
    const char *write = std::getenv("GJ_FAULT_WRITE");
    if (write != nullptr && std::strstr(write, "ENOSPC") != nullptr)
        faults.write_errno = ENOSPC;
    if (write != nullptr && std::strstr(write, "ZERO") != nullptr)
        faults.write_errno = 0;
    const char *split = std::getenv("GJ_FAULT_SHORT");
    if (split != nullptr)
        faults.short_writes = std::strcmp(split, "one") == 0 ? 1 : 2;
    faults.interrupt = number_from("GJ_FAULT_EINTR") != 0;
    faults.read_data_at = number_from("GJ_FAULT_READ_DATA");
    faults.read_console_at = number_from("GJ_FAULT_READ_CONSOLE");
    faults.close_fails = number_from("GJ_FAULT_CLOSE") != 0;
    const char *log = std::getenv("GJ_FAULT_LOG");
    if (log != nullptr)
        faults.log_fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, log,
                                                 O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    faults.started = true;
}

__attribute__((destructor)) void finish()
{
    char line[64];
    std::snprintf(line, sizeof line, "L %ld\n", faults.live_count);
    log_text(line);
}

// Alternately interrupted and let through, when asked for.
bool interrupt_now()
{
    if (!faults.interrupt)
        return false;
    faults.interrupted_last = !faults.interrupted_last;
    return faults.interrupted_last;
}

bool fail_allocation(size_t size)
{
    if (!faults.counting || ++faults.allocations != faults.alloc_at)
        return false;
    log_fault("alloc", static_cast<long>(size));
    errno = ENOMEM;
    return true;
}

void keep(void *block)
{
    if (!faults.counting || block == nullptr)
        return;
    for (void *&place : faults.live)
        if (place == nullptr) {
            place = block;
            ++faults.live_count;
            return;
        }
}

void forget(void *block)
{
    if (block == nullptr)
        return;
    for (void *&place : faults.live)
        if (place == block) {
            place = nullptr;
            --faults.live_count;
            return;
        }
}

bool is_data_file(const char *path)
{
    std::size_t length = std::strlen(path);
    return length >= 10 && std::strcmp(path + length - 10, "matrix.txt") == 0;
}

int opened(const char *path, long fd)
{
    if (fd >= 0 && is_data_file(path))
        faults.data_fd = static_cast<int>(fd);
    return static_cast<int>(fd);
}

} // namespace

extern "C" {

void *malloc(size_t size)
{
    if (fail_allocation(size))
        return nullptr;
    void *block = __libc_malloc(size);
    keep(block);
    return block;
}

void *calloc(size_t count, size_t size)
{
    if (fail_allocation(count * size))
        return nullptr;
    void *block = __libc_calloc(count, size);
    keep(block);
    return block;
}

void *realloc(void *block, size_t size)
{
    if (fail_allocation(size))
        return nullptr;
    void *moved = __libc_realloc(block, size);
    if (moved != nullptr || size == 0)
        forget(block);
    keep(moved);
    return moved;
}

void free(void *block)
{
    forget(block);
    __libc_free(block);
}

ssize_t read(int fd, void *buffer, size_t size)
{
    if (fd == 0 && faults.started) {
        faults.counting = true;
        log_text("R\n");
    }
    if (interrupt_now()) {
        errno = EINTR;
        return -1;
    }
    if ((fd == 0 && faults.started && ++faults.console_reads == faults.read_console_at) ||
        (fd == faults.data_fd && ++faults.data_reads == faults.read_data_at)) {
        log_fault(fd == 0 ? "read-console" : "read-data", static_cast<long>(size));
        errno = EIO;
        return -1;
    }
    return syscall(SYS_read, fd, buffer, size);
}

ssize_t write(int fd, const void *bytes, size_t size)
{
    if (fd != 1 || !faults.started)
        return raw_write(fd, bytes, size);
    if (interrupt_now()) {
        errno = EINTR;
        return -1;
    }
    if (++faults.writes == faults.write_at && faults.write_errno == 0) {
        log_fault("write-ZERO", static_cast<long>(size));
        // Interrupted, the call before this one left EINTR.
        if (!faults.interrupt)
            errno = ENOENT;
        return 0;
    }
    if (faults.writes == faults.write_at) {
        log_fault(faults.write_errno == ENOSPC ? "write-ENOSPC" : "write-EIO", static_cast<long>(size));
        errno = faults.write_errno;
        return -1;
    }
    if (faults.short_writes == 1 && size > 1)
        size = 1;
    if (faults.short_writes == 2 && size > 1) {
        faults.random ^= faults.random << 13;
        faults.random ^= faults.random >> 7;
        faults.random ^= faults.random << 17;
        size = 1 + faults.random % size;
    }
    ssize_t written = raw_write(fd, bytes, size);
    if (written > 0 && faults.log_fd >= 0) {
        char line[32];
        std::snprintf(line, sizeof line, "W %ld\n", static_cast<long>(written));
        log_text(line);
        raw_write(faults.log_fd, bytes, static_cast<size_t>(written));
    }
    return written;
}

int open(const char *path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    int mode = (flags & O_CREAT) != 0 ? va_arg(rest, int) : 0;
    va_end(rest);
    return opened(path, syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

// The same function under the name that large-file builds call.
int open64(const char *path, int flags, ...) __attribute__((alias("open")));

int close(int fd)
{
    if (fd == faults.data_fd)
        faults.data_fd = -1;
    int closed = static_cast<int>(syscall(SYS_close, fd));
    if (fd == 1 && faults.close_fails && closed == 0) {
        log_fault("close-EIO", 0);
        errno = EIO;
        return -1;
    }
    return closed;
}

} // extern "C"
