// fuzz_pack.cpp - the web page's coder of kept output: any block comes back
// from its packed form as it was, within pack_bound, and unpack, given any
// bytes as a packed block, writes only into the room it is given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Copies of their own, so that a read past either end is caught.
    std::vector<std::uint8_t> in(data, data + size);
    in.reserve(1);
    static std::vector<std::uint32_t> table(pack_table_size);   // pack clears it
    std::vector<std::uint8_t> packed(pack_bound(size) + 1);
    std::size_t length = pack(in.data(), size, packed.data(), table.data());
    std::vector<std::uint8_t> back(size + 1);
    if (length > pack_bound(size) || unpack(packed.data(), length, back.data(), size) != size ||
        std::memcmp(back.data(), in.data(), size) != 0)
        std::abort();

    std::vector<std::uint8_t> room(4096);
    std::size_t made = unpack(in.data(), size, room.data(), room.size());
    if (made != pack_broken && made > room.size())
        std::abort();
    return 0;
}
