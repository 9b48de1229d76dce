/*
 * Implements the lookups and captions behind PrinterInfo and PrinterPaper. Papers are matched by
 * media name or by size within a millimetre. A printer's default layout falls back from its
 * default media to its first paper, then to defaultPageLayout. A PDF file gets a fixed list of
 * standard sizes, all with those default margins.
 */
#include "platform/kit/printer/printer_info.h"

#include "platform/kit/printer/recorded_page.h"

#include <QLocale>

#include <cmath>

namespace kit {

namespace {
// Sizes closer than this, in millimetres, are one paper (the print system rounds to 1/100 mm,
// the PPD sizes to points).
constexpr double kSameSizeMm = 1.0;

} // namespace

bool samePaperSize(const QPageSize &a, const QPageSize &b)
{
    const QSizeF x = a.size(QPageSize::Millimeter), y = b.size(QPageSize::Millimeter);
    // Both sides must be within 1 mm, so 210.0 x 297.0 and 209.9 x 297.04 are one paper, while A4
    // and Letter (215.9 x 279.4) differ on both.
    return std::abs(x.width() - y.width()) < kSameSizeMm && std::abs(x.height() - y.height()) < kSameSizeMm;
}

QPageLayout PrinterPaper::layout(QPageLayout::Orientation orientation) const
{
    return QPageLayout(size, orientation, marginsMm, QPageLayout::Millimeter);
}

const PrinterPaper *PrinterInfo::paper(const QString &media) const
{
    // The first paper with that media wins, so a repeated media later in the list is never
    // returned.
    for (const PrinterPaper &p : papers)
        if (p.media == media)
            return &p;
    return nullptr;
}

const PrinterPaper *PrinterInfo::paper(const QPageSize &size) const
{
    // The first in list order wins, so of two papers within a millimetre of each other the earlier
    // is returned.
    for (const PrinterPaper &p : papers)
        if (samePaperSize(p.size, size))
            return &p;
    return nullptr;
}

QPageLayout PrinterInfo::defaultLayout() const
{
    const PrinterPaper *chosen = paper(defaultMedia);
    // A default media the printer does not list falls back to its first paper.
    if (!chosen && !papers.isEmpty())
        chosen = &papers.front();
    const auto orientation = landscapeByDefault ? QPageLayout::Landscape : QPageLayout::Portrait;
    // A printer with no papers still gets a layout: the document default, turned to the printer's
    // orientation.
    if (!chosen) {
        QPageLayout layout = defaultPageLayout();
        layout.setOrientation(orientation);
        return layout;
    }
    return chosen->layout(orientation);
}

QList<PrinterPaper> pdfPapers()
{
    const QMarginsF margins = defaultPageLayout().margins(QPageLayout::Millimeter);
    QList<PrinterPaper> out;
    for (const QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::A5, QPageSize::A3, QPageSize::Letter,
                                           QPageSize::Legal, QPageSize::B5, QPageSize::Executive})
        out.append({QPageSize(id).key(), QPageSize(id), margins});
    return out;
}

QString paperCaption(const QPageSize &size)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    const QLocale c = QLocale::c();
    // Rounds to one decimal and prints it without trailing zeros. The C locale keeps group
    // separators out, and the point becomes a comma: 215.9 reads "215,9" and 210.0 reads "210".
    const auto figure = [&c](double v) { return c.toString(std::round(v * 10) / 10, 'g', 6).replace(u'.', u','); };
    // Qt's names of the standard sizes say more than their names in the trade ("Letter / ANSI A").
    const QString name = size.id() == QPageSize::Custom ? size.name() : size.key();
    return QStringLiteral("%1 (%2 x %3 mm)").arg(name, figure(mm.width()), figure(mm.height()));
}

} // namespace kit
