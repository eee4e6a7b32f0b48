// pack.cpp - the kept output's coder: greedy LZ77 over one block, and the
// search for its line feeds.
//
// The packed form is a run of sequences: the count of literal bytes, the
// literals, then a match, its distance back and its length less 8. Numbers
// are LEB128 (seven bits a byte, low bits first). The last sequence has
// literals alone and ends the input.
//
// A report repeats itself at long range (a row that an elimination pass
// leaves as it was is printed again one printout later, 450 KB back for a
// size of 150) and at short range (runs of zero fields, ten bytes apart), so
// the window is the whole block, every match is at least a word long, and
// the coder looks a word up two places after a match, then ever further
// apart while nothing matches.
#include "pack.h"

#include <cstring>

namespace {

constexpr std::size_t min_match = 8;     // as pack_bound counts
constexpr std::size_t stride = 64;       // places inside a match put in the table

std::uint64_t load(const std::uint8_t *at);
void copy16(std::uint8_t *to, const std::uint8_t *from);
std::uint32_t hash(std::uint64_t word);
std::size_t common(const std::uint8_t *a, const std::uint8_t *b, std::size_t most);
std::uint8_t *put_number(std::uint8_t *out, std::size_t value);
bool get_number(const std::uint8_t *&in, const std::uint8_t *end, std::size_t &value);

} // namespace

std::size_t pack(const std::uint8_t *in, std::size_t n, std::uint8_t *out, std::uint32_t *table)
{
    std::memset(table, 0, pack_table_size * sizeof *table);
    std::uint8_t *put = out;
    std::uint8_t *put_end = out + pack_bound(n);
    std::size_t anchor = 0;              // first byte not yet written out
    std::size_t at = 0;
    std::size_t misses = 0;
    while (at + min_match <= n) {
        std::uint64_t word = load(in + at);
        std::uint32_t &slot = table[hash(word)];
        std::size_t from = slot;         // the place + 1, or 0
        slot = static_cast<std::uint32_t>(at + 1);
        if (from == 0 || load(in + from - 1) != word) {
            // Numbers that an elimination pass wrote anew match nothing,
            // and looking them up is most of the coder's time: the step
            // grows by one every miss (2, 3, 4, ... after a match), and a
            // match is then extended backwards over what the steps
            // skipped. (Growing every 32nd miss packed a report of size
            // 150 into 35.5 MiB, not 38.5, but took a third longer.)
            at += 2 + misses++;
            continue;
        }
        --from;
        std::size_t length = min_match + common(in + from + min_match, in + at + min_match, n - at - min_match);
        while (at > anchor && from > 0 && in[at - 1] == in[from - 1]) {
            --at;
            --from;
            ++length;
        }
        put = put_number(put, at - anchor);
        if (at - anchor <= 16 && anchor + 16 <= n && put + 16 <= put_end)
            copy16(put, in + anchor);
        else
            std::memcpy(put, in + anchor, at - anchor);
        put += at - anchor;
        put = put_number(put, at - from);
        put = put_number(put, length - min_match);
        // A long match leaves some of its places in the table, for a later
        // copy of the same rows to find.
        for (std::size_t inside = at + stride; inside + min_match <= at + length; inside += stride)
            table[hash(load(in + inside))] = static_cast<std::uint32_t>(inside + 1);
        at += length;
        anchor = at;
        misses = 0;
    }
    put = put_number(put, n - anchor);
    if (n > anchor)                      // an empty block may have no bytes to point at
        std::memcpy(put, in + anchor, n - anchor);
    return static_cast<std::size_t>(put + (n - anchor) - out);
}

std::size_t unpack(const std::uint8_t *in, std::size_t n, std::uint8_t *out, std::size_t room)
{
    const std::uint8_t *end = in + n;
    std::size_t made = 0;
    for (;;) {
        std::size_t literals, distance, length;
        if (!get_number(in, end, literals) || literals > static_cast<std::size_t>(end - in) ||
            literals > room - made)
            return pack_broken;
        if (literals <= 16 && end - in >= 16 && room - made >= 16)
            copy16(out + made, in);
        else
            std::memcpy(out + made, in, literals);
        in += literals;
        made += literals;
        if (in == end)
            return made;
        if (!get_number(in, end, distance) || !get_number(in, end, length) || distance == 0 ||
            distance > made || room - made < min_match || length > room - made - min_match)
            return pack_broken;
        length += min_match;
        // A match nearer than its length repeats the bytes at its distance;
        // each copy doubles what is repeated, and never overlaps itself.
        std::uint8_t *to = out + made;
        const std::uint8_t *from = to - distance;
        if (distance >= 16 && length <= 32 && room - made >= 32) {
            copy16(to, from);
            copy16(to + 16, from + 16);
            made += length;
            continue;
        }
        for (std::size_t done = 0; done < length;) {
            std::size_t piece = length - done < distance + done ? length - done : distance + done;
            std::memcpy(to + done, from, piece);
            done += piece;
        }
        made += length;
    }
}

std::size_t find_line_feeds(const std::uint8_t *in, std::size_t n, std::uint32_t *at)
{
    // A word is looked at whole first: WebAssembly's memchr looks at four
    // bytes a step, and a report's lines are thousands of bytes long. The
    // test is exact (no carry crosses from one byte into the next), and
    // the bytes of a word with a line feed are then looked at one by one.
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu;
    constexpr std::uint64_t feeds8 = 0x0A0A0A0A0A0A0A0Au;
    std::size_t count = 0;
    std::size_t k = 0;
    for (; k + 16 <= n; k += 16) {
        std::uint64_t x = load(in + k) ^ feeds8;           // a line feed is a zero byte here
        std::uint64_t y = load(in + k + 8) ^ feeds8;
        if ((((x & low7) + low7) | x | low7) == ~std::uint64_t(0) &&
            (((y & low7) + low7) | y | low7) == ~std::uint64_t(0))
            continue;
        for (std::size_t j = k; j < k + 16; ++j)
            if (in[j] == '\n')
                at[count++] = static_cast<std::uint32_t>(j);
    }
    for (; k < n; ++k)
        if (in[k] == '\n')
            at[count++] = static_cast<std::uint32_t>(k);
    return count;
}

// --- private ---------------------------------------------------------------

namespace {

std::uint64_t load(const std::uint8_t *at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Two words, which WebAssembly copies inline where its memory.copy is a call:
// most literal runs and matches of a report are short.
void copy16(std::uint8_t *to, const std::uint8_t *from)
{
    std::memcpy(to, from, 8);
    std::memcpy(to + 8, from + 8, 8);
}

// Fibonacci hashing: the top 16 bits of the word times 2^64 / golden ratio.
std::uint32_t hash(std::uint64_t word) { return static_cast<std::uint32_t>((word * 0x9E3779B97F4A7C15u) >> 48); }

std::size_t common(const std::uint8_t *a, const std::uint8_t *b, std::size_t most)
{
    std::size_t k = 0;
    while (k + 8 <= most && load(a + k) == load(b + k))
        k += 8;
    while (k < most && a[k] == b[k])
        ++k;
    return k;
}

std::uint8_t *put_number(std::uint8_t *out, std::size_t value)
{
    while (value >= 0x80) {
        *out++ = static_cast<std::uint8_t>(value | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<std::uint8_t>(value);
    return out;
}

// At most five bytes, and no value past 32 bits, whatever the size of size_t.
bool get_number(const std::uint8_t *&in, const std::uint8_t *end, std::size_t &value)
{
    std::uint64_t got = 0;
    for (unsigned shift = 0; shift < 35 && in < end; shift += 7) {
        std::uint8_t byte = *in++;
        got |= std::uint64_t(byte & 0x7F) << shift;
        if (byte < 0x80) {
            if (got > 0xFFFFFFFFu)
                return false;
            value = static_cast<std::size_t>(got);
            return true;
        }
    }
    return false;
}

} // namespace
