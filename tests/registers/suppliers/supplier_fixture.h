// Suppliers in a fresh data set, and the supplier register screen run as the menu runs it.
#pragma once

#include "../register_fixture.h"

#include "registers/suppliers/supplier_screen.h"

#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

namespace suppliertest {

class SupplierTables : public registertest::RegisterTables {
  protected:
    static void addSupplier(int code, const QString &razao, const registertest::Values &more = {})
    {
        registertest::Values values{{"FOR_Codigo", code6(code)}, {"FOR_Razao", razao}};
        values.insert(values.end(), more.begin(), more.end());
        addRow("FOR", values);
    }
    // The menu opens these four before it calls the screen.
    static void runScreen()
    {
        core::OPEN_FILES({"FOR", "GRF", "MMC", "PDC"});
        registers::MANUT_FOR();
        EXPECT_EQ(core::engine().current(), nullptr) << "the screen closes every table";
    }
    static QStringList codes() { return column("FOR", "FOR_Codigo"); }
};

inline kit::BrowseGrid &gridOf(kit::Dialog &d, int id) { return *d.control(id)->findChild<kit::BrowseGrid *>(); }

// The codes the grid shows, top to bottom.
inline QStringList gridCodes(kit::Dialog &d, int id)
{
    kit::BrowseGrid &g = gridOf(d, id);
    QStringList out;
    for (int line = 0; line < g.rowCount(); ++line)
        out << g.cellText(line, 0).trimmed();
    return out;
}

inline QString selectedCode(kit::Dialog &d, int id)
{
    kit::BrowseGrid &g = gridOf(d, id);
    return g.cellText(g.cursorLine(), 0).trimmed();
}

} // namespace suppliertest
