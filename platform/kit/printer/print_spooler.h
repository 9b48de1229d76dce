// The one way into the print system (CUPS), through its own library: every job, a drawn document
// (a PDF file) or a raw text job (bytes given in pieces), is created on its destination with its
// options, its document sent in pieces and ended. A job counts as printed only on the print
// system's own answers to it: its number from the job's creation, and a success read from the
// response to the document's end. It is created held and released only then, so that a print
// system that stops answering halfway prints nothing of it when it comes back. A refusal is told
// in one sentence that names the printer and carries the print system's own reason, in the user's
// language where CUPS has one; a print system that does not answer (its scheduler stopped, killed,
// or out of reach), or that stops answering halfway, is told as such. A job left half made is
// cancelled; where the print system cannot be reached to cancel it, the sentence says that job's
// number, so that the user can cancel it in the print queue before printing again. Nothing is
// decided from any program's words.
//
// Each step of a job runs on a thread of its own while the caller waits a bounded time
// (print_calls.h), the windows repainting; the CUPS library keeps its state per thread, so every
// call reads its own error and speaks the process's locale. A step given up on goes on alone: a
// job whose creation is answered after all, or that is still there when its step ends, is
// cancelled then.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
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

// Tests: called on the caller's thread just before each step of a job goes to the print system
// (piece counts the document's pieces from 1), so that the print system can be stopped or killed
// at that moment.
enum class JobStep { Create, Piece, End, Release };
using JobStepSeam = std::function<void(JobStep step, int piece)>;
void setJobStepSeam(JobStepSeam seam);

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
    struct Conversation;
    // Runs step on a thread of its own; a failure it returns, or its silence past the deadline,
    // fails the job.
    void run(JobStep step, int piece, std::function<QString(Conversation &)> work);
    void fail(const QString &problem);
    // The job left half made is cancelled; where that cannot be done, problem says its number.
    void cancelLeftJob();

    SpoolOptions options_;
    std::shared_ptr<Conversation> conversation_;
    bool finished_ = false;
    int pieces_ = 0;
    SpoolAnswer answer_; // filled as the job goes: a failure is kept from the first one on
};

// Submits one complete file, read and sent in pieces.
SpoolAnswer submitToSpooler(const SpoolOptions &options, const QString &file);

// The name a job is given in the print queue: control characters (line breaks, tabs) become
// spaces and the name is cut, on a character boundary, to the 255 bytes of UTF-8 the scheduler
// takes.
QString jobName(const QString &title);

// The sentence of a refused job: the printer (or the default queue) named, the reason after it.
QString jobRefused(const QString &destination, const QString &reason);
// The sentence of a print system that did not answer: in our own words that it is not running or
// cannot be reached, the reason after it.
QString printServiceSilent(const QString &reason);
// The reason of a print system that said nothing within ms.
QString noAnswerWithin(int ms);
// The sentence added where a job left half made could not be cancelled.
QString jobMayRemain(const QString &destination, int jobId);

// What the print system says of its printers, asked with a short wait (PrintWaits::probeMs) before
// a document is set up (printer_choice.h; the printer dialog asks for its list: printer_questions.h):
// it has some; it answers that it has none (a document with no printer chosen
// then goes to a PDF file); or it did not answer, or refused to say.
struct PrintService {
    enum Answer { HasPrinter, NoPrinter, Failed } answer = Failed;
    QString problem; // Failed: what to tell the user
};
PrintService askPrintService();
// Tests with no print system of their own: the answer askPrintService gives instead of asking.
void setPrintServiceSeam(std::function<PrintService()> seam);

} // namespace kit
