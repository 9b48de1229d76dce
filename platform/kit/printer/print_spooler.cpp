#include "platform/kit/printer/print_spooler.h"

#include "platform/dbf/cleanup.h"

#include "platform/kit/printer/cups_link.h"
#include "platform/kit/printer/job_fate.h"
#include "platform/kit/printer/print_calls.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

namespace kit {

namespace {

// A step given up on keeps its connection this long for the print system's late answer, so that
// a job it created after all can still be cancelled.
constexpr double kLateAnswerSeconds = 300;
// Files go to the print system in pieces of this size.
constexpr qint64 kFilePiece = 64 * 1024;
// The bytes of a document that may wait for the job's thread before the caller waits with them.
constexpr qint64 kWaitingBytes = 1024 * 1024;
// The longest job name the scheduler takes, in bytes of UTF-8.
constexpr qsizetype kJobNameBytes = 255;
// A job is created held, so that nothing of it prints before the print system has answered for
// every step of it; then it is released, or left held until the time the printer dialog chose.
constexpr char kHoldUntil[] = "job-hold-until";
constexpr char kHeld[] = "indefinite";
constexpr char kNoHold[] = "no-hold";

JobStepSeam &stepSeam()
{
    static JobStepSeam seam;
    return seam;
}
std::function<PrintService()> &serviceSeam()
{
    static std::function<PrintService()> seam;
    return seam;
}

// The outcome of a step as the user is told it; empty when the print system took it.
QString failureOf(const cups::Outcome &outcome, const QString &destination)
{
    switch (outcome.kind) {
    case cups::Outcome::Answered: return {};
    case cups::Outcome::Refused: return jobRefused(destination, outcome.reason);
    case cups::Outcome::Silent: return printServiceSilent(outcome.reason);
    }
    return {};
}

} // namespace

QList<std::pair<QByteArray, QByteArray>> jobOptions(const SpoolOptions &options)
{
    QList<std::pair<QByteArray, QByteArray>> out;
    const auto add = [&out](const QByteArray &name, const QByteArray &value) { out.append({name, value}); };
    if (options.copies > 1) {
        add("copies", QByteArray::number(options.copies));
        add("collate", options.collate ? "true" : "false");
    }
    if (!options.pageRanges.isEmpty())
        add("page-ranges", options.pageRanges.toUtf8());
    if (!options.sides.isEmpty())
        add("sides", options.sides.toUtf8());
    if (!options.media.isEmpty())
        add("media", options.media.toUtf8());
    if (options.landscape)
        add("landscape", "true");
    if (options.reverse)
        add("outputorder", "reverse");
    for (const auto &[name, value] : options.dialogOptions)
        add(name.toUtf8(), value.toUtf8());
    return out;
}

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

QString printServiceSilent(const QString &reason)
{
    const QString why = reason.trimmed().isEmpty() ? QStringLiteral("nenhuma resposta.") : reason.trimmed();
    return QStringLiteral("O serviço de impressão não respondeu; nada foi impresso.\n"
                          "O serviço de impressão (CUPS) não está em funcionamento ou não pode ser acessado "
                          "deste computador.\nMotivo: ") +
           why;
}

QString noAnswerWithin(int ms)
{
    const int seconds = std::max(1, (ms + 999) / 1000);
    return QStringLiteral("nenhuma resposta em %1 %2.")
        .arg(seconds)
        .arg(seconds == 1 ? QStringLiteral("segundo") : QStringLiteral("segundos"));
}

namespace {
// The job as the user finds it in the print queue: its number, and its name when it has one.
QString namedJob(int jobId, const QString &name)
{
    return name.isEmpty() ? QStringLiteral("O trabalho nº %1").arg(jobId)
                          : QStringLiteral("O trabalho nº %1 (\"%2\")").arg(jobId).arg(name);
}
QString ofQueue(const QString &destination)
{
    return destination.isEmpty() ? QString() : QStringLiteral(" da impressora \"%1\"").arg(destination);
}
} // namespace

QString jobMayRemain(const QString &destination, int jobId, const QString &name)
{
    return namedJob(jobId, name) +
           QStringLiteral(
               " pode ter ficado na fila de impressão%1; confira a fila e cancele-o antes de imprimir de novo.")
               .arg(ofQueue(destination));
}

QString jobMayHavePrinted(const QString &destination, int jobId, const QString &name, const QString &reason)
{
    const QString why = reason.trimmed().isEmpty() ? QStringLiteral("nenhuma resposta.") : reason.trimmed();
    return namedJob(jobId, name) + ofQueue(destination) +
           QStringLiteral(" pode ter sido impresso: o serviço de impressão não confirmou o que fez com ele.\n"
                          "Antes de imprimir de novo, confira o que saiu na impressora e se o trabalho ainda está "
                          "na fila de impressão.\nMotivo: ") +
           why;
}

QString jobName(const QString &title)
{
    QString name;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < title.size();) {
        const qsizetype width =
            title[i].isHighSurrogate() && i + 1 < title.size() && title[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character =
            width == 1 && title[i].category() == QChar::Other_Control ? QStringLiteral(" ") : title.mid(i, width);
        bytes += character.toUtf8().size();
        if (bytes > kJobNameBytes)
            break;
        name += character;
        i += width;
    }
    return name;
}

void setJobStepSeam(JobStepSeam seam) { stepSeam() = std::move(seam); }

// The job's conversation with the print system, shared by the job and its thread: the connection
// (the thread's alone), the destination found and the job's number once the print system gave
// them, and the first step that failed.
struct SpoolerJob::Conversation {
    std::unique_ptr<cups::Link> link;
    cups::Destination destination; // set before the job's number
    std::atomic<int> job{0};

    std::mutex mutex;
    std::optional<cups::Outcome> failure;
    bool settled = false; // the job has told what became of it: nothing is left to put right

    bool failed()
    {
        const std::lock_guard lock(mutex);
        return failure.has_value();
    }
    std::optional<cups::Outcome> firstFailure()
    {
        const std::lock_guard lock(mutex);
        return failure;
    }
    void failWith(const cups::Outcome &outcome)
    {
        const std::lock_guard lock(mutex);
        if (!failure)
            failure = outcome;
    }
    void markSettled()
    {
        const std::lock_guard lock(mutex);
        settled = true;
    }

    // On the job's thread, once the step the job gave up on has ended: the job, unless the print
    // system already answered for it, is settled now that the print system answers (or has gone
    // for good), and the connection goes.
    void settleLate()
    {
        bool open = false;
        {
            const std::lock_guard lock(mutex);
            open = !settled;
        }
        if (open && job > 0)
            cups::settleJob(destination, job, printWaits().answerMs, kLateAnswerSeconds);
        link.reset();
    }
};

SpoolerJob::SpoolerJob(const SpoolOptions &options)
    : options_(options), conversation_(std::make_shared<Conversation>()), line_(std::make_unique<CallLine>())
{
    const QString destination = options.destination;
    const QByteArray name = jobName(options.title).toUtf8();
    QList<std::pair<QByteArray, QByteArray>> settings = jobOptions(options);
    settings.removeIf([](const auto &option) { return option.first == kHoldUntil; });
    settings.append(std::pair<QByteArray, QByteArray>(kHoldUntil, kHeld));
    const char *format = options.raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
    const int connectMs = printWaits().answerMs;
    post(JobStep::Create, 0, [=](Conversation &c) -> cups::Outcome {
        c.link = std::make_unique<cups::Link>(connectMs, kLateAnswerSeconds);
        cups::Destination found;
        const cups::Outcome where = cups::findDestination(*c.link, destination, found);
        if (!where.answered())
            return where;
        c.destination = found;
        ipp_t *create = cups::requestFor(IPP_OP_CREATE_JOB, c.destination);
        if (!name.isEmpty())
            ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, name.constData());
        cups_option_t *list = nullptr;
        int count = 0;
        for (const auto &[option, value] : settings)
            count = cupsAddOption(option.constData(), value.constData(), count, &list);
        cupsEncodeOptions2(create, count, list, IPP_TAG_OPERATION);
        cupsEncodeOptions2(create, count, list, IPP_TAG_JOB);
        cupsFreeOptions(count, list);
        ipp_t *response = nullptr;
        const cups::Outcome created = c.link->ask(create, c.destination.resource, &response);
        if (ipp_attribute_t *id = created.answered() ? ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr)
            c.job = ippGetInteger(id, 0);
        ippDelete(response);
        if (!created.answered())
            return created;
        if (c.job <= 0)
            return {cups::Outcome::Refused, QStringLiteral("o serviço de impressão não deu número ao trabalho.")};
        ipp_t *document = cups::requestFor(IPP_OP_SEND_DOCUMENT, c.destination);
        ippAddInteger(document, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", c.job);
        if (!name.isEmpty())
            ippAddString(document, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, name.constData());
        ippAddString(document, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, format);
        ippAddBoolean(document, IPP_TAG_OPERATION, "last-document", 1);
        return c.link->begin(document, c.destination.resource);
    });
    await(-1);
}

SpoolerJob::~SpoolerJob()
{
    // A document cut short (its maker failed) is never printed in part.
    if (!finished_)
        dbf::cleanUp([this] { abandon(QStringLiteral("O documento não chegou ao fim.")); });
}

void SpoolerJob::post(JobStep step, int piece, std::function<cups::Outcome(Conversation &)> work, qint64 weight)
{
    if (stepSeam())
        stepSeam()(step, piece);
    line_->post(
        [conversation = conversation_, work = std::move(work)] {
            // A step after one that failed has nothing to go on.
            if (conversation->failed())
                return;
            const cups::Outcome outcome = work(*conversation);
            if (!outcome.answered())
                conversation->failWith(outcome);
        },
        weight);
}

void SpoolerJob::await(qint64 weight)
{
    if (givenUp_ || settled_)
        return;
    const int ms = printWaits().answerMs;
    if (!line_->await(weight, ms)) {
        // The step that runs goes on alone, and puts right what it leaves once it ends; the steps
        // after it are dropped.
        givenUp_ = true;
        line_->abandon([conversation = conversation_] { conversation->settleLate(); });
        fail(printServiceSilent(noAnswerWithin(ms)), noAnswerWithin(ms));
    } else if (const std::optional<cups::Outcome> failure = conversation_->firstFailure()) {
        fail(failureOf(*failure, options_.destination), failure->reason);
    }
    if (!answer_.accepted())
        settle();
}

void SpoolerJob::fail(const QString &problem, const QString &reason)
{
    if (!answer_.accepted())
        return;
    answer_.problem = problem;
    reason_ = reason;
}

void SpoolerJob::settle()
{
    if (settled_)
        return;
    settled_ = true;
    const int job = conversation_->job;
    if (job <= 0)
        return; // the print system gave the job no number: it has nothing of ours to print
    const cups::Destination destination = conversation_->destination;
    const int ms = printWaits().cancelMs;
    const cups::JobFate fate =
        awaitPrintCall([destination, job, ms] { return cups::settleJob(destination, job, ms, ms / 1000.0); }, ms)
            .value_or(cups::JobFate::Unknown);
    if (fate != cups::JobFate::Unknown)
        conversation_->markSettled();
    const QString queue = QString::fromUtf8(destination.name);
    const QString name = jobName(options_.title);
    switch (fate) {
    case cups::JobFate::Printed: answer_ = SpoolAnswer{job, {}}; break;
    case cups::JobFate::NotPrinted: break; // as the failure said
    case cups::JobFate::Begun:
        answer_.problem = jobMayHavePrinted(
            queue, job, name, QStringLiteral("o trabalho foi interrompido depois de ir para a impressora."));
        answer_.mayHavePrinted = true;
        break;
    case cups::JobFate::Unknown:
        if (released_) {
            answer_.problem = jobMayHavePrinted(queue, job, name, reason_);
            answer_.mayHavePrinted = true;
        } else {
            // Held, it prints nothing until someone releases it.
            answer_.problem += u'\n' + jobMayRemain(queue, job, name);
        }
        break;
    }
}

bool SpoolerJob::write(const QByteArray &bytes)
{
    if (!answer_.accepted() || finished_ || settled_)
        return false;
    if (!bytes.isEmpty()) {
        post(
            JobStep::Piece, ++pieces_, [bytes](Conversation &c) { return c.link->send(bytes); }, bytes.size());
        await(kWaitingBytes);
    }
    return answer_.accepted() && !settled_;
}

SpoolAnswer SpoolerJob::finish()
{
    if (finished_)
        return answer_;
    finished_ = true;
    if (answer_.accepted() && !settled_) {
        post(JobStep::End, pieces_, [](Conversation &c) { return c.link->end(); });
        await(-1);
    }
    if (answer_.accepted() && !settled_) {
        // The hold the printer dialog chose, if any, replaces the program's own.
        QByteArray hold = kNoHold;
        for (const auto &[option, value] : options_.dialogOptions)
            if (option.toUtf8() == kHoldUntil)
                hold = value.toUtf8();
        if (hold != kHeld) {
            released_ = true;
            post(JobStep::Release, pieces_, [hold](Conversation &c) {
                ipp_t *request =
                    cups::requestFor(hold == kNoHold ? IPP_OP_RELEASE_JOB : IPP_OP_SET_JOB_ATTRIBUTES, c.destination);
                ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", c.job);
                // A time of day ("23:45") is a name to the scheduler, which refuses it as a keyword.
                if (hold != kNoHold)
                    ippAddString(request, IPP_TAG_JOB,
                                 hold.front() >= '0' && hold.front() <= '9' ? IPP_TAG_NAME : IPP_TAG_KEYWORD,
                                 kHoldUntil, nullptr, hold.constData());
                return c.link->ask(request, c.destination.resource);
            });
            await(-1);
        }
    }
    if (answer_.accepted() && answer_.jobId == 0)
        answer_.jobId = conversation_->job;
    // The job's thread ends after its last step; the connection goes with it, unless a step given
    // up on still holds it.
    line_.reset();
    conversation_.reset();
    return answer_;
}

void SpoolerJob::abandon(const QString &problem)
{
    // The pieces not yet sent go; the job is settled as any failed one.
    if (!givenUp_ && line_)
        line_->abandon([] {});
    fail(problem, {});
    settle();
    finish();
}

SpoolAnswer submitToSpooler(const SpoolOptions &options, const QString &file)
{
    QFile in(file);
    const auto unreadable = [&] {
        return jobRefused(options.destination,
                          QStringLiteral("Não foi possível ler o arquivo de impressão: %1").arg(in.errorString()));
    };
    if (!in.open(QIODevice::ReadOnly))
        return SpoolAnswer{0, unreadable()};
    SpoolerJob job(options);
    while (!in.atEnd()) {
        const QByteArray piece = in.read(kFilePiece);
        if (piece.isEmpty() && in.error() != QFileDevice::NoError)
            job.abandon(unreadable());
        if (!job.write(piece))
            break;
    }
    return job.finish();
}

void setPrintServiceSeam(std::function<PrintService()> seam) { serviceSeam() = std::move(seam); }

PrintService askPrintService()
{
    if (serviceSeam())
        return serviceSeam()();
    const int ms = printWaits().probeMs;
    const std::optional<PrintService> asked = awaitPrintCall(
        [ms] {
            cups::Link link(ms, ms / 1000.0);
            ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
            ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", 1);
            ipp_t *response = nullptr;
            const cups::Outcome asked = link.ask(request, "/", &response);
            PrintService out;
            if (asked.answered())
                out.answer = ippFindAttribute(response, "printer-name", IPP_TAG_NAME) ? PrintService::HasPrinter
                                                                                      : PrintService::NoPrinter;
            else if (asked.status == IPP_STATUS_ERROR_NOT_FOUND)
                out.answer = PrintService::NoPrinter; // the scheduler's word for a list without printers
            else
                out.problem = failureOf(asked, {});
            ippDelete(response);
            return out;
        },
        ms);
    return asked.value_or(PrintService{PrintService::Failed, printServiceSilent(noAnswerWithin(ms))});
}

} // namespace kit
