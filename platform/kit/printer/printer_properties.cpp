/*
 * Runs the properties dialog over a PrinterInfo and builds a PrinterProperties from it.
 * PropertiesDialog fills the template's controls from the printer and the starting properties
 * (show). It keeps lists of the keywords behind each combo, so a 1-based combo index maps back to
 * a keyword. On OK it reads the controls back (read), and when a margin, time or priority is out
 * of range it shows a box and focuses that control. PrinterProperties::of and carriedTo derive
 * settings from a printer with no dialog.
 */
#include "platform/kit/printer/printer_properties.h"

#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Ids of the template's controls. The driver's option boxes take ids from kFirstDriverOption
// upward, one per option.
constexpr int kPaper = 9601, kPortrait = 9602, kLandscape = 9603;
constexpr int kTop = 9604, kBottom = 9605, kLeft = 9606, kRight = 9607;
constexpr int kPagesGroup = 9609, kNumberUp = 9610, kOrder = 9611;
constexpr int kJobGroup = 9619, kHold = 9620, kTime = 9621, kPriority = 9622, kBilling = 9623;
constexpr int kBefore = 9624, kAfter = 9625;
constexpr int kDriverGroup = 9629, kDriverArea = 9630, kFirstDriverOption = 9700;
constexpr int kOk = 9640, kCancel = 9641;

constexpr int kBillingWidth = 63;
// Margins closer than this, in millimetres, are the same (the print system gives 1/100 mm).
constexpr double kMarginSlack = 0.005;

// A print system keyword with the caption shown for it. Each table is scanned in order, so its
// order is the order of the combo items built from it.
struct Named {
    const char16_t *keyword;
    const char16_t *caption;
};
// The holds a print system names, in the user's words; "evening" is the same hours as "night".
constexpr Named kHolds[] = {
    {u"no-hold", u"Agora"},
    {u"indefinite", u"Reter na fila"},
    {u"day-time", u"De dia (06:00 às 17:59)"},
    {u"night", u"À noite (18:00 às 05:59)"},
    {u"second-shift", u"No segundo turno (16:00 às 23:59)"},
    {u"third-shift", u"No terceiro turno (00:00 às 07:59)"},
    {u"weekend", u"No fim de semana (sábado e domingo)"},
};
constexpr char16_t kAtTime[] = u"Na hora marcada";
constexpr Named kOrders[] = {
    {u"lrtb", u"Da esquerda para a direita, de cima para baixo"},
    {u"lrbt", u"Da esquerda para a direita, de baixo para cima"},
    {u"rltb", u"Da direita para a esquerda, de cima para baixo"},
    {u"rlbt", u"Da direita para a esquerda, de baixo para cima"},
    {u"tblr", u"De cima para baixo, da esquerda para a direita"},
    {u"tbrl", u"De cima para baixo, da direita para a esquerda"},
    {u"btlr", u"De baixo para cima, da esquerda para a direita"},
    {u"btrl", u"De baixo para cima, da direita para a esquerda"},
};
constexpr Named kSheets[] = {
    {u"none", u"Nenhuma"},
    {u"standard", u"Padrão"},
    {u"unclassified", u"Não classificado"},
    {u"confidential", u"Confidencial"},
    {u"classified", u"Classificado"},
    {u"secret", u"Secreto"},
    {u"topsecret", u"Ultrassecreto"},
};

// A keyword the table does not name is shown as it stands, so such a banner page still appears
// under its keyword.
template <std::size_t N> QString captionOf(const Named (&table)[N], const QString &keyword)
{
    for (const Named &n : table)
        if (keyword == QStringView(n.keyword))
            return QString::fromUtf16(n.caption);
    return keyword;
}

// The margins a printer leaves blank on paper in orientation: the paper's own are those of its
// portrait side, turned as the print system turns a landscape page (a quarter turn to the left).
QMarginsF leastMargins(const PrinterPaper &paper, QPageLayout::Orientation orientation)
{
    const QMarginsF m = paper.marginsMm;
    if (orientation == QPageLayout::Portrait)
        return m;
    // QMarginsF takes left, top, right, bottom. Portrait margins of left 3, top 5, right 4, bottom
    // 6 therefore become left 5, top 4, right 6, bottom 3.
    return QMarginsF(m.top(), m.right(), m.bottom(), m.left());
}

// Two decimals with a comma: 4.5 reads "4,50".
QString millimetres(double value) { return QString::number(value, 'f', 2).replace(u'.', u','); }

// A time of day as the user reads it, from the print system's UTC, and back.
QString localTime(const QString &utc)
{
    const QTime time = QTime::fromString(utc, QStringLiteral("hh:mm"));
    // A keyword hold, or an empty or malformed one, shows as midnight.
    if (!time.isValid())
        return QStringLiteral("00:00");
    // Converted on today's date, so the local time follows today's offset from UTC.
    return QDateTime(QDate::currentDate(), time, QTimeZone::utc())
        .toLocalTime()
        .time()
        .toString(QStringLiteral("hh:mm"));
}
QString utcTime(const QTime &local)
{
    // A QDateTime made without a zone is local time; its UTC time of day is what gets stored.
    return QDateTime(QDate::currentDate(), local).toUTC().time().toString(QStringLiteral("hh:mm"));
}

// Any valid "hh:mm" is a hold at a time, as against a keyword such as "no-hold".
bool isTime(const QString &hold) { return QTime::fromString(hold, QStringLiteral("hh:mm")).isValid(); }

// The dialog's state for one run. The combo lists (orders_, holds_, sheets_, numberUp_) and
// driverBoxes_ are filled by show, and read maps the controls back through them.
class PropertiesDialog {
  public:
    // For a PDF file it offers pdfPapers instead of the printer's, keeps the template's title, and
    // disables the pages, job and driver groups. The pages group is visible only for
    // PropertiesFor::Printer.
    PropertiesDialog(const PrinterInfo &printer, PropertiesFor what, QWidget *parent)
        : dialog_(QStringLiteral("fImprimir_Propriedades"), parent), printer_(printer), what_(what),
          papers_(what == PropertiesFor::PdfFile ? pdfPapers() : printer.papers)
    {
        if (what != PropertiesFor::PdfFile)
            dialog_.setTitle(QStringLiteral("Propriedades de %1").arg(printer.name));
        // Edit masks: margins as up to two digits with two decimals, the time as 99:99, and the
        // priority as up to three digits.
        for (const int id : {kTop, kBottom, kLeft, kRight})
            dialog_.edit(id).setPicture(QStringLiteral("@E 99.99"));
        dialog_.edit(kTime).setPicture(QStringLiteral("99:99"));
        dialog_.edit(kPriority).setPicture(QStringLiteral("999"));
        dialog_.setCloseButton(kCancel);
        dialog_.button(kCancel).onClick([this] { dialog_.end(0); });
        // result_ is overwritten on each OK, so a refused OK leaves it empty, and cancelling
        // afterwards returns nothing.
        dialog_.button(kOk).onClick([this] {
            if ((result_ = read()))
                dialog_.end(1);
        });
        // Another paper or orientation resets the margins to the printer's least ones on it
        // (paperChosen).
        dialog_.combo(kPaper).onChange([this] { paperChosen(); });
        dialog_.radio({kPortrait, kLandscape}).onChange([this](int) { paperChosen(); });
        dialog_.combo(kHold).onChange([this] { dialog_.edit(kTime).setEnabled(atTime()); });
        dialog_.widget<QWidget>(kPagesGroup)->setVisible(what == PropertiesFor::Printer);
        for (const int group : {kPagesGroup, kJobGroup, kDriverGroup})
            dialog_.control(group)->setEnabled(what != PropertiesFor::PdfFile);
    }

    // start_ is kept so that read begins from it and keeps whatever the dialog does not show. The
    // controls are filled before the dialog runs.
    std::optional<PrinterProperties> run(const PrinterProperties &start)
    {
        start_ = start;
        show(start);
        dialog_.onInit([this] { dialog_.control(kOk)->setFocus(); });
        dialog_.run();
        return result_;
    }

  private:
    void show(const PrinterProperties &p)
    {
        QStringList captions;
        for (const PrinterPaper &paper : papers_)
            captions.append(paperCaption(paper.size));
        dialog_.combo(kPaper).setItems(captions);
        // Option 2 is landscape, always offered for a PDF file.
        dialog_.radio({kPortrait, kLandscape}).setOptionEnabled(2, printer_.landscapeOffered || isPdf());
        showLayout(p.layout);

        // A printer that reports no page counts still offers 1.
        numberUp_ = printer_.numberUp.isEmpty() ? QList<int>{1} : printer_.numberUp;
        QStringList counts;
        for (const int n : numberUp_)
            counts.append(QString::number(n));
        dialog_.combo(kNumberUp).setItems(counts);
        // indexOf gives -1 for a count not offered; +1 makes it 0, and max selects the first item.
        // A count found at i becomes combo index i + 1.
        dialog_.combo(kNumberUp).setIndex(std::max(1, int(numberUp_.indexOf(p.numberUp)) + 1));
        orders_.clear();
        QStringList orderCaptions;
        for (const Named &order : kOrders)
            if (printer_.numberUpLayouts.isEmpty() || printer_.numberUpLayouts.contains(QStringView(order.keyword))) {
                orders_.append(QString::fromUtf16(order.keyword));
                orderCaptions.append(QString::fromUtf16(order.caption));
            }
        dialog_.combo(kOrder).setItems(orderCaptions);
        dialog_.combo(kOrder).setIndex(std::max(1, int(orders_.indexOf(p.numberUpLayout)) + 1));

        holds_.clear();
        QStringList holdCaptions;
        for (const Named &hold : kHolds)
            if (printer_.holds.contains(QStringView(hold.keyword)) || QStringView(hold.keyword) == u"no-hold") {
                holds_.append(QString::fromUtf16(hold.keyword));
                holdCaptions.append(QString::fromUtf16(hold.caption));
            }
        // The time item always comes last, at index holds_.size() + 1, which atTime relies on.
        holdCaptions.append(QString::fromUtf16(kAtTime));
        dialog_.combo(kHold).setItems(holdCaptions);
        // With holds_ of {no-hold, indefinite}, the hold "22:30" selects item 3 (the time),
        // "indefinite" item 2, and an unknown keyword item 1.
        dialog_.combo(kHold).setIndex(isTime(p.hold) ? int(holds_.size()) + 1
                                                     : std::max(1, int(holds_.indexOf(p.hold)) + 1));
        // The edit shows the stored UTC time in local time, or 00:00 for a keyword hold.
        dialog_.edit(kTime).setValue(localTime(isTime(p.hold) ? p.hold : QString()));
        dialog_.edit(kTime).setEnabled(atTime());
        dialog_.edit(kPriority).setNumber(p.priority);
        dialog_.edit(kBilling).setValue(p.billing);
        dialog_.edit(kBilling).setCapacity(kBillingWidth);

        // A printer with no banner pages still offers "none".
        sheets_ = printer_.sheets.isEmpty() ? QStringList{QStringLiteral("none")} : printer_.sheets;
        QStringList sheetCaptions;
        for (const QString &sheet : sheets_)
            sheetCaptions.append(captionOf(kSheets, sheet));
        for (const auto &[id, sheet] : {std::pair{kBefore, p.sheetsBefore}, std::pair{kAfter, p.sheetsAfter}}) {
            dialog_.combo(id).setItems(sheetCaptions);
            dialog_.combo(id).setIndex(std::max(1, int(sheets_.indexOf(sheet)) + 1));
            // With a single choice there is nothing to pick, so both banner combos are disabled.
            dialog_.combo(id).setEnabled(sheets_.size() > 1);
        }
        showDriverOptions(p.driverChoices);
    }

    void showDriverOptions(const QList<std::pair<QString, QString>> &chosen)
    {
        // A new page of combos is put into the scroll area, which takes ownership of it through
        // setWidget.
        auto *area = dialog_.widget<QScrollArea>(kDriverArea);
        auto *page = new QWidget;
        auto *form = new QFormLayout(page);
        if (printer_.options.isEmpty())
            form->addRow(new QLabel(QStringLiteral("A impressora não tem outras opções."), page));
        for (qsizetype i = 0; i < printer_.options.size(); ++i) {
            const PrinterOption &option = printer_.options[i];
            auto *box = new QComboBox(page);
            // Named from kFirstDriverOption plus the option's position, so option 0 gets 9700.
            box->setObjectName(idName(kFirstDriverOption + int(i)));
            QString value = option.defaultChoice;
            // A chosen pair for this keyword overrides the driver's default; when there are
            // several, the last one wins.
            for (const auto &[keyword, choice] : chosen)
                if (keyword == option.keyword)
                    value = choice;
            for (const auto &[choice, text] : option.choices) {
                // The item text falls back to the keyword. The keyword is kept as the item's data,
                // which read takes back.
                box->addItem(text.isEmpty() ? choice : text, choice);
                // When the value is none of the choices, the box stays on its first item, which
                // addItem made current.
                if (choice == value)
                    box->setCurrentIndex(box->count() - 1);
            }
            form->addRow(option.text + u':', box);
            // driverBoxes_ lines up with printer_.options index by index, which read depends on.
            driverBoxes_.append(box);
        }
        area->setWidget(page);
    }

    bool isPdf() const { return what_ == PropertiesFor::PdfFile; }
    bool atTime() { return dialog_.combo(kHold).index() == holds_.size() + 1; }

    QPageLayout::Orientation orientation()
    {
        // Radio value 1 is portrait and 2 is landscape.
        return dialog_.radio({kPortrait, kLandscape}).value() == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    }

    const PrinterPaper *paper()
    {
        // The combo is 1-based. This is nullptr when index 0 means nothing is selected, or when
        // the index is past the list.
        const int i = dialog_.combo(kPaper).index() - 1;
        return i >= 0 && i < papers_.size() ? &papers_[i] : nullptr;
    }

    void showLayout(const QPageLayout &layout)
    {
        // The last paper matching by size wins; when none matches, the first paper stays selected.
        int index = 0;
        for (qsizetype i = 0; i < papers_.size(); ++i)
            if (samePaperSize(papers_[i].size, layout.pageSize()))
                index = int(i);
        dialog_.combo(kPaper).setIndex(index + 1);
        dialog_.radio({kPortrait, kLandscape}).setValue(layout.orientation() == QPageLayout::Landscape ? 2 : 1);
        showMargins(layout.margins(QPageLayout::Millimeter));
    }

    void showMargins(const QMarginsF &m)
    {
        dialog_.edit(kTop).setNumber(m.top());
        dialog_.edit(kBottom).setNumber(m.bottom());
        dialog_.edit(kLeft).setNumber(m.left());
        dialog_.edit(kRight).setNumber(m.right());
    }

    // Another paper or orientation starts from the margins the printer leaves blank on it.
    void paperChosen()
    {
        // Nothing changes when no paper is selected.
        if (const PrinterPaper *p = paper())
            showMargins(leastMargins(*p, orientation()));
    }

    // Shows the text, focuses the control at fault and returns false; read ignores that result and
    // returns nullopt itself.
    bool refuse(int id, const QString &text)
    {
        msgAlert(text);
        dialog_.control(id)->setFocus();
        return false;
    }

    std::optional<PrinterProperties> read()
    {
        const PrinterPaper *chosen = paper();
        if (!chosen)
            return std::nullopt;
        // Starting from start_ keeps the fields the dialog does not show. For a PDF file, only the
        // layout is replaced.
        PrinterProperties p = start_;
        const QMarginsF least = leastMargins(*chosen, orientation());
        const struct {
            int id;
            const char16_t *side;
            double least;
        } sides[] = {{kTop, u"superior", least.top()},
                     {kBottom, u"inferior", least.bottom()},
                     {kLeft, u"esquerda", least.left()},
                     {kRight, u"direita", least.right()}};
        for (const auto &side : sides)
            if (dialog_.edit(side.id).number().value_or(0) + kMarginSlack < side.least) {
                refuse(side.id, QStringLiteral("A margem %1 não pode ser menor que %2 mm, o que a impressora deixa "
                                               "em branco nesse papel.")
                                    .arg(QString::fromUtf16(side.side), millimetres(side.least)));
                return std::nullopt;
            }
        // QMarginsF takes left, top, right, bottom, unlike the top, bottom, left, right order of
        // the edits.
        const QMarginsF margins(dialog_.edit(kLeft).number().value_or(0), dialog_.edit(kTop).number().value_or(0),
                                dialog_.edit(kRight).number().value_or(0), dialog_.edit(kBottom).number().value_or(0));
        p.layout = QPageLayout(chosen->size, orientation(), margins, QPageLayout::Millimeter);
        // The margins are refused when the layout is invalid, leaves nothing to paint, or did not
        // keep the margins asked of it.
        if (!p.layout.isValid() || p.layout.paintRect(QPageLayout::Millimeter).isEmpty() ||
            p.layout.margins(QPageLayout::Millimeter) != margins) {
            refuse(kTop, QStringLiteral("As margens tomam o papel todo; diminua-as."));
            return std::nullopt;
        }
        // A PDF file takes the paper, orientation and margins alone.
        if (isPdf())
            return p;
        // Pages per sheet are read only for a printer; WholeDocument keeps those of start_.
        if (what_ == PropertiesFor::Printer) {
            // value() with a default covers an index outside the list: 1 page per sheet, order
            // "lrtb".
            p.numberUp = numberUp_.value(dialog_.combo(kNumberUp).index() - 1, 1);
            p.numberUpLayout = orders_.value(dialog_.combo(kOrder).index() - 1, QStringLiteral("lrtb"));
        }
        if (atTime()) {
            const QTime time = QTime::fromString(dialog_.edit(kTime).value(), QStringLiteral("hh:mm"));
            if (!time.isValid()) {
                refuse(kTime, QStringLiteral("Informe a hora em que o trabalho será impresso, de 00:00 a 23:59."));
                return std::nullopt;
            }
            // Stored as UTC "hh:mm", the form localTime turns back into local time when shown
            // again.
            p.hold = utcTime(time);
        } else {
            p.hold = holds_.value(dialog_.combo(kHold).index() - 1, QStringLiteral("no-hold"));
        }
        // A blank edit reads 0 and is refused like any value outside 1 to priorityMax.
        const int priority = int(dialog_.edit(kPriority).number().value_or(0));
        if (priority < 1 || priority > printer_.priorityMax) {
            refuse(kPriority, QStringLiteral("A prioridade vai de 1 a %1.").arg(printer_.priorityMax));
            return std::nullopt;
        }
        p.priority = priority;
        p.billing = dialog_.edit(kBilling).value().trimmed();
        p.sheetsBefore = sheets_.value(dialog_.combo(kBefore).index() - 1, QStringLiteral("none"));
        p.sheetsAfter = sheets_.value(dialog_.combo(kAfter).index() - 1, QStringLiteral("none"));
        // Only options moved off the driver's default are kept, so a printer left at its defaults
        // gives an empty list.
        p.driverChoices.clear();
        for (qsizetype i = 0; i < driverBoxes_.size(); ++i) {
            const QString choice = driverBoxes_[i]->currentData().toString();
            if (choice != printer_.options[i].defaultChoice)
                p.driverChoices.append({printer_.options[i].keyword, choice});
        }
        return p;
    }

    Dialog dialog_;
    const PrinterInfo &printer_;
    PropertiesFor what_;
    QList<PrinterPaper> papers_;
    QList<int> numberUp_;
    QStringList orders_, holds_, sheets_;
    QList<QComboBox *> driverBoxes_;
    PrinterProperties start_;
    std::optional<PrinterProperties> result_;
};

} // namespace

// std::max keeps clamp's upper bound at 1 or more, so its range never inverts. A default of 50
// with a priorityMax of 0 gives 1.
PrinterProperties PrinterProperties::of(const PrinterInfo &printer)
{
    PrinterProperties p;
    p.layout = printer.defaultLayout();
    p.priority = std::clamp(printer.defaultPriority, 1, std::max(1, printer.priorityMax));
    return p;
}

PrinterProperties PrinterProperties::carriedTo(const PrinterInfo &printer) const
{
    PrinterProperties p = *this;
    // Uses the new printer's paper of the same size, within a millimetre, in the old orientation.
    // Without one, it takes that printer's default layout and orientation.
    const PrinterPaper *same = layout.isValid() ? printer.paper(layout.pageSize()) : nullptr;
    const QPageLayout::Orientation orientation = layout.isValid() ? layout.orientation() : QPageLayout::Portrait;
    p.layout = same ? same->layout(orientation) : printer.defaultLayout();
    // PrinterPaper::layout puts the paper's portrait margins on either orientation; setMargins
    // replaces them with the margins turned for landscape.
    if (same)
        p.layout.setMargins(leastMargins(*same, orientation));
    // A page count the new printer does not offer drops to 1.
    if (!printer.numberUp.contains(numberUp))
        p.numberUp = 1;
    p.priority = std::clamp(priority, 1, std::max(1, printer.priorityMax));
    // Both banner choices fall to "none" when either is missing on the new printer, so they are
    // never carried half.
    if (!printer.sheets.contains(sheetsBefore) || !printer.sheets.contains(sheetsAfter))
        p.sheetsBefore = p.sheetsAfter = QStringLiteral("none");
    // Driver options belong to the old printer's driver, so none are carried.
    p.driverChoices.clear();
    return p;
}

std::optional<PrinterProperties> editPrinterProperties(const PrinterInfo &printer, const PrinterProperties &start,
                                                       PropertiesFor what, QWidget *parent)
{
    // The dialog lives only for this call; its result is the return of run.
    return PropertiesDialog(printer, what, parent).run(start);
}

} // namespace kit
