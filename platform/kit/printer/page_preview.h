// The kit's print preview: the pages of a document shown one at a time, each drawn only when it is
// shown (from a PageSource, so a long document is never drawn or held whole), and printed from
// there. It opens maximized on page 1 at the width of the window, scrolled to the top of the page,
// and every page it goes to is shown from its top.
//
// Buttons (and keys): first, previous, next and last page (Home, Page Up, Page Down, End), the
// page as wide as the window or whole, larger and smaller, print (Ctrl+P: the printer dialog with
// its page range and the current page, then the pages are drawn onto the printer one by one under a
// progress box), close (Escape). It prints on the kit's current printer until its printer dialog
// chooses another for it (the current printer stays as it was).
#pragma once

#include "platform/kit/printer/page_source.h"
#include "platform/kit/printer/printer_choice.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QAction;
class QLabel;
class QScrollArea;

namespace kit {

class PageView;

class PagePreview : public QDialog {
    Q_OBJECT
  public:
    PagePreview(const PageSource &pages, const QString &title, QWidget *parent = nullptr);
    ~PagePreview() override;

    // Runs the preview modal; with whenShown, that runs once the preview is on screen with its first
    // page drawn, from inside its event loop, and the preview closes when it returns (tests).
    void run(const std::function<void(PagePreview &)> &whenShown = {});

    int pageCount() const { return pages_.pageCount(); }
    int currentPage() const { return page_; } // from 1
    void showPage(int page);
    void firstPage() { showPage(1); }
    void previousPage() { showPage(page_ - 1); }
    void nextPage() { showPage(page_ + 1); }
    void lastPage() { showPage(pageCount()); }

    enum class Zoom { FitWidth, WholePage, Fixed };
    void setZoom(Zoom zoom);
    void zoomBy(double factor);

    // The printer dialog, then the chosen pages to the printer.
    void print();
    // Draws the given pages (from 1) onto the printer chosen; false, after telling the user, on
    // failure.
    bool printPages(const QList<int> &pages);

    QAction *action(const QString &name) const; // "first", "previous", "next", "last", "fitWidth",
                                                // "wholePage", "zoomIn", "zoomOut", "print", "close"
    QScrollArea *scrollArea() const { return scroll_; }
    QWidget *pageWidget() const;
    QString pageLabel() const;
    int pagesDrawn() const; // pages drawn since the preview opened (each shown page once per size)

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    void layOut();
    void updateState();

    const PageSource &pages_;
    QString title_;
    PrinterChoice choice_; // what the preview prints on
    int page_ = 1;
    Zoom zoom_ = Zoom::FitWidth;
    double pixelsPerMm_ = 3;
    QScrollArea *scroll_ = nullptr;
    PageView *view_ = nullptr;
    QLabel *label_ = nullptr;
    std::function<void(PagePreview &)> whenShown_;
    bool shownOnce_ = false;
};

} // namespace kit
