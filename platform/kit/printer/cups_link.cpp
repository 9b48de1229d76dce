#include "platform/kit/printer/cups_link.h"

#include <cerrno>
#include <cstring>

namespace kit::cups {

namespace {

// A password asked for by the print system is never typed on a terminal the program may not have:
// the request goes without it and is refused.
const char *noPassword(const char *, http_t *, const char *, const char *, void *) { return nullptr; }

bool successful(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// The response goes to the caller who asked for it, else away.
void handOver(ipp_t *answer, ipp_t **response)
{
    if (response)
        *response = answer;
    else
        ippDelete(answer);
}

// The library's words for the last failure of this thread's calls, when they say one.
QString libraryReason()
{
    return successful(cupsLastError()) ? QString() : QString::fromUtf8(cupsLastErrorString()).trimmed();
}

} // namespace

QString silentReason(http_t *http)
{
    const int error = http ? httpError(http) : 0;
    if (error == 0)
        return QStringLiteral("a conexão terminou sem resposta.");
    return QString::fromLocal8Bit(std::strerror(error));
}

Link::Link(int connectMs, double waitSeconds)
{
    cupsSetPasswordCB2(noPassword, nullptr);
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, connectMs, nullptr);
    if (!http_) {
        const QString reason = libraryReason();
        connection_ = {Outcome::Silent, reason.isEmpty() ? QString::fromLocal8Bit(std::strerror(errno)) : reason};
        return;
    }
    httpSetTimeout(http_, waitSeconds, nullptr, nullptr);
    connection_ = {Outcome::Answered, {}};
}

Link::~Link()
{
    if (http_)
        httpClose(http_);
}

Outcome Link::outcomeOf(ipp_t *response) const
{
    if (response) {
        const ipp_status_t status = ippGetStatusCode(response);
        if (successful(status))
            return {Outcome::Answered, {}, status};
        ipp_attribute_t *message = ippFindAttribute(response, "status-message", IPP_TAG_TEXT);
        const char *words = message ? ippGetString(message, 0, nullptr) : nullptr;
        return {Outcome::Refused, QString::fromUtf8(words ? words : ippErrorString(status)), status};
    }
    // No IPP response: a status left by an earlier request of this connection is a success, never
    // a refusal.
    return outcomeOf(httpGetStatus(http_));
}

Outcome Link::outcomeOf(http_status_t status) const
{
    if (status >= HTTP_STATUS_BAD_REQUEST)
        return {Outcome::Refused, QString::fromUtf8(httpStatus(status))};
    return {Outcome::Silent, silentReason(http_)};
}

Outcome Link::ask(ipp_t *request, const QByteArray &resource, ipp_t **response)
{
    if (!http_) {
        ippDelete(request);
        return connection_;
    }
    ipp_t *answer = cupsDoRequest(http_, request, resource.constData());
    const Outcome out = outcomeOf(answer);
    handOver(answer, response);
    return out;
}

Outcome Link::begin(ipp_t *request, const QByteArray &resource)
{
    if (!http_) {
        ippDelete(request);
        return connection_;
    }
    resource_ = resource;
    const http_status_t status = cupsSendRequest(http_, request, resource.constData(), CUPS_LENGTH_VARIABLE);
    ippDelete(request);
    if (status == HTTP_STATUS_CONTINUE)
        return {Outcome::Answered, {}};
    if (status == HTTP_STATUS_OK) // answered before any data: read why
        return end();
    return outcomeOf(status);
}

Outcome Link::send(const QByteArray &bytes)
{
    if (!http_)
        return connection_;
    const http_status_t status = cupsWriteRequestData(http_, bytes.constData(), size_t(bytes.size()));
    if (status == HTTP_STATUS_CONTINUE)
        return {Outcome::Answered, {}};
    if (status == HTTP_STATUS_OK) {
        // The scheduler answered before the document's end: whatever it says, the document is cut.
        const Outcome early = end();
        if (!early.answered())
            return early;
        return {Outcome::Refused, QStringLiteral("o serviço de impressão encerrou o recebimento antes do fim.")};
    }
    return outcomeOf(status);
}

Outcome Link::end(ipp_t **response)
{
    if (!http_)
        return connection_;
    ipp_t *answer = cupsGetResponse(http_, resource_.constData());
    const Outcome out = outcomeOf(answer);
    if (answer && httpGetState(http_) != HTTP_STATE_WAITING)
        httpFlush(http_);
    handOver(answer, response);
    return out;
}

ipp_t *requestFor(ipp_op_t operation, const Destination &destination)
{
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, destination.uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

Outcome findDestination(Link &link, const QString &name, Destination &out)
{
    if (!link.connection().answered())
        return link.connection();
    QByteArray queue = name.section(u'/', 0, 0).toUtf8();
    if (queue.isEmpty()) {
        cups_dest_t *dest = cupsGetNamedDest(link.http(), nullptr, nullptr);
        if (!dest) {
            // The library says why in the thread's last error; a scheduler that answered that it
            // has no default destination refused, anything else did not answer.
            const QString reason = libraryReason();
            if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
                return {Outcome::Refused, reason};
            return {Outcome::Silent, reason.isEmpty() ? silentReason(link.http()) : reason};
        }
        queue = dest->name;
        cupsFreeDests(1, dest);
    }
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.constData());
    const QByteArray assembled(uri);
    out = {queue, assembled, assembled.mid(assembled.indexOf("/printers/"))};
    return {Outcome::Answered, {}};
}

} // namespace kit::cups
