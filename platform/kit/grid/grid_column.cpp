#include "platform/kit/grid/grid_column.h"

#include "platform/kit/number_text.h"
#include "platform/text/date.h"
#include "platform/text/picture.h"

namespace kit {

GridColumn numberColumn(QString header, std::function<double()> value, const QString &mask, const QString &prefix)
{
    GridColumn c;
    c.header = std::move(header);
    c.text = [value = std::move(value), picture = text::NumberPicture(mask.toStdU16String()), prefix] {
        return prefix + QString::fromStdU16String(picture.format(value()));
    };
    c.widest = prefix + widestFormatted(mask);
    return c;
}

GridColumn dateColumn(QString header, std::function<text::Date()> date)
{
    GridColumn c;
    c.header = std::move(header);
    c.text = [date = std::move(date)] { return QString::fromStdU16String(date().toText()); };
    c.widest = QStringLiteral("99/99/9999");
    return c;
}

} // namespace kit
