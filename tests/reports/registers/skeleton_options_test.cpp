// The report skeleton's options the register lists and the action log use: a range scope, a
// heading label and code width, lines repeated under the column header on every page, and a rule
// before a changed group's heading only past a line.
#include "list_report_fixture.h"

using namespace list_report_test;
using namespace reports::skeleton;
using namespace Qt::Literals::StringLiterals;

TEST_F(ListReports, SkeletonRangeScopeHeadingLabelTopLinesAndHeadingRule)
{
    add("GRP", {{{"GRP_Codigo", u"000001"_s}, {"GRP_Desc", u"A"_s}},
                {{"GRP_Codigo", u"000002"_s}, {"GRP_Desc", u"A"_s}},
                {{"GRP_Codigo", u"000003"_s}, {"GRP_Desc", u"B"_s}},
                {{"GRP_Codigo", u"000004"_s}, {"GRP_Desc", u"C"_s}},
                {{"GRP_Codigo", u"000005"_s}, {"GRP_Desc", u"D"_s}}});
    ReportSpec decl;
    decl.tables = {u"GRP"_s};
    decl.title = u"Grupos"_s;
    decl.columnHeaders = {u"Cabeçalho"_s};
    decl.pageTopLines = {u"Linha fixa"_s};
    decl.rows = {"GRP", "GRP001", ScopeKeys(u"000002"_s, u"000004"_s), {}};
    decl.lines = {{{reports::skeleton::text("GRP_Codigo", 6)}}};
    decl.ruleAfterRows = false;
    decl.group = breakingGroups("GRP_Desc", "GRP_Desc");
    decl.group.label = u"Letra:";
    decl.group.codeWidth = 2;
    // Header 8 lines, the top line and its rule (9, 10), the first heading and its rule (11, 12),
    // row 13: the change at 13 gets no rule, the change at 16 does.
    decl.group.ruleWhenLinesAbove = 13;

    seam.fileNames.push_back(folder.path(u"a.txt"_s));
    ASSERT_TRUE(runReport(decl, u"X"_s));
    const QStringList printed = lines(reports_test::readFile(folder.path(u"a.txt"_s))).mid(7);
    const QString rule(80, u'-');
    const QString c = u"C"_s.leftJustified(50, u' ');
    const QStringList expected{u"Cabecalho"_s,
                               rule,
                               u"Linha fixa"_s,
                               rule,
                               u"Letra:A /"_s + u"A"_s.leftJustified(50, u' '),
                               rule,
                               u"000002"_s,
                               u"Letra:B /"_s + u"B"_s.leftJustified(50, u' '),
                               rule,
                               u"000003"_s,
                               rule,
                               u"Letra:C /"_s + c,
                               rule,
                               u"000004\f"_s};
    EXPECT_EQ(printed, expected);
}
