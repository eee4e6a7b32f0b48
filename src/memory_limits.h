// memory_limits.h - the memory a POSIX process may take: physical memory,
// its control group's limit, its rlimits (usable_memory, platform.h).
#ifndef GAUSS_JORDAN_MEMORY_LIMITS_H
#define GAUSS_JORDAN_MEMORY_LIMITS_H

#include <cstdint>

#include "platform.h"

// The memory limit of the control group named in cgroup_file (as
// /proc/self/cgroup), with the groups' files below mount (as
// /sys/fs/cgroup): the least of the group's own limit and its parents',
// for version 2 and version 1; no_memory_limit for none.
std::uint64_t cgroup_memory_limit(const char *cgroup_file, const char *mount);

#endif
