// The one way into the print system: every job, a drawn document (a PDF file) or a raw text job
// (bytes given in pieces), is handed to the spooler, `lp`, through an argument list (never a
// shell). A job counts as printed only when the spooler accepted it: `lp` ended with status 0 and
// named the job ("request id is Q-12"). Anything else is a refusal, reported in one sentence that
// names the printer and carries the spooler's own reason.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

namespace kit {

// What the printer dialog chose for a job beside the printer itself.
struct SpoolOptions {
    QString destination; // print queue; empty = the system's default
    QString title;       // the job's name in the queue
    int copies = 1;
    bool collate = false;
    QString pageRanges; // "1-3,5"; empty = every page
    QString sides;      // "one-sided", "two-sided-long-edge", "two-sided-short-edge"; empty = the queue's
    QString media;      // "A4", "Letter" ...; empty = the queue's
    bool landscape = false;
    bool raw = false; // bytes for the printer as they are, no conversion

    bool operator==(const SpoolOptions &) const = default;
};

// The arguments of `lp` for a job of `file` (empty: the job comes on standard input).
QStringList spoolerArguments(const SpoolOptions &options, const QString &file = {});

struct SpoolAnswer {
    QString jobId;   // the spooler's name for the accepted job
    QString problem; // empty when accepted, else what to tell the user
    bool accepted() const { return problem.isEmpty(); }
};

// A job on its way to the spooler. Started at construction; a file job is complete then, a job
// on standard input takes its bytes through write() before finish().
class SpoolerJob {
  public:
    explicit SpoolerJob(const SpoolOptions &options, const QString &file = {});
    ~SpoolerJob();
    SpoolerJob(const SpoolerJob &) = delete;
    SpoolerJob &operator=(const SpoolerJob &) = delete;

    // False once the job has failed; later pieces are dropped.
    bool write(const QByteArray &bytes);
    // Waits for the spooler's answer (once; later calls repeat it).
    SpoolAnswer finish();

  private:
    void fail(const QString &reason);

    SpoolOptions options_;
    std::unique_ptr<QProcess> lp_;
    bool finished_ = false;
    SpoolAnswer answer_; // filled as the job goes: a failure is kept from the first one on
};

// Submits one complete file.
SpoolAnswer submitToSpooler(const SpoolOptions &options, const QString &file);

// The sentence of a refused job: the printer (or the default queue) named, the spooler's reason
// after it.
QString jobRefused(const QString &destination, const QString &reason);

// The spooler program and the arguments before the job's own ("lp" with none by default). Tests
// point it at a stand-in.
void setSpoolerCommand(const QString &program, const QStringList &leadingArgs = {});

} // namespace kit
