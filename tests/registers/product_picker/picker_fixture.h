// Products for the product picker's tests: a small catalogue with one inactive product that
// would otherwise come first or match every search, and helpers to read the picker's grid.
#pragma once

#include "../stock/stock_screen_fixture.h"

#include "registers/product_picker/picker_ids.h"

#include "platform/kit/grid/browse_grid.h"

#include <QStringList>

namespace pickertest {

using namespace stocktest;

struct CatalogueProduct {
    const char *code, *desc, *barcode, *refer, *obs, *active;
    double quant, cost, margin, price;
};

// "Borracha" is inactive and sorts first by description, reference and notes.
inline const CatalogueProduct kCatalogue[] = {
    {"12", "Caneta azul", "7890000000012", "REF-C", "escritorio", "A", 40, 1.5, 100, 3},
    {"5", "Lápis preto", "7890000000005", "REF-L", "papelaria", "A", 25, 0.5, 60, 0.8},
    {"7", "Régua de aço", "7890000000007", "REF-R", "material de desenho", "A", 3, 4, 50, 6},
    {"30", "Borracha", "7890000000030", "REF-A", "apagar", "I", 9, 1, 100, 2},
};

class PickerTables : public StockTables {
  protected:
    static void addCatalogue()
    {
        for (const CatalogueProduct &p : kCatalogue)
            append("PRO", [&](dbf::WorkArea &a) {
                core::setFieldStr(a, "PRO_Codigo", code10(QString::fromUtf8(p.code)));
                core::setFieldStr(a, "PRO_Desc", QString::fromUtf8(p.desc));
                core::setFieldStr(a, "PRO_Unid", QStringLiteral("UN"));
                core::setFieldStr(a, "PRO_CodGRU", QStringLiteral("000001"));
                core::setFieldStr(a, "PRO_CodBar", QString::fromUtf8(p.barcode));
                core::setFieldStr(a, "PRO_Refer", QString::fromUtf8(p.refer));
                core::setFieldStr(a, "PRO_OBS", QString::fromUtf8(p.obs));
                core::setFieldStr(a, "PRO_AI", QString::fromUtf8(p.active));
                a.setNumber("PRO_Quant", p.quant);
                a.setNumber("PRO_PCusto", p.cost);
                a.setNumber("PRO_Margem", p.margin);
                a.setNumber("PRO_PVenda", p.price);
            });
    }
};

inline kit::BrowseGrid &pickerGrid(kit::Dialog &d)
{
    return *d.control(registers::picker_ids::kGrid)->findChild<kit::BrowseGrid *>();
}

// The trimmed codes of the rows the grid shows, top to bottom.
inline QStringList shownCodes(kit::Dialog &d)
{
    QStringList codes;
    kit::BrowseGrid &g = pickerGrid(d);
    for (int line = 0; line < g.rowCount(); ++line)
        codes << g.cellText(line, 0).trimmed();
    return codes;
}

inline QString selectedCode(kit::Dialog &d)
{
    kit::BrowseGrid &g = pickerGrid(d);
    return g.rowCount() ? g.cellText(g.cursorLine(), 0).trimmed() : QString();
}

} // namespace pickertest
