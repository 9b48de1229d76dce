#include "platform/kit/printer/page_preview.h"

#include "platform/kit/boxes.h"
#include "platform/kit/printer/device_sink.h"
#include "platform/kit/printer/printer_dialog.h"
#include "platform/kit/printer/spool_sink.h"
#include "platform/kit/progress_box.h"
#include "platform/kit/resources.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kit {

namespace {
constexpr int kGap = 12;          // grey around the paper, in screen pixels
constexpr double kMmSlack = 0.05; // printable areas told in millimetres that differ by less are one
} // namespace

// The shown page on its paper. The page is drawn once into an image of the size shown and kept
// until the page or the size changes; nothing else of the document is held.
class PageView : public QWidget {
  public:
    explicit PageView(const PageSource &pages, QWidget *parent) : QWidget(parent), pages_(pages)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void setPage(int index, double pixelsPerMm)
    {
        if (index == index_ && pixelsPerMm == pixelsPerMm_)
            return;
        index_ = index;
        pixelsPerMm_ = pixelsPerMm;
        image_ = QImage();
        const QSizeF mm = pages_.metrics().paper().fullRect(QPageLayout::Millimeter).size();
        paper_ = QSize(int(std::lround(mm.width() * pixelsPerMm)), int(std::lround(mm.height() * pixelsPerMm)));
        setFixedSize(paper_ + QSize(2 * kGap, 2 * kGap));
        update();
    }

    void draw()
    {
        if (!image_.isNull() || index_ < 0)
            return;
        const qreal ratio = devicePixelRatioF();
        image_ = QImage(paper_ * ratio, QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio);
        image_.fill(Qt::white);
        QPainter painter(&image_);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        const QRectF printable = pages_.metrics().paper().paintRect(QPageLayout::Millimeter);
        painter.translate(printable.topLeft() * pixelsPerMm_);
        // shown as it will be printed on this paper: scaled down where it may be and must
        const RecordedPage page = pages_.page(index_);
        const double dpi = pixelsPerMm_ * 25.4 * fitScale(page, pages_.metrics(), printable.size());
        page.play(painter, pages_.metrics(), dpi, dpi);
        ++drawn_;
    }

    int drawn() const { return drawn_; }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        draw();
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const QRect paper(QPoint(kGap, kGap), paper_);
        painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 90));
        painter.drawImage(paper.topLeft(), image_);
    }

  private:
    const PageSource &pages_;
    int index_ = -1;
    double pixelsPerMm_ = 0;
    QSize paper_;
    QImage image_;
    int drawn_ = 0;
};

PagePreview::PagePreview(const PageSource &pages, const QString &title, QWidget *parent)
    : QDialog(parent), pages_(pages), title_(title), choice_(currentPrinter())
{
    setWindowTitle(title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The zoom buttons are words: the style has no icons that say them.
    const std::optional<QStyle::StandardPixmap> kWords;
    auto make = [this](std::optional<QStyle::StandardPixmap> icon, const QString &text, const char *name,
                       QKeySequence key, auto slot) {
        auto *a = new QAction(text, this);
        if (icon)
            a->setIcon(style()->standardIcon(*icon));
        a->setObjectName(QLatin1String(name));
        a->setToolTip(text);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    QAction *first = make(QStyle::SP_MediaSkipBackward, QStringLiteral("Primeira página"), "first",
                          QKeySequence(Qt::Key_Home), &PagePreview::firstPage);
    QAction *previous = make(QStyle::SP_MediaSeekBackward, QStringLiteral("Página anterior"), "previous",
                             QKeySequence(Qt::Key_PageUp), &PagePreview::previousPage);
    QAction *next = make(QStyle::SP_MediaSeekForward, QStringLiteral("Próxima página"), "next",
                         QKeySequence(Qt::Key_PageDown), &PagePreview::nextPage);
    QAction *last = make(QStyle::SP_MediaSkipForward, QStringLiteral("Última página"), "last",
                         QKeySequence(Qt::Key_End), &PagePreview::lastPage);
    QAction *fitWidth =
        make(kWords, QStringLiteral("Largura da página"), "fitWidth", {}, [this] { setZoom(Zoom::FitWidth); });
    QAction *wholePage =
        make(kWords, QStringLiteral("Página inteira"), "wholePage", {}, [this] { setZoom(Zoom::WholePage); });
    QAction *zoomIn =
        make(kWords, QStringLiteral("Ampliar"), "zoomIn", QKeySequence(QKeySequence::ZoomIn), [this] { zoomBy(1.25); });
    QAction *zoomOut = make(kWords, QStringLiteral("Reduzir"), "zoomOut", QKeySequence(QKeySequence::ZoomOut),
                            [this] { zoomBy(0.8); });
    QAction *printAction =
        make(kWords, QStringLiteral("Imprimir"), "print", QKeySequence(Qt::CTRL | Qt::Key_P), &PagePreview::print);
    printAction->setIcon(kit::icon(QStringLiteral("bmpImprimir"))); // the program's printer bitmap
    QAction *close = make(QStyle::SP_DialogCloseButton, QStringLiteral("Fechar"), "close", {}, &QWidget::close);

    auto *bar = new QToolBar(this);
    bar->setIconSize(QSize(22, 22));
    bar->addActions({first, previous, next, last});
    bar->addSeparator();
    label_ = new QLabel(this);
    label_->setMinimumWidth(160);
    label_->setAlignment(Qt::AlignCenter);
    bar->addWidget(label_);
    bar->addSeparator();
    bar->addActions({fitWidth, wholePage, zoomIn, zoomOut});
    bar->addSeparator();
    bar->addAction(printAction);
    bar->addSeparator();
    bar->addAction(close);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Always there, so that fitting the width never makes it come and go.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_ = new PageView(pages_, scroll_);
    scroll_->setWidget(view_);
    scroll_->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll_, 1);
    resize(900, 700);
    // Maximized at the page's width, which can be read, rather than a whole page in a small window.
    setWindowState(windowState() | Qt::WindowMaximized);

    layOut();
    updateState();
}

PagePreview::~PagePreview() = default;

void PagePreview::run(const std::function<void(PagePreview &)> &whenShown)
{
    whenShown_ = whenShown;
    exec();
}

QAction *PagePreview::action(const QString &name) const { return findChild<QAction *>(name); }

QWidget *PagePreview::pageWidget() const { return view_; }

QString PagePreview::pageLabel() const { return label_->text(); }

int PagePreview::pagesDrawn() const { return view_->drawn(); }

void PagePreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    QTimer::singleShot(0, this, [this] {
        layOut();
        if (!whenShown_)
            return;
        view_->draw();
        whenShown_(*this);
        close();
    });
}

void PagePreview::showPage(int page)
{
    if (page < 1 || page > pageCount()) {
        QApplication::beep();
        return;
    }
    page_ = page;
    layOut();
    // Every page is read from its top.
    scroll_->verticalScrollBar()->setValue(0);
    scroll_->horizontalScrollBar()->setValue(0);
    updateState();
}

void PagePreview::setZoom(Zoom zoom)
{
    zoom_ = zoom;
    layOut();
}

void PagePreview::zoomBy(double factor)
{
    zoom_ = Zoom::Fixed;
    pixelsPerMm_ = std::clamp(pixelsPerMm_ * factor, 0.5, 40.0);
    layOut();
}

void PagePreview::layOut()
{
    const QSizeF mm = pages_.metrics().paper().fullRect(QPageLayout::Millimeter).size();
    const QSize room = scroll_->viewport()->size() - QSize(2 * kGap, 2 * kGap);
    if (mm.width() > 0 && mm.height() > 0 && room.width() > 0 && room.height() > 0) {
        const double acrossWidth = room.width() / mm.width();
        if (zoom_ == Zoom::FitWidth)
            pixelsPerMm_ = acrossWidth;
        else if (zoom_ == Zoom::WholePage)
            pixelsPerMm_ = std::min(acrossWidth, room.height() / mm.height());
    }
    // The same place of the page stays in view when its size changes: the top stays the top.
    QScrollBar *bar = scroll_->verticalScrollBar();
    const double at = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0;
    view_->setPage(pageCount() > 0 ? page_ - 1 : -1, pixelsPerMm_);
    bar->setValue(int(std::lround(at * bar->maximum())));
}

void PagePreview::updateState()
{
    const int count = pageCount();
    action(QStringLiteral("first"))->setEnabled(page_ > 1);
    action(QStringLiteral("previous"))->setEnabled(page_ > 1);
    action(QStringLiteral("next"))->setEnabled(page_ < count);
    action(QStringLiteral("last"))->setEnabled(page_ < count);
    label_->setText(QStringLiteral("Página %1 / %2").arg(count > 0 ? page_ : 0).arg(count));
}

bool PagePreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { layOut(); });
    return QDialog::eventFilter(watched, event);
}

void PagePreview::print()
{
    // The printer dialog lists the printers from the print system's answers, read before it opens:
    // it is shown only to a print system that answers.
    const PrinterList printers = askPrinters(choice_.printerName);
    if (printers.service.answer == PrintService::Failed) {
        msgStop(QStringLiteral("Não foi possível imprimir.\n") + printers.service.problem);
        return;
    }
    const int count = pageCount();
    const std::optional<PrinterChoice> chosen = runPrinterDialog(
        printers, choice_, {PageChoice::AllowRange, std::max(1, count), count > 1 ? page_ : 0, true}, this);
    if (!chosen)
        return;
    choice_ = *chosen;
    QList<int> pages = pagesOf(choice_.job.pageRanges);
    if (pages.isEmpty())
        for (int p = 1; p <= count; ++p)
            pages.append(p);
    // The print system makes the copies of a printed job; a PDF file gets them drawn again, one
    // whole set after the other.
    const int copies = choice_.pdfFile.isEmpty() ? 1 : std::max(1, choice_.job.copies);
    const QList<int> once = pages;
    for (int c = 1; c < copies; ++c)
        pages += once;
    printPages(pages);
}

bool PagePreview::printPages(const QList<int> &pages)
{
    // Pages that keep their size (labels) go only onto a paper that holds the one they were laid
    // out for; the others are scaled down to the paper chosen wherever they do not fit it.
    const QPageLayout paper = choice_.layout.isValid() ? choice_.layout : pages_.metrics().paper();
    const QSizeF room = paper.paintRect(QPageLayout::Millimeter).size();
    const QSizeF laidOut = pages_.metrics().paper().paintRect(QPageLayout::Millimeter).size();
    if (pages_.metrics().fitExtent.isEmpty() &&
        (room.width() + kMmSlack < laidOut.width() || room.height() + kMmSlack < laidOut.height())) {
        msgStop(QStringLiteral("Não foi possível imprimir.\nAs páginas não cabem no papel escolhido (%1); "
                               "escolha o papel e a orientação em que foram feitas (%2).")
                    .arg(paperName(paper), paperName(pages_.metrics().paper())));
        return false;
    }
    ProgressBox progress = ProgressBox::printing(pages.size());
    std::unique_ptr<PageSink> sink;
    if (!choice_.pdfFile.isEmpty()) {
        sink = std::make_unique<DeviceSink>(choice_.pdfFile, title_, pages_.metrics(), paper);
    } else {
        // The pages are chosen here already; the print system gets them all, with the copies.
        SpoolOptions options = choice_.job;
        options.destination = choice_.printerName;
        options.title = title_;
        options.pageRanges.clear();
        options.media = paper.pageSize().key();
        options.landscape = paper.orientation() == QPageLayout::Landscape;
        sink = std::make_unique<SpoolSink>(options, pages_.metrics(), paper);
    }
    for (qsizetype i = 0; i < pages.size(); ++i) {
        sink->addPage(pages_.page(pages[i] - 1));
        progress.step(i + 1);
    }
    const QString problem = sink->finish();
    progress.finish();
    if (!problem.isEmpty()) {
        msgStop((sink->mayHavePrinted() ? QStringLiteral("As páginas podem ter sido impressas.\n")
                                        : QStringLiteral("Não foi possível imprimir.\n")) +
                problem);
        return false;
    }
    return true;
}

} // namespace kit
