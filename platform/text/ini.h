// An INI file (config.ini): sections in brackets, "key=value" lines.
//   Section and key names match without regard to case; the first matching section and key win.
//   A value is read with its surrounding blanks and one pair of enclosing quotes removed, cut to
//   1023 characters; a missing section or key reads as the default (an empty text unless given).
//   set() rewrites the one line of that key and keeps every other line, comment and the order; a
//   missing key is added at the end of its section, a missing section at the end of the file. A
//   line break inside a value would split the file's structure, so it is written as a blank.
//   On disk: CP1252, CRLF line ends (LF alone is read too), backslashes literal. bytes() is the
//   file as it is to be written; the caller writes it whole (a crash must leave either the old or
//   the new file, never half of one).
//   Numbers are read and written with a point whatever the process locale: getNumber() is val() of
//   the value (a missing or non-numeric value gives 0); setNumber() writes the shortest text that
//   reads back as the same double.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace text {

class IniFile {
  public:
    static constexpr std::size_t kMaxValueLength = 1023;

    // Replaces the content by the file's; false (and an empty content) when it cannot be read.
    bool load(const std::filesystem::path &path);
    std::string bytes() const;

    std::u16string get(std::u16string_view section, std::u16string_view key,
                       std::u16string_view defaultValue = {}) const;
    // False (nothing changed) for a name that cannot stand in an INI file: an empty one, a line
    // break, "]" in a section name, "=" in a key or a key that would read as a section or comment.
    bool set(std::u16string_view section, std::u16string_view key, std::u16string_view value);

    double getNumber(std::u16string_view section, std::u16string_view key) const;
    bool setNumber(std::u16string_view section, std::u16string_view key, double value);

  private:
    struct Found {
        std::ptrdiff_t section = -1;
        std::ptrdiff_t key = -1;
        std::ptrdiff_t endOfSection = -1;
    };
    Found find(std::u16string_view section, std::u16string_view key) const;

    std::vector<std::u16string> lines_;
};

} // namespace text
