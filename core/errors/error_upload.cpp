#include "core/errors/error_upload.h"

#include "core/errors/transfer_error_text.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QThread>

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace core {
namespace {

constexpr std::size_t kBlock = 6400;

struct Source {
    std::FILE *file = nullptr;
};

size_t readBlock(char *buffer, size_t size, size_t count, void *userdata)
{
    auto *src = static_cast<Source *>(userdata);
    if (!src->file)
        return 0;
    std::size_t want = size * count;
    if (want > kBlock)
        want = kBlock;
    return std::fread(buffer, 1, want, src->file);
}

bool hostIsPlain(const std::string &host)
{
    if (host.empty())
        return false;
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']'))
            return false;
    return true;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

} // namespace

QString errorUploadName(const QDateTime &when)
{
    return QStringLiteral("ZAM__") + when.date().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("__") +
           when.time().toString(QStringLiteral("HH_mm_ss")) + QStringLiteral(".txt");
}

UploadResult uploadErrorLog(const QString &localPath, const QString &remoteName, const ImplementationSettings &settings)
{
    static CurlGlobal global;
    UploadResult result;
    if (!hostIsPlain(settings.supportFtpHost)) {
        result.error = QStringLiteral("servidor de suporte inválido");
        return result;
    }
    CURL *curl = curl_easy_init();
    if (!curl) {
        result.error = QStringLiteral("libcurl indisponível");
        return result;
    }
    Source src;
    src.file = std::fopen(QFile::encodeName(localPath).constData(), "rb");

    const std::string url = "ftp://" + settings.supportFtpHost + "/" + remoteName.toStdString();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, settings.supportFtpUser.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, settings.supportFtpPassword.c_str());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readBlock);
    curl_easy_setopt(curl, CURLOPT_READDATA, &src);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode rc = curl_easy_perform(curl);
    if (src.file)
        std::fclose(src.file);
    curl_easy_cleanup(curl);

    result.ok = rc == CURLE_OK;
    if (!result.ok)
        result.error = transferErrorText(rc);
    return result;
}

UploadResult runUploadKeepingUiAlive(const QString &localPath, const QString &remoteName,
                                     const ImplementationSettings &settings)
{
    UploadResult result;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = uploadErrorLog(localPath, remoteName, settings);
        done = true;
    });
    while (!done) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QThread::msleep(10);
    }
    worker.join();
    return result;
}

} // namespace core
