// A print system of the test's own: the CUPS scheduler (cupsd) run in the foreground with its
// configuration, port, spool, cache, state and log folders in a temporary folder, and queues whose
// device is a file there, so a test sees what a printer would have received. The process is
// pointed at it through CUPS_SERVER for lp, and through the CUPS library's own setting for the
// toolkit's printer list in this process (the library keeps the first server it was asked about,
// so a second test in the same process would otherwise see the first one's printers). Every test
// gets its own scheduler on a free port, so tests run side by side.
//
// A scheduler that does not start fails the test with its log (see started()); it never skips.
// Queues pass every job through to their file unchanged (a raw queue on a file device would drop
// the job, as the scheduler runs no program for it), so a file holds the PDF or text sent.
//     testsupport::CupsScheduler cups;
//     ASSERT_TRUE(cups.started()) << cups.log();
//     cups.addQueue("Etiquetas");  ... cups.waitForOutput("Etiquetas") ...
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

class CupsScheduler {
  public:
    CupsScheduler() { start(); }
    ~CupsScheduler()
    {
        stop();
        pointLibraryAt(nullptr);
        if (previousServer_.isNull())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", previousServer_);
    }
    CupsScheduler(const CupsScheduler &) = delete;
    CupsScheduler &operator=(const CupsScheduler &) = delete;

    bool started() const { return started_; }
    QString server() const { return QStringLiteral("localhost:%1").arg(port_); }
    QString folder() const { return root_.path(); }

    // The scheduler's own words: why it did not start, what it did with a job.
    QString log() const
    {
        QFile error(path(QStringLiteral("log/error_log")));
        const QString logged = error.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(error.readAll()) : QString();
        return QStringLiteral("cupsd output:\n%1\nerror_log:\n%2").arg(output_, logged);
    }

    // A queue that takes jobs and writes each into deviceFile(name).
    bool addQueue(const QString &name)
    {
        return admin({QStringLiteral("lpadmin"), QStringLiteral("-h"), server(), QStringLiteral("-p"), name,
                      QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("file://") + deviceFile(name),
                      QStringLiteral("-P"), path(QStringLiteral("passthrough.ppd"))});
    }
    bool setDefault(const QString &name)
    {
        return admin({QStringLiteral("lpadmin"), QStringLiteral("-h"), server(), QStringLiteral("-d"), name});
    }
    // The queue stays but accepts no more jobs.
    bool rejectJobs(const QString &name)
    {
        return admin({QStringLiteral("cupsreject"), QStringLiteral("-h"), server(), name});
    }
    bool removeQueue(const QString &name)
    {
        return admin({QStringLiteral("lpadmin"), QStringLiteral("-h"), server(), QStringLiteral("-x"), name});
    }

    QString deviceFile(const QString &queue) const { return path(QStringLiteral("out-") + queue); }

    // What the queue's device received once the job is done; empty when nothing came in time.
    QByteArray waitForOutput(const QString &queue, int timeoutMs = 20000) const
    {
        const QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            QFile out(deviceFile(queue));
            if (out.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = out.readAll();
                if (!bytes.isEmpty() && noJobPending(queue))
                    return bytes;
            }
            if (deadline.hasExpired())
                return {};
            QThread::msleep(50);
        }
    }

    void stop()
    {
        if (cupsd_.state() == QProcess::NotRunning)
            return;
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000)) {
            cupsd_.kill();
            cupsd_.waitForFinished();
        }
        output_ += QString::fromLocal8Bit(cupsd_.readAll());
    }

  private:
    QString path(const QString &name) const { return QDir(root_.path()).filePath(name); }

    // The CUPS library in this process, when it is there (Qt's print support loads the same one).
    static void pointLibraryAt(const char *server)
    {
        using SetServer = void (*)(const char *);
        void *library = dlopen("libcups.so.2", RTLD_LAZY);
        if (const auto set = library ? reinterpret_cast<SetServer>(dlsym(library, "cupsSetServer")) : nullptr)
            set(server);
    }

    static int freePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = 0;
        if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        if (s >= 0)
            ::close(s);
        return port;
    }

    bool write(const QString &name, const QString &text) const
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
    }

    bool admin(const QStringList &command) const
    {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(command.front(), command.mid(1));
        const bool ok =
            tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
        if (!ok)
            qWarning("%s: %s", qPrintable(command.join(u' ')), tool.readAll().constData());
        return ok;
    }

    bool noJobPending(const QString &queue) const
    {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), server(), QStringLiteral("-o"), queue});
        return lpstat.waitForFinished(10000) && lpstat.readAllStandardOutput().trimmed().isEmpty();
    }

    void start()
    {
        previousServer_ = qgetenv("CUPS_SERVER");
        port_ = freePort();
        if (!root_.isValid() || port_ == 0) {
            output_ = QStringLiteral("no temporary folder or free port");
            return;
        }
        // The scheduler's filters run as the user lp and read the spool through this folder.
        QFile::setPermissions(root_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther);
        for (const char *sub : {"spool/tmp", "cache", "state", "log"})
            QDir(root_.path()).mkpath(QString::fromLatin1(sub));
        const QString root = root_.path();
        write(QStringLiteral("cupsd.conf"),
              QStringLiteral("Listen 127.0.0.1:%1\nLogLevel debug\nBrowsing No\nDefaultAuthType None\n"
                             "WebInterface No\nMaxLogSize 0\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(port_));
        // The scheduler refuses to run its programs as root: they run as lp.
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("User lp\nGroup lp\nSystemGroup root\nFileDevice Yes\n"
                             "ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool/tmp\nCacheDir %1/cache\n"
                             "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                             "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                  .arg(root));
        // Every job goes to the device as it came (gziptoany only unpacks a packed one).
        write(QStringLiteral("passthrough.ppd"),
              QStringLiteral("*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                             "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"PASS.PPD\"\n"
                             "*Manufacturer: \"Test\"\n*Product: \"(Passthrough)\"\n*ModelName: \"Passthrough\"\n"
                             "*ShortNickName: \"Passthrough\"\n*NickName: \"Passthrough\"\n"
                             "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
                             "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
                             "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
                             "*cupsFilter: \"application/pdf 0 gziptoany\"\n"
                             "*cupsFilter: \"application/vnd.cups-raw 0 gziptoany\"\n"
                             "*cupsFilter: \"application/octet-stream 0 gziptoany\"\n"
                             "*cupsFilter: \"text/plain 0 gziptoany\"\n"
                             "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n"
                             "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
                             "*DefaultImageableArea: A4\n*ImageableArea A4: \"0 0 595 842\"\n"
                             "*DefaultPaperDimension: A4\n*PaperDimension A4: \"595 842\"\n"));
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start(QStringLiteral("cupsd"),
                     {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("cupsd.conf")),
                      QStringLiteral("-s"), path(QStringLiteral("cups-files.conf"))});
        if (!cupsd_.waitForStarted()) {
            output_ = QStringLiteral("cupsd could not be run: ") + cupsd_.errorString();
            return;
        }
        qputenv("CUPS_SERVER", server().toLocal8Bit());
        pointLibraryAt(server().toLocal8Bit().constData());
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && cupsd_.state() == QProcess::Running) {
            QProcess lpstat;
            lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), server(), QStringLiteral("-r")});
            if (lpstat.waitForFinished(5000) && lpstat.exitCode() == 0 &&
                lpstat.readAllStandardOutput().contains("scheduler is running")) {
                started_ = true;
                return;
            }
            QThread::msleep(50);
        }
        output_ += QString::fromLocal8Bit(cupsd_.readAll());
    }

    // Under /tmp, not the test's temporary folder: the scheduler's filters run as the user lp and
    // must pass through every folder above the spool.
    QTemporaryDir root_{QStringLiteral("/tmp/tavrelo-cups-XXXXXX")};
    int port_ = 0;
    QProcess cupsd_;
    QString output_;
    QByteArray previousServer_;
    bool started_ = false;
};

} // namespace testsupport
