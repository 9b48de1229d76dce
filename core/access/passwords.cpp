#include "core/access/passwords.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <atomic>
#include <stdexcept>

namespace core {
namespace {

// Fixed for every stored hash: the stored form carries no count, so changing it locks every user
// out. Sized for an interactive login on an ordinary office computer.
constexpr int kIterations = 310000;
constexpr size_t kSaltBytes = 16;
constexpr size_t kKeyBytes = 32;

std::atomic<int> testIterations{0};

std::string_view withoutTrailingBlanks(std::string_view s)
{
    const auto e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string_view{} : s.substr(0, e + 1);
}

std::string toHex(const unsigned char *bytes, size_t n)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(n * 2, '0');
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0xF];
    }
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool fromHex(std::string_view hex, unsigned char *out)
{
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out[i] = static_cast<unsigned char>(hi << 4 | lo);
    }
    return true;
}

std::array<unsigned char, kKeyBytes> deriveKey(std::string_view password, const unsigned char *salt)
{
    std::array<unsigned char, kKeyBytes> key{};
    const std::string_view p = withoutTrailingBlanks(password);
    if (PKCS5_PBKDF2_HMAC(p.data(), static_cast<int>(p.size()), salt, kSaltBytes,
                          passwordIterations(), EVP_sha256(), kKeyBytes, key.data())
        != 1)
        throw std::runtime_error("PBKDF2 falhou");
    return key;
}

} // namespace

int passwordIterations()
{
    const int t = testIterations.load();
    return t > 0 ? t : kIterations;
}

void setPasswordIterationsForTests(int iterations)
{
    testIterations.store(iterations > 0 ? iterations : 0);
}

bool isPasswordHash(std::string_view stored)
{
    const std::string_view s = withoutTrailingBlanks(stored);
    if (s.size() != kPasswordHashLength)
        return false;
    for (char c : s)
        if (hexDigit(c) < 0)
            return false;
    return true;
}

std::string hashPassword(std::string_view password)
{
    std::array<unsigned char, kSaltBytes> salt{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw std::runtime_error("Sem fonte segura de números aleatórios");
    const auto key = deriveKey(password, salt.data());
    return toHex(salt.data(), salt.size()) + toHex(key.data(), key.size());
}

bool checkPassword(std::string_view typed, std::string_view stored)
{
    if (!isPasswordHash(stored)) {
        // Legacy clear text: both sides without trailing blanks, equal length and bytes.
        const std::string_view a = withoutTrailingBlanks(typed), b = withoutTrailingBlanks(stored);
        return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
    }
    std::array<unsigned char, kSaltBytes> salt{};
    std::array<unsigned char, kKeyBytes> expected{};
    fromHex(stored.substr(0, kSaltBytes * 2), salt.data());
    fromHex(stored.substr(kSaltBytes * 2, kKeyBytes * 2), expected.data());
    const auto key = deriveKey(typed, salt.data());
    return CRYPTO_memcmp(key.data(), expected.data(), kKeyBytes) == 0;
}

} // namespace core
