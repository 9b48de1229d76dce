/*
 * Exercises the record helpers on a temporary folder holding the created tables: next-code
 * proposal, code existence checks, fixed-width lookups, supplier name fill-in and incremental
 * browse search. It also covers the date, length and URL dialog routines. The Records fixture
 * opens GRP, PRO, FOR and TIS in SetUp and adds rows through add, which appends, sets fields by
 * name and commits. Several checks confirm that a helper gives back the index order the work area
 * had before the call. ExpectedBoxes declares the boxes a block expects, each with kind, text and
 * title.
 */
#include "core/records/browse_search.h"
#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/records/lookups.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "../tables/expected_boxes.h"
#include "../tables/temp_folder.h"
#include "../tables/url_catcher.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/grid/browse_grid.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using coretest::ExpectedBox;
using kit::BoxKind;

// A folder with the table set, GRP open, and one edit field.
class Records : public ::testing::Test {
  protected:
    // The TempFolder member is constructed before SetUp runs, so the tables are opened inside it.
    void SetUp() override { core::OPEN_FILES({"GRP", "PRO", "FOR", "TIS"}); }
    // Appends one row, writes each named field as a string and commits; a failed append leaves
    // only this helper, since ASSERT_TRUE returns from the void function it is in.
    void add(const char *alias, std::initializer_list<std::pair<const char *, QString>> fields)
    {
        dbf::WorkArea &a = core::areaOf(alias);
        ASSERT_TRUE(a.append());
        for (const auto &[name, value] : fields)
            core::setFieldStr(a, name, value);
        a.commit();
    }
    void addGroup(const QString &code, const QString &desc) { add("GRP", {{"GRP_Codigo", code}, {"GRP_Desc", desc}}); }

    coretest::TempFolder folder{testdata::DataFolder::Tables::Created};
    QLineEdit line;
    kit::Edit edit{&line, nullptr};
};

TEST_F(Records, NextCode)
{
    dbf::WorkArea &grp = core::areaOf("GRP");
    EXPECT_EQ(core::nextCode(grp, 6, "GRP_Codigo"), u"000001"_s); // no rows yet

    addGroup(u"000040"_s, u"Z"_s);
    addGroup(u"000041"_s, u"A"_s);
    addGroup(u"000003"_s, u"M"_s);
    grp.setOrder(2);
    // The highest of 000040, 000041 and 000003 is 000041, so 000042 goes into the edit while order
    // 2 is in use.
    EXPECT_TRUE(core::BUSCA_PROXCOD("GRP", 6, edit, "GRP_Codigo"));
    EXPECT_EQ(edit.value(), u"000042"_s);
    EXPECT_EQ(grp.order(), 2); // the order is given back

    // The deleted highest code is proposed again.
    grp.setOrder(1);
    // Order 1 sorts by code here, so the bottom row is 000041; after it is deleted, 000040 is the
    // highest and 000041 comes back.
    grp.goBottom();
    // The record is locked before deleteRecord and the change is committed after it.
    ASSERT_TRUE(grp.lock());
    grp.deleteRecord();
    grp.commit();
    EXPECT_EQ(core::nextCode(grp, 6, "GRP_Codigo"), u"000041"_s);

    addGroup(u"999999"_s, u"X"_s);
    // 999999 plus one needs seven digits, more than the width of 6, so the proposal is six
    // asterisks.
    EXPECT_EQ(core::nextCode(grp, 6, "GRP_Codigo"), u"******"_s);
}

TEST_F(Records, ExisteCodPadsAndRefusesAPresentCode)
{
    addGroup(u"000042"_s, u"A"_s);
    dbf::WorkArea &grp = core::areaOf("GRP");
    grp.setOrder(2);

    // The short entry is zero-padded to width 6 before the lookup, and an absent code returns
    // true.
    edit.setValue(u"41"_s);
    EXPECT_TRUE(core::EXISTECOD(edit, "GRP", 1, 6, "GRP_Codigo"));
    EXPECT_EQ(edit.value(), u"000041"_s);
    EXPECT_EQ(grp.order(), 2);

    coretest::ExpectedBoxes boxes{{BoxKind::Information, u"Código já Cadastrado, tente outro"_s, u"Informações !"_s}};
    edit.setValue(u"42"_s);
    // A present code shows the box, returns false and replaces the entry with the highest code
    // plus one, 000042 + 1.
    EXPECT_FALSE(core::EXISTECOD(edit, "GRP", 1, 6, "GRP_Codigo"));
    EXPECT_EQ(edit.value(), u"000043"_s); // the next free code is proposed
    EXPECT_EQ(grp.order(), 2);

    edit.setValue(u"abc"_s);
    // Text with no digits pads to 000000, which is absent, so it is accepted.
    EXPECT_TRUE(core::EXISTECOD(edit, "GRP", 1, 6, "GRP_Codigo"));
    EXPECT_EQ(edit.value(), u"000000"_s);
}

TEST_F(Records, LookUps)
{
    addGroup(u"000001"_s, QStringLiteral("Ferragens"));
    add("PRO", {{"PRO_Codigo", u"P1"_s}, {"PRO_Desc", QStringLiteral("Martelo")}, {"PRO_Unid", u"UN"_s}});
    add("FOR", {{"FOR_Codigo", u"000005"_s}, {"FOR_Razao", QStringLiteral("Açougue Ltda")}});

    // Descriptions come back padded to 50 characters, and a missing or blank code gives 50 blanks
    // rather than an empty string.
    EXPECT_EQ(core::RETORNA_DESCGRP(u"000001"_s).trimmed(), u"Ferragens"_s);
    EXPECT_EQ(core::RETORNA_DESCGRP(u"000001"_s).size(), 50);
    EXPECT_EQ(core::RETORNA_DESCGRP(u"000002"_s), QString(50, u' '));
    EXPECT_EQ(core::RETORNA_DESCGRP(u"      "_s), QString(50, u' '));
    EXPECT_EQ(core::RETORNA_DESCPRO(u"P1        "_s).trimmed(), u"Martelo"_s);
    // The unit is three characters, so UN carries one trailing blank, and an unknown product gives
    // three blanks.
    EXPECT_EQ(core::RETORNA_UNIDPRO(u"P1        "_s), u"UN "_s);
    EXPECT_EQ(core::RETORNA_UNIDPRO(u"P2        "_s), u"   "_s);
    EXPECT_EQ(core::RETORNA_RAZAOFOR(u"000005"_s).trimmed(), QStringLiteral("Açougue Ltda"));
    // TIS has no rows in this test, so any code gives blanks.
    EXPECT_EQ(core::RETORNA_DESCTIS(u"000001"_s), QString(50, u' '));
    EXPECT_EQ(core::areaOf("PRO").order(), 1);
}

TEST_F(Records, PegaRazaoFor)
{
    add("FOR", {{"FOR_Codigo", u"000005"_s}, {"FOR_Razao", QStringLiteral("Casa Silva")}});
    QLineEdit nameLine;
    kit::Edit name{&nameLine, nullptr};

    // The code is padded to 000005 in edit, and the supplier name goes into the second field.
    EXPECT_TRUE(core::PEGA_RAZAOFOR(u"5"_s, edit, name));
    EXPECT_EQ(edit.value(), u"000005"_s);
    EXPECT_EQ(name.value().trimmed(), u"Casa Silva"_s);

    // An empty code is accepted with no box and clears the name.
    EXPECT_TRUE(core::PEGA_RAZAOFOR(u""_s, edit, name));
    EXPECT_EQ(name.value().trimmed(), u""_s);

    coretest::ExpectedBoxes boxes{
        {BoxKind::Information, QStringLiteral("Fornecedor não Cadastrado, tente outro"), u"Informações !"_s}};
    // An unknown code shows the box, returns false and blanks the code field.
    EXPECT_FALSE(core::PEGA_RAZAOFOR(u"6"_s, edit, name));
    EXPECT_EQ(edit.value().trimmed(), u""_s);
}

TEST_F(Records, BrowseSearch)
{
    kit::BrowseGrid grid;
    // The column reads the description of whatever record GRP is on, so the cell follows the work
    // area.
    grid.addColumn({u"Desc"_s, [] { return core::fieldStr("GRP", "GRP_Desc"); }});
    grid.bindWorkArea(core::engine().area("GRP"));

    // An empty table leaves the grid empty.
    EXPECT_TRUE(core::BUSCA("GRP", 2, u"X"_s, grid));
    EXPECT_EQ(grid.rowCount(), 0);

    addGroup(u"000001"_s, u"Banana"_s);
    addGroup(u"000002"_s, u"Abacate"_s);
    addGroup(u"000003"_s, u"Caju"_s);
    dbf::WorkArea &grp = core::areaOf("GRP");

    // Order 2 sorts by description here; B lands on Banana, and the grid cursor line shows that
    // record.
    EXPECT_TRUE(core::BUSCA("GRP", 2, u"B"_s, grid));
    EXPECT_EQ(grp.order(), 2);
    EXPECT_EQ(core::fieldStr(grp, "GRP_Codigo"), u"000001"_s);
    EXPECT_EQ(grid.cellText(grid.cursorLine(), 0).trimmed(), u"Banana"_s);

    EXPECT_TRUE(core::BUSCA("GRP", 2, u"Zz"_s, grid)); // past every key: the last row
    EXPECT_EQ(core::fieldStr(grp, "GRP_Codigo"), u"000003"_s);
    // A search past the end still sits on a record rather than at end of file.
    EXPECT_FALSE(grp.eof());

    addGroup(u"000004"_s, u"Acerola"_s); // last by code, not by description
    grp.setOrder(1);
    // The search runs in order 2 but gives back order 1 while keeping the found record: Ab lands
    // on Abacate, code 000002.
    EXPECT_TRUE(core::BUSCAOLDORDEM("GRP", 2, u"Ab"_s, grid));
    EXPECT_EQ(grp.order(), 1);
    EXPECT_EQ(core::fieldStr(grp, "GRP_Codigo"), u"000002"_s);
    EXPECT_TRUE(core::BUSCAOLDORDEM("GRP", 2, u"Zz"_s, grid));
    EXPECT_EQ(grp.order(), 1);
    EXPECT_EQ(core::fieldStr(grp, "GRP_Codigo"), u"000003"_s); // the last one in the searched tag
    EXPECT_EQ(grid.cellText(grid.cursorLine(), 0).trimmed(), u"Caju"_s);
}

TEST(DialogRoutines, ChecaDataFinal)
{
    coretest::ensureApplication();
    QLineEdit line;
    kit::Edit end{&line, nullptr};
    const auto d = [](int y, int m, int dd) { return text::Date::fromYmd(y, m, dd); };
    EXPECT_TRUE(core::CHECADATAFINAL(d(2024, 1, 2), text::Date(), end)); // empty end
    EXPECT_TRUE(core::CHECADATAFINAL(text::Date(), d(2024, 1, 2), end)); // empty start
    // Equal dates are accepted.
    EXPECT_TRUE(core::CHECADATAFINAL(d(2024, 1, 2), d(2024, 1, 2), end));

    // The end field is given the bad date so the check can show the routine clears it.
    end.setDate(d(2024, 1, 1));
    coretest::ExpectedBoxes boxes{{BoxKind::Information, u"A Data Final deve ser igual ou maior que a Data Inicial"_s,
                                   QStringLiteral("Informações")}};
    EXPECT_FALSE(core::CHECADATAFINAL(d(2024, 1, 2), d(2024, 1, 1), end));
    // emptied, and still a date field
    EXPECT_EQ(end.value(), u"  /  /    "_s);
    EXPECT_EQ(end.date(), text::Date());
}

TEST(DialogRoutines, TestaTamWarnsWhileTooLong)
{
    coretest::ensureApplication();
    // The blanks before 300 are part of the text the box must show.
    const QString limit300 = QStringLiteral("Nesse campo são aceitos apenas        300 Caracteres");
    {
        coretest::ExpectedBoxes none;
        // Trailing blanks are not counted: 300 characters plus three blanks pass with no box and
        // an empty result.
        EXPECT_EQ(core::TESTATAM(300, QString(300, u'x') + u"   "_s), QString());
    }
    coretest::ExpectedBoxes boxes{{BoxKind::Information, limit300, u"Limite de Caracteres !!"_s},
                                  {BoxKind::Information, limit300, u"Limite de Caracteres !!"_s}};
    // Each call over the limit warns on its own, so 301 and 302 characters give one box each.
    core::TESTATAM(300, QString(301, u'x'));
    core::TESTATAM(300, QString(302, u'x'));
}

TEST(DialogRoutines, AbreUrlHandsTheAddressToTheDesktop)
{
    coretest::UrlCatcher catcher;
    // The space in the path and both query pairs reach the handler intact.
    core::ABREURL(u"http://www.example.com/a b?x=1&y=2"_s);
    EXPECT_EQ(catcher.last().host(), u"www.example.com"_s);
    EXPECT_EQ(catcher.last().path(), u"/a b"_s);
    EXPECT_EQ(catcher.last().query(), u"x=1&y=2"_s);
}

} // namespace
