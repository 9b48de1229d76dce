// The other program of the restore tests (worker/restore_worker.cc): another workstation on the
// same folder, or another run of the program. Its leaks are not this test's to find.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace backuptest {

// Starts the worker with these arguments (the first is the folder it works in).
inline void startWorker(QProcess &worker, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    worker.setProcessEnvironment(env);
    worker.start(QString::fromUtf8(RESTORE_WORKER), arguments);
    EXPECT_TRUE(worker.waitForStarted());
}

// The next line the worker says, with its line feed; empty when it says none within the time.
inline QByteArray nextLine(QProcess &worker, int timeoutMs = 10000)
{
    while (!worker.canReadLine())
        if (!worker.waitForReadyRead(timeoutMs))
            return {};
    return worker.readLine();
}

// Closes the worker's input, which ends it, and waits for it to exit cleanly; the codes of the
// products it still says it wrote ("gravado <code>") join written.
inline void endWorker(QProcess &worker, QStringList &written)
{
    worker.closeWriteChannel();
    ASSERT_TRUE(worker.waitForFinished(30000));
    EXPECT_EQ(worker.exitCode(), 0);
    for (const QByteArray &line : worker.readAllStandardOutput().split('\n'))
        if (line.startsWith("gravado "))
            written << QString::fromUtf8(line.mid(8));
}

} // namespace backuptest
