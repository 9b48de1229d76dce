// The report skeleton's policies that the stock reports leave at their defaults.
#include "stock_report_fixture.h"

#include <QFile>

using namespace stock_report_test;
using namespace reports::skeleton;
using namespace Qt::Literals::StringLiterals;

namespace {

// Codes are zero-padded to six digits and the description is the prefix plus the code. For
// example, i = 7 with "Grupo " gives code "000007" and description "Grupo 000007".
void addGroups(int count, const char *descPrefix)
{
    for (int i = 0; i < count; ++i) {
        const QByteArray code = QByteArray::number(i).rightJustified(6, '0');
        const QByteArray desc = descPrefix + code;
        StockReports::addGroup(code.constData(), desc.constData());
    }
}

// Lists GRP in GRP001 order and prints only groups whose description does not start with 'X'.
ReportSpec groupList()
{
    ReportSpec decl;
    decl.tables = {u"GRP"_s};
    decl.title = u"Lista de Grupos"_s;
    decl.columnHeaders = {u"Código Descrição"_s};
    decl.rows = {"GRP", "GRP001", std::nullopt,
                 [](const dbf::WorkArea &row) { return row.getString("GRP_Desc")[0] != 'X'; }};
    decl.lines = {{{reports::skeleton::text("GRP_Codigo", 6), reports::skeleton::text("GRP_Desc", 50)}}};
    return decl;
}

} // namespace

TEST_F(StockReports, RowsLeftOutCanTakeNoPlaceOnThePage)
{
    // The fifty listed groups fill one page, and the two 'X' groups come after them in code order.
    addGroups(50, "Grupo ");
    StockReports::addGroup("000900", "X fora da lista");
    StockReports::addGroup("000901", "X fora da lista");
    ReportSpec decl = groupList();

    seam.fileNames.push_back(folder.path(u"a.txt"_s));
    // By default the two rows left out still count toward the page, so the full page breaks and a
    // second page starts.
    ASSERT_TRUE(runReport(decl, u"X"_s));
    EXPECT_EQ(reports_test::readFile(folder.path(u"a.txt"_s)).count('\f'), 2); // the default: every row tests

    decl.breakBeforeUnprintedRows = false;
    seam.fileNames.push_back(folder.path(u"b.txt"_s));
    ASSERT_TRUE(runReport(decl, u"X"_s));
    const QByteArray one = reports_test::readFile(folder.path(u"b.txt"_s));
    EXPECT_EQ(one.count('\f'), 1);
    // The description field is 50 wide, so "Grupo 000049" (12 characters) is followed by 38
    // spaces.
    EXPECT_TRUE(one.endsWith("000049 Grupo 000049" + QByteArray(38, ' ') + "\r\n" + QByteArray(80, '-') + "\f"));
}

TEST_F(StockReports, AScratchFillThatSelectsNothingCanStopBeforeAnyOutput)
{
    // All three descriptions start with "X ", so the filter copies no row into TRE.
    addGroups(3, "X ");
    ReportSpec decl = groupList();
    ScratchFill fill;
    fill.from = decl.rows;
    fill.copy = {{"TRE_Cod2", "GRP_Codigo"}, {"TRE_Desc1", "GRP_Desc"}};
    decl.scratch = fill;
    decl.tables = {u"GRP"_s, u"TRE"_s};
    decl.rows = {"TRE", "TRE004", std::nullopt, {}};
    decl.lines = {{{reports::skeleton::text("TRE_Cod2", 6), reports::skeleton::text("TRE_Desc1", 50)}}};
    decl.empty.noneSelected = u"Nenhum grupo para imprimir"_s;
    decl.empty.title = u"Informação"_s;
    seam.fileNames.push_back(folder.path(u"c.txt"_s));
    // The run reports false and shows only the noneSelected box. It writes no file and leaves no
    // work area current.
    EXPECT_FALSE(runReport(decl, u"X"_s));
    ASSERT_EQ(seam.boxes.size(), 1);
    EXPECT_EQ(seam.boxes[0].text, u"Nenhum grupo para imprimir"_s);
    EXPECT_FALSE(QFile::exists(folder.path(u"c.txt"_s)));
    EXPECT_EQ(core::engine().current(), nullptr);
}
