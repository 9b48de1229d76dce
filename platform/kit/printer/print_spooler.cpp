#include "platform/kit/printer/print_spooler.h"

#include "platform/kit/printer/cups_link.h"
#include "platform/kit/printer/print_calls.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace kit {

namespace {

// A step given up on keeps its connection this long for the print system's late answer, so that
// a job it created after all can still be cancelled.
constexpr double kLateAnswerSeconds = 300;
// Files go to the print system in pieces of this size.
constexpr qint64 kFilePiece = 64 * 1024;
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

// Cancels job over a connection of its own; true when the print system answered that it did.
bool cancelJob(const cups::Destination &destination, int job, int connectMs)
{
    cups::Link link(connectMs, kLateAnswerSeconds);
    ipp_t *request = cups::requestFor(IPP_OP_CANCEL_JOB, destination);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    return link.ask(request, destination.resource).answered();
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

QString jobMayRemain(const QString &destination, int jobId)
{
    const QString queue = destination.isEmpty() ? QString() : QStringLiteral(" da impressora \"%1\"").arg(destination);
    return QStringLiteral("O trabalho nº %1 pode ter ficado na fila de impressão%2; confira a fila e cancele-o "
                          "antes de imprimir de novo.")
        .arg(jobId)
        .arg(queue);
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

// The job's conversation with the print system, shared by the job and the thread of the step that
// runs: the connection, the destination found and the job's number once the print system gave it.
struct SpoolerJob::Conversation {
    std::unique_ptr<cups::Link> link;
    cups::Destination destination;
    std::atomic<int> job{0};

    std::mutex mutex;
    bool stepRunning = false;
    bool givenUp = false; // the job waits no more for the step that runs

    // On the step's thread, as it ends: a step given up on cancels the job it leaves, now that the
    // print system answers (or has gone for good), and lets its connection go.
    void stepEnded()
    {
        std::unique_lock lock(mutex);
        stepRunning = false;
        if (!givenUp)
            return;
        lock.unlock();
        if (job > 0)
            cancelJob(destination, job, printWaits().answerMs);
        link.reset();
    }
};

SpoolerJob::SpoolerJob(const SpoolOptions &options) : options_(options), conversation_(std::make_shared<Conversation>())
{
    const QString destination = options.destination;
    const QByteArray name = jobName(options.title).toUtf8();
    QList<std::pair<QByteArray, QByteArray>> settings = jobOptions(options);
    settings.removeIf([](const auto &option) { return option.first == kHoldUntil; });
    settings.append(std::pair<QByteArray, QByteArray>(kHoldUntil, kHeld));
    const char *format = options.raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
    const int connectMs = printWaits().answerMs;
    run(JobStep::Create, 0, [=](Conversation &c) -> QString {
        c.link = std::make_unique<cups::Link>(connectMs, kLateAnswerSeconds);
        const cups::Outcome found = cups::findDestination(*c.link, destination, c.destination);
        if (!found.answered())
            return failureOf(found, destination);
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
            return failureOf(created, destination);
        if (c.job <= 0)
            return jobRefused(destination, QStringLiteral("o serviço de impressão não deu número ao trabalho."));
        ipp_t *document = cups::requestFor(IPP_OP_SEND_DOCUMENT, c.destination);
        ippAddInteger(document, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", c.job);
        if (!name.isEmpty())
            ippAddString(document, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, name.constData());
        ippAddString(document, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, format);
        ippAddBoolean(document, IPP_TAG_OPERATION, "last-document", 1);
        return failureOf(c.link->begin(document, c.destination.resource), destination);
    });
}

SpoolerJob::~SpoolerJob()
{
    if (!finished_)
        finish();
}

void SpoolerJob::run(JobStep step, int piece, std::function<QString(Conversation &)> work)
{
    if (stepSeam())
        stepSeam()(step, piece);
    const std::shared_ptr<Conversation> conversation = conversation_;
    {
        const std::lock_guard lock(conversation->mutex);
        conversation->stepRunning = true;
    }
    const int ms = printWaits().answerMs;
    const std::optional<QString> problem = awaitPrintCall(
        [conversation, work = std::move(work)] {
            QString failure = work(*conversation);
            conversation->stepEnded();
            return failure;
        },
        ms);
    if (problem) {
        fail(*problem);
    } else {
        // A step that still runs goes on alone and puts right what it leaves; the job touches its
        // connection no more. What it knows of the job so far is all the job needs to cancel it.
        bool running = false;
        {
            const std::lock_guard lock(conversation->mutex);
            conversation->givenUp = true;
            running = conversation->stepRunning;
        }
        if (running) {
            auto left = std::make_shared<Conversation>();
            left->job = conversation->job.load();
            if (left->job > 0) // its destination was found before the job was created
                left->destination = conversation->destination;
            conversation_ = std::move(left);
        }
        fail(printServiceSilent(noAnswerWithin(ms)));
    }
    if (!answer_.accepted())
        cancelLeftJob();
}

void SpoolerJob::fail(const QString &problem)
{
    if (answer_.accepted())
        answer_.problem = problem;
}

void SpoolerJob::cancelLeftJob()
{
    const int job = conversation_->job.exchange(0);
    if (job <= 0)
        return;
    const cups::Destination destination = conversation_->destination;
    const int ms = printWaits().cancelMs;
    const std::optional<bool> cancelled =
        awaitPrintCall([destination, job, ms] { return cancelJob(destination, job, ms); }, ms);
    if (!cancelled.value_or(false))
        answer_.problem += u'\n' + jobMayRemain(QString::fromUtf8(destination.name), job);
}

bool SpoolerJob::write(const QByteArray &bytes)
{
    if (!answer_.accepted() || finished_)
        return false;
    if (!bytes.isEmpty()) {
        const QString destination = options_.destination;
        run(JobStep::Piece, ++pieces_,
            [bytes, destination](Conversation &c) { return failureOf(c.link->send(bytes), destination); });
    }
    return answer_.accepted();
}

SpoolAnswer SpoolerJob::finish()
{
    if (finished_)
        return answer_;
    finished_ = true;
    const QString destination = options_.destination;
    if (answer_.accepted())
        run(JobStep::End, pieces_, [destination](Conversation &c) { return failureOf(c.link->end(), destination); });
    if (answer_.accepted()) {
        // The hold the printer dialog chose, if any, replaces the program's own.
        QByteArray hold = kNoHold;
        for (const auto &[option, value] : options_.dialogOptions)
            if (option.toUtf8() == kHoldUntil)
                hold = value.toUtf8();
        if (hold != kHeld)
            run(JobStep::Release, pieces_, [destination, hold](Conversation &c) {
                ipp_t *request =
                    cups::requestFor(hold == kNoHold ? IPP_OP_RELEASE_JOB : IPP_OP_SET_JOB_ATTRIBUTES, c.destination);
                ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", c.job);
                // A time of day ("23:45") is a name to the scheduler, which refuses it as a keyword.
                if (hold != kNoHold)
                    ippAddString(request, IPP_TAG_JOB,
                                 hold.front() >= '0' && hold.front() <= '9' ? IPP_TAG_NAME : IPP_TAG_KEYWORD,
                                 kHoldUntil, nullptr, hold.constData());
                return failureOf(c.link->ask(request, c.destination.resource), destination);
            });
    }
    if (answer_.accepted())
        answer_.jobId = conversation_->job;
    // The connection goes now, unless a step given up on still holds it.
    conversation_.reset();
    return answer_;
}

void SpoolerJob::abandon(const QString &problem)
{
    fail(problem);
    cancelLeftJob();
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
