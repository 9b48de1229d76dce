#include "platform/kit/printer/print_spooler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace kit {

namespace {

struct SpoolerCommand {
    QString program = QStringLiteral("lp");
    QStringList leadingArgs;
};

SpoolerCommand &spooler()
{
    static SpoolerCommand command;
    return command;
}

// A spooler that takes this long to take a piece or to answer is taken as gone.
constexpr int kPieceTimeoutMs = 60000;
constexpr int kAnswerTimeoutMs = 180000;

// Waits for lp to end in short slices, the windows repainting meanwhile (a busy print server may
// take a while to answer); no input reaches them, so nothing else runs in the middle of the job.
bool waitForEnd(QProcess &lp, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int left = timeoutMs - int(clock.elapsed());
        if (lp.state() == QProcess::NotRunning || lp.waitForFinished(std::clamp(left, 1, 50)))
            return true;
        if (clock.elapsed() >= timeoutMs)
            return false;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// lp begins its words with the name it was started by, which is the program's full path: the
// user reads them after the program's bare name instead.
QString spoolerOutput(const QByteArray &bytes)
{
    QString text = QString::fromLocal8Bit(bytes).trimmed();
    const QString program = spooler().program;
    const QString name = program.section(u'/', -1);
    const QString resolved = QStandardPaths::findExecutable(program);
    if (!resolved.isEmpty() && resolved != name && text.startsWith(resolved + u':'))
        text.replace(0, resolved.size(), name);
    return text;
}

// "request id is Q1-7 (1 file(s))" names the accepted job.
QString jobIdIn(const QString &output)
{
    static const QRegularExpression pattern(QStringLiteral("request id is (\\S+)"));
    const QRegularExpressionMatch match = pattern.match(output);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

void setSpoolerCommand(const QString &program, const QStringList &leadingArgs) { spooler() = {program, leadingArgs}; }

QString jobRefused(const QString &destination, const QString &reason)
{
    const QString who =
        destination.isEmpty()
            ? QStringLiteral("O serviço de impressão não aceitou o trabalho de impressão")
            : QStringLiteral("A impressora \"%1\" não aceitou o trabalho de impressão").arg(destination);
    const QString why =
        reason.trimmed().isEmpty() ? QStringLiteral("o serviço de impressão não informou o motivo.") : reason.trimmed();
    return who + QStringLiteral("; nada foi impresso.\nMotivo: ") + why;
}

QStringList spoolerArguments(const SpoolOptions &options, const QString &file)
{
    QStringList args;
    const auto option = [&args](const QString &value) { args << QStringLiteral("-o") << value; };
    if (!options.destination.isEmpty())
        args << QStringLiteral("-d") << options.destination;
    if (!options.title.isEmpty())
        args << QStringLiteral("-t") << options.title;
    if (options.raw)
        option(QStringLiteral("raw"));
    if (options.copies > 1) {
        args << QStringLiteral("-n") << QString::number(options.copies);
        option(options.collate ? QStringLiteral("collate=true") : QStringLiteral("collate=false"));
    }
    if (!options.pageRanges.isEmpty())
        args << QStringLiteral("-P") << options.pageRanges;
    if (!options.sides.isEmpty())
        option(QStringLiteral("sides=") + options.sides);
    if (!options.media.isEmpty())
        option(QStringLiteral("media=") + options.media);
    if (options.landscape)
        option(QStringLiteral("landscape"));
    // After "--" a file name that begins with "-" is still a file.
    if (!file.isEmpty())
        args << QStringLiteral("--") << file;
    return args;
}

SpoolerJob::SpoolerJob(const SpoolOptions &options, const QString &file) : options_(options)
{
    lp_ = std::make_unique<QProcess>();
    lp_->start(spooler().program, spooler().leadingArgs + spoolerArguments(options, file));
    if (!lp_->waitForStarted()) {
        fail(QStringLiteral("Não foi possível iniciar o serviço de impressão (%1).").arg(spooler().program));
        return;
    }
    if (!file.isEmpty())
        lp_->closeWriteChannel();
}

SpoolerJob::~SpoolerJob()
{
    if (!finished_)
        finish();
}

void SpoolerJob::fail(const QString &reason)
{
    if (answer_.accepted())
        answer_.problem = jobRefused(options_.destination, reason);
}

bool SpoolerJob::write(const QByteArray &bytes)
{
    if (!answer_.accepted() || finished_)
        return false;
    // Passed on before the next piece is made, so the job never piles up in memory.
    lp_->write(bytes);
    while (lp_->bytesToWrite() > 0 && lp_->state() == QProcess::Running) {
        if (!lp_->waitForBytesWritten(kPieceTimeoutMs)) {
            // A spooler that ended tells why at finish().
            if (lp_->state() == QProcess::Running)
                fail(QStringLiteral("O serviço de impressão não respondeu."));
            break;
        }
    }
    return answer_.accepted();
}

SpoolAnswer SpoolerJob::finish()
{
    if (finished_)
        return answer_;
    finished_ = true;
    if (answer_.accepted() && lp_->state() != QProcess::NotRunning) {
        lp_->closeWriteChannel();
        if (!waitForEnd(*lp_, kAnswerTimeoutMs)) {
            lp_->kill();
            lp_->waitForFinished();
            fail(QStringLiteral("O serviço de impressão não respondeu."));
        }
    }
    if (answer_.accepted()) {
        const QString output = spoolerOutput(lp_->readAllStandardOutput());
        const QString errors = spoolerOutput(lp_->readAllStandardError());
        answer_.jobId = jobIdIn(output);
        if (lp_->exitStatus() != QProcess::NormalExit || lp_->exitCode() != 0)
            fail(errors.isEmpty() ? output : errors);
        else if (answer_.jobId.isEmpty())
            fail(errors.isEmpty() ? QStringLiteral("o serviço de impressão não informou o número do trabalho.")
                                  : errors);
    } else if (lp_->state() != QProcess::NotRunning) {
        lp_->kill();
        lp_->waitForFinished();
    }
    if (!answer_.accepted())
        answer_.jobId.clear();
    return answer_;
}

SpoolAnswer submitToSpooler(const SpoolOptions &options, const QString &file)
{
    SpoolerJob job(options, file);
    return job.finish();
}

} // namespace kit
