// Raw print jobs to the text printer named by a port setting (AMB_PORTA).
//
// "LPT1" and "LPT2" (any case, with or without a colon) and an empty setting mean the default
// print queue; a value that begins with "/" is a device (such as /dev/usb/lp0), written directly;
// any other value is the name of a print queue. Queue names may hold only letters, digits, "_", "."
// and "-" and may not begin with "-"; anything else is refused, never handed to the spooler. Jobs go
// to the spooler as raw bytes through an argument list (no shell), and a job the spooler rejects is
// reported with the spooler's own words.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace reports {

struct PrinterPort {
    enum Kind { DefaultQueue, Queue, Device, Refused } kind = DefaultQueue;
    QString name;  // queue name or device path
};

PrinterPort resolvePrinterPort(const QString &port);
bool isValidQueueName(const QString &name);

// Sends `data` as one raw job. Returns an empty text on success, else a message for the user.
QString submitRawPrintJob(const PrinterPort &port, const QByteArray &data);

// The spooler program and the arguments before the job's own ("lp" with none by default). Tests
// point it at a stand-in.
void setSpoolerCommand(const QString &program, const QStringList &leadingArgs = {});

} // namespace reports
