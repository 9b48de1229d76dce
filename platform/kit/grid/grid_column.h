// A browse grid's columns and row colours. A column's text source and the row-colour handler are
// called while the grid's row source stands on the row being shown, so they read that row's
// fields; the colour handler also gets the row's key position (1-based) for row parity.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace text {
class Date;
}

namespace kit {

struct RowColors {
    QColor text;       // invalid = the grid's default
    QColor background; // invalid = the grid's default
};

// A column is never narrower than its header, than `widest` (the widest text it shows, each digit
// counted as the font's widest one; numberColumn and dateColumn set it from the mask) and than
// `characters` average characters of its font (a free text as long as its field), all in the
// column's font; it widens further for longer texts in sight.
struct GridColumn {
    QString header;
    std::function<QString()> text;
    std::optional<QFont> font{}; // nothing = the grid's font
    bool hidden = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString widest{};
    int characters = 0;
};

// Columns whose values' shape gives their width: a number under a picture mask (text/picture.h),
// after `prefix` ("R$") when given, the mask read once for all its cells; a date (dd/mm/yyyy).
GridColumn numberColumn(QString header, std::function<double()> value, const QString &mask,
                        const QString &prefix = QString());
GridColumn dateColumn(QString header, std::function<text::Date()> date);

using RowColorHandler = std::function<RowColors(uint64_t keyPosition)>;

} // namespace kit
