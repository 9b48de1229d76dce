#include "utilities/update/installer_signature.h"

#include <QByteArray>

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

namespace utilities {
namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kSignatureBytes = 64;

std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

struct Sha256::State {
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(ctx); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) { EVP_DigestInit_ex(state_->ctx, EVP_sha256(), nullptr); }

Sha256::~Sha256() = default;

void Sha256::add(const char *data, std::size_t size) { EVP_DigestUpdate(state_->ctx, data, size); }

std::string Sha256::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(state_->ctx, digest, &length);
    return hexFromBytes(std::string_view(reinterpret_cast<const char *>(digest), length));
}

bool bytesFromHex(std::string_view hex, std::string &bytes)
{
    bytes.clear();
    if (hex.size() % 2 != 0 ||
        !std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return false;
    bytes = QByteArray::fromHex(QByteArray(hex.data(), qsizetype(hex.size()))).toStdString();
    return true;
}

std::string hexFromBytes(std::string_view bytes)
{
    return QByteArray(bytes.data(), qsizetype(bytes.size())).toHex().toStdString();
}

std::string installerStatement(std::string_view installerName, std::string_view sha256Hex)
{
    std::string s = "tavrelo-instalador\n";
    s.append(installerName);
    s.push_back('\n');
    s.append(sha256Hex);
    s.push_back('\n');
    return s;
}

bool verifyInstallerSignature(std::string_view statement, std::string_view signatureText, std::string_view publicKeyHex)
{
    std::string key;
    std::string signature;
    if (!bytesFromHex(trimmed(publicKeyHex), key) || key.size() != kKeyBytes)
        return false;
    if (!bytesFromHex(trimmed(signatureText), signature) || signature.size() != kSignatureBytes)
        return false;
    EVP_PKEY *pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                 reinterpret_cast<const unsigned char *>(key.data()), key.size());
    if (!pkey)
        return false;
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    bool verified = false;
    if (ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1)
        verified = EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(signature.data()), signature.size(),
                                    reinterpret_cast<const unsigned char *>(statement.data()), statement.size()) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    return verified;
}

} // namespace utilities
