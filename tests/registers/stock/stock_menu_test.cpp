// The menu reaches the stock screens by their system names, with the operation as argument and
// the tables its item lists.
#include "stock_screen_fixture.h"

#include "registers/stock/stock_entries.h"

#include "core/menu/menu_entries.h"
#include "platform/kit/dialog/dialog.h"

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace stocktest;

namespace {
// The fixture adds nothing to StockTables, so each test starts from its fresh tables.
class StockMenu : public StockTables {};
} // namespace

TEST_F(StockMenu, MenuItemsOpenTheScreenOfTheirOperation)
{
    // Registration makes ENTRADA_ESTQ and SAIDA_ESTQ callable by name through runMenuCall. The
    // clearMenuEntries call at the end keeps these entries from reaching later tests.
    registers::registerStockEntries();
    const struct {
        QStringList opens;
        const char *entry, *operation, *templateName, *title;
    } items[] = {
        {{u"FOR"_s, u"PRO"_s, u"MMC"_s}, "ENTRADA_ESTQ", "Entrada", "fEntrada", "Entrada no Estoque"},
        {{u"FOR"_s, u"PRO"_s, u"MMC"_s}, "ENTRADA_ESTQ", "Estorno", "fEntrada", "Estorno de Entrada"},
        {{u"PRO"_s, u"MMC"_s, u"TIS"_s}, "SAIDA_ESTQ", "Saida", "fSaida", "Saída no Estoque"},
        {{u"PRO"_s, u"MMC"_s, u"TIS"_s}, "SAIDA_ESTQ", "Estorno", "fSaida", "Estorno de Saída no Estoque"},
    };
    for (const auto &item : items) {
        Script script;
        QString title;
        script.onDialog(QString::fromLatin1(item.templateName), [&](kit::Dialog &d) {
            title = d.windowTitle();
            // The id clicked is chosen by template name, so one handler closes both the fEntrada
            // and fSaida screens. The title is read before the click, while the dialog still shows
            // it.
            click(d, d.templateName() == u"fEntrada"_s ? 4116 : 4163);
        });
        // The items' table list is opened before the entry runs, and the operation is its only
        // argument. Entrada and Estorno call the same entry, and only the title tells them apart.
        core::runMenuCall(item.opens, {QString::fromLatin1(item.entry), {QString::fromLatin1(item.operation)}});
        EXPECT_EQ(title, QString::fromUtf8(item.title));
        // After each item the screen must have closed every table it used.
        EXPECT_EQ(core::engine().current(), nullptr);
    }
    core::clearMenuEntries();
}
