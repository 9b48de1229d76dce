// The installer's signature, the HTTP requests' limits and failures, and the verified receipt
// into place.
#include "update_fixture.h"

#include "core/errors/transfer_error_text.h"
#include "utilities/update/http_client.h"
#include "utilities/update/installer_transfer.h"
#include "utilities/update/update_server.h"
#include "tests/support/write_sweep.h"

#include <curl/curl.h>

namespace {

using updatetest::Reply;
using updatetest::SigningKey;

// Each case changes one input of a signed statement. Only the untouched statement, signature and
// key verify, and spaces or a CRLF around the signature text are still accepted.
TEST(InstallerSignature, OnlyTheStatementOfThatNameAndDigestVerifiesUnderThePinnedKey)
{
    // Two separately generated key pairs, so the public key of other has to reject what key
    // signed.
    SigningKey key;
    SigningKey other;
    // The statement binds the installer name and a 64-character digest, so changing either one
    // gives a different statement.
    const std::string statement = utilities::installerStatement("01072026.exe", std::string(64, 'a'));
    const std::string signature = key.signHex(statement);
    std::string flipped = signature;
    // Swaps one hex digit at index 10 between '0' and '1'. The signature keeps its length and
    // stays hexadecimal, so only the verification itself can reject it.
    flipped[10] = flipped[10] == '0' ? '1' : '0';

    struct Case {
        const char *what;
        std::string statement, signature, key;
        bool verifies;
    };
    // An Ed25519 signature is 64 bytes, or 128 hex characters. "a short signature" keeps 100 of
    // them, and "not hexadecimal" has the full 128 characters but all of them 'z'.
    const Case cases[] = {
        {"as signed", statement, signature, key.publicHex(), true},
        {"line ends around the signature", statement, " " + signature + "\r\n", key.publicHex(), true},
        {"another name", utilities::installerStatement("01062026.exe", std::string(64, 'a')), signature,
         key.publicHex(), false},
        {"another digest", utilities::installerStatement("01072026.exe", std::string(64, 'b')), signature,
         key.publicHex(), false},
        {"a changed signature", statement, flipped, key.publicHex(), false},
        {"another key", statement, signature, other.publicHex(), false},
        {"no key", statement, signature, "", false},
        {"a short signature", statement, signature.substr(0, 100), key.publicHex(), false},
        {"not hexadecimal", statement, std::string(128, 'z'), key.publicHex(), false},
        {"an empty signature", statement, "", key.publicHex(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(utilities::verifyInstallerSignature(c.statement, c.signature, c.key), c.verifies) << c.what;
}

// The empty subclass gives the shared fixture its own suite name.
class HttpRequests : public updatetest::UpdateFixture {};

// The limits decide the cases. The 500 ms total time-out is shorter than /slow's 3000 ms stall, so
// that request ends as NoConnection. The 4096-byte cap is below /big's 5000 bytes, so that one is
// TooLarge. /nosize sends no Content-Length and still succeeds.
TEST_F(HttpRequests, OnlyAWholeAnswer200WithinTheLimitsCounts)
{
    server.set("/ok", Reply{200, "2.0.1-01072026"});
    server.set("/error", Reply{500, "2.0.1-01072026"});
    server.set("/big", Reply{200, std::string(5000, 'x')});
    server.set("/slow", Reply{200, "2.0.1-01072026", true, 3000});
    server.set("/nosize", Reply{200, "2.0.1-01072026", false});
    utilities::HttpLimits limits;
    limits.connectTimeoutMs = 1000;
    limits.totalTimeoutMs = 500;
    limits.maxBytes = 4096;

    struct Case {
        std::string url;
        utilities::HttpFailure failure;
        const char *body;
    };
    const Case cases[] = {
        {server.url("/ok"), utilities::HttpFailure::None, "2.0.1-01072026"},
        {server.url("/nosize"), utilities::HttpFailure::None, "2.0.1-01072026"},
        {server.url("/missing"), utilities::HttpFailure::Status, ""},
        {server.url("/error"), utilities::HttpFailure::Status, ""},
        {server.url("/big"), utilities::HttpFailure::TooLarge, ""},
        {server.url("/slow"), utilities::HttpFailure::NoConnection, ""},
        {updatetest::LocalHttpServer::deadUrl("/ok"), utilities::HttpFailure::NoConnection, ""},
        {"file:///etc/passwd", utilities::HttpFailure::Transfer, ""},
    };
    for (const Case &c : cases) {
        // The body starts non-empty, so the empty expected body also proves that a failed request
        // clears it instead of leaving what was there.
        std::string body = "left over";
        const utilities::HttpReply reply = utilities::httpGetText(c.url, limits, body);
        EXPECT_EQ(int(reply.failure), int(c.failure)) << c.url << ": " << reply.error;
        EXPECT_EQ(body, c.body) << c.url;
    }
}

// A HEAD with no Content-Length is still ok and reports a size of 0. A 404 and an unreachable
// address report 0 as well.
TEST_F(HttpRequests, HeadGivesTheAnnouncedSizeOrZero)
{
    server.set("/sized", Reply{200, std::string(1234, 'x')});
    server.set("/unsized", Reply{200, std::string(1234, 'x'), false});
    utilities::HttpLimits limits;
    EXPECT_EQ(utilities::httpHeadSize(server.url("/sized"), limits).size, 1234u);
    const utilities::HttpSize unsized = utilities::httpHeadSize(server.url("/unsized"), limits);
    EXPECT_TRUE(unsized.reply.ok());
    EXPECT_EQ(unsized.size, 0u);
    EXPECT_EQ(utilities::httpHeadSize(server.url("/missing"), limits).size, 0u);
    EXPECT_EQ(int(utilities::httpHeadSize(updatetest::LocalHttpServer::deadUrl("/x"), limits).reply.failure),
              int(utilities::HttpFailure::NoConnection));
    // The first recorded request shows that httpHeadSize sent a HEAD and not a GET.
    EXPECT_EQ(server.requests().front(), "HEAD /sized");
}

// Each way a request fails reaches the user as a Portuguese text of its libcurl code.
TEST_F(HttpRequests, EachFailureOfARequestIsDescribedInPortuguese)
{
    // Built in a lambda because setting closeWithoutReply by aggregate initialisation would mean
    // spelling out every field before it.
    server.set("/closes", [] {
        Reply r;
        r.closeWithoutReply = true;
        return r;
    }());
    server.set("/slow", Reply{200, "2.0.1-01072026", true, 3000});
    server.set("/big", Reply{200, std::string(5000, 'x')});
    server.set("/trickle", [] {
        // The body is 12 bytes. At 2 bytes a second the server sends six chunks with a one-second
        // pause before each one after the first, about 5 s in all.
        Reply r{200, "2.0.1-010720"};
        r.trickleBytesPerSecond = 2; // whole in 5 s, within the total time-out
        return r;
    }());
    server.set("/ok", Reply{200, "2.0.1-01072026"});
    utilities::HttpLimits limits;
    limits.connectTimeoutMs = 1000;
    limits.totalTimeoutMs = 1500;
    limits.maxBytes = 4096;
    // The 10 s total time-out does not cut off the trickle. The low-speed rule ends it instead:
    // the transfer stays below 1024 bytes/s for 1 s, which gives the same time-out code.
    utilities::HttpLimits slowLimits = limits;
    slowLimits.totalTimeoutMs = 10000;
    slowLimits.lowSpeedBytesPerSecond = 1024;
    slowLimits.lowSpeedSeconds = 1;
    // The flag is already set, so the /ok request is aborted even though the server would answer
    // it.
    const std::atomic<bool> cancelled{true};

    struct Case {
        std::string url;
        utilities::HttpLimits limits;
        const std::atomic<bool> *cancel;
        CURLcode code;
        const char *text;
    };
    const Case cases[] = {
        {updatetest::LocalHttpServer::deadUrl("/x"), limits, nullptr, CURLE_COULDNT_CONNECT,
         "Não foi possível conectar ao servidor."},
        {server.url("/closes"), limits, nullptr, CURLE_GOT_NOTHING, "O servidor fechou a conexão sem responder."},
        {server.url("/slow"), limits, nullptr, CURLE_OPERATION_TIMEDOUT,
         "O servidor demorou demais para responder ou para enviar os dados."},
        {server.url("/trickle"), slowLimits, nullptr, CURLE_OPERATION_TIMEDOUT,
         "O servidor demorou demais para responder ou para enviar os dados."},
        {server.url("/big"), limits, nullptr, CURLE_FILESIZE_EXCEEDED,
         "O arquivo é maior que o tamanho máximo permitido."},
        {server.url("/ok"), limits, &cancelled, CURLE_ABORTED_BY_CALLBACK, "A transferência foi interrompida."},
        {"file:///etc/passwd", limits, nullptr, CURLE_UNSUPPORTED_PROTOCOL,
         "O endereço do servidor usa um protocolo que o programa não aceita."},
        {"http://", limits, nullptr, CURLE_URL_MALFORMAT, "O endereço do servidor é inválido."},
    };
    for (const Case &c : cases) {
        // The libcurl code carried in the reply is compared as an int, and transferErrorText maps
        // it to the text the user sees.
        const utilities::HttpReply reply = utilities::httpGet(c.url, c.limits, {}, {}, c.cancel);
        EXPECT_FALSE(reply.ok()) << c.url;
        EXPECT_EQ(reply.curlCode, int(c.code)) << c.url << ": " << reply.error;
        EXPECT_EQ(core::transferErrorText(reply.curlCode).toStdString(), c.text) << c.url;
    }
}

class InstallerReceipt : public updatetest::UpdateFixture {
  protected:
    // Reads the implementation settings when called, so a setSettings change made before request()
    // reaches the receipt.
    utilities::InstallerRequest request(const QString &file)
    {
        return {server.url("/zam/01072026.exe"), "01072026.exe", file, core::implementationSettings()};
    }
};

TEST_F(InstallerReceipt, AVerifiedInstallerIsPutInPlaceOverAnOldFile)
{
    // lastReported keeps only the latest progress callback value, which has to equal the whole
    // installer's size.
    const std::string installer = updatetest::installerBytes(300000);
    publish("2.0.1-01072026", "2.0.0-01012026", "01072026.exe", installer);
    const QString file = path(QStringLiteral("instalador.exe"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    std::uint64_t lastReported = 0;
    EXPECT_TRUE(
        utilities::receiveVerifiedInstaller(request(file), [&](std::uint64_t received) { lastReported = received; }));
    EXPECT_EQ(contents(file).toStdString(), installer);
    EXPECT_EQ(lastReported, installer.size());
    // Only the chosen name is left in the folder, with no temporary or partial file beside it.
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("instalador.exe")});
}

// Each case publishes a correctly signed installer again, writes "old" into the target, and then
// spoils one thing. Settings are saved before the spoil and restored after it, so no case affects
// the next.
TEST_F(InstallerReceipt, WhatDoesNotVerifyLeavesNoFileAndTheChosenNameUntouched)
{
    const std::string installer = updatetest::installerBytes(100000);
    struct Case {
        const char *what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"one tampered byte",
         [&] {
             std::string tampered = installer;
             // Flipping one bit at byte 5000 keeps the size but changes the digest, so the
             // published signature no longer matches.
             tampered[5000] ^= 1;
             server.set("/zam/01072026.exe", Reply{200, tampered});
         }},
        {"no signature", [&] { server.remove("/zam/01072026.exe.sig"); }},
        {"an older installer's signature",
         [&] {
             // A valid signature over the same bytes but under the older name, so the signed
             // statement differs only in the name.
             server.set("/zam/01072026.exe.sig", Reply{200, key.signatureFile("01062026.exe", installer)});
         }},
        {"no key configured", [&] { setSettings([](core::ImplementationSettings &s) { s.updatePublicKey.clear(); }); }},
        {"an installer beyond the maximum",
         [&] { setSettings([](core::ImplementationSettings &s) { s.updateInstallerMaxBytes = 50000; }); }},
        {"the installer missing", [&] { server.remove("/zam/01072026.exe"); }},
        {"a server stalled past the time-out",
         [&] {
             // A 500 ms installer time-out against a 2000 ms stall before the server answers.
             setSettings([](core::ImplementationSettings &s) { s.updateInstallerTimeoutMs = 500; });
             server.set("/zam/01072026.exe", Reply{200, installer, true, 2000});
         }},
    };
    const QString file = path(QStringLiteral("instalador.exe"));
    for (const Case &c : cases) {
        // Copied before spoil() runs, so the restore at the end undoes any setSettings change the
        // case made.
        const core::ImplementationSettings settings = core::implementationSettings();
        // Re-publishing puts back every path, including any that an earlier case removed or
        // replaced.
        publish("2.0.1-01072026", "2.0.0-01012026", "01072026.exe", installer);
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        c.spoil();
        EXPECT_FALSE(utilities::receiveVerifiedInstaller(request(file))) << c.what;
        EXPECT_EQ(contents(file), QByteArray("old")) << c.what;
        EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("instalador.exe")}) << c.what;
        core::setImplementationSettings(settings);
    }
}

// A disk that fills while the installer is received (the write-failure seam at every N, once and
// for good): the old file of that name stays as it was, and nothing else is left.
TEST_F(InstallerReceipt, AFullDiskAtEveryWriteLeavesTheOldFile)
{
    const std::string installer = updatetest::installerBytes(300000);
    publish("2.0.1-01072026", "2.0.0-01012026", "01072026.exe", installer);
    const QString file = path(QStringLiteral("instalador.exe"));
    // With stayFull false only the Nth write fails. With true, that write and every write after it
    // fail.
    for (const bool stayFull : {false, true}) {
        SCOPED_TRACE(stayFull ? "the disk stays full" : "one write fails");
        int refused = 0;
        // N grows until a receipt succeeds. With stayFull true that happens only once N is past
        // the last write the receipt makes.
        for (uint64_t n = 1;; ++n) {
            {
                QFile old(file);
                // Truncate makes "old" the whole content again before each round.
                ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
                old.write("old");
            }
            bool received = false;
            {
                // The seam is disarmed when this scope ends, before the folder and file are
                // checked.
                sweep::Armed armed(n, stayFull);
                received = utilities::receiveVerifiedInstaller(request(file));
            }
            EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("instalador.exe")}) << "N = " << n;
            if (received) {
                EXPECT_EQ(contents(file).toStdString(), installer);
                break;
            }
            ++refused;
            EXPECT_EQ(contents(file), QByteArray("old")) << "N = " << n;
            // Stops at the first failure, or after 100 rounds if the receipt never succeeds.
            if (HasFailure() || n > 100)
                return;
        }
        // At least three write positions were refused before success, so the sweep covered more
        // than one write.
        EXPECT_GE(refused, 3);
    }
}

TEST_F(InstallerReceipt, ACancelledTransferLeavesNoFile)
{
    publish("2.0.1-01072026", "2.0.0-01012026", "01072026.exe", updatetest::installerBytes(100000));
    // The flag is set before the call, and no file existed beforehand, so the folder has to stay
    // empty and not even novo.exe may appear.
    std::atomic<bool> cancel{true};
    EXPECT_FALSE(utilities::receiveVerifiedInstaller(request(path(QStringLiteral("novo.exe"))), {}, &cancel));
    EXPECT_TRUE(filesInFolder().isEmpty());
}

} // namespace
