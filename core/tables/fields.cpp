#include "core/tables/fields.h"

#include "core/tables/engine_instance.h"
#include "platform/dbf/error.h"
#include "platform/text/codepage.h"

namespace core {

std::string toKey(const QString &text)
{
    const QStringView view(text);
    return text::toCp1252(std::u16string_view(view.utf16(), static_cast<size_t>(view.size())));
}

QString fromKey(std::string_view bytes) { return QString::fromStdU16String(text::fromCp1252(bytes)); }

QString fieldStr(const dbf::WorkArea &area, std::string_view field) { return fromKey(area.getString(field)); }

void setFieldStr(dbf::WorkArea &area, std::string_view field, const QString &value)
{
    area.setString(field, toKey(value));
}

text::Date fieldDate(const dbf::WorkArea &area, std::string_view field)
{
    return text::Date::fromKey(area.getDate(field));
}

void setFieldDate(dbf::WorkArea &area, std::string_view field, const text::Date &date)
{
    area.setDate(field, date.key());
}

dbf::WorkArea &areaOf(std::string_view alias)
{
    dbf::WorkArea *area = engine().area(alias);
    if (!area)
        throw dbf::Error(std::string(alias), "alias not open");
    return *area;
}

QString fieldStr(std::string_view alias, std::string_view field) { return fieldStr(areaOf(alias), field); }

text::Date fieldDate(std::string_view alias, std::string_view field) { return fieldDate(areaOf(alias), field); }

} // namespace core
