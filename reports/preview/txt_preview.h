// TTxtPreview: the preview window of a text-mode report sent to the screen.
//
// It shows the report's pages one at a time, each read from the report file when it is shown
// (report_pages.h), so a report of thousands of pages opens at once and holds none of them, with
// a button bar, a pull-down menu, a right-click menu and keys for the first, previous, next
// and last page, a zoom, printing and closing. Printing sends chosen pages, as the raw bytes the
// text printer wrote, to the port's printer in one job (under a progress box when that takes long).
// When the window closes, the report file (REL.TXT) is erased.
//
// SETMTXTPREVIEW sets the defaults every report sets first; TXTPREVIEW opens a modal preview and
// returns when it is closed. Tests reach an open preview through setShownHook.
#pragma once

#include "reports/output/dos_printer.h"
#include "reports/output/report_pages.h"
#include "reports/preview/page_selection.h"

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QPlainTextEdit;

namespace reports {

// Window kind (MDI child), maximum windows, zoom mode, extra menu, spooler; a maximum or zoom mode
// of 0 or less leaves the setting as it was.
void SETMTXTPREVIEW(bool mdiChild, int maxWindows, int zoomMode, bool extraMenu, bool spooler);

class TTxtPreview : public QDialog {
    Q_OBJECT
  public:
    TTxtPreview(ReportPages pages, const QString &title, const QString &port, const QString &reportFile,
                const TDosPrn &printer, QWidget *parent = nullptr);
    ~TTxtPreview() override;

    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_page; }
    bool zoomed() const { return m_zoom; }
    QString pageText() const;  // what the page control shows
    QString pageLabel() const; // "Página n / m"

    void TopPage();
    void PrevPage();
    void NextPage();
    void BottomPage();
    void Zoom();
    // The print dialog; printing follows unless it is cancelled.
    void Print();
    // Sends the pages of `selection` to the printer port; false (after telling the user) on failure.
    bool PrintPrv(const PageSelection &selection);

    QAction *action(const QString &name) const; // "top", "previous", "next", "bottom", "zoom", "print", "exit"

    // Called once each preview is shown, from inside its event loop (tests drive it and close it).
    static void setShownHook(std::function<void(TTxtPreview &)> hook);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    void showPage(int page);
    void updateState();
    void applyFont();
    void contextMenu(const QPoint &pos);

    ReportPages m_pages;
    QString m_port;
    QString m_reportFile;
    int m_page = 1;
    bool m_zoom = false;
    bool m_hookRan = false;
    QPlainTextEdit *m_view = nullptr;
    QLabel *m_label = nullptr;
    QAction *m_top = nullptr, *m_prev = nullptr, *m_next = nullptr, *m_bottom = nullptr;
    QAction *m_zoomAction = nullptr, *m_print = nullptr, *m_exit = nullptr;
    QAction *m_menuZoom = nullptr, *m_menuUnzoom = nullptr;
};

// Opens the preview modal and returns when it closes. False when no window could open.
bool TXTPREVIEW(ReportPages pages, const QString &title, const QString &port, const QString &reportFile,
                const TDosPrn &printer);

} // namespace reports
