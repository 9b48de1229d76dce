// Key and FOR expressions of tags, parsed once against a table's fields and evaluated per record
// without allocating. The language: field names (any case), "text" and 'text' literals, numbers,
// "+" (concatenation of texts, sum of numbers), DTOS(d), UPPER(c), STR(n[,len[,dec]]),
// functions registered with the Engine (one text argument, same width out), comparisons
// = == <> != # < > <= >= (text "=" is "begins with": the left text begins with the right one),
// .AND. .OR. .NOT. and parentheses.
// key() writes the index key: C = the text, blank padded to width(); N = numericKey(value);
// D = dateKey(julian day). test() evaluates a logical expression (a FOR condition).
#pragma once

#include "platform/dbf/engine.h"
#include "platform/dbf/table/field_layout.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

class Expression {
  public:
    enum class Type : char { Character = 'C', Numeric = 'N', Date = 'D', Logical = 'L' };

    // Throws dbf::Error naming the expression on a syntax error, an unknown field or function.
    // file names the table in error messages.
    Expression(std::string_view text, const std::vector<FieldLayout> &fields, const Engine *engine,
               const std::string &file);
    ~Expression();
    Expression(Expression &&) noexcept;
    Expression &operator=(Expression &&) noexcept;

    Type type() const;
    int width() const; // C: bytes; N, D: 8; L: 1
    const std::string &text() const;

    // record: the record's bytes (deleted flag first). out is resized to keyLength(), reusing its
    // capacity.
    void key(const char *record, std::string &out) const;
    int keyLength() const;
    bool test(const char *record) const;
    double number(const char *record) const; // Numeric expressions

  private:
    struct Impl;
    std::unique_ptr<Impl> p_;
};

// Julian day number of "yyyymmdd"; 0 for blanks or anything that is not a date.
long julianDay(std::string_view yyyymmdd);
// Parses a DBF numeric field's text ("  -12.50"); blanks = 0.
double parseNumber(std::string_view text);

} // namespace dbf
