// The web page's coder of kept output: exact packed bytes, round trips of
// every kind of block, packed bytes that unpack must refuse, line feeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "pack.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(const std::string &text) { return Bytes(text.begin(), text.end()); }

Bytes packed(const Bytes &in)
{
    std::vector<std::uint32_t> table(pack_table_size);
    Bytes out(pack_bound(in.size()));
    out.resize(pack(in.data(), in.size(), out.data(), table.data()));
    return out;
}

// What unpack makes of packed bytes in exactly `room` bytes, or "broken".
std::string unpacked(const Bytes &in, std::size_t room)
{
    std::string out(room, '\0');
    std::size_t made = unpack(in.data(), in.size(), reinterpret_cast<std::uint8_t *>(&out[0]), room);
    return made == pack_broken ? "broken" : out.substr(0, made);
}

const std::string row = "   0.00000   0.00000   0.00000   1.00000\n";

// Literal counts (twice the count, plus 1 for coded literals), literals,
// then a distance back and a length less 8.
const struct {
    std::string in;
    Bytes out;
} exact[] = {
    {"", {0x01}},
    {"abc", {0x06, 'a', 'b', 'c'}},
    // Codes, two a byte, low bits first: '-' 0, '.' 1, '0' to '9' 3 to 12,
    // space 13, line feed 14, '|' 15; an odd count's last byte alone.
    {"-1.5 |\n", {0x0F, 0x40, 0x81, 0xFD, 0x0E}},
    // A byte without a code: the run as it is.
    {"1.5 kg", {0x0C, '1', '.', '5', ' ', 'k', 'g'}},
    // A word six times: the growing steps find it at their fifth lookup
    // (20 bytes in, 8 back), and the match is extended back to the second
    // word.
    {"abcdefghabcdefghabcdefghabcdefghabcdefghabcdefgh",
     {0x10, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x08, 0x20, 0x01}},
    // A run: a match nearer than its length.
    {std::string(40, 'a'), {0x04, 'a', 'a', 0x02, 0x1E, 0x01}},
    // Every match that the steps find is shorter than 24 bytes.
    {std::string(24, 'a'), {0x30, 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a',
                            'a', 'a', 'a', 'a', 'a', 'a', 'a'}},
    // Four zero fields: a field coded, then 30 bytes again from 10 back,
    // found at the fourth lookup (12 bytes in) and extended back.
    {"   0.00000   0.00000   0.00000   0.00000", {0x15, 0xDD, 0x3D, 0x31, 0x33, 0x33, 0x0A, 0x16, 0x01}},
};

TEST(Pack, ExactBytes)
{
    for (const auto &c : exact) {
        EXPECT_EQ(packed(bytes_of(c.in)), c.out) << '"' << c.in << '"';
        EXPECT_EQ(unpacked(c.out, c.in.size()), c.in) << '"' << c.in << '"';
    }
}

// Blocks of every shape come back as they went in, packed within
// pack_bound, and need all of their room: one byte less is refused.
TEST(Pack, RoundTrips)
{
    std::mt19937 random(7);
    std::string noise(100000, ' ');
    for (char &c : noise)
        c = static_cast<char>(random());
    std::string report;   // rows that change a field at a time, as a trace's
    for (int pass = 0; pass < 200; ++pass)
        for (int i = 0; i < 20; ++i) {
            char field[16];
            std::snprintf(field, sizeof field, "%10.5f", i >= pass % 20 ? pass * 0.37 - i : 0.0);
            report += std::string(field) + "   1.00000   0.00000" + std::string(field) + "\n";
        }
    std::string words;    // one word, over and over, with a byte changed now and then
    for (int k = 0; k < 5000; ++k)
        words += k % 97 == 0 ? "abcdXfgh" : "abcdefgh";
    const std::string cases[] = {
        "", "a", "abcdefg", "abcdefgh", "abcdefghabcdefgh", "abcdefghabcdefghX",
        std::string(17, 'x'), std::string(33, 'x'), std::string(100000, 'x'),
        row + row + row + row, noise, report, words, noise + noise, report + noise.substr(0, 9),
    };
    for (const std::string &c : cases) {
        Bytes in = bytes_of(c);
        Bytes out = packed(in);
        EXPECT_LE(out.size(), pack_bound(c.size()));
        EXPECT_EQ(unpacked(out, c.size()), c) << c.size() << " bytes";
        if (!c.empty()) {
            EXPECT_EQ(unpacked(out, c.size() - 1), "broken") << c.size() << " bytes";
        }
    }
    EXPECT_LT(packed(bytes_of(report)).size(), report.size() / 4);
}

// Bytes that pack does not write: a number cut short or of more than 32
// bits, literals past the end, coded or not, an odd count of codes whose
// last byte has high bits, a distance of 0 or before the start, a match
// without its length.
TEST(Pack, RefusesWhatItDidNotWrite)
{
    const Bytes broken[] = {
        {},
        {0x80},
        {0x0A, 'a'},
        {0x07, 0x40},
        {0x03, 0x10},
        {0x02, 'a', 0x00, 0x00},
        {0x02, 'a', 0x02, 0x00},
        {0x02, 'a', 0x01},
        {0x02, 'a', 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
        {0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
    };
    for (const Bytes &in : broken)
        EXPECT_EQ(unpacked(in, 64), "broken") << in.size() << " bytes";
}

TEST(Pack, LineFeeds)
{
    const struct {
        std::string in;
        std::vector<std::uint32_t> feeds;
    } cases[] = {
        {"", {}}, {"no line feed", {}}, {"\n", {0}}, {"\n\n", {0, 1}}, {"a\nbc\n", {1, 4}}, {row + "x", {40}},
    };
    for (const auto &c : cases) {
        std::vector<std::uint32_t> at(c.in.size());
        at.resize(find_line_feeds(reinterpret_cast<const std::uint8_t *>(c.in.data()), c.in.size(), at.data()));
        EXPECT_EQ(at, c.feeds) << '"' << c.in << '"';
    }
}

// A word is looked at whole: a line feed at every place of a block of up to
// 40 bytes, alone and beside another, among the bytes nearest it (0x09, 0x0B
// and 0x8A, a bit away) and those with the top bit set, each found once.
TEST(Pack, LineFeedsAtEveryPlace)
{
    const std::uint8_t around[] = {0x0B, 0x09, 0x8A, 0xFF, 0x00, 0x80, 0x7F, ' '};
    for (std::uint8_t other : around)
        for (std::size_t n = 1; n <= 40; ++n)
            for (std::size_t first = 0; first < n; ++first)
                for (std::size_t second : {first, std::min(first + 1, n - 1), n - 1}) {
                    Bytes in(n, other);
                    in[first] = '\n';
                    in[second] = '\n';
                    std::vector<std::uint32_t> expected;
                    for (std::size_t k = 0; k < n; ++k)
                        if (in[k] == '\n')
                            expected.push_back(static_cast<std::uint32_t>(k));
                    std::vector<std::uint32_t> at(n);
                    at.resize(find_line_feeds(in.data(), n, at.data()));
                    ASSERT_EQ(at, expected) << "byte " << int(other) << ", " << n << " bytes, at " << first << " and " << second;
                }
}

} // namespace
