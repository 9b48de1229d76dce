// The one way into the print system (CUPS), through its own library: every job, a drawn document
// (a PDF file) or a raw text job (bytes given in pieces), is created on its destination with its
// options, its document sent in pieces and ended. A job counts as printed only on the print
// system's own answers to it: its number from the job's creation, and a success read from the
// response to the document's end. It is created held and released only then, so that a print
// system that stops answering halfway prints nothing of it when it comes back. A refusal is told
// in one sentence that names the printer and carries the print system's own reason, in the user's
// language where CUPS has one; a print system that does not answer (its scheduler stopped, killed,
// or out of reach), or that stops answering halfway, is told as such. Nothing is decided from any
// program's words.
//
// Where a step of a job fails or its answer is lost once the job has a number, the print system
// is asked what became of the job (job_fate.h) before anything is told: a job printing or printed
// counts as printed; one still waiting is cancelled and told as not printed; where it cannot be
// asked, a job not yet released is told as not printed and named (number and name) so that the
// user can cancel it in the print queue, and one whose release may have reached the print system
// is told as one that may have been printed, named, with what to check.
//
// The steps of a job run in order on a thread of the job's own (print_calls.h): the caller waits a
// bounded time for its creation, its end and its release, the windows repainting, while the
// pieces of its document go out as the caller goes on making it. A step given up on goes on alone:
// a job whose creation is answered after all, or that is still waiting when its step ends, is
// cancelled then, unless the print system had answered for it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace kit {

class CallLine;
namespace cups {
struct Outcome;
}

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
    // Not accepted, yet the print system may have printed it (problem says which job, and what
    // to check): a document whose loss would matter is kept.
    bool mayHavePrinted = false;
    bool accepted() const { return problem.isEmpty(); }
};

// Tests: called on the caller's thread as each step of a job is handed to the job's thread
// (piece counts the document's pieces from 1), so that the print system can be stopped or killed
// as it goes.
enum class JobStep { Create, Piece, End, Release };
using JobStepSeam = std::function<void(JobStep step, int piece)>;
void setJobStepSeam(JobStepSeam seam);

// A job on its way to the print system. It is created at construction, so a destination that
// refuses it, or a print system that does not answer, is known before the first piece; pieces are
// passed on by the job's thread, the caller waiting only while more than a megabyte of them waits
// to go, so a job never piles up in memory.
class SpoolerJob {
  public:
    explicit SpoolerJob(const SpoolOptions &options);
    ~SpoolerJob(); // gives a job left unfinished up (abandon)
    SpoolerJob(const SpoolerJob &) = delete;
    SpoolerJob &operator=(const SpoolerJob &) = delete;

    // False once the job has failed; later pieces are dropped.
    bool write(const QByteArray &bytes);
    // Ends the document and gives the print system's answer (once; later calls repeat it).
    SpoolAnswer finish();
    // Gives the job up: nothing of it is printed, and the answer is problem.
    void abandon(const QString &problem);

  private:
    struct Conversation;
    // Hands a step to the job's thread; weight counts the bytes it sends.
    void post(JobStep step, int piece, std::function<cups::Outcome(Conversation &)> work, qint64 weight = 0);
    // Waits for the job's thread until no more than weight of its steps wait (every step: -1). A
    // failure there, or its silence past the deadline, fails the job, which is then settled.
    void await(qint64 weight);
    void fail(const QString &problem, const QString &reason);
    // What became of the job once it failed: asked of the print system (see the top of this file).
    void settle();

    SpoolOptions options_;
    std::shared_ptr<Conversation> conversation_;
    std::unique_ptr<CallLine> line_;
    bool finished_ = false;
    bool givenUp_ = false;  // the job's thread is left to end alone
    bool released_ = false; // the release may have reached the print system
    bool settled_ = false;
    int pieces_ = 0;
    QString reason_;     // of the first failure, as the print system or our wait gave it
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
// The sentence added where a job left half made could not be cancelled: its number and name.
QString jobMayRemain(const QString &destination, int jobId, const QString &name);
// The sentence of a job the print system may have printed without saying so: which job, what to
// check before printing again, and why it is not known.
QString jobMayHavePrinted(const QString &destination, int jobId, const QString &name, const QString &reason);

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
