/*
 * Turns a printer port setting into a destination and sends a report's bytes there as one raw job.
 * resolvePrinterPort sorts the setting into the default queue, a device path, a named queue or a
 * refused name. RawPrintJob opens the device or starts a spooler job in its constructor, takes
 * writes until finish(), and keeps only the first problem. A job dropped without finish() abandons
 * its spooler job.
 */
#include "reports/output/printer_port.h"

#include "platform/dbf/cleanup.h"
#include "platform/kit/printer/print_spooler.h"

#include <QRegularExpression>

namespace reports {

bool isValidQueueName(const QString &name)
{
    // Starts with a letter, digit, underscore or dot; a hyphen may follow but never lead.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.][A-Za-z0-9_.-]*$"));
    return pattern.match(name).hasMatch();
}

PrinterPort resolvePrinterPort(const QString &port)
{
    const QString name = port.trimmed();
    QString upper = name.toUpper();
    if (upper.endsWith(u':'))
        upper.chop(1);
    // Case and one trailing colon are ignored, so " lpt1: " and an empty setting both use the
    // default queue.
    if (upper.isEmpty() || upper == u"LPT1" || upper == u"LPT2")
        return {PrinterPort::DefaultQueue, QString()};
    // Tested before the queue pattern, which would refuse the slash.
    if (name.startsWith(u'/'))
        return {PrinterPort::Device, name};
    if (!isValidQueueName(name))
        return {PrinterPort::Refused, name};
    return {PrinterPort::Queue, name};
}

RawPrintJob::RawPrintJob(const PrinterPort &port, const QString &title) : port_(port)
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
    // The default queue leaves the destination unset.
    kit::SpoolOptions options;
    if (port.kind == PrinterPort::Queue)
        options.destination = port.name;
    options.title = title;
    options.raw = true;
    spooler_ = std::make_unique<kit::SpoolerJob>(options);
}

RawPrintJob::~RawPrintJob()
{
    if (finished_)
        return;
    finished_ = true;
    // (while another failure may be unwinding: what goes wrong here is kept with it, never thrown)
    if (spooler_)
        dbf::cleanUp([this] { spooler_->abandon(QStringLiteral("O relatório não chegou ao fim.")); });
}

void RawPrintJob::fail(const QString &message)
{
    if (problem_.isEmpty())
        problem_ = message;
}

bool RawPrintJob::write(const QByteArray &bytes)
{
    // After the first failure or finish(), writes send nothing and return false.
    if (!problem_.isEmpty() || finished_)
        return false;
    if (device_.isOpen()) {
        if (device_.write(bytes) != bytes.size())
            fail(QStringLiteral("Falha ao enviar o relatório para %1: %2").arg(port_.name, device_.errorString()));
    } else if (spooler_ && !spooler_->write(bytes)) {
        // A failed spooler write ends the job at once and keeps the spooler's answer as the
        // problem.
        ended(spooler_->finish());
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
    if (spooler_)
        ended(spooler_->finish());
    return problem_;
}

void RawPrintJob::ended(const kit::SpoolAnswer &answer)
{
    // An earlier problem stays; an accepted answer leaves the job without one.
    if (!problem_.isEmpty() || answer.accepted())
        return;
    problem_ = answer.problem;
    mayHavePrinted_ = answer.mayHavePrinted;
}

// Sends the data as one whole job; an empty result means no failure.
QString submitRawPrintJob(const PrinterPort &port, const QString &title, const QByteArray &data)
{
    RawPrintJob job(port, title);
    job.write(data);
    return job.finish();
}

} // namespace reports
