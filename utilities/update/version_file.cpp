/*
 * Turns the body of a version file into the text the user sees, reads the ddmmyyyy date at that
 * text's end, and writes a date back as ddmmyyyy for the installer's name.
 */
#include "utilities/update/version_file.h"

#include "platform/text/codepage.h"
#include "platform/text/values.h"

namespace utilities {

QString versionText(std::string_view body)
{
    std::string kept;
    kept.reserve(body.size());
    // Line ends are removed wherever they occur, not only at the end, so a body of two lines reads
    // as one joined text.
    for (char c : body)
        if (c != '\r' && c != '\n')
            kept.push_back(c);
    return QString::fromStdU16String(text::fromCp1252(kept));
}

text::Date dateAtEnd(const QString &version)
{
    // right(8) returns the whole text when it is shorter. part gives an empty view for any start
    // past the end, so a short text yields empty pieces that fail to parse and produce the empty
    // date.
    const std::u16string tail = version.right(8).toStdU16String();
    const std::u16string_view v(tail);
    const auto part = [&v](std::size_t from, std::size_t count) {
        return from < v.size() ? v.substr(from, count) : std::u16string_view();
    };
    const std::u16string shown = text::strZero(text::val(part(0, 2)), 2) + u"/" +
                                 text::strZero(text::val(part(2, 2)), 2) + u"/" + std::u16string(part(4, 4));
    const std::optional<text::Date> date = text::Date::parseText(shown);
    return date ? *date : text::Date();
}

QString dateName(text::Date date)
{
    if (date.isEmpty())
        return {};
    const std::string key = date.key(); // yyyymmdd
    // The key, in yyyymmdd order, is rearranged by its substrings into ddmmyyyy.
    return QString::fromLatin1((key.substr(6, 2) + key.substr(4, 2) + key.substr(0, 4)).c_str());
}

} // namespace utilities
