/*
 * Runs the update check from the menu or at start-up. The version text is fetched behind a wait
 * box, and the versions dialog is shown from it. Its download button asks two questions, checks
 * the required version, asks for a file name and opens the download dialog. That dialog starts an
 * InstallerTransfer after its first paint, and the transfer's completion ends the dialog. Both
 * outcomes of a started installer, closing the program or staying open, go through updateHooks, so
 * tests can replace the desktop calls.
 */
#include "utilities/update/update_check.h"

#include "core/errors/transfer_error_text.h"
#include "core/implementation/implementation_settings.h"
#include "core/records/dialog_routines.h"
#include "core/settings/settings.h"
#include "core/startup/main_program.h"
#include "core/startup/screen_fonts.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/files.h"
#include "platform/kit/wait_box.h"
#include "utilities/update/background.h"
#include "utilities/update/close_refusal.h"
#include "utilities/update/installer_transfer.h"
#include "utilities/update/update_server.h"
#include "utilities/update/update_texts.h"
#include "utilities/update/version_file.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace utilities {
namespace {

namespace t = update_texts;

// Only the exact text "Utilitarios" counts as the menu; any other origin, the empty one included,
// is treated as start-up.
bool fromMenu(const QString &origin) { return origin == QLatin1String("Utilitarios"); }

// These are the control ids of the dialog "fTela_Versoes"; kBar belongs to "fDownload".
enum VersionsControl {
    kTitle = 4975,
    kNewestLabel = 4976,
    kNewest = 4977,
    kDownload = 4978,
    kSite = 4979,
    kClose = 4985
};
constexpr int kBar = 4986;

void runVersionsDialog(const VersionCheck &check)
{
    kit::Dialog dialog(QStringLiteral("fTela_Versoes"));
    dialog.setTitle(t::kVersionsCaption);
    kit::Label &title = dialog.label(kTitle);
    title.setText(t::kVersionsCaption);
    title.widget()->setFont(core::OFONTETITULO());
    dialog.label(kNewestLabel).setText(t::kNewestLabel);
    kit::Edit &newest = dialog.edit(kNewest);
    newest.setValue(check.newestText);
    newest.setEnabled(false);
    // The version shows in the dialog's font, not in the edit font.
    newest.widget()->setFont(core::OFONTEPADRAO());

    kit::Button &download = dialog.button(kDownload);
    download.setCaption(t::kDownloadButton);
    download.setBitmap(QStringLiteral("BMPDOWNLOAD"));
    // The download button starts enabled only when a newer version was found; the site button is
    // always available.
    download.setEnabled(check.newer);
    kit::Button &site = dialog.button(kSite);
    site.setCaption(t::kSiteButton);
    site.setBitmap(QStringLiteral("BMPSITE"));
    kit::Button &fechar = dialog.button(kClose);
    fechar.setCaption(t::kCloseButton);
    fechar.setBitmap(QStringLiteral("BMPFECHAR"));
    dialog.setCloseButton(kClose);

    // The refusal lives only for this click, so the dialog can be closed again once DOWNLOADVERSAO
    // returns.
    download.onClick([&] {
        // While the download runs nothing else of this dialog can act, nor can it close.
        CloseRefusal refusal(&dialog);
        for (kit::Button *b : {&download, &site, &fechar})
            b->setEnabled(false);
        // This blocks until the questions and any download dialog are done; when an installer was
        // started, quit has already been requested by then.
        DOWNLOADVERSAO(check);
        site.setEnabled(true);
        fechar.setEnabled(true);
        // The download button is re-enabled only under the same rule as when the dialog opened.
        download.setEnabled(check.newer);
    });
    site.onClick([] {
        // The settings are read at click time, so the page follows the current updateBaseUrl.
        const UpdateServer server(core::implementationSettings());
        updateHooks().openPage(QString::fromStdString(server.updatesPageUrl()));
    });
    dialog.run();
}

// Runs once, after the widget has been painted for the first time (or after a second, should the
// platform never paint it).
void afterFirstPaint(QWidget *widget, std::function<void()> task)
{
    // The watcher is parented to the widget, so it is deleted with it; done keeps the paint path
    // and the timeout path from running the task twice.
    struct Watcher : QObject {
        std::function<void()> task;
        bool done = false;
        void fire()
        {
            if (done)
                return;
            done = true;
            task();
        }
        bool eventFilter(QObject *, QEvent *e) override
        {
            // The task is deferred by a zero timer so that it runs after the paint event
            // completes, not inside it; returning false lets the paint go on.
            if (e->type() == QEvent::Paint && !done)
                QTimer::singleShot(0, this, [this] { fire(); });
            return false;
        }
    };
    auto *watcher = new Watcher;
    watcher->setParent(widget);
    watcher->task = std::move(task);
    widget->installEventFilter(watcher);
    // The fallback timer is tied to the watcher's lifetime, so it never fires for a widget that is
    // already gone.
    QTimer::singleShot(1000, watcher, [watcher] { watcher->fire(); });
}

// Where the installer is proposed: the user's download folder, or the home folder when there is
// none. Never the working folder, which is the data folder every workstation shares.
QString installerFolder()
{
    // writableLocation returns an empty string when the platform has no download folder, and the
    // folder may also not exist; both cases fall back to home.
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QFileInfo(downloads).isDir())
        return downloads;
    return QDir::homePath();
}

void DOWNLOADPROG(kit::Dialog &dialog, kit::Progress &bar, InstallerTransfer &transfer, std::uint64_t size,
                  const QString &file)
{
    // The range 0..99 matches the highest value WFPROGRESS returns.
    bar.setRange(0, 99);
    // The bar and the dialog are captured by reference, which holds because DOWNLOAD keeps them
    // and the transfer alive in its frame until dialog.run returns; both callbacks run on the GUI
    // thread.
    transfer.start([&bar, size](std::uint64_t received) { bar.setValue(WFPROGRESS(received, size)); },
                   [&dialog, file](bool ok) {
                       if (!ok) {
                           kit::msgAlert(t::kDownloadFailed, t::kInformacao);
                           dialog.end(0);
                           return;
                       }
                       kit::msgInfo(t::kDownloaded, t::kInformacao);
                       // Quitting is requested before the dialog ends with 1; when the installer
                       // cannot be started, the verified file stays where it is and the message
                       // names it.
                       if (updateHooks().startInstaller(file)) {
                           updateHooks().quit();
                           dialog.end(1);
                           return;
                       }
                       kit::msgAlert(t::kNotStarted1 + file + t::kNotStarted2, t::kInformacao);
                       dialog.end(0);
                   });
}

} // namespace

UpdateHooks &updateHooks()
{
    // Built once, on the first call; callers replace its members through the returned reference.
    static UpdateHooks hooks{
        [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); },
        [](const QString &address) { core::ABREURL(address); },
        [] { core::FQUIT(); },
    };
    return hooks;
}

int WFPROGRESS(std::uint64_t received, std::uint64_t size)
{
    if (size == 0)
        return 1; // the division rule: an unknown size gives 0
    // For example, 5000 of 20000 bytes gives 5000*100/20000 + 1 = 26, and a complete download
    // gives 101, which is clamped to 99.
    const std::uint64_t position = received * 100 / size + 1;
    return static_cast<int>(std::min<std::uint64_t>(position, 99));
}

std::uint64_t GET_FILE_SIZE(const std::string &url)
{
    if (url.empty())
        return 0;
    const core::ImplementationSettings settings = core::implementationSettings();
    HttpSize size;
    // runOffThread carries the HEAD request, and the lambda writes its result into size.
    runOffThread([&] { size = httpHeadSize(url, smallTextLimits(settings)); });
    // Only a failed connection is reported to the user; any other failure quietly yields 0, and
    // the bar then follows the unknown-size rule.
    if (size.reply.failure == HttpFailure::NoConnection)
        kit::msgInfo(t::kSocketError + QLatin1Char('\n') + core::transferErrorText(size.reply.curlCode));
    return size.size;
}

VersionCheck PEGA_VERSOES(const QString &origin, text::Date programDate)
{
    VersionCheck check;
    check.programDate = programDate;
    // At start-up nothing is fetched unless the setting is exactly "S". NOVAS_VERSOES returns
    // early only on "N", so a setting with any other value still shows the wait box but ends here
    // with nothing newer.
    if (core::amb().AMB_MOSTRARNVERSAO != QLatin1String("S") && !fromMenu(origin))
        return check;
    const core::ImplementationSettings settings = core::implementationSettings();
    std::string body;
    HttpReply reply;
    runOffThread(
        [&] { reply = httpGetText(UpdateServer(settings).versionFileUrl(), smallTextLimits(settings), body); });
    if (!reply.ok()) {
        kit::msgAlert(t::kNoVersionInfo, t::kInformacao);
        return check;
    }
    // versionText drops the line ends, and dateAtEnd reads the date from the last 8 characters of
    // the result.
    check.newestText = versionText(body);
    check.newestDate = dateAtEnd(check.newestText);
    // An empty newest date is never newer, so a version text without a valid date at its end
    // leaves the download disabled.
    check.newer = !check.newestDate.isEmpty() && check.newestDate > programDate;
    return check;
}

void NOVAS_VERSOES(const QString &origin)
{
    if (!fromMenu(origin) && core::amb().AMB_MOSTRARNVERSAO == QLatin1String("N"))
        return;
    // The program's own date comes from the last 8 characters of CVERSAO, read the same way as the
    // server's text.
    const text::Date programDate = dateAtEnd(core::amb().CVERSAO);
    VersionCheck check;
    // check is captured by reference and filled while the wait box is shown.
    kit::WaitBox::run(t::kWaitTitle, t::kWaitText, [&](kit::WaitBox &) { check = PEGA_VERSOES(origin, programDate); });
    // At start-up the dialog appears only when a newer version exists; from the menu it always
    // appears, even after a failed fetch, which leaves newestText empty and the download disabled.
    if (!fromMenu(origin) && !check.newer)
        return;
    runVersionsDialog(check);
}

void DOWNLOADVERSAO(const VersionCheck &check)
{
    if (!check.newer)
        return;
    // msgNoYes gives false for no; a no to the backup question shows the reminder and stops before
    // any request.
    if (!kit::msgNoYes(t::kBackupQuestion, t::kConfirmacao)) {
        kit::msgInfo(t::kBackupFirst, t::kInformacao);
        return;
    }
    if (!kit::msgNoYes(t::kSureQuestion, t::kInformacoes))
        return;
    const core::ImplementationSettings settings = core::implementationSettings();
    const UpdateServer server(settings);
    std::string body;
    HttpReply reply;
    runOffThread([&] { reply = httpGetText(server.requiredFileUrl(), smallTextLimits(settings), body); });
    if (!reply.ok()) {
        kit::msgAlert(t::kNoRequirementInfo, t::kInformacao);
        return;
    }
    const QString required = versionText(body);
    // When the required version's date is later than the program's, the installer is not offered,
    // and the user is sent through the updates page to the required version first.
    if (dateAtEnd(required) > check.programDate) {
        kit::msgAlert(t::kRequires1 + check.newestText + t::kRequires2 + required + t::kRequires3 + required +
                          t::kRequires4,
                      t::kInformacao);
        return;
    }
    // The proposed name comes from the validated newest date, not from the server's text.
    const QString file =
        kit::getSaveFileName(t::kSaveMask, t::kSaveTitle,
                             QDir(installerFolder()).filePath(dateName(check.newestDate) + QStringLiteral(".exe")));
    // An empty name means the save dialog was cancelled.
    if (file.isEmpty())
        return;
    // The URL and the name are both built from newestDate, so the name bound by the signature is
    // the last part of the URL.
    DOWNLOAD(server.installerUrl(check.newestDate), UpdateServer::installerName(check.newestDate), file);
}

void DOWNLOAD(const std::string &url, const std::string &installerName, const QString &file)
{
    // The size is asked before the dialog opens; 0 means unknown.
    const std::uint64_t size = GET_FILE_SIZE(url);
    kit::Dialog dialog(QStringLiteral("fDownload"));
    dialog.setTitle(t::kDownloadCaption);
    kit::Progress &bar = dialog.progress(kBar);
    bar.setRange(0, 99);
    bar.setValue(0);
    // The transfer ends the dialog itself; neither Escape nor the close box may leave it running.
    CloseRefusal refusal(&dialog);
    // The transfer is declared after the dialog and the refusal, so it is destroyed first; a
    // transfer still running then is cancelled and its worker joined before the dialog goes away.
    InstallerTransfer transfer(InstallerRequest{url, installerName, file, core::implementationSettings()});
    // The download starts only once the bar has been painted, so the dialog is on screen before
    // the first byte arrives; the finished callback ends it.
    afterFirstPaint(bar.widget(), [&] { DOWNLOADPROG(dialog, bar, transfer, size, file); });
    dialog.run();
}

} // namespace utilities
