#include "platform/kit/printer/print_spooler.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cups/cups.h>

#include <chrono>
#include <future>

namespace kit {

namespace {

// A print system that takes longer than this to connect, or to take or answer a piece, is taken
// as gone.
constexpr int kConnectMs = 30000;
constexpr double kTimeoutSeconds = 60;
// Files go to the print system in pieces of this size.
constexpr qint64 kFilePiece = 64 * 1024;

// Runs call on a thread of its own and waits for it; on the program's own thread the windows
// repaint meanwhile.
template <class Call> auto onItsOwnThread(Call call) -> decltype(call())
{
    auto result = std::async(std::launch::async, std::move(call));
    QCoreApplication *app = QCoreApplication::instance();
    const bool ours = app && QThread::currentThread() == app->thread();
    while (result.wait_for(std::chrono::milliseconds(ours ? 20 : 1000)) != std::future_status::ready)
        if (ours)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return result.get();
}

// The print system's words for the last failure of this thread's calls.
QString lastReason() { return QString::fromUtf8(cupsLastErrorString()); }

// The last failure of this thread's calls, as the user is told it.
QString lastFailure(const QString &destination)
{
    return cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ? printServiceSilent(lastReason())
                                                                   : jobRefused(destination, lastReason());
}

bool succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_CONFLICTING; }

http_t *connectToPrintService()
{
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr);
    if (http)
        httpSetTimeout(http, kTimeoutSeconds, nullptr, nullptr);
    return http;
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
    return QStringLiteral("O serviço de impressão não respondeu; nada foi impresso.\nMotivo: ") + why;
}

// The job's conversation with the print system: its connection, destination and number.
struct SpoolerJob::Connection {
    http_t *http = nullptr;
    cups_dest_t *dest = nullptr;
    cups_dinfo_t *info = nullptr;
    int job = 0;

    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection()
    {
        if (info)
            cupsFreeDestInfo(info);
        if (dest)
            cupsFreeDests(1, dest);
        if (http)
            httpClose(http);
    }

    // Connects, finds the destination, creates the job and starts its one document; the failure
    // as the user is told it, or nothing.
    QString open(const SpoolOptions &options)
    {
        http = connectToPrintService();
        if (!http)
            return printServiceSilent(lastReason());
        const QByteArray name = options.destination.toUtf8();
        dest = cupsGetNamedDest(http, name.isEmpty() ? nullptr : name.constData(), nullptr);
        if (!dest)
            return lastFailure(options.destination);
        info = cupsCopyDestInfo(http, dest);
        if (!info)
            return lastFailure(options.destination);
        cups_option_t *list = nullptr;
        int count = 0;
        for (const auto &[option, value] : jobOptions(options))
            count = cupsAddOption(option.constData(), value.constData(), count, &list);
        const QByteArray title = options.title.toUtf8();
        const ipp_status_t created = cupsCreateDestJob(http, dest, info, &job, title.constData(), count, list);
        cupsFreeOptions(count, list);
        if (!succeeded(created) || job <= 0)
            return lastFailure(options.destination);
        const char *format = options.raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
        if (cupsStartDestDocument(http, dest, info, job, title.constData(), format, 0, nullptr, 1) !=
            HTTP_STATUS_CONTINUE)
            return cancelled(options.destination);
        return {};
    }

    QString write(const QByteArray &bytes, const QString &destination)
    {
        if (cupsWriteRequestData(http, bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE)
            return cancelled(destination);
        return {};
    }

    QString finish(const QString &destination)
    {
        if (!succeeded(cupsFinishDestDocument(http, dest, info)))
            return cancelled(destination);
        return {};
    }

    // The failure as the user is told it, once the job it leaves is cancelled.
    QString cancelled(const QString &destination)
    {
        const QString problem = lastFailure(destination);
        cancel();
        return problem;
    }

    void cancel()
    {
        if (job > 0)
            cupsCancelDestJob(http, dest, job);
        job = 0;
    }
};

SpoolerJob::SpoolerJob(const SpoolOptions &options) : options_(options), cups_(std::make_unique<Connection>())
{
    fail(onItsOwnThread([this] { return cups_->open(options_); }));
}

SpoolerJob::~SpoolerJob()
{
    if (!finished_)
        finish();
}

void SpoolerJob::fail(const QString &problem)
{
    if (answer_.accepted())
        answer_.problem = problem;
}

bool SpoolerJob::write(const QByteArray &bytes)
{
    if (!answer_.accepted() || finished_)
        return false;
    if (!bytes.isEmpty())
        fail(onItsOwnThread([this, &bytes] { return cups_->write(bytes, options_.destination); }));
    return answer_.accepted();
}

SpoolAnswer SpoolerJob::finish()
{
    if (finished_)
        return answer_;
    finished_ = true;
    if (answer_.accepted())
        fail(onItsOwnThread([this] { return cups_->finish(options_.destination); }));
    if (answer_.accepted())
        answer_.jobId = cups_->job;
    // The connection goes now, with a job given up; the answer stays.
    onItsOwnThread([this] {
        if (!answer_.accepted())
            cups_->cancel();
        cups_.reset();
    });
    return answer_;
}

void SpoolerJob::abandon(const QString &problem)
{
    fail(problem);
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

PrintService askPrintService()
{
    return onItsOwnThread([] {
        http_t *http = connectToPrintService();
        if (!http)
            return PrintService{PrintService::Failed, printServiceSilent(lastReason())};
        ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
        ipp_t *response = cupsDoRequest(http, request, "/");
        const ipp_status_t status = cupsLastError();
        const bool any = response && ippFindAttribute(response, "printer-name", IPP_TAG_NAME);
        PrintService out;
        if (succeeded(status))
            out.answer = any ? PrintService::HasPrinter : PrintService::NoPrinter;
        else if (status == IPP_STATUS_ERROR_NOT_FOUND)
            out.answer = PrintService::NoPrinter;
        else
            out.problem = lastFailure({});
        ippDelete(response);
        httpClose(http);
        return out;
    });
}

} // namespace kit
