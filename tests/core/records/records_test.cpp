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

namespace {

using coretest::ExpectedBox;
using kit::BoxKind;

// A folder with the table set, GRP open, and one edit field.
class Records : public ::testing::Test {
  protected:
    void SetUp() override { core::OPEN_FILES({"GRP", "PRO", "FOR", "TIS"}); }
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
    EXPECT_EQ(core::nextCode(grp, 6, "GRP_Codigo"), "000001"); // no rows yet

    addGroup("000040", "Z");
    addGroup("000041", "A");
    addGroup("000003", "M");
    grp.setOrder(2);
    EXPECT_TRUE(core::BUSCA_PROXCOD("GRP", 6, edit, "GRP_Codigo"));
    EXPECT_EQ(edit.value(), "000042");
    EXPECT_EQ(grp.order(), 2); // the order is given back

    // The deleted highest code is proposed again.
    grp.setOrder(1);
    grp.goBottom();
    ASSERT_TRUE(grp.lock());
    grp.deleteRecord();
    grp.commit();
    EXPECT_EQ(core::nextCode(grp, 6, "GRP_Codigo"), "000041");

    addGroup("999999", "X");
    EXPECT_EQ(core::nextCode(grp, 6, "GRP_Codigo"), "******");
}

TEST_F(Records, ExisteCodPadsAndRefusesAPresentCode)
{
    addGroup("000042", "A");
    dbf::WorkArea &grp = core::areaOf("GRP");
    grp.setOrder(2);

    edit.setValue("41");
    EXPECT_TRUE(core::EXISTECOD(edit, "GRP", 1, 6, "GRP_Codigo"));
    EXPECT_EQ(edit.value(), "000041");
    EXPECT_EQ(grp.order(), 2);

    coretest::ExpectedBoxes boxes{{BoxKind::Information, "Código já Cadastrado, tente outro", "Informações !"}};
    edit.setValue("42");
    EXPECT_FALSE(core::EXISTECOD(edit, "GRP", 1, 6, "GRP_Codigo"));
    EXPECT_EQ(edit.value(), "000043"); // the next free code is proposed
    EXPECT_EQ(grp.order(), 2);

    edit.setValue("abc");
    EXPECT_TRUE(core::EXISTECOD(edit, "GRP", 1, 6, "GRP_Codigo"));
    EXPECT_EQ(edit.value(), "000000");
}

TEST_F(Records, LookUps)
{
    addGroup("000001", QStringLiteral("Ferragens"));
    add("PRO", {{"PRO_Codigo", "P1"}, {"PRO_Desc", QStringLiteral("Martelo")}, {"PRO_Unid", "UN"}});
    add("FOR", {{"FOR_Codigo", "000005"}, {"FOR_Razao", QStringLiteral("Açougue Ltda")}});

    EXPECT_EQ(core::RETORNA_DESCGRP("000001").trimmed(), "Ferragens");
    EXPECT_EQ(core::RETORNA_DESCGRP("000001").size(), 50);
    EXPECT_EQ(core::RETORNA_DESCGRP("000002"), QString(50, u' '));
    EXPECT_EQ(core::RETORNA_DESCGRP("      "), QString(50, u' '));
    EXPECT_EQ(core::RETORNA_DESCPRO("P1        ").trimmed(), "Martelo");
    EXPECT_EQ(core::RETORNA_UNIDPRO("P1        "), "UN ");
    EXPECT_EQ(core::RETORNA_UNIDPRO("P2        "), "   ");
    EXPECT_EQ(core::RETORNA_RAZAOFOR("000005").trimmed(), QStringLiteral("Açougue Ltda"));
    EXPECT_EQ(core::RETORNA_DESCTIS("000001"), QString(50, u' '));
    EXPECT_EQ(core::areaOf("PRO").order(), 1);
}

TEST_F(Records, PegaRazaoFor)
{
    add("FOR", {{"FOR_Codigo", "000005"}, {"FOR_Razao", QStringLiteral("Casa Silva")}});
    QLineEdit nameLine;
    kit::Edit name{&nameLine, nullptr};

    EXPECT_TRUE(core::PEGA_RAZAOFOR("5", edit, name));
    EXPECT_EQ(edit.value(), "000005");
    EXPECT_EQ(name.value().trimmed(), "Casa Silva");

    EXPECT_TRUE(core::PEGA_RAZAOFOR("", edit, name));
    EXPECT_EQ(name.value().trimmed(), "");

    coretest::ExpectedBoxes boxes{
        {BoxKind::Information, QStringLiteral("Fornecedor não Cadastrado, tente outro"), "Informações !"}};
    EXPECT_FALSE(core::PEGA_RAZAOFOR("6", edit, name));
    EXPECT_EQ(edit.value().trimmed(), "");
}

TEST_F(Records, BrowseSearch)
{
    kit::BrowseGrid grid;
    grid.addColumn({"Desc", [] { return core::fieldStr("GRP", "GRP_Desc"); }});
    grid.bindWorkArea(core::engine().area("GRP"));

    // An empty table leaves the grid empty.
    EXPECT_TRUE(core::BUSCA("GRP", 2, "X", grid));
    EXPECT_EQ(grid.rowCount(), 0);

    addGroup("000001", "Banana");
    addGroup("000002", "Abacate");
    addGroup("000003", "Caju");
    dbf::WorkArea &grp = core::areaOf("GRP");

    EXPECT_TRUE(core::BUSCA("GRP", 2, "B", grid));
    EXPECT_EQ(grp.order(), 2);
    EXPECT_EQ(core::fieldStr(grp, "GRP_Codigo"), "000001");
    EXPECT_EQ(grid.cellText(grid.cursorLine(), 0).trimmed(), "Banana");

    EXPECT_TRUE(core::BUSCA("GRP", 2, "Zz", grid)); // past every key: the last row
    EXPECT_EQ(core::fieldStr(grp, "GRP_Codigo"), "000003");
    EXPECT_FALSE(grp.eof());

    addGroup("000004", "Acerola"); // last by code, not by description
    grp.setOrder(1);
    EXPECT_TRUE(core::BUSCAOLDORDEM("GRP", 2, "Ab", grid));
    EXPECT_EQ(grp.order(), 1);
    EXPECT_EQ(core::fieldStr(grp, "GRP_Codigo"), "000002");
    EXPECT_TRUE(core::BUSCAOLDORDEM("GRP", 2, "Zz", grid));
    EXPECT_EQ(grp.order(), 1);
    EXPECT_EQ(core::fieldStr(grp, "GRP_Codigo"), "000003"); // the last one in the searched tag
    EXPECT_EQ(grid.cellText(grid.cursorLine(), 0).trimmed(), "Caju");
}

TEST(DialogRoutines, ChecaDataFinal)
{
    coretest::ensureApplication();
    QLineEdit line;
    kit::Edit end{&line, nullptr};
    const auto d = [](int y, int m, int dd) { return text::Date::fromYmd(y, m, dd); };
    EXPECT_TRUE(core::CHECADATAFINAL(d(2024, 1, 2), text::Date(), end)); // empty end
    EXPECT_TRUE(core::CHECADATAFINAL(text::Date(), d(2024, 1, 2), end)); // empty start
    EXPECT_TRUE(core::CHECADATAFINAL(d(2024, 1, 2), d(2024, 1, 2), end));

    end.setValue("01/01/2024");
    coretest::ExpectedBoxes boxes{{BoxKind::Information, "A Data Final deve ser igual ou maior que a Data Inicial",
                                   QStringLiteral("Informações")}};
    EXPECT_FALSE(core::CHECADATAFINAL(d(2024, 1, 2), d(2024, 1, 1), end));
    EXPECT_TRUE(text::Date::fromText(end.value().toStdU16String()).isEmpty());
}

TEST(DialogRoutines, TestaTamWarnsWhileTooLong)
{
    coretest::ensureApplication();
    const QString limit300 = QStringLiteral("Nesse campo são aceitos apenas        300 Caracteres");
    {
        coretest::ExpectedBoxes none;
        EXPECT_EQ(core::TESTATAM(300, QString(300, u'x') + "   "), QString());
    }
    coretest::ExpectedBoxes boxes{{BoxKind::Information, limit300, "Limite de Caracteres !!"},
                                  {BoxKind::Information, limit300, "Limite de Caracteres !!"}};
    core::TESTATAM(300, QString(301, u'x'));
    core::TESTATAM(300, QString(302, u'x'));
}

TEST(DialogRoutines, AbreUrlHandsTheAddressToTheDesktop)
{
    coretest::UrlCatcher catcher;
    core::ABREURL("http://www.example.com/a b?x=1&y=2");
    EXPECT_EQ(catcher.last().host(), "www.example.com");
    EXPECT_EQ(catcher.last().path(), "/a b");
    EXPECT_EQ(catcher.last().query(), "x=1&y=2");
}

} // namespace
