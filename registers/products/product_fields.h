// The fields of the product edit dialog as data: each edit field's id, its PRO field, width or
// display mask, whether the user edits it, and (numbers) the caption named when a value does not
// fit its field. The save writes exactly the editable ones.
#pragma once

#include <QString>

#include <vector>

namespace registers {

inline constexpr int kProductCodeWidth = 10;
inline constexpr int kProductBarcodeWidth = 14;
inline constexpr int kProductObsLimit = 180;

struct ProductTextField {
    int id;
    const char *field;
    int width;
    bool editable;
};

struct ProductNumberField {
    int id;
    const char *field;
    QString (*picture)();
    bool editable;
    int width; // of the PRO field, sign and point included
    int decimals;
    const char *caption;
};

// Without the code, which only an inclusion edits and which is stored right-aligned.
const std::vector<ProductTextField> &productTextFields();
const std::vector<ProductNumberField> &productNumberFields();

// Whether a number rounded to the field's decimals fits an N field of that width.
bool fitsNumericField(double value, int width, int decimals);

} // namespace registers
