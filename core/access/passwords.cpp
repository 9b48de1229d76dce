#include "core/access/passwords.h"

#include "core/tables/fields.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <stdexcept>

namespace core {
namespace {

// The stored form carries no count, so a hash is checked with the current count and then with
// the one of earlier versions; a match on the earlier one is stored again with the current.
constexpr int kIterations = 600000;
constexpr int kPreviousIterations = 310000;
constexpr size_t kSaltBytes = 16;
constexpr size_t kKeyBytes = 32;
constexpr size_t kClearTextWidth = 10; // the login dialog's password field of earlier versions

// A well-formed stored value no password matches, for the checks that have no hash to compare.
const std::string kNoHash(kPasswordHashLength, '0');

std::atomic<int> testIterations{0};

std::string_view withoutTrailingBlanks(std::string_view s)
{
    const auto e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string_view{} : s.substr(0, e + 1);
}

QString withoutTrailingBlanks(QString s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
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

void fromHex(std::string_view hex, unsigned char *out)
{
    for (size_t i = 0; i < hex.size() / 2; ++i)
        out[i] = static_cast<unsigned char>(hexDigit(hex[2 * i]) << 4 | hexDigit(hex[2 * i + 1]));
}

using Key = std::array<unsigned char, kKeyBytes>;

Key deriveKey(std::string_view password, const unsigned char *salt, int iterations)
{
    Key key{};
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, kSaltBytes, iterations,
                          EVP_sha256(), kKeyBytes, key.data()) != 1)
        throw std::runtime_error("PBKDF2 falhou");
    return key;
}

// The typed text in the table's code page, as earlier versions stored and hashed it; nothing when
// a character has no place there (it would have become "?", and so would any other).
std::optional<std::string> asStoredByEarlierVersions(const QString &typed)
{
    std::string bytes = toKey(typed);
    if (fromKey(bytes) != typed)
        return std::nullopt;
    return bytes;
}

// What may be a password kept in the clear by an older data set: up to the old field's width, and
// not made of lower-case hexadecimal digits with a letter among them, as the start of a damaged
// hash would be (a password of digits alone stays a password).
bool isClearTextForm(std::string_view stored)
{
    if (stored.empty() || stored.size() > kClearTextWidth)
        return false;
    bool letter = false;
    for (char c : stored) {
        if (hexDigit(c) < 0)
            return true;
        letter = letter || c >= 'a';
    }
    return !letter;
}

struct HashCheck {
    bool current = false;
    bool previous = false;
};

// Both derivations always run, so a check takes the same time whichever matches.
HashCheck checkHash(const QString &typed, std::string_view stored)
{
    std::array<unsigned char, kSaltBytes> salt{};
    Key expected{};
    fromHex(stored.substr(0, kSaltBytes * 2), salt.data());
    fromHex(stored.substr(kSaltBytes * 2, kKeyBytes * 2), expected.data());
    const QByteArray utf8 = withoutTrailingBlanks(typed).toUtf8();
    const Key current = deriveKey(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), salt.data(),
                                  passwordIterations());
    const std::optional<std::string> earlier = asStoredByEarlierVersions(withoutTrailingBlanks(typed));
    const Key previous = deriveKey(earlier.value_or(std::string()), salt.data(), previousPasswordIterations());
    HashCheck result;
    result.current = CRYPTO_memcmp(current.data(), expected.data(), kKeyBytes) == 0;
    result.previous = earlier && CRYPTO_memcmp(previous.data(), expected.data(), kKeyBytes) == 0;
    return result;
}

} // namespace

int passwordIterations()
{
    const int t = testIterations.load();
    return t > 0 ? t : kIterations;
}

int previousPasswordIterations()
{
    const int t = testIterations.load();
    return t > 0 ? std::max(1, t / 2) : kPreviousIterations;
}

void setPasswordIterationsForTests(int iterations) { testIterations.store(iterations > 0 ? iterations : 0); }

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

std::string hashPassword(const QString &password)
{
    std::array<unsigned char, kSaltBytes> salt{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw std::runtime_error("Sem fonte segura de números aleatórios");
    const QByteArray utf8 = withoutTrailingBlanks(password).toUtf8();
    const Key key = deriveKey(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), salt.data(),
                              passwordIterations());
    return toHex(salt.data(), salt.size()) + toHex(key.data(), key.size());
}

PasswordCheck checkPassword(const QString &typed, std::string_view stored)
{
    if (isPasswordHash(stored)) {
        const HashCheck hash = checkHash(typed, withoutTrailingBlanks(stored));
        return {hash.current || hash.previous, !hash.current && hash.previous};
    }
    checkNoUser(typed);
    const std::string_view clear = withoutTrailingBlanks(stored);
    if (!isClearTextForm(clear))
        return {};
    const std::optional<std::string> bytes = asStoredByEarlierVersions(withoutTrailingBlanks(typed));
    const bool same =
        bytes && bytes->size() == clear.size() && CRYPTO_memcmp(bytes->data(), clear.data(), clear.size()) == 0;
    return {same, same};
}

void checkNoUser(const QString &typed) { checkHash(typed, kNoHash); }

} // namespace core
