// The update check against the tests' own HTTP server: the implementation settings point at it
// with short time-outs and a key made for the test, the program's version ends in 15/06/2026,
// the working folder is a temporary one, and the installer's start and the program's end are
// recorded instead of done. publish() puts a version, a required version and a signed installer
// on the server.
#pragma once

#include "local_http_server.h"

#include "core/implementation/implementation_settings.h"
#include "core/settings/settings.h"
#include "utilities/update/installer_signature.h"
#include "utilities/update/update_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <string>

namespace updatetest {

// An Ed25519 key pair made for the test.
class SigningKey {
  public:
    // EVP_PKEY_Q_keygen makes a fresh Ed25519 pair for each object, so two SigningKeys never share
    // a key.
    SigningKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    ~SigningKey() { EVP_PKEY_free(key_); }
    SigningKey(const SigningKey &) = delete;
    SigningKey &operator=(const SigningKey &) = delete;

    std::string publicHex() const
    {
        // An Ed25519 public key is 32 raw bytes, which give 64 hex characters.
        unsigned char raw[32];
        size_t length = sizeof raw;
        EVP_PKEY_get_raw_public_key(key_, raw, &length);
        return utilities::hexFromBytes(std::string_view(reinterpret_cast<const char *>(raw), length));
    }
    std::string signHex(const std::string &message) const
    {
        // An Ed25519 signature is 64 bytes. With no digest given, EVP_DigestSign signs the whole
        // message in one call, as Ed25519 requires.
        unsigned char signature[64];
        size_t length = sizeof signature;
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
        EVP_DigestSign(ctx, signature, &length, reinterpret_cast<const unsigned char *>(message.data()),
                       message.size());
        EVP_MD_CTX_free(ctx);
        return utilities::hexFromBytes(std::string_view(reinterpret_cast<const char *>(signature), length));
    }
    // The signature file of an installer, as the maker publishes it.
    std::string signatureFile(const std::string &name, const std::string &installer) const
    {
        utilities::Sha256 digest;
        digest.add(installer.data(), installer.size());
        // Signs the statement built from the name and the SHA-256 hex of the bytes, with a
        // trailing CRLF that verification has to tolerate.
        return signHex(utilities::installerStatement(name, digest.hex())) + "\r\n";
    }

  private:
    EVP_PKEY *key_;
};

inline std::string installerBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    // A deterministic, non-zero pattern, so a single changed byte changes the digest. Example: i =
    // 7 gives 917 + 1 = 918, and 918 & 0xff = 150.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
    return bytes;
}

class UpdateFixture : public ::testing::Test {
  protected:
    static constexpr const char *kProgramVersion = "2.0.0-15062026";

    // The previous working folder is saved for TearDown before the temporary folder becomes
    // current.
    void SetUp() override
    {
        previousFolder_ = QDir::currentPath();
        ASSERT_TRUE(folder_.isValid());
        QDir::setCurrent(folder_.path());
        core::resetSettings();
        core::amb().CVERSAO = QString::fromLatin1(kProgramVersion);
        core::amb().AMB_MOSTRARNVERSAO = QStringLiteral("S");
        previousSettings_ = core::implementationSettings();
        core::ImplementationSettings s = previousSettings_;
        // Every update address resolves under /zam on the local server, which publish fills.
        s.updateBaseUrl = server.url("/zam");
        // publish signs with this same key, so what it publishes verifies against the configured
        // public key.
        s.updatePublicKey = key.publicHex();
        s.updateConnectTimeoutMs = 2000;
        s.updateRequestTimeoutMs = 1500;
        s.updateInstallerTimeoutMs = 5000;
        s.updateLowSpeedSeconds = 2;
        core::setImplementationSettings(s);
        previousHooks_ = utilities::updateHooks();
        // The hooks record their calls instead of acting. startWorks decides what starting the
        // installer reports.
        utilities::updateHooks().startInstaller = [this](const QString &path) {
            started << path;
            return startWorks;
        };
        utilities::updateHooks().openPage = [this](const QString &address) { opened << address; };
        utilities::updateHooks().quit = [this] { ++quits; };
    }
    void TearDown() override
    {
        // Restores the hooks, settings, folder and global settings saved or changed in SetUp.
        utilities::updateHooks() = previousHooks_;
        core::setImplementationSettings(previousSettings_);
        QDir::setCurrent(previousFolder_);
        core::resetSettings();
    }

    void setSettings(const std::function<void(core::ImplementationSettings &)> &change)
    {
        // Read, change, write back: changes pile up over a test until TearDown restores the saved
        // settings.
        core::ImplementationSettings s = core::implementationSettings();
        change(s);
        core::setImplementationSettings(s);
    }

    // versao.txt, requer.txt and the signed installer of that version.
    void publish(const std::string &newest, const std::string &required, const std::string &installerName,
                 const std::string &installer)
    {
        server.set("/zam/versoes/versao.txt", Reply{200, newest});
        server.set("/zam/versoes/requer.txt", Reply{200, required});
        server.set("/zam/" + installerName, Reply{200, installer});
        // The .sig is signed under the same installer name, so a published pair always verifies.
        server.set("/zam/" + installerName + ".sig", Reply{200, key.signatureFile(installerName, installer)});
    }

    QString path(const QString &name) const { return folder_.filePath(name); }
    QStringList filesInFolder() const
    {
        // Hidden files are listed too, so a hidden temporary file left by a receipt is counted.
        return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        // A missing or unreadable file gives an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    LocalHttpServer server;
    SigningKey key;
    QStringList started;
    QStringList opened;
    int quits = 0;
    bool startWorks = true;

  private:
    // QTemporaryDir removes the folder and its contents when the fixture is destroyed.
    QTemporaryDir folder_;
    QString previousFolder_;
    core::ImplementationSettings previousSettings_;
    utilities::UpdateHooks previousHooks_;
};

} // namespace updatetest
