// Receiving the installer. receiveVerifiedInstaller (blocking) writes the body into a temporary
// file beside the chosen one while hashing it, fetches the signature published beside the
// installer, verifies it against the pinned key and only then renames the file into place. Any
// failure, a cancel included, leaves no file behind and the chosen name untouched.
// InstallerTransfer runs it on a worker thread: progress and the outcome reach the GUI thread
// through its event loop; destroying a running transfer cancels it and waits for the worker.
#pragma once

#include "core/implementation/implementation_settings.h"
#include "utilities/update/http_client.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace utilities {

struct InstallerRequest {
    std::string url;           // the installer on the server
    std::string installerName; // its name there, bound by the signature
    QString path;              // where the user chose to save it
    core::ImplementationSettings settings;
};

bool receiveVerifiedInstaller(const InstallerRequest &request, const HttpProgress &progress = {},
                              const std::atomic<bool> *cancel = nullptr);

class InstallerTransfer : public QObject {
  public:
    explicit InstallerTransfer(InstallerRequest request);
    ~InstallerTransfer() override;

    // progress(received bytes) and finished(ok) run on the GUI thread.
    void start(std::function<void(std::uint64_t)> progress, std::function<void(bool)> finished);
    bool running() const { return running_; }

  private:
    InstallerRequest request_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<std::uint64_t> received_{0};
    std::uint64_t shown_ = 0;
    bool running_ = false;
    QTimer poll_;
};

} // namespace utilities
