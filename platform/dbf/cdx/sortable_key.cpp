// The 8-byte sortable double of N and D keys.
#include "platform/dbf/cdx/cdx_file.h"

#include <cstring>

namespace dbf {

namespace {
constexpr size_t kNumericKeyLen = 8;
constexpr uint64_t kSignBit = uint64_t(1) << 63;
} // namespace

std::string numericKey(double v)
{
    if (v == 0)
        v = 0; // -0 sorts as 0
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // Negatives get every bit inverted and others just the sign bit set, so the keys sort as the
    // numbers do: 1.0 (0x3FF0…) becomes 0xBFF0…, and -1.0 (0xBFF0…) becomes 0x400F…, which sorts
    // first.
    bits = (bits & kSignBit) ? ~bits : (bits | kSignBit);
    std::string key(kNumericKeyLen, '\0');
    // Most significant byte first, so a byte-by-byte comparison of keys follows numeric order.
    for (size_t i = 0; i < kNumericKeyLen; ++i)
        key[i] = char(uint8_t(bits >> (8 * (kNumericKeyLen - 1 - i))));
    return key;
}

std::string dateKey(long julianDay) { return numericKey(double(julianDay)); }

double numberFromKey(std::string_view key8)
{
    // A key of any other length reads as 0.
    if (key8.size() != kNumericKeyLen)
        return 0;
    uint64_t bits = 0;
    for (size_t i = 0; i < kNumericKeyLen; ++i)
        bits = (bits << 8) | uint8_t(key8[i]);
    bits = (bits & kSignBit) ? (bits & ~kSignBit) : ~bits;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace dbf
