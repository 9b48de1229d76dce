#include "core/tables/table_set.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Qt::StringLiterals;

namespace {

TEST(TableSet, TwentyTwoTablesSeventeenIndexesHundredTags)
{
    int indexed = 0, tags = 0;
    std::set<std::string> names;
    for (const core::TableDef &t : core::tableSet()) {
        if (!t.tags.empty())
            ++indexed;
        tags += int(t.tags.size());
        for (const auto &tag : t.tags)
            names.insert(tag.name);
    }
    EXPECT_EQ(core::tableSet().size(), 22u);
    EXPECT_EQ(indexed, 17);
    EXPECT_EQ(tags, 100);
    EXPECT_EQ(names.size(), 100u);
}

TEST(TableSet, CreationOrderNamesEveryTableOnce)
{
    std::set<std::string> seen;
    for (const char *alias : core::creationOrder()) {
        EXPECT_NE(core::findTable(QLatin1String(alias)), nullptr) << alias;
        seen.insert(alias);
    }
    EXPECT_EQ(seen.size(), 22u);
    EXPECT_EQ(core::findTable(QStringLiteral("pro")), nullptr); // aliases are exact
}

TEST(TableSet, WideNotesFieldsAndProductCopies)
{
    const core::TableDef *pdc = core::findTable(u"PDC"_s);
    ASSERT_NE(pdc, nullptr);
    EXPECT_EQ(pdc->fields[5].width, 300);
    EXPECT_EQ(pdc->indexFile(), "PDC00.CDX");

    const core::TableDef *pro = core::findTable(u"PRO"_s);
    const core::TableDef *prt = core::findTable(u"PRT"_s);
    ASSERT_EQ(pro->tags.size(), 16u);
    ASSERT_EQ(prt->tags.size(), 16u);
    for (size_t i = 0; i + 1 < pro->tags.size(); ++i) {
        EXPECT_EQ(pro->tags[i].keyExpr, prt->tags[i].keyExpr);
        EXPECT_EQ(pro->tags[i].forExpr, prt->tags[i].forExpr);
    }
    EXPECT_EQ(pro->tags[15].keyExpr, "UPPER(CONVERTEOEM(PRO_Desc))");
    EXPECT_EQ(prt->tags[15].keyExpr, "UPPER(PRO_Desc)");
    EXPECT_EQ(prt->tags[15].forExpr, pro->tags[15].forExpr);
    EXPECT_EQ(prt->fields[7].width, 7); // PRO_Margem N7.2 in the copy
    EXPECT_EQ(pro->fields[7].width, 8);

    EXPECT_TRUE(core::findTable(u"IPC"_s)->tags[1].descending);
    EXPECT_TRUE(core::findTable(u"ETI"_s)->tags[1].descending);
}

} // namespace
