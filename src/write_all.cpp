// write_all.cpp - a whole buffer written to a descriptor (write_all.h).
#include "write_all.h"

#include <cerrno>

int write_all(int fd, const char *bytes, std::size_t size, WriteSome write_some)
{
    while (size > 0) {
        long written = write_some(fd, bytes, size);
        // errno is looked at only after a negative return: a call that returns 0 may leave an old
        // EINTR there, and retrying on it could loop forever.
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}
