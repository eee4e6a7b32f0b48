// The memory limits of a POSIX process: the limit of a control group, read from
// fixture folders laid out as /proc/self/cgroup and /sys/fs/cgroup are.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "memory_limits.h"
#include "temporary.h"

namespace {

namespace fs = std::filesystem;

// The expected answer wherever the files yield no usable limit: no cgroup file, no matching line
// in it, "max", or text that is not a number within 64 bits.
const std::uint64_t none = no_memory_limit;

// One fixture: the text of the cgroup file, the limit files as pairs of a path below the mount and
// its contents, written byte for byte, and the limit in bytes that must come out of them.
struct Case {
    const char *name;
    const char *cgroup;                                   // the cgroup file; null: none
    std::vector<std::pair<const char *, const char *>> files;   // below the mount
    std::uint64_t limit;
};

// A "0::" line leads to memory.max directly below the mount, a line listing memory as a whole
// controller name to memory.limit_in_bytes under memory/. The least limit on the way up wins: 4096
// in a/b beats 1073741824 in a.
const Case cases[] = {
    {"v2, root group, no limit file", "0::/\n", {}, none},
    {"v2, a container's own root", "0::/\n", {{"memory.max", "536870912\n"}}, 536870912},
    {"v2, max", "0::/app\n", {{"app/memory.max", "max\n"}}, none},
    {"v2, nested: the parent's limit holds", "0::/a/b\n",
     {{"a/b/memory.max", "max\n"}, {"a/memory.max", "1073741824\n"}}, 1073741824},
    {"v2, nested: the child's, when smaller", "0::/a/b\n",
     {{"a/b/memory.max", "4096\n"}, {"a/memory.max", "1073741824\n"}, {"memory.max", "max\n"}}, 4096},
    {"v2, a path ending in a slash", "0::/a/\n", {{"a/memory.max", "8192\n"}}, 8192},
    {"v1", "5:cpu:/\n4:memory:/x\n",
     {{"memory/x/memory.limit_in_bytes", "268435456\n"},
      {"memory/memory.limit_in_bytes", "9223372036854771712\n"}}, 268435456},
    {"v1, memory among other controllers", "3:cpu,memory,pids:/y\n",
     {{"memory/y/memory.limit_in_bytes", "65536\n"}}, 65536},
    {"v1, a controller named like memory is not it", "3:memory.x:/y\n",
     {{"memory/y/memory.limit_in_bytes", "65536\n"}}, none},
    {"v1 and v2 side by side: the least", "4:memory:/x\n0::/z\n",
     {{"memory/x/memory.limit_in_bytes", "200000\n"}, {"z/memory.max", "100000\n"}}, 100000},
    {"no line of either kind", "9:name=systemd:/\n", {{"memory.max", "4096\n"}}, none},
    {"garbage in the limit: letters", "0::/g\n", {{"g/memory.max", "12abc\n"}}, none},
    {"garbage in the limit: negative", "0::/g\n", {{"g/memory.max", "-5\n"}}, none},
    {"garbage in the limit: empty", "0::/g\n", {{"g/memory.max", ""}}, none},
    {"garbage in the limit: beyond 64 bits", "0::/g\n", {{"g/memory.max", "99999999999999999999999\n"}}, none},
    {"the largest 64-bit limit", "0::/g\n", {{"g/memory.max", "18446744073709551615\n"}}, none},
    {"a limit without a line end", "0::/g\n", {{"g/memory.max", "12345"}}, 12345},
    {"garbage in the cgroup file", "hello\n::\n0:\n", {{"memory.max", "4096\n"}}, none},
    {"a cgroup line without its end", "0::/g", {{"g/memory.max", "777\n"}}, 777},
    {"no cgroup file", nullptr, {{"memory.max", "4096\n"}}, none},
};

TEST(MemoryLimit, ControlGroupsFromTheirFiles)
{
    const fs::path root = new_temporary_folder("cgroups");
    for (const Case &c : cases) {
        // The cases share one folder, so each starts by emptying it. Otherwise the last case,
        // which writes no cgroup file, would find "0::/g" and its 777 left by the case before.
        fs::remove_all(root);
        const fs::path mount = root / "sys";
        // This also brings back the root just removed; a stream creates no folders, so it must
        // come before the cgroup file is written.
        fs::create_directories(mount);
        if (c.cgroup != nullptr)
            std::ofstream(root / "cgroup", std::ios::binary) << c.cgroup;
        for (const auto &file : c.files) {
            fs::create_directories((mount / file.first).parent_path());
            // The unnamed stream closes at the end of the statement, so the contents are on file
            // before the limit is read.
            std::ofstream(mount / file.first, std::ios::binary) << file.second;
        }
        // A mismatch does not end the test, so the other cases and the final removal still run.
        EXPECT_EQ(cgroup_memory_limit((root / "cgroup").string().c_str(), mount.string().c_str()), c.limit)
            << c.name;
    }
    fs::remove_all(root);
}

} // namespace
