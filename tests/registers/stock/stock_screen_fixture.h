// Running the entry and exit screens as the menu does (their tables opened first), and another
// workstation holding rows of the shared tables.
#pragma once

#include "stock_fixture.h"

#include "registers/stock/entry_screen.h"
#include "registers/stock/exit_screen.h"

#include "core/records/text_codes.h"
#include "core/tables/paths.h"
#include "platform/dbf/engine.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

namespace stocktest {

inline void runEntry(const QString &operation)
{
    core::OPEN_FILES({"FOR", "PRO", "MMC"});
    registers::ENTRADA_ESTQ(operation);
    EXPECT_EQ(core::engine().current(), nullptr) << "the screen closes every table";
}

inline void runExit(const QString &operation)
{
    core::OPEN_FILES({"PRO", "MMC", "TIS"});
    registers::SAIDA_ESTQ(operation);
    EXPECT_EQ(core::engine().current(), nullptr) << "the screen closes every table";
}

// Another workstation: its own engine, so that its opens and locks belong to another holder.
class OtherStation {
  public:
    OtherStation() { engine_.registerFunction("CONVERTEOEM", &core::convertOemBytes); }
    dbf::WorkArea &open(const char *file, const char *alias)
    {
        EXPECT_TRUE(engine_.open(core::dataPath(file), alias, dbf::OpenMode::Shared));
        return *engine_.area(alias);
    }
    // The product's row, locked; nullptr when it is not there.
    dbf::WorkArea *lockProduct(const QString &code)
    {
        dbf::WorkArea &pro = engine_.isOpen("PRO") ? *engine_.area("PRO") : open("PRO00.DBF", "PRO");
        pro.setOrder(1);
        if (!pro.seek(core::toKey(code10(code))) || !pro.lock())
            return nullptr;
        return &pro;
    }

  private:
    dbf::Engine engine_;
};

inline double number(kit::Dialog &d, int id) { return d.edit(id).number().value_or(-999999); }

} // namespace stocktest
