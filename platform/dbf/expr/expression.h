// Key and FOR expressions of tags, parsed once against a table's fields and evaluated per record
// without allocating. The language is what index expressions of xBase programs are written in,
// with the results and widths their runtimes give (docs/file-formats.md, "Key expressions"):
// field names (any case), "text" and 'text' literals, numbers, .T. .F., parentheses;
// + (texts joined, numbers added), - (numbers subtracted; texts joined with the first one's
// trailing blanks moved to the end), unary -; comparisons = == <> != # < > <= >= and $ (contained
// in); .AND. .OR. .NOT. and !; the functions SUBSTR LEFT RIGHT LTRIM RTRIM TRIM ALLTRIM UPPER LOWER
// PADL PADR STR STRZERO VAL DTOS DTOC YEAR MONTH DAY IIF DELETED RECNO EMPTY, and functions
// registered with the Engine (one text argument). Widths and positions given to functions must be
// number literals.
// key() writes the index key: C = the text, blank padded (or cut) to keyLength(); N =
// numericKey(value); D = dateKey(julian day). test() evaluates a logical expression (a FOR
// condition).
#pragma once

#include "platform/dbf/engine.h"
#include "platform/dbf/table/field_layout.h"

#include <cstdint>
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
    int width() const; // C: the widest text it gives; N, D: 8; L: 1
    // C: every row gives a text of width() bytes (no trimming, no branches of other widths).
    bool fixedWidth() const;
    const std::string &text() const;

    // record: the record's bytes (deleted flag first); recno: its number, for RECNO(). out is
    // resized to keyLength(), reusing its capacity.
    void key(const char *record, std::string &out, uint32_t recno = 0) const;
    // C: the width the expression gives on a blank row, as an xBase runtime sizes a new tag's
    // key (its width() where that is 0); N, D: 8; L: 1.
    int keyLength() const;
    // A tag written elsewhere keeps the key length its maker computed: taken when the texts the
    // expression gives vary in width (or are cut at the 240 bytes a key holds); false otherwise,
    // since a text of one width cannot have been sized to another by the expression.
    bool adoptKeyLength(int length);
    bool test(const char *record, uint32_t recno = 0) const;
    double number(const char *record, uint32_t recno = 0) const; // Numeric expressions

  private:
    struct Impl;
    std::unique_ptr<Impl> p_;
};

// Julian day number of "yyyymmdd"; 0 for blanks or anything that is not a date.
long julianDay(std::string_view yyyymmdd);
// Parses a DBF numeric field's text ("  -12.50"); blanks = 0.
double parseNumber(std::string_view text);

} // namespace dbf
