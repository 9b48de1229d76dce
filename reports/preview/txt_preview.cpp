/*
 * Shows the text pages of a report in a modal window and prints chosen pages to the port's
 * printer. TXTPREVIEW refuses to open when the live-window count has reached the shared maximum;
 * otherwise it builds a TTxtPreview and runs it. showPage is the one path that loads a page,
 * resets zoom, and refreshes the actions and the label; the navigation slots only check bounds and
 * then call it. Print gets a PageSelection from PreviewPrintDialog, and PrintPrv turns it into
 * page numbers and sends every page's bytes in one printer job. The report file is removed on
 * close, or in the destructor if it is still set.
 */
#include "reports/preview/txt_preview.h"

#include "platform/kit/boxes.h"
#include "platform/kit/fonts.h"
#include "platform/kit/progress_box.h"
#include "platform/kit/resources.h"
#include "reports/output/print_failure.h"
#include "reports/preview/preview_print_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace reports {

namespace {

// Defaults that hold until SETMTXTPREVIEW changes them; maxWindows is the limit TXTPREVIEW checks.
struct PreviewSettings {
    bool mdiChild = true;
    int maxWindows = 10;
    int zoomMode = 2;
    bool extraMenu = false;
    bool spooler = false;
};

PreviewSettings &settings()
{
    static PreviewSettings s;
    return s;
}

// The number of TTxtPreview objects alive: the constructor raises it and the destructor lowers it.
int &openWindows()
{
    static int count = 0;
    return count;
}

// Shared by all previews; when set, showEvent runs it once for each preview.
std::function<void(TTxtPreview &)> &shownHook()
{
    static std::function<void(TTxtPreview &)> hook;
    return hook;
}

} // namespace

void SETMTXTPREVIEW(bool mdiChild, int maxWindows, int zoomMode, bool extraMenu, bool spooler)
{
    PreviewSettings &s = settings();
    s.mdiChild = mdiChild;
    // A value of zero or less keeps the previous maximum, and the same holds for zoomMode.
    if (maxWindows > 0)
        s.maxWindows = maxWindows;
    if (zoomMode > 0)
        s.zoomMode = zoomMode;
    s.extraMenu = extraMenu;
    s.spooler = spooler;
}

void TTxtPreview::setShownHook(std::function<void(TTxtPreview &)> hook) { shownHook() = std::move(hook); }

TTxtPreview::TTxtPreview(ReportPages pages, const QString &title, const QString &port, const QString &reportFile,
                         const TDosPrn &, QWidget *parent)
    : QDialog(parent), m_pages(std::move(pages)), m_port(port), m_reportFile(reportFile)
{
    // Counted before anything else, so the destructor's decrement always has a matching increment.
    ++openWindows();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Previsão") : title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setModal(true);
    // Nearly the size of the main window (the parent is usually the small destination dialog).
    QWidget *mainWindow = nullptr;
    // The last visible main window in the list wins; with none, the size falls back to 900x700.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            mainWindow = w;
    resize(mainWindow ? mainWindow->size() - QSize(10, 5) : QSize(900, 700));

    QStyle *st = style();
    // Creates an action owned by the dialog, names it so action() can find it, uses its text as
    // the tooltip, and wires triggered to the given member.
    auto make = [this](const QIcon &icon, const QString &text, const QString &name, auto slot) {
        auto *a = new QAction(icon, text, this);
        a->setObjectName(name);
        a->setToolTip(text);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_top = make(st->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("Primeira página"),
                 QStringLiteral("top"), &TTxtPreview::TopPage);
    m_prev = make(st->standardIcon(QStyle::SP_MediaSeekBackward), QStringLiteral("Página anterior"),
                  QStringLiteral("previous"), &TTxtPreview::PrevPage);
    m_next = make(st->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("Próxima página"),
                  QStringLiteral("next"), &TTxtPreview::NextPage);
    m_bottom = make(st->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("Última página"),
                    QStringLiteral("bottom"), &TTxtPreview::BottomPage);
    m_zoomAction = make(st->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Zoom"),
                        QStringLiteral("zoom"), &TTxtPreview::Zoom);
    m_print = make(kit::icon(QStringLiteral("bmpImprimir")), QStringLiteral("Imprimir"), QStringLiteral("print"),
                   &TTxtPreview::Print);
    m_exit = make(st->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Sair"), QStringLiteral("exit"),
                  &QWidget::close);

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("&Arquivo"));
    file->addAction(m_print);
    file->addSeparator();
    file->addAction(m_exit);
    QMenu *pagesMenu = menuBar->addMenu(QStringLiteral("&Páginas"));
    pagesMenu->addActions({m_top, m_prev, m_next, m_bottom});
    pagesMenu->addSeparator();
    // Both entries call Zoom, which toggles; applyFont enables only the entry that leads to the
    // other state.
    m_menuZoom = pagesMenu->addAction(QStringLiteral("&Zoom"), this, &TTxtPreview::Zoom);
    m_menuUnzoom = pagesMenu->addAction(QStringLiteral("&Normal"), this, &TTxtPreview::Zoom);

    auto *bar = new QToolBar(this);
    bar->setIconSize(QSize(22, 22));
    bar->addActions({m_top, m_prev, m_next, m_bottom});
    bar->addSeparator();
    bar->addAction(m_zoomAction);
    bar->addSeparator();
    bar->addAction(m_print);
    bar->addSeparator();
    bar->addAction(m_exit);
    bar->addSeparator();
    m_label = new QLabel(this);
    m_label->setMinimumWidth(160);
    bar->addWidget(m_label);

    m_view = new QPlainTextEdit(this);
    m_view->setReadOnly(true);
    m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The custom policy sends right-clicks to contextMenu instead of the editor's own menu.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->viewport()->setCursor(Qt::PointingHandCursor);
    // The filter sits on the view for key presses and on its viewport for double-clicks, since
    // mouse events arrive at the viewport.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    connect(m_view, &QWidget::customContextMenuRequested, this, &TTxtPreview::contextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);

    // With no pages, the view stays blank and the label reads "Página 1 / 0".
    showPage(1);
}

TTxtPreview::~TTxtPreview()
{
    // closeEvent clears m_reportFile after removing the file, so this removes it only when the
    // preview is destroyed without being closed.
    if (!m_reportFile.isEmpty())
        QFile::remove(m_reportFile);
    --openWindows();
}

QAction *TTxtPreview::action(const QString &name) const { return findChild<QAction *>(name); }

QString TTxtPreview::pageText() const { return m_view->toPlainText(); }

QString TTxtPreview::pageLabel() const { return m_label->text(); }

void TTxtPreview::applyFont()
{
    // The zoomed and normal fonts differ only in the size value passed to kit::makeFont.
    QFont font = kit::makeFont(QStringLiteral("COURIER NEW"), m_zoom ? -19 : -15);
    font.setStyleHint(QFont::TypeWriter);
    m_view->setFont(font);
    m_zoomAction->setText(m_zoom ? QStringLiteral("Normal") : QStringLiteral("Zoom"));
    m_zoomAction->setIcon(
        style()->standardIcon(m_zoom ? QStyle::SP_FileDialogListView : QStyle::SP_FileDialogContentsView));
    m_menuZoom->setEnabled(!m_zoom);
    m_menuUnzoom->setEnabled(m_zoom);
}

void TTxtPreview::showPage(int page)
{
    m_page = page;
    // Report pages hold no compressed print, so every page opens unzoomed.
    m_zoom = false;
    // page is 1-based, and callers keep it within 1..pageCount; an empty report reads no page.
    const QStringList lines = m_pages.isEmpty() ? QStringList() : m_pages.at(page - 1).lines();
    m_view->setPlainText(lines.join(u'\n'));
    applyFont();
    updateState();
    m_view->setFocus();
}

void TTxtPreview::updateState()
{
    const int count = pageCount();
    // With one page or none, all four navigation actions stay disabled.
    const bool many = count > 1;
    m_top->setEnabled(many && m_page > 1);
    m_prev->setEnabled(many && m_page > 1);
    m_next->setEnabled(many && m_page < count);
    m_bottom->setEnabled(many && m_page < count);
    m_label->setText(QStringLiteral("Página %1 / %2").arg(m_page).arg(count));
}

void TTxtPreview::TopPage()
{
    // Keys reach these slots even when the actions are disabled, so at either end they beep
    // instead of moving.
    if (m_page <= 1) {
        QApplication::beep();
        return;
    }
    showPage(1);
}

void TTxtPreview::PrevPage()
{
    if (m_page <= 1) {
        QApplication::beep();
        return;
    }
    showPage(m_page - 1);
}

void TTxtPreview::NextPage()
{
    if (m_page >= pageCount()) {
        QApplication::beep();
        return;
    }
    showPage(m_page + 1);
}

void TTxtPreview::BottomPage()
{
    if (m_page >= pageCount()) {
        QApplication::beep();
        return;
    }
    showPage(pageCount());
}

void TTxtPreview::Zoom()
{
    m_zoom = !m_zoom;
    applyFont();
}

void TTxtPreview::Print()
{
    PreviewPrintDialog dialog(m_port, pageCount(), m_page, this);
    dialog.setFont(font());
    if (const std::optional<PageSelection> chosen = dialog.ask())
        PrintPrv(*chosen);
}

bool TTxtPreview::PrintPrv(const PageSelection &selection)
{
    const QList<int> pages = selectedPages(selection, pageCount());
    // An empty selection, such as all numbers out of range or zero copies, prints nothing and
    // still counts as success.
    if (pages.isEmpty())
        return true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    kit::ProgressBox progress = kit::ProgressBox::printing(pages.size());
    std::unique_ptr<TDosPrn> printer = TDosPrn::toPort(m_port, windowTitle());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The numbers are 1-based and already clamped by selectedPages, hence the -1; each copy
        // sends its pages again within the same job.
        printer->Send(m_pages.at(pages[i] - 1).bytes());
        progress.step(i + 1);
    }
    // End's result decides success; on failure, the message combines whether part of the job may
    // have printed with the printer's error text.
    const bool ok = printer->End();
    progress.finish();
    QApplication::restoreOverrideCursor();
    if (!ok)
        kit::msgStop(reportNotPrinted(printer->mayHavePrinted()) + u'\n' + printer->errorText());
    return ok;
}

void TTxtPreview::contextMenu(const QPoint &pos)
{
    QMenu menu(this);
    menu.addActions({m_top, m_prev, m_next, m_bottom});
    menu.addSeparator();
    menu.addAction(m_zoomAction);
    menu.addAction(m_print);
    menu.addSeparator();
    menu.addAction(m_exit);
    // The menu opens 60 pixels above the click point.
    menu.exec(m_view->viewport()->mapToGlobal(pos - QPoint(0, 60)));
    updateState();
}

bool TTxtPreview::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on the text toggles zoom and is consumed, so the view never sees it.
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Zoom();
        return true;
    }
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (ctrl && (key->key() == Qt::Key_I || key->key() == Qt::Key_P)) {
            Print();
            return true;
        }
        if (ctrl && key->key() == Qt::Key_Z) {
            Zoom();
            return true;
        }
        // Page keys change pages only when unzoomed; when zoomed, Home, End, PageUp and PageDown
        // go to the view and scroll within the page.
        if (!m_zoom) {
            switch (key->key()) {
            case Qt::Key_Home: TopPage(); return true;
            case Qt::Key_End: BottomPage(); return true;
            case Qt::Key_PageUp: PrevPage(); return true;
            case Qt::Key_PageDown: NextPage(); return true;
            default: break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTxtPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_hookRan limits the hook to the first show; the zero-delay timer runs it once the show
    // finishes, inside the loop exec started, so the hook can drive and close the window.
    if (!m_hookRan && shownHook()) {
        m_hookRan = true;
        QTimer::singleShot(0, this, [this] { shownHook()(*this); });
    }
}

void TTxtPreview::closeEvent(QCloseEvent *event)
{
    // Cleared after the removal so the destructor does not remove it again.
    if (!m_reportFile.isEmpty()) {
        QFile::remove(m_reportFile);
        m_reportFile.clear();
    }
    QDialog::closeEvent(event);
}

bool TXTPREVIEW(ReportPages pages, const QString &title, const QString &port, const QString &reportFile,
                const TDosPrn &printer)
{
    // Because every live preview is counted, this blocks a new one once maxWindows are alive.
    if (openWindows() >= settings().maxWindows) {
        kit::msgStop(QStringLiteral("Não se podem abrir mais janelas de previsão."));
        return false;
    }
    // The active window becomes the parent; the preview lives on the stack, so its destructor and
    // file removal run as soon as exec returns.
    TTxtPreview preview(std::move(pages), title, port, reportFile, printer, QApplication::activeWindow());
    preview.exec();
    return true;
}

} // namespace reports
