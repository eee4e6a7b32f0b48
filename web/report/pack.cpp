// pack.cpp - the kept output's coder: greedy LZ77 over one block, and the
// search for its line feeds.
//
// The packed form is a run of sequences: a number that holds the count of
// literal bytes and how they are written (count * 2, plus 1 if coded), the
// literals, then a match, its distance back and its length less 8. Numbers
// are LEB128 (seven bits a byte, low bits first). Coded literals are the
// sixteen bytes of `symbols` alone, two a byte, the first in the low four
// bits; an odd count leaves the last byte's high bits 0. The last sequence
// has literals alone and ends the input.
//
// A report repeats itself at long range (a row that an elimination pass
// leaves as it was is printed again one printout later, 450 KB back for a
// size of 150) and at short range (runs of zero fields, ten bytes apart), so
// the window is the whole block, and the coder looks a word up two places
// after a match, then ever further apart while nothing matches. The rows
// that a pass writes anew are numbers: their digits, signs, points and
// spaces are coded in half the bytes. Matches shorter than `shortest` are
// left as literals: in those rows, a word found again is most often a
// field's first digits, and looking on from each such match took most of
// the coder's time. (A report of size 150, 192 MiB, packs into 27.6 MiB in
// 61-71 ms under node; taking every match, without codes, into 38.5 MiB in
// 144-148 ms.)
#include "pack.h"

#include <cstring>

// WebAssembly's 128-bit SIMD, where the module is built with it: the page
// takes that packer where the browser has it, and the same coder without it
// elsewhere. Both write the same bytes.
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

namespace {

constexpr std::size_t min_match = 8;     // the word looked up; as pack_bound counts
constexpr std::size_t shortest = 24;     // the shortest match written
constexpr std::size_t stride = 64;       // places inside a match put in the table

// The coded bytes, by their codes: '-' to '9' (0 to 12, as the SIMD coder
// counts them), then space, line feed and the pair's separator.
constexpr char symbols[17] = "-./0123456789 \n|";
struct Codes {
    std::uint8_t of[256];                // a byte's code, or no_code
};
constexpr std::uint8_t no_code = 0x80;
constexpr Codes make_codes()
{
    Codes codes{};
    for (std::uint8_t &code : codes.of)
        code = no_code;
    for (unsigned k = 0; k < 16; ++k)
        codes.of[static_cast<unsigned char>(symbols[k])] = static_cast<std::uint8_t>(k);
    return codes;
}
constexpr Codes codes = make_codes();

std::uint64_t load(const std::uint8_t *at);
void copy16(std::uint8_t *to, const std::uint8_t *from);
std::uint32_t hash(std::uint64_t word);
std::size_t common(const std::uint8_t *a, const std::uint8_t *b, std::size_t most);
std::uint8_t *put_number(std::uint8_t *out, std::size_t value);
std::uint8_t *put_literals(std::uint8_t *put, const std::uint8_t *in, std::size_t count,
                           const std::uint8_t *put_end, const std::uint8_t *in_end);
bool get_coded(const std::uint8_t *in, std::size_t count, std::uint8_t *out);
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
        std::size_t length = 0;
        if (from != 0 && load(in + from - 1) == word) {
            --from;
            length = min_match + common(in + from + min_match, in + at + min_match, n - at - min_match);
        }
        if (length < shortest) {
            // Numbers that an elimination pass wrote anew match little,
            // and looking them up is most of the coder's time: the step
            // grows by two every miss (2, 4, 6, ... after a match).
            at += 2 + 2 * misses++;
            continue;
        }
        // A match reaches back over what the steps skipped.
        while (at > anchor && from > 0 && in[at - 1] == in[from - 1]) {
            --at;
            --from;
            ++length;
        }
        put = put_literals(put, in + anchor, at - anchor, put_end, in + n);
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
    put = put_literals(put, in + anchor, n - anchor, put_end, in + n);
    return static_cast<std::size_t>(put - out);
}

std::size_t unpack(const std::uint8_t *in, std::size_t n, std::uint8_t *out, std::size_t room)
{
    const std::uint8_t *end = in + n;
    std::size_t made = 0;
    for (;;) {
        std::size_t literals, distance, length;
        if (!get_number(in, end, literals))
            return pack_broken;
        bool coded = (literals & 1) != 0;
        literals >>= 1;
        if (literals > room - made)
            return pack_broken;
        if (coded) {
            if ((literals + 1) / 2 > static_cast<std::size_t>(end - in) || !get_coded(in, literals, out + made))
                return pack_broken;
            in += (literals + 1) / 2;
        } else {
            if (literals > static_cast<std::size_t>(end - in))
                return pack_broken;
            if (literals <= 16 && end - in >= 16 && room - made >= 16)
                copy16(out + made, in);
            else
                std::memcpy(out + made, in, literals);
            in += literals;
        }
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
    // With SIMD, 16 bytes a step. Without, a word is looked at whole first:
    // WebAssembly's memchr looks at four bytes a step, and a report's lines
    // are thousands of bytes long. The test is exact (no carry crosses from
    // one byte into the next), and the bytes of a word with a line feed are
    // then looked at one by one.
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu;
    constexpr std::uint64_t feeds8 = 0x0A0A0A0A0A0A0A0Au;
    std::size_t count = 0;
    std::size_t k = 0;
#ifdef __wasm_simd128__
    const v128_t feed = wasm_i8x16_splat('\n');
    for (; k + 16 <= n; k += 16) {
        unsigned mask = static_cast<unsigned>(wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(in + k), feed)));
        for (; mask != 0; mask &= mask - 1)
            at[count++] = static_cast<std::uint32_t>(k + static_cast<std::size_t>(__builtin_ctz(mask)));
    }
#endif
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
#ifdef __wasm_simd128__
    for (; k + 16 <= most; k += 16) {
        unsigned same = static_cast<unsigned>(wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(a + k), wasm_v128_load(b + k))));
        if (same != 0xFFFF)
            return k + static_cast<std::size_t>(__builtin_ctz(~same));
    }
#endif
    while (k + 8 <= most && load(a + k) == load(b + k))
        k += 8;
    while (k < most && a[k] == b[k])
        ++k;
    return k;
}

// The literals coded, when every one of them has a code, else as they are.
std::uint8_t *put_literals(std::uint8_t *put, const std::uint8_t *in, std::size_t count,
                           const std::uint8_t *put_end, const std::uint8_t *in_end)
{
    std::uint8_t *to = put_number(put, count << 1 | 1);
    unsigned seen = 0;                   // the codes or'ed: no_code once a byte has none
    std::size_t k = 0;
#ifdef __wasm_simd128__
    // 32 bytes a step: '-' to '9' are their distance from '-', the other
    // three are found one by one, and each pair of codes is then or'ed into
    // the low byte of its 16-bit lane.
    v128_t coded = wasm_i8x16_splat(-1);
    for (; k + 32 <= count; k += 32) {
        v128_t pairs[2];
        for (int half = 0; half < 2; ++half) {
            v128_t bytes = wasm_v128_load(in + k + 16 * half);
            v128_t digit = wasm_i8x16_sub(bytes, wasm_i8x16_splat('-'));
            v128_t is_digit = wasm_u8x16_lt(digit, wasm_i8x16_splat(13));
            v128_t is_space = wasm_i8x16_eq(bytes, wasm_i8x16_splat(' '));
            v128_t is_feed = wasm_i8x16_eq(bytes, wasm_i8x16_splat('\n'));
            v128_t is_bar = wasm_i8x16_eq(bytes, wasm_i8x16_splat('|'));
            v128_t code = wasm_v128_or(wasm_v128_or(wasm_v128_and(digit, is_digit),
                                                    wasm_v128_and(is_space, wasm_i8x16_splat(13))),
                                       wasm_v128_or(wasm_v128_and(is_feed, wasm_i8x16_splat(14)),
                                                    wasm_v128_and(is_bar, wasm_i8x16_splat(15))));
            coded = wasm_v128_and(coded, wasm_v128_or(wasm_v128_or(is_digit, is_space), wasm_v128_or(is_feed, is_bar)));
            pairs[half] = wasm_v128_or(code, wasm_u16x8_shr(code, 4));
        }
        wasm_v128_store(to, wasm_i8x16_shuffle(pairs[0], pairs[1], 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26,
                                               28, 30));
        to += 16;
    }
    if (!wasm_i8x16_all_true(coded))
        seen = no_code;
#endif
    for (; k + 2 <= count; k += 2) {
        unsigned first = codes.of[in[k]], second = codes.of[in[k + 1]];
        seen |= first | second;
        *to++ = static_cast<std::uint8_t>(first | second << 4);
    }
    if (k < count) {
        unsigned last = codes.of[in[k]];
        seen |= last;
        *to++ = static_cast<std::uint8_t>(last);
    }
    if (!(seen & no_code))
        return to;
    put = put_number(put, count << 1);
    if (count <= 16 && in + 16 <= in_end && put + 16 <= put_end)
        copy16(put, in);
    else if (count > 0)                  // an empty block may have no bytes to point at
        std::memcpy(put, in, count);
    return put + count;
}

// Coded literals, count of them from (count + 1) / 2 bytes at in, into out;
// false if an odd count's last byte has high bits.
bool get_coded(const std::uint8_t *in, std::size_t count, std::uint8_t *out)
{
    std::size_t k = 0;
#ifdef __wasm_simd128__
    // Eight bytes a step: their codes split and interleaved, then looked up.
    const v128_t table = wasm_v128_load(symbols);
    for (; k + 16 <= count; k += 16) {
        v128_t bytes = wasm_v128_load64_zero(in + k / 2);
        v128_t low = wasm_v128_and(bytes, wasm_i8x16_splat(15));
        v128_t high = wasm_u8x16_shr(bytes, 4);
        v128_t order = wasm_i8x16_shuffle(low, high, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
        wasm_v128_store(out + k, wasm_i8x16_swizzle(table, order));
    }
#endif
    for (; k + 2 <= count; k += 2) {
        std::uint8_t pair = in[k / 2];
        out[k] = static_cast<std::uint8_t>(symbols[pair & 15]);
        out[k + 1] = static_cast<std::uint8_t>(symbols[pair >> 4]);
    }
    if (k < count) {
        std::uint8_t last = in[k / 2];
        if (last >> 4 != 0)
            return false;
        out[k] = static_cast<std::uint8_t>(symbols[last]);
    }
    return true;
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
