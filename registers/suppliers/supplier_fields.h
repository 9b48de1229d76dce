// The text fields of the supplier edit dialog as data: each edit field's id, its FOR field, width
// and display mask. The save writes exactly these (and, on inclusion, the code); the dialog loads
// and clears them from the same table.
#pragma once

#include <QString>

#include <vector>

namespace registers {

inline constexpr int kSupplierCodeWidth = 6;
inline constexpr int kSupplierObsLimit = 180;

struct SupplierTextField {
    int id;
    const char *field;
    int width;
    const char *picture; // empty: typed as is
};

// Without the code, which only an inclusion writes.
const std::vector<SupplierTextField> &supplierTextFields();

} // namespace registers
