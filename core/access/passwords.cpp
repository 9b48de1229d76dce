#include "core/access/passwords.h"

#include "core/tables/fields.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace core {
namespace {

// The stored form names its count (only the current one is stored and accepted). The hexadecimal
// form of earlier versions names none: it is checked with the current count and with the one
// before it, and a match is stored again in today's form.
constexpr int kIterations = 600000;
constexpr int kPreviousIterations = 310000;
constexpr size_t kSaltBytes = 16;
constexpr size_t kKeyBytes = 32;
constexpr size_t kClearTextWidth = 10; // the login dialog's password field of earlier versions

// The stored form begins with a control character, which no password typed into the old field
// can hold: a value that begins with it is a hash (whole, or never right), one that does not is
// a password of an older data set or the hexadecimal form of earlier versions.
constexpr std::string_view kMarker = "\x01pbkdf2-sha256$";
constexpr size_t kSaltText = 22; // base64 without padding
constexpr size_t kKeyText = 43;

constexpr size_t kHexHashLength = 96; // the hexadecimal form of earlier versions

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

std::string toBase64(const unsigned char *bytes, size_t n)
{
    const QByteArray b64 = QByteArray(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(n))
                               .toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals);
    return b64.toStdString();
}

// The bytes of a base64 text of exactly n bytes written as toBase64 writes them, or nothing.
std::optional<QByteArray> fromBase64(std::string_view text, size_t n)
{
    const QByteArray in(text.data(), static_cast<qsizetype>(text.size()));
    const auto decoded =
        QByteArray::fromBase64Encoding(in, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != static_cast<qsizetype>(n))
        return std::nullopt;
    const QByteArray bytes = decoded.decoded;
    if (toBase64(reinterpret_cast<const unsigned char *>(bytes.constData()), n) != text)
        return std::nullopt;
    return bytes;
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

// What a stored hash holds, whichever form it was stored in.
struct StoredHash {
    std::array<unsigned char, kSaltBytes> salt{};
    Key key{};
};

// A hash no password matches, for the checks that have no hash to compare.
const StoredHash kNoHash{};

// How a hash stored today begins: the marker and the iteration count this version stores with.
std::string storedPrefix() { return std::string(kMarker) + std::to_string(passwordIterations()) + "$"; }

// The stored form, whole: the marker, the iteration count this version stores with, the salt and
// the key, and nothing after them but blanks (already taken off).
std::optional<StoredHash> markedHash(std::string_view s)
{
    const std::string prefix = storedPrefix();
    if (!s.starts_with(prefix))
        return std::nullopt;
    s.remove_prefix(prefix.size());
    if (s.size() != kSaltText + 1 + kKeyText || s[kSaltText] != '$')
        return std::nullopt;
    const std::optional<QByteArray> salt = fromBase64(s.substr(0, kSaltText), kSaltBytes);
    const std::optional<QByteArray> key = fromBase64(s.substr(kSaltText + 1), kKeyBytes);
    if (!salt || !key)
        return std::nullopt;
    StoredHash h;
    std::memcpy(h.salt.data(), salt->constData(), kSaltBytes);
    std::memcpy(h.key.data(), key->constData(), kKeyBytes);
    return h;
}

// The form of earlier versions: 96 lower-case hexadecimal digits, the salt's and then the key's.
std::optional<StoredHash> hexHash(std::string_view s)
{
    if (s.size() != kHexHashLength || !std::all_of(s.begin(), s.end(), [](char c) { return hexDigit(c) >= 0; }))
        return std::nullopt;
    StoredHash h;
    fromHex(s.substr(0, kSaltBytes * 2), h.salt.data());
    fromHex(s.substr(kSaltBytes * 2, kKeyBytes * 2), h.key.data());
    return h;
}

struct HashCheck {
    bool current = false;
    bool previous = false;
};

// Both derivations always run, so a check takes the same time whichever matches.
HashCheck checkHash(const QString &typed, const StoredHash &stored)
{
    const QByteArray utf8 = withoutTrailingBlanks(typed).toUtf8();
    const Key current = deriveKey(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                                  stored.salt.data(), passwordIterations());
    const std::optional<std::string> earlier = asStoredByEarlierVersions(withoutTrailingBlanks(typed));
    const Key previous = deriveKey(earlier.value_or(std::string()), stored.salt.data(), previousPasswordIterations());
    HashCheck result;
    result.current = CRYPTO_memcmp(current.data(), stored.key.data(), kKeyBytes) == 0;
    result.previous = earlier && CRYPTO_memcmp(previous.data(), stored.key.data(), kKeyBytes) == 0;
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

bool isPasswordHash(std::string_view stored) { return markedHash(withoutTrailingBlanks(stored)).has_value(); }

std::string hashPassword(const QString &password)
{
    std::array<unsigned char, kSaltBytes> salt{};
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw std::runtime_error("Sem fonte segura de números aleatórios");
    const QByteArray utf8 = withoutTrailingBlanks(password).toUtf8();
    const Key key = deriveKey(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), salt.data(),
                              passwordIterations());
    return storedPrefix() + toBase64(salt.data(), salt.size()) + "$" + toBase64(key.data(), key.size());
}

PasswordCheck checkPassword(const QString &typed, std::string_view stored)
{
    const std::string_view s = withoutTrailingBlanks(stored);
    if (s.starts_with(kMarker.front())) {
        // Begun as a hash: whole, or never right.
        const std::optional<StoredHash> hash = markedHash(s);
        const HashCheck check = checkHash(typed, hash.value_or(kNoHash));
        return {hash && check.current, false};
    }
    if (const std::optional<StoredHash> hash = hexHash(s)) {
        const HashCheck check = checkHash(typed, *hash);
        const bool right = check.current || check.previous;
        return {right, right};
    }
    checkNoUser(typed);
    if (s.empty() || s.size() > kClearTextWidth)
        return {};
    const std::optional<std::string> bytes = asStoredByEarlierVersions(withoutTrailingBlanks(typed));
    const bool same = bytes && bytes->size() == s.size() && CRYPTO_memcmp(bytes->data(), s.data(), s.size()) == 0;
    return {same, same};
}

void checkNoUser(const QString &typed) { checkHash(typed, kNoHash); }

} // namespace core
