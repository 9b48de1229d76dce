// Report lines as data: which fields of the current row a line shows, how wide and under which mask.
//
// A text column shows the first n characters of a field, padded with blanks; a number column shows
// a value of the row (a field, or the product or difference of two fields) under a display mask of
// the settings or a fixed mask; a blanks column is n blanks; a date column shows a date field as
// dd/mm/yyyy; a literal column is a fixed text; a described column shows the first n characters of
// what a look-up routine answers for the code a field holds. A line joins its columns with one
// blank, or runs them together when the layout gives its own blanks.
//
// BoundLine resolves the field names once against the table being read, so that printing a row only
// reads fields by position.
#pragma once

#include "core/settings/settings.h"
#include "platform/dbf/workarea.h"
#include "platform/text/decimal.h"
#include "platform/text/picture.h"

#include <QString>

#include <vector>

namespace reports::skeleton {

// A display mask: a settings mask (AMB_PICTURE...) read when the report runs, or a fixed one.
struct Mask {
    QString core::Settings::*setting = nullptr;
    const char16_t *fixed = nullptr;

    QString text(const core::Settings &settings) const;
};
inline Mask mask(QString core::Settings::*setting) { return {setting, nullptr}; }
inline Mask mask(const char16_t *fixed) { return {nullptr, fixed}; }

// A number of the current row.
struct Value {
    enum Op { Field, Times, Minus };
    const char *a = nullptr;
    Op op = Field;
    const char *b = nullptr;
};
inline Value field(const char *name) { return {name, Value::Field, nullptr}; }
inline Value times(const char *a, const char *b) { return {a, Value::Times, b}; }
inline Value minus(const char *a, const char *b) { return {a, Value::Minus, b}; }

// A code's description, as the shared look-ups answer it (RETORNA_RAZAOFOR, ...).
using Describe = QString (*)(const QString &code);

struct Column {
    enum Kind { Text, Number, Blanks, Date, Literal, Described };
    Kind kind = Text;
    const char *field = nullptr;       // Text, Date; Described: the code
    int width = 0;                     // Text, Described: characters shown; Blanks: how many
    Value value;                       // Number
    Mask format;                       // Number
    const char16_t *literal = nullptr; // Literal
    Describe describe = nullptr;       // Described
};
inline Column text(const char *fieldName, int width)
{
    return {Column::Text, fieldName, width, {}, {}, nullptr, nullptr};
}
inline Column number(Value value, Mask format) { return {Column::Number, nullptr, 0, value, format, nullptr, nullptr}; }
inline Column blanks(int count) { return {Column::Blanks, nullptr, count, {}, {}, nullptr, nullptr}; }
// "  /  /    " for an empty date.
inline Column date(const char *fieldName) { return {Column::Date, fieldName, 10, {}, {}, nullptr, nullptr}; }
inline Column literal(const char16_t *fixed) { return {Column::Literal, nullptr, 0, {}, {}, fixed, nullptr}; }
inline Column described(const char *codeField, Describe describe, int width)
{
    return {Column::Described, codeField, width, {}, {}, nullptr, describe};
}

struct LineLayout {
    std::vector<Column> columns;
    bool joinWithBlank = true;
};

// A Value with its fields found in one table, computed exactly from the decimals the fields store
// (a price of 4 decimals x a quantity of 3 has 7): rounded only where it is shown.
class BoundValue {
  public:
    BoundValue() = default;
    BoundValue(const Value &value, const dbf::WorkArea &area);
    text::Decimal of(const dbf::WorkArea &area) const;

  private:
    int a_ = -1, b_ = -1;
    Value::Op op_ = Value::Field;
};

class BoundLine {
  public:
    BoundLine(const LineLayout &layout, const dbf::WorkArea &area, const core::Settings &settings);
    QString of(const dbf::WorkArea &area) const;

  private:
    struct Part {
        Column::Kind kind = Column::Text;
        int field = -1;
        int width = 0;
        BoundValue value;
        text::NumberPicture picture;
        QString literal;
        Describe describe = nullptr;
    };
    std::vector<Part> parts_;
    bool joinWithBlank_;
};

// A field's index in `area`; throws dbf::Error naming the field when the table lacks it.
int fieldIndexOf(const dbf::WorkArea &area, const char *name);
// The number a numeric field stores, exactly: read from its digits in place when they are plain
// ones, else from its double.
text::Decimal storedDecimal(const dbf::WorkArea &area, int field);

// The value under a mask, as the report prints it. Each mask is read once per thread and kept.
QString formatValue(double value, const QString &format);
QString formatValue(const text::Decimal &value, const QString &format);

} // namespace reports::skeleton
