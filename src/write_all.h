// write_all.h - a whole buffer written to a descriptor, through the
// system's call that may take only part of it.
#ifndef GAUSS_JORDAN_WRITE_ALL_H
#define GAUSS_JORDAN_WRITE_ALL_H

#include <cstddef>

// The system's write: the bytes it took, or -1 with errno set.
using WriteSome = long (*)(int fd, const char *bytes, std::size_t size);

// Writes every byte: 0, else the error number. An interrupted call is made
// again; one that takes nothing and says nothing is a device that takes no
// more, EIO.
int write_all(int fd, const char *bytes, std::size_t size, WriteSome write_some);

#endif
