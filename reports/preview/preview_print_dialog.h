// "Impressão": the preview's print dialog - the port, which pages, how many copies.
#pragma once

#include "reports/preview/page_selection.h"

#include <QDialog>

#include <functional>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QSpinBox;

namespace reports {

class PreviewPrintDialog : public QDialog {
    Q_OBJECT
  public:
    PreviewPrintDialog(const QString &port, int pageCount, int currentPage, QWidget *parent = nullptr);

    PageSelection selection() const;
    bool choiceEnabled(PageChoice choice) const;
    void choose(PageChoice choice);
    void setRange(int first, int last);
    void setPageList(const QString &list);
    void setCopies(int copies);

    // Answers the dialog in tests instead of showing it: a selection to print, or nothing to cancel.
    using Seam = std::function<std::optional<PageSelection>(PreviewPrintDialog &)>;
    static void setSeam(Seam seam);
    // The dialog's answer (or the seam's).
    std::optional<PageSelection> ask();

  private:
    void choiceChanged();
    void checkRange();

    int m_pageCount;
    int m_currentPage;
    QButtonGroup *m_choices = nullptr;
    QSpinBox *m_first = nullptr;
    QSpinBox *m_last = nullptr;
    QLineEdit *m_list = nullptr;
    QSpinBox *m_copies = nullptr;
};

} // namespace reports
