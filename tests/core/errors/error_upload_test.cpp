/*
 * Tests sending Error.log to support over FTP: errorUploadName builds the remote name from a
 * timestamp, ENVIARLOGDEERRO asks first, uploads, then tells the outcome in a box, and
 * uploadErrorLog refuses malformed hosts. The upload test runs against an FTP server started on
 * this machine for that test only and is skipped when the server cannot start; the other tests
 * need no server.
 */
#include "core/errors/error_send.h"
#include "core/errors/error_upload.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace core;

namespace {

// A local FTP server (Debian's pyftpdlib) for the length of one test.
struct LocalFtp {
    QTemporaryDir root;
    QProcess server;
    QString port;
    // Starts the script with its root folder, user and password and takes the first line it prints
    // as the port; false if python3 is absent, nothing is printed within ten seconds, or that line
    // is empty.
    bool start()
    {
        if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
            return false;
        server.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(TAVRELO_TEST_SOURCE_DIR "/errors/ftp_server.py"), root.path(),
                      QStringLiteral("suporte"), QStringLiteral("s3nh4")});
        if (!server.waitForReadyRead(10000))
            return false;
        port = QString::fromLatin1(server.readLine()).trimmed();
        return !port.isEmpty();
    }
    // Kills the server and waits for it, so it does not outlive the test.
    ~LocalFtp()
    {
        server.kill();
        server.waitForFinished(3000);
    }
    // The password is given per call so the same server can be handed a wrong one.
    ImplementationSettings settings(const char *password) const
    {
        ImplementationSettings s;
        s.supportFtpHost = "127.0.0.1:" + port.toStdString();
        s.supportFtpUser = "suporte";
        s.supportFtpPassword = password;
        return s;
    }
};

} // namespace

TEST(ErrorUpload, NameCarriesDateAndTime)
{
    EXPECT_EQ(errorUploadName(QDateTime(QDate(2011, 5, 23), QTime(14, 5, 9))),
              QStringLiteral("ZAM__20110523__14_05_09.txt"));
}

TEST(ErrorUpload, SendsTheWholeFileAndSaysSoOnlyWhenItWorked)
{
    LocalFtp ftp;
    if (!ftp.start())
        GTEST_SKIP() << "python3-pyftpdlib is not available";
    QTemporaryDir local;
    const QString log = local.filePath(QStringLiteral("Error.log"));
    QByteArray content;
    // The content ends with a 0x1A byte, as a real log does.
    for (int i = 0; i < 3000; ++i) // several 6400-byte blocks
        content += "linha " + QByteArray::number(i) + "\r\n";
    content += '\x1a';
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QDateTime when(QDate(2011, 5, 23), QTime(14, 5, 9));
    QStringList shown;
    // The question box says yes only to the send question; every information text is kept in
    // shown.
    ErrorSendBoxes boxes{[](const QString &title, const QString &) { return title == kErrorSendQuestionTitle; },
                         [&](const QString &, const QString &text) { shown << text; }};

    EXPECT_TRUE(ENVIARLOGDEERRO(log, boxes, ftp.settings("s3nh4"), when));
    QFile remote(QDir(ftp.root.path()).filePath(QStringLiteral("ZAM__20110523__14_05_09.txt")));
    ASSERT_TRUE(remote.open(QIODevice::ReadOnly));
    EXPECT_EQ(remote.readAll(), content);

    // A wrong password, one second later so the remote name differs, must fail, and the server's
    // refusal is appended to the not-sent text.
    EXPECT_FALSE(ENVIARLOGDEERRO(log, boxes, ftp.settings("errada"), when.addSecs(1)));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], kErrorSentText);
    EXPECT_EQ(shown[1].toStdString(),
              (kErrorNotSentText + QStringLiteral("O servidor recusou o usuário ou a senha.")).toStdString());
    EXPECT_FALSE(shown[1].contains(QStringLiteral("errada"))); // the password is never shown
}

// Answering no returns false and shows no information box, even with a missing file and a host on
// port 1.
TEST(ErrorUpload, AnsweringNoSendsNothing)
{
    int informed = 0;
    ErrorSendBoxes boxes{[](const QString &, const QString &) { return false; },
                         [&](const QString &, const QString &) { ++informed; }};
    ImplementationSettings s;
    s.supportFtpHost = "127.0.0.1:1";
    EXPECT_FALSE(ENVIARLOGDEERRO(QStringLiteral("/nonexistent"), boxes, s));
    EXPECT_EQ(informed, 0);
}

// Hosts with a path, user details, nothing at all or a space all give ok false.
TEST(ErrorUpload, HostWithPathOrCredentialsIsRefused)
{
    ImplementationSettings s;
    for (const char *host : {"evil.com/../x", "user:pw@host", "", "host name"}) {
        s.supportFtpHost = host;
        EXPECT_FALSE(uploadErrorLog(QStringLiteral("/nonexistent"), QStringLiteral("x.txt"), s).ok) << host;
    }
}
