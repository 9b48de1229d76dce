#include "utilities/update/http_client.h"

#include <curl/curl.h>

#include <memory>

namespace utilities {
namespace {

struct Transfer {
    const HttpLimits *limits = nullptr;
    const HttpSink *sink = nullptr;
    const HttpProgress *progress = nullptr;
    const std::atomic<bool> *cancel = nullptr;
    CURL *curl = nullptr;
    std::uint64_t received = 0;
    HttpFailure stoppedBy = HttpFailure::None;
    long status = 0;
    curl_off_t announcedLength = -1;
};

size_t receiveBlock(char *data, size_t size, size_t count, void *userdata)
{
    auto *t = static_cast<Transfer *>(userdata);
    const std::size_t bytes = size * count;
    if (t->status == 0)
        curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &t->status);
    // Not one byte of an error page reaches the sink.
    if (t->status != 200) {
        t->stoppedBy = HttpFailure::Status;
        return CURL_WRITEFUNC_ERROR;
    }
    if (t->received + bytes > t->limits->maxBytes) {
        t->stoppedBy = HttpFailure::TooLarge;
        return CURL_WRITEFUNC_ERROR;
    }
    if (t->sink && *t->sink && !(*t->sink)(data, bytes)) {
        t->stoppedBy = HttpFailure::Refused;
        return CURL_WRITEFUNC_ERROR;
    }
    t->received += bytes;
    if (t->progress && *t->progress)
        (*t->progress)(t->received);
    return bytes;
}

int checkCancel(void *userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto *t = static_cast<Transfer *>(userdata);
    if (t->cancel && t->cancel->load()) {
        t->stoppedBy = HttpFailure::Refused;
        return 1;
    }
    return 0;
}

bool nothingAnswered(CURLcode rc)
{
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR: return true;
    default: return false;
    }
}

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

HttpReply perform(const std::string &url, const HttpLimits &limits, Transfer &t, bool headOnly)
{
    HttpReply reply;
    prepareHttp();
    Easy easy(curl_easy_init(), &curl_easy_cleanup);
    if (!easy) {
        reply.curlCode = CURLE_FAILED_INIT;
        reply.error = "libcurl unavailable";
        return reply;
    }
    CURL *curl = easy.get();
    t.curl = curl;
    t.limits = &limits;
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    if (limits.lowSpeedBytesPerSecond > 0 && limits.lowSpeedSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    }
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, headOnly ? "HTTP-Get-File-Size" : "Tavrelo");
    if (headOnly) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, receiveBlock);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkCancel);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    }
    const CURLcode rc = curl_easy_perform(curl);
    reply.curlCode = rc;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &t.announcedLength);
    t.curl = nullptr;
    if (rc == CURLE_OK) {
        reply.failure = reply.status == 200 ? HttpFailure::None : HttpFailure::Status;
    } else if (t.stoppedBy != HttpFailure::None) {
        reply.failure = t.stoppedBy;
    } else if (rc == CURLE_FILESIZE_EXCEEDED) {
        reply.failure = HttpFailure::TooLarge;
    } else if (reply.status == 0 && nothingAnswered(rc)) {
        reply.failure = HttpFailure::NoConnection;
    } else {
        reply.failure = HttpFailure::Transfer;
    }
    if (!reply.ok())
        reply.error =
            errbuf[0] ? errbuf : (rc == CURLE_OK ? "HTTP " + std::to_string(reply.status) : curl_easy_strerror(rc));
    return reply;
}

} // namespace

void prepareHttp()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}

HttpReply httpGet(const std::string &url, const HttpLimits &limits, const HttpSink &sink, const HttpProgress &progress,
                  const std::atomic<bool> *cancel)
{
    Transfer t;
    t.sink = &sink;
    t.progress = &progress;
    t.cancel = cancel;
    return perform(url, limits, t, false);
}

HttpReply httpGetText(const std::string &url, const HttpLimits &limits, std::string &body)
{
    body.clear();
    std::string received;
    const HttpSink sink = [&received](const char *data, std::size_t size) {
        received.append(data, size);
        return true;
    };
    const HttpReply reply = httpGet(url, limits, sink);
    if (reply.ok())
        body = std::move(received);
    return reply;
}

HttpSize httpHeadSize(const std::string &url, const HttpLimits &limits)
{
    HttpSize result;
    Transfer t;
    result.reply = perform(url, limits, t, true);
    if (!result.reply.ok())
        return result;
    if (t.announcedLength > 0)
        result.size = static_cast<std::uint64_t>(t.announcedLength);
    return result;
}

} // namespace utilities
