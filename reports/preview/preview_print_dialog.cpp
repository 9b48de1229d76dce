/*
 * Builds the modal "Impressão" dialog, which asks which pages to print and how many copies, and
 * packs the answers into a PageSelection for selectedPages. The six page choices sit in a
 * QButtonGroup whose button ids are the PageChoice values. The same values also serve as grid
 * rows, so the range spin boxes and the list field line up beside their options. choiceChanged
 * enables only the input that belongs to the checked choice, and checkRange keeps the range in
 * order. ask either runs the dialog or, when a seam is set, passes the dialog to the seam.
 */
#include "reports/preview/preview_print_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace reports {

namespace {

// A function-local static, so every dialog shares one seam and it stays set until setSeam replaces
// it; an empty function means the real dialog runs.
PreviewPrintDialog::Seam &seam()
{
    static PreviewPrintDialog::Seam s;
    return s;
}

struct ChoiceText {
    PageChoice choice;
    const char16_t *caption;
};
// Buttons go into the grid in this order, so row i holds the choice whose value is i; the grid
// placement of the range and list fields relies on that.
constexpr ChoiceText kChoices[] = {
    {PageChoice::Tudo, u"Tudo"},
    {PageChoice::PaginaAtual, u"Pagina Atual"},
    {PageChoice::PaginasPares, u"Paginas Pares"},
    {PageChoice::PaginasImpares, u"Paginas Impares"},
    {PageChoice::DaPagina, u"Da Pagina"},
    {PageChoice::Paginas, u"Paginas"},
};

} // namespace

void PreviewPrintDialog::setSeam(Seam s) { seam() = std::move(s); }

PreviewPrintDialog::PreviewPrintDialog(const QString &port, int pageCount, int currentPage, QWidget *parent)
    : QDialog(parent), m_pageCount(std::max(pageCount, 1)), m_currentPage(currentPage)
{
    setWindowTitle(QStringLiteral("Impressão"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *printerBox = new QGroupBox(QStringLiteral("Impressora:"));
    auto *printerRow = new QHBoxLayout(printerBox);
    printerRow->addWidget(new QLabel(QStringLiteral("Porta.:")));
    printerRow->addWidget(new QLabel(port), 1);
    layout->addWidget(printerBox);

    auto *pagesBox = new QGroupBox(QStringLiteral("Páginas a Imprimir:"));
    auto *grid = new QGridLayout(pagesBox);
    m_choices = new QButtonGroup(this);
    int row = 0;
    for (const ChoiceText &c : kChoices) {
        auto *button = new QRadioButton(QString::fromUtf16(c.caption));
        // With a single page, "Tudo" is the only choice that can be picked.
        button->setEnabled(c.choice == PageChoice::Tudo || m_pageCount > 1);
        m_choices->addButton(button, int(c.choice));
        grid->addWidget(button, row++, 0);
    }
    m_choices->button(int(PageChoice::Tudo))->setChecked(true);

    m_first = new QSpinBox;
    m_first->setRange(1, 99999);
    m_first->setValue(1);
    m_last = new QSpinBox;
    m_last->setRange(1, 99999);
    m_last->setValue(m_pageCount);
    auto *range = new QHBoxLayout;
    range->addWidget(m_first);
    range->addWidget(new QLabel(QStringLiteral("a")));
    range->addWidget(m_last);
    grid->addLayout(range, int(PageChoice::DaPagina), 1);
    m_list = new QLineEdit;
    // The same 30-character limit that setPageList applies.
    m_list->setMaxLength(30);
    grid->addWidget(m_list, int(PageChoice::Paginas), 1);
    layout->addWidget(pagesBox);

    auto *copiesBox = new QGroupBox(QStringLiteral("Cópias:"));
    auto *copiesRow = new QHBoxLayout(copiesBox);
    copiesRow->addWidget(new QLabel(QStringLiteral("Número de Cópias :")));
    m_copies = new QSpinBox;
    m_copies->setRange(1, 999);
    m_copies->setValue(1);
    copiesRow->addWidget(m_copies);
    layout->addWidget(copiesBox);

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_choices, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            choiceChanged();
    });
    connect(m_list, &QLineEdit::textEdited, this, [this](const QString &t) {
        // Replacing the text would move the cursor to the end, so the saved position is put back
        // to keep typing in place.
        const int at = m_list->cursorPosition();
        m_list->setText(t.toUpper());
        m_list->setCursorPosition(at);
    });
    connect(m_first, &QSpinBox::editingFinished, this, &PreviewPrintDialog::checkRange);
    connect(m_last, &QSpinBox::editingFinished, this, &PreviewPrintDialog::checkRange);
    // Called once here because Tudo is checked before the toggle connection exists; this starts
    // the range and list inputs disabled.
    choiceChanged();
}

void PreviewPrintDialog::choiceChanged()
{
    const int id = m_choices->checkedId();
    m_first->setEnabled(id == int(PageChoice::DaPagina));
    m_last->setEnabled(id == int(PageChoice::DaPagina));
    m_list->setEnabled(id == int(PageChoice::Paginas));
}

// The first page lies between 1 and the last page, the last between the first and the page count.
void PreviewPrintDialog::checkRange()
{
    bool beep = false;
    // The last page is clamped before the first is compared with it: with 12 pages, first 15 and
    // last 20 become last 12 and then first 12, with a single beep.
    if (m_last->value() > m_pageCount) {
        m_last->setValue(m_pageCount);
        beep = true;
    }
    if (m_first->value() > m_last->value()) {
        m_first->setValue(m_last->value());
        beep = true;
    }
    if (beep)
        QApplication::beep();
}

bool PreviewPrintDialog::choiceEnabled(PageChoice choice) const { return m_choices->button(int(choice))->isEnabled(); }

void PreviewPrintDialog::choose(PageChoice choice)
{
    // A disabled choice is ignored, and the current choice stays checked.
    if (QAbstractButton *b = m_choices->button(int(choice)); b->isEnabled())
        b->setChecked(true);
}

void PreviewPrintDialog::setRange(int first, int last)
{
    m_first->setValue(first);
    m_last->setValue(last);
    // QSpinBox clamps values to 1..99999 before checkRange applies the page-count and order rules.
    checkRange();
}

void PreviewPrintDialog::setPageList(const QString &list) { m_list->setText(list.left(30).toUpper()); }
void PreviewPrintDialog::setCopies(int copies) { m_copies->setValue(copies); }

PageSelection PreviewPrintDialog::selection() const
{
    PageSelection s;
    // checkedId is always a PageChoice value, because the buttons were added with those ids and
    // Tudo is checked from the start in an exclusive group.
    s.choice = PageChoice(m_choices->checkedId());
    s.currentPage = m_currentPage;
    s.firstPage = m_first->value();
    s.lastPage = m_last->value();
    s.pageList = m_list->text();
    s.copies = m_copies->value();
    return s;
}

std::optional<PageSelection> PreviewPrintDialog::ask()
{
    // When a seam is set, it decides the answer and the dialog is never executed.
    if (seam())
        return seam()(*this);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return selection();
}

} // namespace reports
