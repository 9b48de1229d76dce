#include "reports/skeleton/line_layout.h"

#include "core/tables/fields.h"
#include "platform/dbf/error.h"
#include "platform/text/date.h"
#include "platform/text/decimal_text.h"
#include "platform/text/picture.h"

#include <QHash>

#include <bit>
#include <cstdint>
#include <vector>

namespace reports::skeleton {

namespace {

// The masks a thread has formatted with, each read once: a report uses a handful.
const text::NumberPicture &pictureOf(const QString &format)
{
    thread_local QHash<QString, text::NumberPicture> pictures;
    auto it = pictures.constFind(format);
    if (it != pictures.constEnd())
        return *it;
    if (pictures.size() >= 256)
        pictures.clear();
    return *pictures.insert(format, text::NumberPicture(format.toStdU16String()));
}

} // namespace

QString Mask::text(const core::Settings &settings) const
{
    if (setting)
        return settings.*setting;
    return fixed ? QString::fromUtf16(fixed) : QString();
}

int fieldIndexOf(const dbf::WorkArea &area, const char *name)
{
    const int index = area.fieldIndex(name);
    if (index < 0)
        throw dbf::Error(area.path(), std::string("campo inexistente: ") + name);
    return index;
}

text::Decimal storedDecimal(const dbf::WorkArea &area, int field)
{
    text::DecimalText stored;
    return text::DecimalText::read(area.fieldView(field), stored) ? text::Decimal::of(stored)
                                                                  : text::Decimal::of(area.getNumber(field));
}

QString formatValue(double value, const QString &format)
{
    // A report shows the same quantities and prices under the same few masks again and again:
    // the texts made last are kept in a small table by value and mask, so most numbers are not
    // laid out anew.
    struct Entry {
        QString format, text;
        std::uint64_t bits = 0;
    };
    constexpr size_t kEntries = 4096;
    thread_local std::vector<Entry> made(kEntries);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const size_t slot = size_t((bits * 0x9E3779B97F4A7C15ull) >> 40 ^ qHash(format)) % kEntries;
    Entry &e = made[slot];
    if (e.bits == bits && !e.text.isNull() && e.format == format)
        return e.text;
    e.format = format;
    e.bits = bits;
    e.text = QString::fromStdU16String(pictureOf(format).format(value));
    return e.text;
}

QString formatValue(const text::Decimal &value, const QString &format)
{
    return QString::fromStdU16String(pictureOf(format).format(value));
}

BoundValue::BoundValue(const Value &value, const dbf::WorkArea &area) : op_(value.op)
{
    a_ = fieldIndexOf(area, value.a);
    if (value.op != Value::Field)
        b_ = fieldIndexOf(area, value.b);
}

text::Decimal BoundValue::of(const dbf::WorkArea &area) const
{
    const text::Decimal a = storedDecimal(area, a_);
    switch (op_) {
    case Value::Times: return a * storedDecimal(area, b_);
    case Value::Minus: return a - storedDecimal(area, b_);
    case Value::Field: break;
    }
    return a;
}

BoundLine::BoundLine(const LineLayout &layout, const dbf::WorkArea &area, const core::Settings &settings)
    : joinWithBlank_(layout.joinWithBlank)
{
    for (const Column &c : layout.columns) {
        Part part;
        part.kind = c.kind;
        part.width = c.width;
        if (c.kind == Column::Text || c.kind == Column::Date || c.kind == Column::Described)
            part.field = fieldIndexOf(area, c.field);
        else if (c.kind == Column::Number) {
            part.value = BoundValue(c.value, area);
            part.picture = text::NumberPicture(c.format.text(settings).toStdU16String());
        } else if (c.kind == Column::Literal) {
            part.literal = QString::fromUtf16(c.literal);
        }
        part.describe = c.describe;
        parts_.push_back(std::move(part));
    }
}

QString BoundLine::of(const dbf::WorkArea &area) const
{
    QString line;
    line.reserve(80);
    bool first = true;
    for (const Part &p : parts_) {
        if (joinWithBlank_ && !first)
            line += u' ';
        first = false;
        switch (p.kind) {
        case Column::Text: {
            const std::string bytes = area.getString(p.field);
            line += core::fromKey(std::string_view(bytes).substr(0, size_t(p.width))).leftJustified(p.width, u' ');
            break;
        }
        case Column::Number: line += QString::fromStdU16String(p.picture.format(p.value.of(area))); break;
        case Column::Blanks: line += QString(p.width, u' '); break;
        case Column::Date:
            line += QString::fromStdU16String(text::Date::fromKey(area.getDate(p.field)).toText());
            break;
        case Column::Literal: line += p.literal; break;
        case Column::Described:
            line += p.describe(core::fromKey(area.getString(p.field))).left(p.width).leftJustified(p.width, u' ');
            break;
        }
    }
    return line;
}

} // namespace reports::skeleton
