// Sending Error.log to the support FTP server (host, account and password from the
// implementation settings; the password is never logged or shown).
//   errorUploadName    "ZAM__yyyymmdd__hh_mm_ss.txt" for the given moment.
//   uploadErrorLog     plain FTP, binary, the local file read in blocks of 6400 bytes (a missing
//                      local file gives an empty remote file). The transfer's result is checked:
//                      ok is true only when the server took the whole file. Blocking; run it
//                      through runUploadKeepingUiAlive from the GUI.
#pragma once

#include "core/implementation/implementation_settings.h"

#include <QDateTime>
#include <QString>

namespace core {

struct UploadResult {
    bool ok = false;
    QString error; // libcurl's description of what failed (no secrets in it)
};

QString errorUploadName(const QDateTime &when);

[[nodiscard]] UploadResult uploadErrorLog(const QString &localPath, const QString &remoteName,
                                          const ImplementationSettings &settings);

// Runs the upload on a worker thread while the GUI keeps painting.
[[nodiscard]] UploadResult runUploadKeepingUiAlive(const QString &localPath, const QString &remoteName,
                                                   const ImplementationSettings &settings);

} // namespace core
