/*
 * Downloads an installer into a whole-file writer while hashing every byte, then fetches its
 * signature, checks it against the statement for the installer's name and digest, and commits the
 * file only after that check and a last look at the cancel flag. InstallerTransfer runs this on a
 * worker thread that shares only two atomics with its owner: the received byte count and the
 * cancel flag. A 50 ms timer on the owner's thread turns the count into progress calls. The
 * worker's end is queued back to that thread, which joins the worker, stops the timer and reports
 * the outcome.
 */
#include "utilities/update/installer_transfer.h"

#include "utilities/update/installer_signature.h"
#include "utilities/update/update_server.h"

#include "platform/dbf/whole_file.h"

#include <QFile>

#include <optional>

namespace utilities {

bool receiveVerifiedInstaller(const InstallerRequest &request, const HttpProgress &progress,
                              const std::atomic<bool> *cancel)
{
    // Written whole: a download that fails, is cancelled or does not verify leaves nothing
    // behind, and one that verifies is on the disk before it may be started.
    std::optional<dbf::WholeFileWriter> file;
    try {
        // encodeName gives the path in the local file system's 8-bit encoding; a writer that
        // cannot be created returns false before any request is made.
        file.emplace(QFile::encodeName(request.path).toStdString());
    } catch (const dbf::Error &) {
        return false;
    }
    Sha256 digest;
    // Each chunk is hashed before it is written, so the digest covers exactly the bytes received;
    // a write error becomes false for the HTTP client instead of an exception on its thread.
    const HttpSink sink = [&file, &digest](const char *data, std::size_t size) {
        digest.add(data, size);
        try {
            file->write(data, size);
            return true;
        } catch (const dbf::Error &) {
            return false;
        }
    };
    // installerLimits bounds the connect time, the total time, a stalled speed and the byte count,
    // all taken from the implementation settings.
    if (!httpGet(request.url, installerLimits(request.settings), sink, progress, cancel).ok())
        return false;
    std::string signature;
    // The signature lives at the installer's URL plus ".sig" and is read under the 4096-byte
    // small-text cap.
    if (!httpGetText(UpdateServer::signatureUrl(request.url), smallTextLimits(request.settings), signature).ok())
        return false;
    // hex() ends the digest, so it is called only once the whole body has been added.
    const std::string statement = installerStatement(request.installerName, digest.hex());
    if (!verifyInstallerSignature(statement, signature, request.settings.updatePublicKey))
        return false;
    // A cancel that arrives after verification still discards the file, because commit is the only
    // step that puts it in place.
    if (cancel && cancel->load())
        return false;
    try {
        file->commit();
        return true;
    } catch (const dbf::Error &) {
        return false;
    }
}

// Progress is shown at most once per 50 ms tick, however often the worker updates the count.
InstallerTransfer::InstallerTransfer(InstallerRequest request) : request_(std::move(request)) { poll_.setInterval(50); }

InstallerTransfer::~InstallerTransfer()
{
    // The flag is set before the join so that a running receive sees the cancel through its
    // pointer and returns early, instead of holding the destructor for the whole download.
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
}

void InstallerTransfer::start(std::function<void(std::uint64_t)> progress, std::function<void(bool)> finished)
{
    // A second start is ignored while one runs, and also after the worker ends but before the
    // queued completion has joined it.
    if (running_ || worker_.joinable())
        return;
    running_ = true;
    prepareHttp();
    QObject::connect(&poll_, &QTimer::timeout, this, [this, progress] {
        // The atomic is read once per tick, and progress is called only when the count has changed
        // since it was last shown.
        const std::uint64_t now = received_;
        if (now != shown_ && progress) {
            shown_ = now;
            progress(now);
        }
    });
    poll_.start();
    // The worker touches only the two atomics; every member that is not atomic is used only on the
    // owner's thread, in the timer and in the queued completion.
    worker_ = std::thread([this, finished, progress] {
        const bool ok = receiveVerifiedInstaller(
            request_, [this](std::uint64_t received) { received_ = received; }, &cancel_);
        QMetaObject::invokeMethod(
            this,
            [this, ok, finished, progress] {
                // By now the worker has only its return left, so the join is brief; it leaves
                // worker_ unjoinable, which lets start run again and keeps the destructor from
                // joining twice.
                worker_.join();
                poll_.stop();
                running_ = false;
                // The final count is reported even when the last timer tick came before it, so the
                // bar ends on the true total.
                if (progress && received_ != shown_)
                    progress(shown_ = received_);
                if (finished)
                    finished(ok);
            },
            Qt::QueuedConnection);
    });
}

} // namespace utilities
