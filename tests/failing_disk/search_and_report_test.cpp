// The steps that write only workstation tables: a stock-movement report through the scratch table
// TRE, and the keyword searches of the product picker (PRT) and of the supplier picker (FOT); on
// the write-failure seam, and on a real small disk left with 0 to 200 KB free.
#include "failing_disk.h"

#include "core/settings/settings.h"
#include "core/tables/create_files.h"
#include "core/tables/open_files.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "registers/product_picker/picker_ids.h"
#include "registers/product_picker/product_picker.h"
#include "registers/suppliers/supplier_ids.h"
#include "registers/suppliers/supplier_picker.h"
#include "reports/keys/dispatcher.h"
#include "tests/support/small_disk.h"

#include <QDate>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace failing_disk;
using namespace kit::testing;

namespace {

constexpr const char *kWords[] = {"Parafuso", "Arruela", "Porca", "Prego", "Bucha", "Rebite", "Chapa", "Arame"};

// Products, suppliers and a month of movements.
void addData()
{
    {
        testdata::Rows pro("PRO");
        for (int i = 1; i <= 24; ++i)
            pro.add(testdata::product(QString::number(i))
                        .text("PRO_Desc", QStringLiteral("%1 %2 mm").arg(QString::fromLatin1(kWords[i % 8])).arg(i))
                        .number("PRO_Quant", i));
    }
    {
        testdata::Rows suppliers("FOR");
        for (int i = 1; i <= 16; ++i)
            suppliers.add(
                testdata::supplier(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                                   QStringLiteral("Comercial %1 %2").arg(QString::fromLatin1(kWords[i % 8])).arg(i))
                    .text("FOR_Fanta", u"Loja"_s));
    }
    testdata::Rows mmc("MMC");
    for (int i = 1; i <= 60; ++i)
        mmc.add(testdata::movement(
                    i, QString::number(1 + i % 24), i % 3 ? u"E"_s : u"S"_s,
                    QStringLiteral("%1/12/2026").arg(1 + i % 28, 2, 10, QLatin1Char('0')).toLatin1().constData())
                    .number("MMC_Quant", 2)
                    .number("MMC_Valor", 7.5));
}

// The screen's end: it closes every table, as each screen does when the user leaves it.
void screenEnds() { asUserAction([] { core::engine().closeAll(); }); }

// "Mov.Estq.Resumido Datas I" for December to a text file in `outside`, a new name each run.
Step movementSummary(const QString &outside)
{
    auto runs = std::make_shared<int>(0);
    return {"Mov.Estq.Resumido Datas I", [outside, runs](UserMessages &m) {
                m.fileNames = {QDir(outside).filePath(u"resumo%1.txt"_s.arg(++*runs))};
                asUserAction([] {
                    reports::RELATORIOS(u"X"_s, u"Mov.Estq.Resumido Datas I"_s,
                                        {QDate(2026, 12, 1), QDate(2026, 12, 31)});
                });
                screenEnds();
            }};
}

// The F12 look-up: the keyword option, a search for "a", then "Fechar" (at once after a failure,
// as a user leaves a screen that told one).
Step productKeywordSearch()
{
    using namespace registers::picker_ids;
    return {"busca de produtos por palavra chave", [](UserMessages &m) {
                m.onDialog(u"fBusca_PRO"_s, [&m](kit::Dialog &d) {
                    click(d, kSearchOptions[5]);
                    if (!m.failed()) {
                        type(d, kSearchText, u"a"_s);
                        click(d, kSearchButton);
                    }
                    click(d, kFechar);
                });
                asUserAction([] { registers::BUSCA_PRO(QString::fromLatin1(registers::kConsultaF12), nullptr); });
                screenEnds();
            }};
}

// The supplier picker of a screen's supplier field, the same way.
Step supplierKeywordSearch()
{
    using namespace registers::supplier_ids;
    return {"busca de fornecedores por palavra chave", [](UserMessages &m) {
                m.onDialog(u"fBusca_FOR"_s, [&m](kit::Dialog &d) {
                    click(d, kPickerOptions[4]);
                    if (!m.failed()) {
                        type(d, kPickerText, u"a"_s);
                        click(d, kPickerSearch);
                    }
                    click(d, kFecharPicker);
                });
                asUserAction([] {
                    core::OPEN_FILES({"FOR"});
                    kit::Dialog caller(u"fDados_GRF"_s);
                    registers::BUSCA_FOR(u"Entrada"_s, caller.edit(4327));
                });
                screenEnds();
            }};
}

class SearchAndReport : public FailingDisk {
  protected:
    void SetUp() override
    {
        FailingDisk::SetUp();
        addData();
    }
    QTemporaryDir outside; // where the report's text files go: not the data
};

} // namespace

TEST_F(SearchAndReport, MovementSummaryReportThroughItsScratchTable) { sweep(movementSummary(outside.path())); }

TEST_F(SearchAndReport, ProductPickerKeywordSearch) { sweep(productKeywordSearch()); }

TEST_F(SearchAndReport, SupplierPickerKeywordSearch) { sweep(supplierKeywordSearch()); }

// The working folder on a small tmpfs of its own, filled until 0, 40 or 200 KB are left: each step
// tells at most the one failure, leaves the data as they were, and goes through once the room is
// back.
TEST(OnSmallDisk, ReportAndKeywordSearchesOnAFullFileSystem)
{
    testsupport::SmallDisk disk("4m");
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString previous = QDir::currentPath();
    const QString folder = QDir(disk.path()).filePath(u"dados"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    QDir::setCurrent(folder);
    core::Settings settings;
    settings.AMB_TG = u"T"_s;
    settings.AMB_RELMOVQ = u"S"_s;
    core::amb() = settings;
    core::CRIA_ARQUIVOS([](const QString &) {});
    core::engine().closeAll();
    addData();
    core::engine().closeAll();
    const QString filler = QDir(disk.path()).filePath(u"ocupa"_s);
    QTemporaryDir outside;

    for (const Step &step : {movementSummary(outside.path()), productKeywordSearch(), supplierKeywordSearch()}) {
        const Files before = filesOf(folder);
        UserMessages clean;
        step.run(clean);
        ASSERT_EQ(clean.errorDialogs, 0) << step.name;
        for (const uint64_t kb : {0, 40, 200}) {
            const std::string at = std::string(step.name) + ", " + std::to_string(kb) + " KB livres";
            QFile::remove(filler);
            putBack(folder, before);
            ASSERT_TRUE(disk.leaveFree(filler, kb * 1024)) << at;
            UserMessages full;
            step.run(full);
            core::engine().closeAll();
            EXPECT_EQ(core::engine().current(), nullptr) << at;
            if (full.shown != clean.shown) {
                EXPECT_EQ(full.shown.size(), step.prompts + 1) << at << ": " << full.shown.join(u" | "_s).toStdString();
                const Files after = filesOf(folder);
                for (const auto &[name, bytes] : dataOf(before)) {
                    const auto it = after.find(name);
                    EXPECT_TRUE(it != after.end() && it->second == bytes) << at << ": " << name.toStdString() << " mudou";
                }
            }
            QFile::remove(filler);
            UserMessages again;
            step.run(again);
            core::engine().closeAll();
            EXPECT_EQ(again.shown.join(u" | "_s).toStdString(), clean.shown.join(u" | "_s).toStdString())
                << at << ", de novo";
        }
    }
    core::engine().closeAll();
    core::resetSettings();
    QDir::setCurrent(previous);
}
