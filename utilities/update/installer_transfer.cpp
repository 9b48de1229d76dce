#include "utilities/update/installer_transfer.h"

#include "utilities/update/installer_signature.h"
#include "utilities/update/update_server.h"

#include <QSaveFile>

namespace utilities {

bool receiveVerifiedInstaller(const InstallerRequest &request, const HttpProgress &progress,
                              const std::atomic<bool> *cancel)
{
    // QSaveFile writes beside the target and discards its temporary file unless committed.
    QSaveFile file(request.path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    Sha256 digest;
    const HttpSink sink = [&file, &digest](const char *data, std::size_t size) {
        digest.add(data, size);
        return file.write(data, qint64(size)) == qint64(size);
    };
    if (!httpGet(request.url, installerLimits(request.settings), sink, progress, cancel).ok())
        return false;
    std::string signature;
    if (!httpGetText(UpdateServer::signatureUrl(request.url), smallTextLimits(request.settings), signature).ok())
        return false;
    const std::string statement = installerStatement(request.installerName, digest.hex());
    if (!verifyInstallerSignature(statement, signature, request.settings.updatePublicKey))
        return false;
    if (cancel && cancel->load())
        return false;
    return file.commit();
}

InstallerTransfer::InstallerTransfer(InstallerRequest request) : request_(std::move(request)) { poll_.setInterval(50); }

InstallerTransfer::~InstallerTransfer()
{
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
}

void InstallerTransfer::start(std::function<void(std::uint64_t)> progress, std::function<void(bool)> finished)
{
    if (running_ || worker_.joinable())
        return;
    running_ = true;
    prepareHttp();
    QObject::connect(&poll_, &QTimer::timeout, this, [this, progress] {
        const std::uint64_t now = received_;
        if (now != shown_ && progress) {
            shown_ = now;
            progress(now);
        }
    });
    poll_.start();
    worker_ = std::thread([this, finished, progress] {
        const bool ok = receiveVerifiedInstaller(
            request_, [this](std::uint64_t received) { received_ = received; }, &cancel_);
        QMetaObject::invokeMethod(
            this,
            [this, ok, finished, progress] {
                worker_.join();
                poll_.stop();
                running_ = false;
                if (progress && received_ != shown_)
                    progress(shown_ = received_);
                if (finished)
                    finished(ok);
            },
            Qt::QueuedConnection);
    });
}

} // namespace utilities
