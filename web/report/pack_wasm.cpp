// pack_wasm.cpp - the packer as the page's WebAssembly module (pack.wasm):
// its memory holds the block being written, the block packed, and the line
// feeds of a block; its exports work on them.
#include "pack.h"

namespace {

constexpr std::size_t block_size = std::size_t(4) << 20;

alignas(16) std::uint8_t block[block_size];
alignas(16) std::uint8_t packed[pack_bound(block_size)];
std::uint32_t table[pack_table_size];
std::uint32_t feeds[block_size];

} // namespace

extern "C" __attribute__((export_name("block"))) std::uint8_t *block_start() { return block; }
extern "C" __attribute__((export_name("block_size"))) std::size_t block_room() { return block_size; }
extern "C" __attribute__((export_name("packed"))) std::uint8_t *packed_start() { return packed; }
extern "C" __attribute__((export_name("feeds"))) std::uint32_t *feeds_start() { return feeds; }

// block[0, n) into packed; returns the packed length.
extern "C" __attribute__((export_name("pack_block"))) std::size_t pack_block(std::size_t n)
{
    return pack(block, n, packed, table);
}

// packed[0, n) into block; returns the block's length, or -1.
extern "C" __attribute__((export_name("unpack_block"))) int unpack_block(std::size_t n)
{
    std::size_t made = unpack(packed, n, block, block_size);
    return made == pack_broken ? -1 : static_cast<int>(made);
}

// The line feeds of block[0, n) into feeds; returns their count.
extern "C" __attribute__((export_name("line_feeds"))) std::size_t line_feeds(std::size_t n)
{
    return find_line_feeds(block, n, feeds);
}
