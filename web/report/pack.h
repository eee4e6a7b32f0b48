// pack.h - the web page's kept output: a block of the report packed by a
// fast LZ77 coder, unpacked again when its lines are shown, and the line
// feeds found in a block.
#ifndef GAUSS_JORDAN_PACK_H
#define GAUSS_JORDAN_PACK_H

#include <cstddef>
#include <cstdint>

// Entries of the coder's hash table, the workspace that pack takes.
constexpr std::size_t pack_table_size = std::size_t(1) << 16;
// Returned by unpack for bytes that pack did not write.
constexpr std::size_t pack_broken = ~std::size_t(0);

// The most bytes that pack writes for n bytes: a sequence costs at most three
// numbers of five bytes, and every sequence but the last matches 8 bytes.
constexpr std::size_t pack_bound(std::size_t n) { return n + n / 8 * 7 + 5; }
// Packs in[0, n) into out, which has room for pack_bound(n) bytes; n is
// below 2^31. Returns the bytes written.
std::size_t pack(const std::uint8_t *in, std::size_t n, std::uint8_t *out, std::uint32_t *table);
// Unpacks in[0, n) into out, which has room for `room` bytes. Returns the
// bytes written, or pack_broken when in is not what pack wrote or needs
// more room.
std::size_t unpack(const std::uint8_t *in, std::size_t n, std::uint8_t *out, std::size_t room);

// Writes the offsets of the line feeds in in[0, n) into at, which has room
// for n of them; returns how many there are.
std::size_t find_line_feeds(const std::uint8_t *in, std::size_t n, std::uint32_t *at);

#endif
