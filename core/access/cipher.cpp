#include "core/access/cipher.h"

#include <cstdint>

namespace core {
namespace {

uint8_t rotl(uint8_t b, unsigned n)
{
    n %= 8;
    return n == 0 ? b : static_cast<uint8_t>((b << n) | (b >> (8 - n)));
}

uint8_t rotr(uint8_t b, unsigned n)
{
    n %= 8;
    return n == 0 ? b : static_cast<uint8_t>((b >> n) | (b << (8 - n)));
}

} // namespace

std::string ENCRYPT(std::string_view text, std::string_view key)
{
    if (key.empty())
        return std::string(text);
    // Only the low byte of the length takes part, so a 256-byte text is masked with 0.
    const auto m = static_cast<uint8_t>(text.size() & 0xFF);
    std::string out(text.size(), '\0');
    size_t j = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t b = static_cast<uint8_t>(text[i]) ^ m;
        b = rotl(b, static_cast<unsigned>(i % 8));
        b ^= static_cast<uint8_t>(key[j]);
        out[i] = static_cast<char>(b);
        if (++j == key.size())
            j = 0;
    }
    return out;
}

std::string DECRYPT(std::string_view text, std::string_view key)
{
    if (key.empty())
        return std::string(text);
    const auto m = static_cast<uint8_t>(text.size() & 0xFF);
    std::string out(text.size(), '\0');
    size_t j = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t b = static_cast<uint8_t>(text[i]) ^ static_cast<uint8_t>(key[j]);
        b = rotr(b, static_cast<unsigned>(i % 8));
        out[i] = static_cast<char>(b ^ m);
        if (++j == key.size())
            j = 0;
    }
    return out;
}

} // namespace core
