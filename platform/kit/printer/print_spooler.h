// The one way into the print system (CUPS), through its own library: every job, a drawn document
// (a PDF file) or a raw text job (bytes given in pieces), is created on its destination with its
// options, its document sent in pieces and finished. A job counts as printed only when the print
// system took the whole document and gave the job its number. A refusal is told in one sentence
// that names the printer and carries the print system's own reason, in the user's language where
// CUPS has one; a print system that does not answer (its scheduler stopped or out of reach) is
// told as such. Nothing is decided from any program's words.
//
// Each call into the print system runs on a thread of its own while this one waits, the windows
// repainting (no input reaches them, so nothing else runs in the middle of a job). The CUPS library
// keeps its state per thread, so every call reads its own error and speaks the process's locale.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

namespace kit {

// What the printer dialog chose for a job beside the printer itself.
struct SpoolOptions {
    QString destination; // print queue; empty = the print system's default
    QString title;       // the job's name in the queue
    int copies = 1;
    bool collate = false;
    QString pageRanges; // "1-3,5"; empty = every page
    QString sides;      // "one-sided", "two-sided-long-edge", "two-sided-short-edge"; empty = the queue's
    QString media;      // "A4", "Letter" ...; empty = the queue's
    bool landscape = false;
    bool reverse = false; // the last page first
    // The print system's own options as the printer dialog named them: pages per sheet and their
    // order, odd or even pages, a range typed for the print system, job hold, priority ...
    QList<std::pair<QString, QString>> dialogOptions;
    bool raw = false; // bytes for the printer as they are; otherwise a PDF document

    bool operator==(const SpoolOptions &) const = default;
};

// The CUPS job options of these settings, by name, in the order they are given.
QList<std::pair<QByteArray, QByteArray>> jobOptions(const SpoolOptions &options);

struct SpoolAnswer {
    int jobId = 0;   // the print system's number of the accepted job
    QString problem; // empty when accepted, else what to tell the user
    bool accepted() const { return problem.isEmpty(); }
};

// A job on its way to the print system. It is created at construction, so a destination that
// refuses it, or a print system that does not answer, is known before the first piece; each
// piece is passed on before write() returns, so a job never piles up in memory.
class SpoolerJob {
  public:
    explicit SpoolerJob(const SpoolOptions &options);
    ~SpoolerJob(); // finishes a job left unfinished
    SpoolerJob(const SpoolerJob &) = delete;
    SpoolerJob &operator=(const SpoolerJob &) = delete;

    // False once the job has failed; later pieces are dropped.
    bool write(const QByteArray &bytes);
    // Ends the document and gives the print system's answer (once; later calls repeat it). A job
    // that failed after it was created is cancelled.
    SpoolAnswer finish();
    // Gives the job up: nothing of it is printed, and the answer is problem.
    void abandon(const QString &problem);

  private:
    struct Connection;
    void fail(const QString &problem);

    SpoolOptions options_;
    std::unique_ptr<Connection> cups_;
    bool finished_ = false;
    SpoolAnswer answer_; // filled as the job goes: a failure is kept from the first one on
};

// Submits one complete file, read and sent in pieces.
SpoolAnswer submitToSpooler(const SpoolOptions &options, const QString &file);

// The sentence of a refused job: the printer (or the default queue) named, the reason after it.
QString jobRefused(const QString &destination, const QString &reason);
// The sentence of a print system that did not answer, the reason after it.
QString printServiceSilent(const QString &reason);

// What the print system says of its printers, for a document with no printer chosen: it has
// some, it answers that it has none (such documents go to a PDF file), or it failed to answer.
struct PrintService {
    enum Answer { HasPrinter, NoPrinter, Failed } answer = Failed;
    QString problem; // Failed: what to tell the user
};
PrintService askPrintService();

} // namespace kit
