// A printer as the print system describes it, all the printer dialog offers for it: its papers with
// the margins it cannot print on, two-sided printing, pages per sheet and their order, the holds,
// priorities and banner pages of its jobs, and its own options (those of its driver, such as the
// darkness of a label printer), each with its choices in the user's language where the driver has
// them. Filled from the print system's answers (printer_questions.h); nothing here asks it.
#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <utility>

namespace kit {

// A paper the printer takes: the print system's name for it, its size, and the margins it leaves
// blank on it.
struct PrinterPaper {
    QString media; // "iso_a4_210x297mm"
    QPageSize size;
    QMarginsF marginsMm;

    // The paper in orientation, at its printer's own margins.
    QPageLayout layout(QPageLayout::Orientation orientation = QPageLayout::Portrait) const;
};

// An option of the printer's driver: its keyword, its words, and its choices (keyword and words).
struct PrinterOption {
    QString keyword;
    QString text;
    QList<std::pair<QString, QString>> choices;
    QString defaultChoice;
};

struct PrinterInfo {
    QString name; // the queue
    QString info, location, model;
    enum State { Idle = 3, Processing = 4, Stopped = 5 } state = Idle;
    QString stateMessage;
    bool accepting = true;

    QList<PrinterPaper> papers;
    QString defaultMedia;
    QStringList sides{QStringLiteral("one-sided")};
    QString defaultSides;
    QList<int> numberUp{1};
    QStringList numberUpLayouts;
    bool landscapeOffered = true;
    bool landscapeByDefault = false;
    int copiesMax = 9999;
    QStringList holds;
    QStringList sheets; // banner pages; "none" alone when there are none to print
    int priorityMax = 100;
    int defaultPriority = 50;
    QList<PrinterOption> options; // the driver's own; read only for the printer being shown

    // Its paper by the print system's name, or by size; nullptr when it has no such paper.
    const PrinterPaper *paper(const QString &media) const;
    const PrinterPaper *paper(const QPageSize &size) const;
    // The paper and orientation documents on this printer are laid out on when none was chosen.
    QPageLayout defaultLayout() const;
    bool twoSided() const { return sides.size() > 1; }
};

// The papers offered for a PDF file: the usual standard sizes, with the margins of a document with
// no printer to ask (recorded_page.h defaultPageLayout).
QList<PrinterPaper> pdfPapers();

// Sizes the print system and the printer's driver give for one paper (within a millimetre).
bool samePaperSize(const QPageSize &a, const QPageSize &b);

// The paper's name as the user reads it: "A4 (210 x 297 mm)".
QString paperCaption(const QPageSize &size);

} // namespace kit
