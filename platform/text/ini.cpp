/*
 * Keeps an INI file as a list of lines decoded from CP1252 and edits that list in place, so
 * comments, blank lines and key spellings survive. load splits the bytes at line feeds, and find
 * locates a section and key by comparing names through upper. get and set are built on find, and
 * bytes encodes the lines back with CRLF after each. Numbers are written as fixed-notation text.
 */
#include "platform/text/ini.h"

#include "platform/text/codepage.h"
#include "platform/text/values.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

namespace text {

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view trimBlanks(std::u16string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool sameName(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

// "[name]" -> name; not a section line -> false.
bool sectionName(std::u16string_view line, std::u16string_view &name)
{
    line = trimBlanks(line);
    if (line.empty() || line.front() != u'[')
        return false;
    line.remove_prefix(1);
    std::size_t close = line.find(u']');
    // A header without its ']' still opens a section named by the rest of the line: "[Main" is
    // Main.
    name = trimBlanks(close == std::u16string_view::npos ? line : line.substr(0, close));
    return true;
}

// "key=value" -> key and the raw value; comments and other lines -> false.
bool keyLine(std::u16string_view line, std::u16string_view &key, std::u16string_view &value)
{
    std::u16string_view t = trimBlanks(line);
    // The comment test uses the trimmed line, but the '=' is found in the whole line, and the
    // value keeps its blanks for get to trim.
    if (t.empty() || t.front() == u';' || t.front() == u'#' || t.front() == u'[')
        return false;
    std::size_t eq = line.find(u'=');
    if (eq == std::u16string_view::npos)
        return false;
    key = trimBlanks(line.substr(0, eq));
    value = line.substr(eq + 1);
    return !key.empty();
}

bool hasLineBreak(std::u16string_view s) { return s.find_first_of(u"\r\n") != std::u16string_view::npos; }

} // namespace

bool IniFile::load(const std::filesystem::path &path)
{
    // Cleared first, so a failed load leaves no lines rather than those of the previous file.
    lines_.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure &) {
        return false; // a read error of the device
    }
    if (in.bad())
        return false;
    // Splits at each LF and drops one CR before it, so CRLF and LF files give the same lines. A
    // final LF adds no empty line, and an empty file loads with no lines.
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        if (end > start && bytes[end - 1] == '\r')
            --end;
        lines_.push_back(fromCp1252(std::string_view(bytes).substr(start, end - start)));
        start = next;
    }
    return true;
}

std::string IniFile::bytes() const
{
    std::string bytes;
    for (const auto &line : lines_) {
        // Every line, the last one too, ends with CRLF.
        bytes += toCp1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

IniFile::Found IniFile::find(std::u16string_view section, std::u16string_view key) const
{
    Found f;
    section = trimBlanks(section);
    key = trimBlanks(key);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::u16string_view name;
        if (sectionName(lines_[i], name)) {
            // Once the first matching section has begun, the next header ends the scan, so a
            // repeated section is never searched.
            if (f.section >= 0)
                break; // the first matching section ends here
            if (sameName(name, section))
                f.section = f.endOfSection = static_cast<std::ptrdiff_t>(i);
            continue;
        }
        // Lines before the matching header are skipped, including keys that come before any
        // section.
        if (f.section < 0)
            continue;
        // Tracks the section's last non-blank line, so set inserts a new key before any blank
        // lines that lead to the next section.
        if (!trimBlanks(lines_[i]).empty())
            f.endOfSection = static_cast<std::ptrdiff_t>(i);
        std::u16string_view k, v;
        // Only the first matching key counts; a later duplicate is neither read nor changed.
        if (f.key < 0 && keyLine(lines_[i], k, v) && sameName(k, key))
            f.key = static_cast<std::ptrdiff_t>(i);
    }
    return f;
}

std::u16string IniFile::get(std::u16string_view section, std::u16string_view key,
                            std::u16string_view defaultValue) const
{
    Found f = find(section, key);
    if (f.key < 0)
        return std::u16string(defaultValue);
    std::u16string_view k, v;
    keyLine(lines_[static_cast<std::size_t>(f.key)], k, v);
    v = trimBlanks(v);
    // One pair of matching quotes is removed, so a value can keep blanks at its ends: "' a '"
    // gives " a ". A lone quote stays.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::u16string(v.substr(0, kMaxValueLength));
}

bool IniFile::set(std::u16string_view section, std::u16string_view key, std::u16string_view value)
{
    section = trimBlanks(section);
    key = trimBlanks(key);
    // A ']' or line break in the section, or an '=', a line break or a comment or header sign at
    // the start of the key, would read back as a different line, so such names are refused.
    if (section.empty() || hasLineBreak(section) || section.find(u']') != std::u16string_view::npos)
        return false;
    if (key.empty() || hasLineBreak(key) || key.find(u'=') != std::u16string_view::npos || key.front() == u'[' ||
        key.front() == u';' || key.front() == u'#')
        return false;
    std::u16string safeValue(value);
    // Line breaks in the value become blanks, which keeps the entry on one line.
    for (char16_t &c : safeValue)
        if (c == u'\r' || c == u'\n')
            c = u' ';

    Found f = find(section, key);
    if (f.key >= 0) {
        std::u16string &line = lines_[static_cast<std::size_t>(f.key)];
        std::u16string_view k, v;
        keyLine(line, k, v);
        line = std::u16string(k) + u"=" + safeValue; // the key keeps the spelling it has in the file
        return true;
    }
    std::u16string newLine = std::u16string(key) + u"=" + safeValue;
    if (f.section >= 0) {
        // Goes right after the section's last non-blank line, or right after the header of an
        // empty section.
        lines_.insert(lines_.begin() + f.endOfSection + 1, newLine);
        return true;
    }
    // A missing section is appended at the end of the file, header first.
    lines_.push_back(u"[" + std::u16string(section) + u"]");
    lines_.push_back(newLine);
    return true;
}

double IniFile::getNumber(std::u16string_view section, std::u16string_view key) const { return val(get(section, key)); }

bool IniFile::setNumber(std::u16string_view section, std::u16string_view key, double value)
{
    if (!std::isfinite(value))
        return false;
    // Turns -0.0 into 0.0, which to_chars would otherwise write as "-0".
    if (value == 0.0)
        value = 0.0;
    // The fixed notation of the largest double has over 300 digits, which this buffer holds.
    char buf[400];
    // Writes the shortest fixed text that reads back as the value: 0.1 becomes "0.1" and 1e20
    // becomes "100000000000000000000".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        return false;
    return set(section, key, std::u16string(buf, res.ptr));
}

} // namespace text
