// The update check: is a newer version published, may it be installed over this one, download its
// installer, verify it, start it and end the program.
//   NOVAS_VERSOES   origin "Utilitarios" from the menu; empty at start-up, where "N" in
//                   AMB_MOSTRARNVERSAO skips everything and only a newer version shows the dialog
//                   "fTela_Versoes".
//   PEGA_VERSOES    fetches the version file (only when AMB_MOSTRARNVERSAO is "S" or it comes from
//                   the menu); any failure alerts and leaves nothing newer.
//   DOWNLOADVERSAO  the download button: the two questions, the required version, the file name,
//                   DOWNLOAD.
//   DOWNLOAD        the announced size, then the dialog "fDownload", whose first painting starts
//                   DOWNLOADPROG: the transfer on a worker thread, verified before anything is
//                   started; the program ends only once the installer was started.
//   GET_FILE_SIZE   the size a HEAD request announces, 0 when unknown ("Socket error:" when no
//                   connection could be made).
//   WFPROGRESS      the progress bar's position: received / size * 100 + 1 (1 for an unknown
//                   size), at most 99.
// Nothing a request does blocks the painting; the buttons rest disabled while one runs.
#pragma once

#include "platform/text/date.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace kit {
class Dialog;
}

namespace utilities {

struct VersionCheck {
    text::Date programDate;
    QString newestText;
    text::Date newestDate;
    bool newer = false;
};

void NOVAS_VERSOES(const QString &origin = QString());
VersionCheck PEGA_VERSOES(const QString &origin, text::Date programDate);
void DOWNLOADVERSAO(const VersionCheck &check);
void DOWNLOAD(const std::string &url, const std::string &installerName, const QString &file);
std::uint64_t GET_FILE_SIZE(const std::string &url);
int WFPROGRESS(std::uint64_t received, std::uint64_t size);

// What the update check hands to the desktop and how it ends the program; tests replace them.
struct UpdateHooks {
    std::function<bool(const QString &installerPath)> startInstaller; // true when it started
    std::function<void(const QString &address)> openPage;
    std::function<void()> quit; // FQUIT
};
UpdateHooks &updateHooks();

} // namespace utilities
