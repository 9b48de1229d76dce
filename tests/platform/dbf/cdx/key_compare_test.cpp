// The word-at-a-time key comparison must order keys exactly as memcmp does: the tags on disk are
// in memcmp order, so a difference here sends a seek or an insert to the wrong page.
#include "platform/dbf/cdx/node.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

int memcmpSign(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b, size_t len)
{
    return sign(std::memcmp(a.data(), b.data(), len));
}

TEST(KeyCompare, AgreesWithMemcmpWhereverTheFirstDifferenceLies)
{
    // Lengths below, at and across the eight-byte steps; byte pairs where a signed comparison or
    // a word compared in the machine's byte order would get the order wrong.
    const size_t lengths[] = {0, 1, 7, 8, 9, 10, 15, 16, 17, 19, 24, 240};
    const std::pair<uint8_t, uint8_t> pairs[] = {{0x00, 0x01}, {0x7F, 0x80}, {0x20, 0xFF}, {0x41, 0x42}, {0xFE, 0xFF}};
    for (size_t len : lengths) {
        for (size_t at = 0; at < len; ++at) {
            for (auto [lo, hi] : pairs) {
                std::vector<uint8_t> a(len, 0x30), b(len, 0x30);
                a[at] = lo;
                b[at] = hi;
                // Later bytes ordered the other way round: only the first difference may count.
                for (size_t j = at + 1; j < len; ++j) {
                    a[j] = 0xFF;
                    b[j] = 0x00;
                }
                SCOPED_TRACE(testing::Message() << "len " << len << " at " << at << " bytes " << int(lo) << "/"
                                                << int(hi));
                EXPECT_EQ(dbf::cdx::compareBytes(a.data(), b.data(), len), -1);
                EXPECT_EQ(dbf::cdx::compareBytes(b.data(), a.data(), len), 1);
                EXPECT_EQ(dbf::cdx::compareBytes(a.data(), a.data(), len), 0);
                // A prefix that stops before the difference sees equal keys.
                EXPECT_EQ(dbf::cdx::compareBytes(a.data(), b.data(), at), 0);
            }
        }
    }
}

TEST(KeyCompare, RandomKeysAndEntriesInMemcmpOrder)
{
    std::mt19937 rng(11);
    for (int i = 0; i < 20000; ++i) {
        const size_t len = 1 + rng() % 40;
        std::vector<uint8_t> a(len), b(len);
        // Few byte values, so that long shared beginnings are common.
        for (size_t j = 0; j < len; ++j) {
            a[j] = uint8_t(0x7E + rng() % 3);
            b[j] = rng() % 4 ? a[j] : uint8_t(0x7E + rng() % 3);
        }
        const size_t plen = rng() % (len + 1);
        ASSERT_EQ(dbf::cdx::compareBytes(a.data(), b.data(), plen), memcmpSign(a, b, plen)) << "len " << len;
        const uint32_t ra = rng() % 3, rb = rng() % 3;
        const int c = memcmpSign(a, b, len);
        const int want = c != 0 ? c : sign(int(ra) - int(rb));
        ASSERT_EQ(sign(dbf::cdx::compareEntry(a.data(), ra, b.data(), rb, int(len))), want);
    }
}

} // namespace
