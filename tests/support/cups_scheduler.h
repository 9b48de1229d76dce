// A print system of the test's own: the CUPS scheduler (cupsd) run in the foreground with its
// configuration, port, spool, cache, state and log folders in a temporary folder, and queues whose
// device is a file there, so a test sees what a printer would have received. The process is
// pointed at it through CUPS_SERVER (every call the program makes into the CUPS library runs on a
// thread of its own, which reads it), and through the library's own setting for the toolkit's
// printer list on this thread (the library keeps the first server it was asked about, so a second
// test in the same process would otherwise see the first one's printers). Every test gets its own
// scheduler on a free port, so tests run side by side. What the fixture asks the scheduler (is it
// running, is a job pending, what a job holds) it asks through the library, never from a program's
// words.
//
// A scheduler that does not start fails the test with its log (see started()); it never skips.
// It can be made to fail halfway as a real one does: stopped (pause, as by an overloaded machine or
// a debugger: its sockets take what is sent and nothing is answered), killed at once (crash), and
// started again on the same port and folders (restart), with its queues and spooled jobs: it writes
// them down at once, not half a minute later as by default.
// Queues pass every job through to their file unchanged (a raw queue on a file device would drop
// the job, as the scheduler runs no program for it), so a file holds the PDF or text sent. They
// take A4 (their default), Letter and A5 paper.
//     testsupport::CupsScheduler cups;
//     ASSERT_TRUE(cups.started()) << cups.log();
//     cups.addQueue("Etiquetas");  ... cups.waitForOutput("Etiquetas") ...
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>

#include <arpa/inet.h>
#include <csignal>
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
        cupsSetServer(nullptr);
        if (previousServer_.isNull())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", previousServer_);
    }
    CupsScheduler(const CupsScheduler &) = delete;
    CupsScheduler &operator=(const CupsScheduler &) = delete;

    bool started() const { return started_; }
    QString server() const { return QStringLiteral("localhost:%1").arg(port_); }
    int port() const { return port_; }
    QString folder() const { return root_.path(); }

    // The scheduler's own words: why it did not start, what it did with a job.
    QString log() const
    {
        QFile error(path(QStringLiteral("log/error_log")));
        const QString logged = error.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(error.readAll()) : QString();
        return QStringLiteral("cupsd output:\n%1\nerror_log:\n%2").arg(output_, logged);
    }

    // A queue that takes jobs and writes each into deviceFile(name). ppdLines are added at the end
    // of its PPD file: a driver's options, two-sided printing, other margins on a paper.
    bool addQueue(const QString &name, const QString &ppdLines = {})
    {
        QString ppd = path(QStringLiteral("passthrough.ppd"));
        if (!ppdLines.isEmpty()) {
            QFile base(ppd);
            ppd = path(QStringLiteral("driver-%1.ppd").arg(name));
            if (!base.open(QIODevice::ReadOnly) ||
                !write(QFileInfo(ppd).fileName(), QString::fromLatin1(base.readAll()) + ppdLines))
                return false;
        }
        return admin({QStringLiteral("lpadmin"), QStringLiteral("-h"), server(), QStringLiteral("-p"), name,
                      QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("file://") + deviceFile(name),
                      QStringLiteral("-P"), ppd});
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
    // The queue takes jobs but sends none to its printer: they wait, pending.
    bool stopPrinter(const QString &name)
    {
        return admin({QStringLiteral("cupsdisable"), QStringLiteral("-h"), server(), name});
    }
    bool startPrinter(const QString &name)
    {
        return admin({QStringLiteral("cupsenable"), QStringLiteral("-h"), server(), name});
    }
    bool removeQueue(const QString &name)
    {
        return admin({QStringLiteral("lpadmin"), QStringLiteral("-h"), server(), QStringLiteral("-x"), name});
    }

    QString deviceFile(const QString &queue) const { return path(QStringLiteral("out-") + queue); }

    // Cancels a job, as a user does in the print queue; true when the scheduler did.
    bool cancelJob(int id) const
    {
        ipp_status_t status = IPP_STATUS_OK;
        ippDelete(ask(jobRequest(IPP_OP_CANCEL_JOB, id), &status));
        return status <= IPP_STATUS_OK_CONFLICTING;
    }

    // The attributes the scheduler holds of each job of queue, oldest first, each as its text
    // ("reverse", "2", "odd"). Each job is asked for on its own: a list of jobs gives only part of
    // a job that has just ended.
    QList<QMap<QString, QString>> jobs(const QString &queue) const
    {
        QList<int> ids;
        ipp_t *list = ask(jobsOf(queue, "all"));
        for (ipp_attribute_t *a = ippFindAttribute(list, "job-id", IPP_TAG_INTEGER); a;
             a = ippFindNextAttribute(list, "job-id", IPP_TAG_INTEGER))
            ids.append(ippGetInteger(a, 0));
        ippDelete(list);
        std::sort(ids.begin(), ids.end());
        QList<QMap<QString, QString>> out;
        for (const int id : ids) {
            ipp_t *request = jobRequest(IPP_OP_GET_JOB_ATTRIBUTES, id);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
            ipp_t *response = ask(request);
            QMap<QString, QString> job;
            for (ipp_attribute_t *a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
                if (ippGetGroupTag(a) != IPP_TAG_JOB || !ippGetName(a))
                    continue;
                char text[1024];
                ippAttributeString(a, text, sizeof text);
                job[QString::fromUtf8(ippGetName(a))] = QString::fromUtf8(text);
            }
            ippDelete(response);
            out.append(job);
        }
        return out;
    }
    // The newest job of queue; empty when it has none.
    QMap<QString, QString> newestJob(const QString &queue) const
    {
        const QList<QMap<QString, QString>> all = jobs(queue);
        return all.isEmpty() ? QMap<QString, QString>() : all.last();
    }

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

    void pause() { send(SIGSTOP); }
    void resume() { send(SIGCONT); }
    void crash()
    {
        send(SIGKILL);
        cupsd_.waitForFinished(10000);
        output_ += QString::fromLocal8Bit(cupsd_.readAll());
    }
    // Starts the scheduler again after stop() or crash(); true once it answers.
    bool restart()
    {
        started_ = false;
        launch();
        return started_;
    }

    void stop()
    {
        if (cupsd_.state() == QProcess::NotRunning)
            return;
        resume(); // a stopped process hears no other signal
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(10000)) {
            cupsd_.kill();
            cupsd_.waitForFinished();
        }
        output_ += QString::fromLocal8Bit(cupsd_.readAll());
    }

  private:
    QString path(const QString &name) const { return QDir(root_.path()).filePath(name); }

    void send(int number)
    {
        if (cupsd_.state() != QProcess::NotRunning)
            ::kill(pid_t(cupsd_.processId()), number);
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

    // A request to the scheduler; its answer (null when there is none), and the status in status.
    ipp_t *ask(ipp_t *request, ipp_status_t *status = nullptr) const
    {
        http_t *http =
            httpConnect2("localhost", port_, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
        if (!http) {
            ippDelete(request);
            if (status)
                *status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
            return nullptr;
        }
        ipp_t *response = cupsDoRequest(http, request, "/");
        if (status)
            *status = cupsLastError();
        httpClose(http);
        return response;
    }

    // A request of operation on job id, by this process's user.
    ipp_t *jobRequest(ipp_op_t operation, int id) const
    {
        ipp_t *request = ippNewRequest(operation);
        const QByteArray uri = QStringLiteral("ipp://localhost:%1/jobs/%2").arg(port_).arg(id).toUtf8();
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        return request;
    }

    // Get-Jobs of queue: "all" or "not-completed".
    ipp_t *jobsOf(const QString &queue, const char *which) const
    {
        ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
        const QByteArray uri = QStringLiteral("ipp://localhost:%1/printers/%2").arg(port_).arg(queue).toUtf8();
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, which);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-id");
        return request;
    }

    bool noJobPending(const QString &queue) const
    {
        ipp_status_t status = IPP_STATUS_OK;
        ipp_t *response = ask(jobsOf(queue, "not-completed"), &status);
        const bool pending = !response || status > IPP_STATUS_OK_CONFLICTING ||
                             ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) != nullptr;
        ippDelete(response);
        return !pending;
    }

    // The scheduler answers: it lists its printers, or says it has none.
    bool answers() const
    {
        ipp_status_t status = IPP_STATUS_OK;
        ippDelete(ask(ippNewRequest(IPP_OP_CUPS_GET_PRINTERS), &status));
        return status <= IPP_STATUS_OK_CONFLICTING || status == IPP_STATUS_ERROR_NOT_FOUND;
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
                             "WebInterface No\nMaxLogSize 0\nDirtyCleanInterval 0\n"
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
                             "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                             "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
                             "*PageSize A5/A5: \"<</PageSize[420 595]>>setpagedevice\"\n*CloseUI: *PageSize\n"
                             "*DefaultImageableArea: A4\n*ImageableArea A4: \"0 0 595 842\"\n"
                             "*ImageableArea Letter: \"0 0 612 792\"\n*ImageableArea A5: \"0 0 420 595\"\n"
                             "*DefaultPaperDimension: A4\n*PaperDimension A4: \"595 842\"\n"
                             "*PaperDimension Letter: \"612 792\"\n*PaperDimension A5: \"420 595\"\n"));
        qputenv("CUPS_SERVER", server().toLocal8Bit());
        cupsSetServer(server().toLocal8Bit().constData());
        launch();
    }

    void launch()
    {
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start(QStringLiteral("cupsd"),
                     {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("cupsd.conf")),
                      QStringLiteral("-s"), path(QStringLiteral("cups-files.conf"))});
        if (!cupsd_.waitForStarted()) {
            output_ = QStringLiteral("cupsd could not be run: ") + cupsd_.errorString();
            return;
        }
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && cupsd_.state() == QProcess::Running) {
            if (answers()) {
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
