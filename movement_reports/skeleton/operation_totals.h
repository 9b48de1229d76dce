// Running sums of a movement report, one value and one quantity per operation ("E" entries, "S"
// exits, "T" entry reversals, "R" exit reversals), and the total lines printed from them.
//
// The sums are exact decimals of what they add (the four decimals of the movement table, the two of
// the scratch table, the three of quantities); they are rounded only when formatted, once, from
// their exact value. A movement of any other operation is counted nowhere.
//
// A total line is a single total (a 66-character label and one sum), a paired total (a
// 22-character label, a sum, a 30-character label beginning with a blank, a sum) or a net line (an
// operation minus its reversal, which may be negative). Values print under "@E 999,999,999.99",
// quantities under AMB_PICTUREQ14; quantity lines print only when AMB_RELMOVQ is exactly "S",
// unless the report prints them always.
#pragma once

#include "core/settings/settings.h"
#include "platform/text/decimal.h"
#include "platform/text/picture.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

namespace movement_reports {

// 0..3 for "E", "S", "T", "R" (compared exactly); -1 for anything else.
int operationIndex(const QString &operation);

// The operation code a report argument holds (one character), or '\0'.
char operationArgument(const QVariant &argument);
// The title word of an operation: "Entradas", "Saídas", "Est.Entradas", "Est.Saídas".
const char16_t *operationWords(char operation);

class OperationSums {
  public:
    void add(const QString &operation, const text::Decimal &value, const text::Decimal &quantity);
    text::Decimal value(char operation) const;
    text::Decimal quantity(char operation) const;

  private:
    std::array<text::Decimal, 4> values_{}, quantities_{};
};

struct TotalLine {
    enum Kind { Single, Pair, Net };
    Kind kind = Single;
    bool quantity = false;
    const char16_t *label = nullptr;
    char operation = 'E';
    const char16_t *secondLabel = nullptr; // Pair
    char second = 'T';                     // Pair, Net: the reversal
};

// The standard sets: all four operations; an operation with its reversal ('E' or 'S'); one
// operation alone (value and quantity, "Estornos de" for the reversals).
std::vector<TotalLine> allOperationTotals();
std::vector<TotalLine> pairTotals(char operation);
std::vector<TotalLine> singleTotals(char operation);

// What the total lines of one report print under: whether quantity lines print and the two
// pictures, read once for a report that prints totals again and again (a block per group).
struct TotalPictures {
    // `quantitiesAlways` prints the quantity lines whatever AMB_RELMOVQ says.
    explicit TotalPictures(const core::Settings &settings, bool quantitiesAlways = false);
    bool quantities;
    text::NumberPicture value, quantity;
};

// The lines as printed.
QStringList totalTexts(const std::vector<TotalLine> &lines, const OperationSums &sums, const TotalPictures &pictures);
QStringList totalTexts(const std::vector<TotalLine> &lines, const OperationSums &sums, const core::Settings &settings,
                       bool quantitiesAlways = false);

} // namespace movement_reports
