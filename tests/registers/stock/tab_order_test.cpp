// The tab order of the two templates, disabled fields skipped.
#include "stock_screen_fixture.h"

#include "registers/stock/stock_ids.h"

#include "platform/kit/dialog/dialog.h"

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace stocktest;

namespace {

class StockTabOrder : public StockTables {};

// Focuses `first`, then calls leave steps-1 times and records the focused id after each call. The
// list always holds exactly `steps` ids, so a field reached twice shows up as a repeat.
std::vector<int> tabWalk(kit::Dialog &d, int first, size_t steps)
{
    focus(d, first);
    std::vector<int> ids{focusedId(d)};
    while (ids.size() < steps) {
        leave(d);
        ids.push_back(focusedId(d));
    }
    return ids;
}

} // namespace

TEST_F(StockTabOrder, FollowsTheFieldsAsTheUserFillsThem)
{
    // Both walks below are taken with AMB_MMCGPVM set to "S".
    core::amb().AMB_MMCGPVM = QStringLiteral("S");
    addProduct({u"1"_s, 5, 1, 100, 2});
    namespace e = registers::entry_ids;
    namespace s = registers::exit_ids;
    Script script;
    script.onDialog(u"fEntrada"_s, [&](kit::Dialog &d) {
        // A product code is typed first, so the walk sees the fields as they are once a product
        // has been chosen.
        type(d, e::kCodPro, u"1"_s);
        EXPECT_EQ(tabWalk(d, e::kCodPro, 13),
                  (std::vector<int>{e::kCodPro, e::kCodBar, e::kBuscaPro, e::kQuant, e::kVUnit, e::kData, e::kDoc,
                                    e::kCodFor, e::kBuscaFor, e::kMargem, e::kPVenda, e::kGravar, e::kFechar}));
        click(d, e::kFechar);
    });
    script.onDialog(u"fSaida"_s, [&](kit::Dialog &d) {
        type(d, s::kCodPro, u"1"_s);
        // The exit screen orders quantity, date and unit value differently from the entry screen,
        // and it has no margin or price fields.
        EXPECT_EQ(tabWalk(d, s::kCodPro, 11),
                  (std::vector<int>{s::kCodPro, s::kCodBar, s::kBuscaPro, s::kQuant, s::kData, s::kVUnit, s::kDoc,
                                    s::kCodTis, s::kBuscaTis, s::kGravar, s::kFechar}));
        click(d, s::kFechar);
    });
    // runEntry and runExit open the tables as the menu does. done() confirms that both handlers
    // were used.
    runEntry(u"Entrada"_s);
    runExit(u"Saida"_s);
    EXPECT_TRUE(script.done());
}
