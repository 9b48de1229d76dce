#include "reports/output/printer_port.h"

#include <QFile>
#include <QProcess>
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

void setSpoolerCommand(const QString &program, const QStringList &leadingArgs)
{
    spooler() = {program, leadingArgs};
}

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

QString submitRawPrintJob(const PrinterPort &port, const QByteArray &data)
{
    switch (port.kind) {
    case PrinterPort::Refused:
        return QStringLiteral("A porta da impressora \"%1\" não é um nome de fila de impressão válido.")
            .arg(port.name);
    case PrinterPort::Device: {
        QFile device(port.name);
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return QStringLiteral("Não foi possível abrir a impressora %1: %2").arg(port.name, device.errorString());
        if (device.write(data) != data.size())
            return QStringLiteral("Falha ao enviar o relatório para %1: %2").arg(port.name, device.errorString());
        return {};
    }
    case PrinterPort::DefaultQueue:
    case PrinterPort::Queue:
        break;
    }

    QStringList args = spooler().leadingArgs;
    if (port.kind == PrinterPort::Queue)
        args << QStringLiteral("-d") << port.name;
    args << QStringLiteral("-o") << QStringLiteral("raw");

    QProcess process;
    process.start(spooler().program, args);
    if (!process.waitForStarted())
        return QStringLiteral("Não foi possível iniciar o serviço de impressão (%1).").arg(spooler().program);
    process.write(data);
    process.closeWriteChannel();
    if (!process.waitForFinished(kSpoolerTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("O serviço de impressão não respondeu.");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString detail = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return detail.isEmpty() ? QStringLiteral("A impressão foi recusada pelo serviço de impressão.")
                                : QStringLiteral("A impressão foi recusada pelo serviço de impressão: %1").arg(detail);
    }
    return {};
}

} // namespace reports
