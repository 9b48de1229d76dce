// The 8-byte sortable double of N and D keys.
#include "platform/dbf/cdx/cdx_file.h"

#include <cstring>

namespace dbf {

std::string numericKey(double v) {
    if (v == 0) v = 0;  // -0 sorts as 0
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    bits = (bits >> 63) ? ~bits : (bits | (uint64_t(1) << 63));
    std::string key(8, '\0');
    for (int i = 0; i < 8; ++i) key[size_t(i)] = char(uint8_t(bits >> (56 - 8 * i)));
    return key;
}

std::string dateKey(long julianDay) { return numericKey(double(julianDay)); }

double numberFromKey(std::string_view key8) {
    if (key8.size() != 8) return 0;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | uint8_t(key8[size_t(i)]);
    bits = (bits >> 63) ? (bits & ~(uint64_t(1) << 63)) : ~bits;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

}  // namespace dbf
