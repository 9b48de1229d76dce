// The columns and the first search field of the product look-up (config.ini [CONFIGF12]); the
// look-up reads them the next time it opens.
//   CONFIG_F12  the dialog fConfig_F12: four check boxes (checked when the setting is exactly "S")
//               and the list of search fields, which shows "Palavra Chave" for any stored value
//               it does not know.
//   GRAVA_CF12  writes F12PCUSTO, F12MARGEM, F12REFER, F12QUANT and F12CAMPOPADRAO in that order.
#pragma once

#include <QString>

#include <array>

namespace utilities {

struct LookupField {
    const char *caption;
    const char *stored;
};

// In list order; the last one stands for every unknown value.
const std::array<LookupField, 6> &lookupFields();
// The list entry (1..6) of a stored value.
int lookupFieldEntry(const QString &stored);

struct LookupSettings {
    bool cost, reference, quantity, margin;
    int searchEntry; // 1..6
};

bool GRAVA_CF12(const LookupSettings &values);
void CONFIG_F12();

namespace lookup_ids {
inline constexpr int kTitle = 4941;
inline constexpr int kCost = 4944;
inline constexpr int kReference = 4945;
inline constexpr int kQuantity = 4947;
inline constexpr int kMargin = 4948;
inline constexpr int kSearchField = 4955;
inline constexpr int kGravar = 4949;
inline constexpr int kFechar = 4950;
} // namespace lookup_ids

} // namespace utilities
