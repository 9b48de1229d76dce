// The scratch-table run of the movement reports, on a small report by product group written here:
// group breaks with their closing blocks, a group change exactly at a page break, the page limit of
// 57 line heights, values rounded to two decimals as TRE stores them, an empty TRE, and TRE
// emptied at each run.
#include "movement_fixture.h"

#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "movement_reports/skeleton/scratch_report.h"
#include "reports/layer/formats.h"
#include "reports/skeleton/line_layout.h"

#include <QDir>

using namespace movement_test;
using namespace movement_reports;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDate kStart(2026, 12, 1), kEnd(2026, 12, 10);

// One TRE row per movement of a registered product, grouped by the product's group code.
ScratchReport byGroup()
{
    ScratchReport r;
    r.tables = {u"MMC"_s, u"PRO"_s, u"TRE"_s};
    r.title = u"Movimentos por Grupo"_s;
    r.columnHeaders = {u"Código     Descrição                  Oper.  Data          Quantidade    V.Total"_s};
    r.fill = [](const dbf::WorkArea &mmc, dbf::WorkArea &tre) {
        dbf::WorkArea &pro = core::areaOf("PRO");
        pro.setOrder(pro.tagNumber("PRO001"));
        if (!pro.seek(mmc.getString("MMC_CodPro")))
            return;
        ASSERT_TRUE(tre.append());
        tre.setString("TRE_Codigo", mmc.getString("MMC_CodPro"));
        tre.setString("TRE_Cod2", pro.getString("PRO_CodGRU"));
        tre.setString("TRE_Desc1", pro.getString("PRO_CodGRU"));
        tre.setString("TRE_Desc2", pro.getString("PRO_Desc"));
        tre.setDate("TRE_Data1", mmc.getDate("MMC_Data"));
        tre.setString("TRE_Oper", mmc.getString("MMC_Oper"));
        tre.setNumber("TRE_Quant1", mmc.getNumber("MMC_Quant"));
        tre.setNumber("TRE_Val1", mmc.getNumber("MMC_Valor"));
    };
    r.printTag = "TRE002";
    r.groupField = "TRE_Cod2";
    r.heading = [](const dbf::WorkArea &tre) { return u"Grupo:"_s + core::fieldStr(tre, "TRE_Cod2") + u'/'; };
    r.operation = [](const dbf::WorkArea &tre) { return core::fieldStr(tre, "TRE_Oper"); };
    r.lines = [](const dbf::WorkArea &tre, QStringList &lines) {
        lines = QStringList{core::fieldStr(tre, "TRE_Codigo") + u' ' + core::fieldStr(tre, "TRE_Desc2").left(26) +
                            u' ' + reports::RETORNA_MMCOPER(core::fieldStr(tre, "TRE_Oper")) + u' ' +
                            reports::skeleton::formatValue(tre.getNumber("TRE_Val1"), u"@E 999,999.99"_s)};
    };
    r.groupSubtotals = {{TotalLine::Single, false, u"Valor do Grupo:", 'E'}};
    r.totals = {{TotalLine::Single, false, u"Valor Total:", 'E'}};
    return r;
}

void addProductInGroup(const char *code, const char *group)
{
    // No active flag: the scratch reports do not ask for one.
    testdata::Row("PRO")
        .text("PRO_Codigo", testdata::productCode(QString::fromLatin1(code)))
        .text("PRO_Desc", u"Produto "_s + QString::fromLatin1(code))
        .text("PRO_CodGRU", group)
        .add();
}

class ScratchRuns : public MovementReports {
  public:
    QStringList print(const ScratchReport &report, const QDate &start = kStart, const QDate &end = kEnd)
    {
        const QString file = QDir(dir.path()).filePath(u"tre%1.txt"_s.arg(++runs));
        seam.fileNames.push_back(file);
        runScratchReport(report, u"X"_s, start, end);
        return lines(readFile(file));
    }
    int runs = 0;
};

} // namespace

TEST_F(ScratchRuns, GroupsCloseWithTheirSubtotalsAndValuesAreRoundedAsStored)
{
    addProductInGroup("1", "000001");
    addProductInGroup("2", "000002");
    addMovements({
        {"1", "E", "02/12/2026", 1, 1.005}, // 1,01 once stored
        {"2", "E", "03/12/2026", 1, 2.004}, // 2,00
        {"1", "E", "04/12/2026", 1, 1.005},
        {"9", "E", "04/12/2026", 1, 100}, // no product: left out
        {"1", "S", "05/12/2026", 1, 7},   // counted nowhere by these totals
    });
    const QStringList printed = print(byGroup());
    const qsizetype first = printed.indexOf(u"Grupo:000001/"_s);
    ASSERT_GT(first, 0);
    EXPECT_EQ(printed[first - 1], u"Periodo:01/12/2026 a 10/12/2026"_s);
    EXPECT_TRUE(printed[first + 1].startsWith(u"-----"_s));
    EXPECT_TRUE(printed[first + 2].endsWith(u"Entra.       1,01"_s));
    EXPECT_TRUE(printed[first + 3].endsWith(u"Entra.       1,01"_s));
    EXPECT_TRUE(printed[first + 4].endsWith(u"Saida        7,00"_s));
    EXPECT_TRUE(printed[first + 5].startsWith(u"-----"_s));
    EXPECT_EQ(printed[first + 6], u"Valor do Grupo:          2,02"_s);
    EXPECT_TRUE(printed[first + 7].startsWith(u"-----"_s));
    EXPECT_EQ(printed[first + 8], u"Grupo:000002/"_s);
    EXPECT_EQ(printed[first + 12], u"Valor do Grupo:          2,00"_s);
    EXPECT_EQ(printed[first + 14], u"Valor Total:          4,02"_s);
    EXPECT_FALSE(printed.join(u'\n').contains(u"100,00"_s));
}

TEST_F(ScratchRuns, AGroupChangeAtThePageBreakClosesTheGroupBelowTheColumnHeader)
{
    addProductInGroup("1", "000001");
    addProductInGroup("2", "000002");
    // The first page's rows begin below the page top; fill them exactly with group 1.
    std::vector<Movement> movements;
    const QStringList probe = [&] {
        addMovements({{"1", "E", "02/12/2026", 1, 1}});
        return print(byGroup());
    }();
    const qsizetype firstRow = probe.indexOf(u"Grupo:000001/"_s) + 2;
    // Text mode: rows 0..56 hold lines under the 57 limit (line 0 of the file is row 0).
    const int rowsOnPage = int(57 - (firstRow - 1));
    for (int i = 1; i < rowsOnPage; ++i)
        movements.push_back({"1", "E", "02/12/2026", 1, 1});
    movements.push_back({"2", "E", "03/12/2026", 1, 5});
    addMovements(movements);
    const QStringList printed = print(byGroup());
    const qsizetype second =
        printed.indexOf(u"14/12/2026                                                            Pagina:002"_s);
    ASSERT_GT(second, 0) << printed.join(u'\n').toStdString();
    EXPECT_EQ(printed.mid(0, second).filter(u"Produto 1"_s).size(), rowsOnPage);
    EXPECT_TRUE(printed[second + 3].startsWith(u"Codigo"_s));
    EXPECT_TRUE(printed[second + 4].startsWith(u"-----"_s));
    EXPECT_TRUE(printed[second + 5].startsWith(u"-----"_s));
    EXPECT_EQ(printed[second + 6], u"Valor do Grupo:         "_s + QString::number(rowsOnPage) + u",00"_s);
    EXPECT_TRUE(printed[second + 7].startsWith(u"-----"_s));
    EXPECT_EQ(printed[second + 8], u"Grupo:000002/"_s);
    EXPECT_TRUE(printed[second + 9].startsWith(u"-----"_s));
    EXPECT_TRUE(printed[second + 10].startsWith(u"         2 Produto 2"_s));
    // The period line is not repeated on that page.
    EXPECT_EQ(printed.filter(u"Periodo:"_s).size(), 1);
}

TEST_F(ScratchRuns, AnEmptyScratchTablePrintsTheHeadingsAloneAndEachRunEmptiesIt)
{
    addMovements({{"9", "E", "02/12/2026", 1, 1}}); // a product that is not registered
    const QStringList printed = print(byGroup());
    EXPECT_TRUE(printed.contains(u"Periodo:01/12/2026 a 10/12/2026"_s));
    EXPECT_TRUE(printed.contains(u"Grupo:      /"_s));
    EXPECT_TRUE(printed.filter(u"Valor"_s).isEmpty());

    addProductInGroup("1", "000001");
    addMovements({{"1", "E", "03/12/2026", 1, 1}});
    print(byGroup());
    print(byGroup());
    core::OPEN_FILES({u"TRE"_s});
    dbf::WorkArea &tre = core::areaOf("TRE");
    EXPECT_EQ(tre.recCount(), 1u); // the earlier run's rows are gone, not just marked deleted
    EXPECT_EQ(tre.keyCount(), 1u);
    core::engine().closeAll();
}
