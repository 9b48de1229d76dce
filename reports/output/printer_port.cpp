#include "reports/output/printer_port.h"

#include <QRegularExpression>

namespace reports {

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

constexpr int kSpoolerTimeoutMs = 60000;

} // namespace

void setSpoolerCommand(const QString &program, const QStringList &leadingArgs) { spooler() = {program, leadingArgs}; }

bool isValidQueueName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.][A-Za-z0-9_.-]*$"));
    return pattern.match(name).hasMatch();
}

PrinterPort resolvePrinterPort(const QString &port)
{
    const QString name = port.trimmed();
    QString upper = name.toUpper();
    if (upper.endsWith(u':'))
        upper.chop(1);
    if (upper.isEmpty() || upper == u"LPT1" || upper == u"LPT2")
        return {PrinterPort::DefaultQueue, QString()};
    if (name.startsWith(u'/'))
        return {PrinterPort::Device, name};
    if (!isValidQueueName(name))
        return {PrinterPort::Refused, name};
    return {PrinterPort::Queue, name};
}

RawPrintJob::RawPrintJob(const PrinterPort &port) : port_(port)
{
    switch (port.kind) {
    case PrinterPort::Refused:
        fail(QStringLiteral("A porta da impressora \"%1\" não é um nome de fila de impressão válido.").arg(port.name));
        return;
    case PrinterPort::Device:
        device_.setFileName(port.name);
        if (!device_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            fail(QStringLiteral("Não foi possível abrir a impressora %1: %2").arg(port.name, device_.errorString()));
        return;
    case PrinterPort::DefaultQueue:
    case PrinterPort::Queue: break;
    }

    QStringList args = spooler().leadingArgs;
    if (port.kind == PrinterPort::Queue)
        args << QStringLiteral("-d") << port.name;
    args << QStringLiteral("-o") << QStringLiteral("raw");
    spooler_ = std::make_unique<QProcess>();
    spooler_->start(spooler().program, args);
    if (!spooler_->waitForStarted())
        fail(QStringLiteral("Não foi possível iniciar o serviço de impressão (%1).").arg(spooler().program));
}

RawPrintJob::~RawPrintJob()
{
    if (!finished_)
        finish();
}

void RawPrintJob::fail(const QString &message)
{
    if (problem_.isEmpty())
        problem_ = message;
}

bool RawPrintJob::write(const QByteArray &bytes)
{
    if (!problem_.isEmpty() || finished_)
        return false;
    if (device_.isOpen()) {
        if (device_.write(bytes) != bytes.size())
            fail(QStringLiteral("Falha ao enviar o relatório para %1: %2").arg(port_.name, device_.errorString()));
    } else if (spooler_) {
        // Passed on before the next piece is made, so the job never piles up in memory.
        spooler_->write(bytes);
        while (spooler_->bytesToWrite() > 0 && spooler_->state() == QProcess::Running) {
            if (!spooler_->waitForBytesWritten(kSpoolerTimeoutMs)) {
                // A spooler that ended tells why at finish().
                if (spooler_->state() == QProcess::Running)
                    fail(QStringLiteral("O serviço de impressão não respondeu."));
                break;
            }
        }
    }
    return problem_.isEmpty();
}

QString RawPrintJob::finish()
{
    if (finished_)
        return problem_;
    finished_ = true;
    if (device_.isOpen())
        device_.close();
    if (!spooler_)
        return problem_;
    if (spooler_->state() != QProcess::NotRunning) {
        spooler_->closeWriteChannel();
        if (!spooler_->waitForFinished(kSpoolerTimeoutMs)) {
            spooler_->kill();
            spooler_->waitForFinished();
            fail(QStringLiteral("O serviço de impressão não respondeu."));
            return problem_;
        }
    }
    if (spooler_->exitStatus() != QProcess::NormalExit || spooler_->exitCode() != 0) {
        const QString detail = QString::fromLocal8Bit(spooler_->readAllStandardError()).trimmed();
        fail(detail.isEmpty() ? QStringLiteral("A impressão foi recusada pelo serviço de impressão.")
                              : QStringLiteral("A impressão foi recusada pelo serviço de impressão: %1").arg(detail));
    }
    return problem_;
}

QString submitRawPrintJob(const PrinterPort &port, const QByteArray &data)
{
    RawPrintJob job(port);
    job.write(data);
    return job.finish();
}

} // namespace reports
