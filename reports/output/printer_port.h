// Raw print jobs to the text printer named by a port setting (AMB_PORTA).
//
// "LPT1" and "LPT2" (any case, with or without a colon) and an empty setting mean the default
// print queue; a value that begins with "/" is a device (such as /dev/usb/lp0), written directly;
// any other value is the name of a print queue. Queue names may hold only letters, digits, "_", "."
// and "-" and may not begin with "-"; anything else is refused, never handed to the print system.
// Jobs go to the print system as raw bytes the kit's way (print_spooler.h), named by the report's
// title: printed only when the print system accepted the job, a refusal reported with its own
// reason.
//
// A RawPrintJob takes the job in pieces as they are made (a long report is never held whole): the
// print job or device is opened at once, each piece is passed on before the next is taken, and
// finish() closes the job and answers for the whole of it. A job dropped unfinished (a report cut
// short by a failure) is given up: nothing of it is printed.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

namespace kit {
class SpoolerJob;
struct SpoolAnswer;
} // namespace kit

namespace reports {

struct PrinterPort {
    enum Kind { DefaultQueue, Queue, Device, Refused } kind = DefaultQueue;
    QString name; // queue name or device path
};

PrinterPort resolvePrinterPort(const QString &port);
bool isValidQueueName(const QString &name);

class RawPrintJob {
  public:
    // title: the job's name in the print queue.
    RawPrintJob(const PrinterPort &port, const QString &title);
    ~RawPrintJob();
    RawPrintJob(const RawPrintJob &) = delete;
    RawPrintJob &operator=(const RawPrintJob &) = delete;

    // False once the job has failed; later pieces are dropped.
    bool write(const QByteArray &bytes);
    // Ends the job. Returns an empty text on success, else a message for the user (the first failure).
    QString finish();
    // Failed, yet the print system may have printed the job all the same (print_spooler.h): the
    // message says which job and what to check.
    bool mayHavePrinted() const { return mayHavePrinted_; }

  private:
    void fail(const QString &message);
    // The spooler's answer once it ended, as a failure when it did not accept the job.
    void ended(const kit::SpoolAnswer &answer);

    PrinterPort port_;
    QFile device_;
    std::unique_ptr<kit::SpoolerJob> spooler_;
    QString problem_;
    bool finished_ = false;
    bool mayHavePrinted_ = false;
};

// Sends `data` as one raw job. Returns an empty text on success, else a message for the user.
QString submitRawPrintJob(const PrinterPort &port, const QString &title, const QByteArray &data);

} // namespace reports
