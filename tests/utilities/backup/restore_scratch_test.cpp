// A restore that finishes while the disk fills as the scratch tables (TRE, TPD, PRT, FOT) are made
// anew: its own ending says the restore was done and names the tables left unmade, with no error
// dialog; until the next start, the reports and screens that use one make it when they first
// need it, and while the disk is still full they tell that once and stop, never with a raw error.
#include "restore_disk_fixture.h"

#include "core/tables/open_files.h"
#include "movement_reports/movement_reports.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"
#include "registers/orders/order_ids.h"
#include "registers/orders/order_screen.h"
#include "registers/product_picker/picker_ids.h"
#include "registers/product_picker/product_picker.h"
#include "registers/suppliers/supplier_ids.h"
#include "registers/suppliers/supplier_picker.h"
#include "reports/keys/dispatcher.h"
#include "reports/menu/main_menu_entries.h"

#include <QDate>

namespace backuptest {
namespace {

using namespace kit::testing;

const QStringList kScratchTables = {u"TRE00.DBF"_s, u"TPD00.DBF"_s, u"PRT00.DBF"_s, u"FOT00.DBF"_s};

class ScratchAfterRestore : public RestoreOnDisk {
  protected:
    void SetUp() override
    {
        RestoreOnDisk::SetUp();
        reports::installReportMenu();
        movement_reports::registerMovementReports();
        prepare(20, 200);
    }

    // The restore, with the disk filling for good from a write counted back from its last one:
    // the further back, the more of the scratch tables' files are left unmade, until it is
    // refused. The furthest back at which it still finishes is looked for by halves: there not one
    // of their files is made.
    QString restoreLeavingScratchTablesUnmade()
    {
        const auto restoreFullFrom = [this](uint64_t n) {
            resetWorking(pristine);
            return restoreOnce(
                "the disk full from write " + std::to_string(n), kNoSpace, [n] { dbf::testing::failNthWrite(n, true); },
                [] { dbf::testing::failNthWrite(0); });
        };
        uint64_t writes = 0;
        resetWorking(pristine);
        restoreOnce(
            "the whole restore", kNoSpace, [] { dbf::testing::failNthWrite(uint64_t(1) << 40); },
            [&] {
                writes = dbf::testing::writesCounted();
                dbf::testing::failNthWrite(0);
            });
        uint64_t nearest = 0, furthest = writes - 1; // finished / refused
        while (furthest - nearest > 1 && !HasFailure()) {
            const uint64_t back = (nearest + furthest) / 2;
            (restoreFullFrom(writes - back).startsWith(kDone) ? nearest : furthest) = back;
        }
        const QString ending = restoreFullFrom(writes - nearest);
        EXPECT_TRUE(ending.startsWith(kDone)) << ending.toStdString();
        EXPECT_EQ(core::missingScratchTables(), kScratchTables);
        for (const QString &table : kScratchTables)
            EXPECT_FALSE(QFile::exists(inWorking(table))) << table.toStdString();
        return ending;
    }

    // A report run to a text file; true when it ran and wrote it.
    bool report(const QString &key, const QVariantList &params = {})
    {
        const QString file = QDir(outer()).filePath(u"relatorio.txt"_s);
        QFile::remove(file);
        BoxesSeen seen(file);
        return reports::RELATORIOS(u"X"_s, key, params) && QFile::exists(file);
    }

    // The screens that use a scratch table: the pickers search by keyword (into their scratch
    // table) and close, the order screen closes at once.
    static void keywordSearch(kit::Dialog &d, int option, int text, int search, int close)
    {
        click(d, option);
        type(d, text, u"a"_s);
        click(d, search);
        click(d, close);
    }
    static void supplierPicker(bool shown)
    {
        using namespace registers::supplier_ids;
        kit::Dialog caller{u"fDados_GRF"_s};
        core::OPEN_FILES({"FOR"});
        Script script;
        if (shown)
            script.onDialog(u"fBusca_FOR"_s, [](kit::Dialog &d) {
                keywordSearch(d, kPickerOptions[4], kPickerText, kPickerSearch, kFecharPicker);
            });
        registers::BUSCA_FOR(u"Entrada"_s, caller.edit(4327));
        core::engine().closeAll();
    }
    static void productPicker(bool shown)
    {
        using namespace registers::picker_ids;
        Script script;
        if (shown)
            script.onDialog(u"fBusca_PRO"_s, [](kit::Dialog &d) {
                keywordSearch(d, kSearchOptions[5], kSearchText, kSearchButton, kFechar);
            });
        registers::BUSCA_PRO(QString::fromLatin1(registers::kConsultaF12), nullptr);
        core::engine().closeAll();
    }
    static void orderScreen(bool shown)
    {
        Script script;
        if (shown)
            script.onDialog(u"fManut_PDC"_s, [](kit::Dialog &d) { click(d, registers::order_ids::kFechar); });
        core::OPEN_FILES({"PDC", "TPD", "IPC", "PRO", "MMC", "FOR"});
        registers::MANUT_PDC();
    }

    const QVariantList march = {QDate(2024, 3, 1), QDate(2024, 3, 31)};
};

TEST_F(ScratchAfterRestore, TheEndingNamesThemAndEachIsMadeWhenFirstNeeded)
{
    const QString ending = restoreLeavingScratchTablesUnmade();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(ending, u"Restauração Realizada com Sucesso: os dados do backup estão todos no lugar. Mas as tabelas "
                      "de trabalho abaixo, que os relatórios e as buscas usam, não puderam ser criadas de novo por "
                      "falta de espaço ou por erro no disco. Libere espaço no disco da pasta "_s +
                          QDir::toNativeSeparators(working()) +
                          u": elas serão criadas quando forem usadas ou na próxima vez que o programa for aberto."
                          "\nTRE00.DBF\nTPD00.DBF\nPRT00.DBF\nFOT00.DBF"_s);

    ErrorsSeen errors(QDir(outer()).filePath(u"Error.log"_s));
    core::amb().AMB_TG = u"T"_s;
    EXPECT_TRUE(report(u"Itens Abaixo do Estoque GRP I"_s));
    EXPECT_TRUE(report(u"Mov.Estq.Resumido Datas I"_s, march));
    supplierPicker(true);
    productPicker(true);
    orderScreen(true);
    EXPECT_EQ(listed(errors.messages), "");
    EXPECT_EQ(core::missingScratchTables(), QStringList());
}

TEST_F(ScratchAfterRestore, WithTheDiskStillFullEachTellsItOnceAndStops)
{
    restoreLeavingScratchTablesUnmade();
    ASSERT_FALSE(HasFailure());
    core::amb().AMB_TG = u"T"_s;
    // (A stock report writes its file first, and says that it could not: the movement summary
    // stands for the reports over TRE.)
    const struct {
        const char *user;
        std::function<void()> run;
        const char *table;
    } users[] = {
        {"a movement summary", [this] { EXPECT_FALSE(report(u"Mov.Estq.Resumido Datas I"_s, march)); }, "TRE00.DBF"},
        {"the supplier picker", [] { supplierPicker(false); }, "FOT00.DBF"},
        {"the product picker", [] { productPicker(false); }, "PRT00.DBF"},
        {"the order screen", [] { orderScreen(false); }, "TPD00.DBF"},
    };
    for (const auto &u : users) {
        SCOPED_TRACE(u.user);
        ErrorsSeen errors(QDir(outer()).filePath(u"Error.log"_s));
        {
            sweep::Armed full(1, true);
            u.run();
        }
        core::engine().closeAll();
        // (the table is made under a temporary name first: that file is the one named)
        EXPECT_EQ(listed(errors.messages)
                      .rfind("Error DBFCDX/1010  Não há espaço no disco para gravar o arquivo "
                             "temporário da tabela " +
                                 std::string(u.table) + ": " + u.table + ".",
                             0),
                  0u)
            << listed(errors.messages);
    }
    EXPECT_EQ(core::missingScratchTables(), kScratchTables);
}

} // namespace
} // namespace backuptest
