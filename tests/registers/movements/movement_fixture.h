// The movement maintenance screen run as the menu runs it (PRO and MMC opened first), movements
// put straight into MMC, and the screen's grid read line by line.
#pragma once

#include "../stock/stock_screen_fixture.h"

#include "registers/movements/movement_ids.h"
#include "registers/movements/movement_screen.h"

#include "platform/kit/grid/browse_grid.h"

#include <QWidget>

namespace movtest {

using namespace stocktest;

struct NewMovement {
    double number;
    QString codPro;
    const char *oper;
    double quant, value;
    text::Date date;
};

inline text::Date today() { return text::Date::today(); }

class MovementTables : public StockTables {
  protected:
    static void addMovement(const NewMovement &m)
    {
        append("MMC", [&](dbf::WorkArea &a) {
            a.setNumber("MMC_Codint", m.number);
            core::setFieldStr(a, "MMC_CodPro", code10(m.codPro));
            core::setFieldStr(a, "MMC_Oper", QString::fromLatin1(m.oper));
            a.setNumber("MMC_Quant", m.quant);
            a.setNumber("MMC_Valor", m.value);
            core::setFieldDate(a, "MMC_Data", m.date);
        });
    }
};

inline void runMaintenance()
{
    core::OPEN_FILES({"PRO", "MMC"});
    registers::MANUT_MOVESTQ();
    EXPECT_EQ(core::engine().current(), nullptr) << "the screen closes every table";
}

inline kit::BrowseGrid &grid(kit::Dialog &d)
{
    auto *g = d.control(registers::movement_ids::kGrid)->findChild<kit::BrowseGrid *>();
    EXPECT_NE(g, nullptr);
    return *g;
}

// Each shown line as "date|code|description|oper|quantity|value", trimmed cells.
inline QStringList lines(kit::Dialog &d)
{
    kit::BrowseGrid &g = grid(d);
    QStringList out;
    for (int line = 0; line < g.rowCount(); ++line) {
        QStringList cells;
        for (int column = 0; column < g.columnCount(); ++column)
            cells << g.cellText(line, column).trimmed();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

inline QString dmy(const text::Date &date) { return QString::fromStdU16String(date.toText()); }

} // namespace movtest
