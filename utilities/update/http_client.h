// Plain HTTP requests of the update check, through libcurl. Blocking: run them off the GUI thread
// (background.h). Only http and https are spoken, redirects are not followed, and a request
// counts only when the server answered 200: an error page is never taken for a body. Every
// request has a connection and a total time-out, and may have a low-speed limit; a body longer
// than maxBytes fails the request.
//   httpGet        streams the body to the sink (which may refuse a block, failing the request),
//                  reports the bytes received so far, and stops when cancel becomes true.
//   httpGetText    the whole body in memory.
//   httpHeadSize   the size a HEAD request announces (Content-Length), 0 when none is announced.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace utilities {

struct HttpLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 20000;
    // Fail when fewer than lowSpeedBytesPerSecond arrive each second for lowSpeedSeconds in a row
    // (0: only the total time-out).
    long lowSpeedBytesPerSecond = 0;
    long lowSpeedSeconds = 0;
    std::uint64_t maxBytes = 4096;
};

enum class HttpFailure {
    None,
    NoConnection, // nothing answered: the host unknown or unreachable, or silent past a time-out
    Status,       // an answer other than 200
    TooLarge,     // a body beyond maxBytes
    Refused,      // the sink refused a block, or the request was cancelled
    Transfer,     // any other failure of the transfer
};

struct HttpReply {
    HttpFailure failure = HttpFailure::Transfer;
    long status = 0;
    int curlCode = 0;  // libcurl's code (CURLcode) of what failed, 0 when libcurl did not fail
    std::string error; // libcurl's own description, in English (core/errors/transfer_error_text.h tells the user)
    bool ok() const { return failure == HttpFailure::None; }
};

using HttpSink = std::function<bool(const char *data, std::size_t size)>;
using HttpProgress = std::function<void(std::uint64_t received)>;

HttpReply httpGet(const std::string &url, const HttpLimits &limits, const HttpSink &sink,
                  const HttpProgress &progress = {}, const std::atomic<bool> *cancel = nullptr);
HttpReply httpGetText(const std::string &url, const HttpLimits &limits, std::string &body);

struct HttpSize {
    HttpReply reply;
    std::uint64_t size = 0;
};
HttpSize httpHeadSize(const std::string &url, const HttpLimits &limits);

// libcurl's global start; call it on the GUI thread before the first request of a worker.
void prepareHttp();

} // namespace utilities
