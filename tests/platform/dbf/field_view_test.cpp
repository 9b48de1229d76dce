// Field bytes read in place: the same bytes getString copies, row after row and at the end.
#include "platform/dbf/engine.h"
#include "platform/dbf/error.h"
#include "tests/platform/dbf/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dbf;

TEST(FieldView, ShowsTheCurrentRowsBytesOfEachField)
{
    const std::vector<FieldSpec> fields = {
        {"CODIGO", FieldType::Character, 6},
        {"OBS", FieldType::Character, 300},
        {"VALOR", FieldType::Numeric, 8, 2},
        {"DATA", FieldType::Date, 8},
    };
    dbftest::TempDir dir;
    Engine e;
    ASSERT_TRUE(e.create(dir.file("T.DBF"), fields, {{"T001", "CODIGO", "", false}}));
    ASSERT_TRUE(e.open(dir.file("T.DBF"), "T", OpenMode::Exclusive));
    WorkArea &t = *e.area("T");
    struct Row {
        std::string code, obs;
        double value;
        const char *date;
    };
    const Row rows[] = {
        {"C", "primeira", -2.675, "20240229"},
        {"A\xC7\xC3O", std::string(300, 'x'), 99999.99, "        "},
        {"B", "", 0.0, "19991231"},
    };
    for (const Row &r : rows) {
        ASSERT_TRUE(t.append());
        t.setString("CODIGO", r.code);
        t.setString("OBS", r.obs);
        t.setNumber("VALOR", r.value);
        t.setDate("DATA", r.date);
    }
    t.commit();

    // In tag order, so that each move reads another row.
    t.setOrder(1);
    int seen = 0;
    for (t.goTop(); !t.eof(); t.skip(), ++seen)
        for (int i = 0; i < t.fieldCount(); ++i)
            EXPECT_EQ(std::string(t.fieldView(i)), t.getString(i)) << "row " << t.recNo() << " field " << i;
    EXPECT_EQ(seen, 3);
    t.goTo(2);
    EXPECT_EQ(t.fieldView(0), "A\xC7\xC3O  ");
    EXPECT_EQ(t.fieldView(2), "99999.99");
    EXPECT_EQ(t.fieldView(3), "        ");

    // At the end every field is blank, as getString has it.
    t.goBottom();
    t.skip();
    ASSERT_TRUE(t.eof());
    EXPECT_EQ(t.fieldView(1), std::string(300, ' '));
    EXPECT_EQ(t.fieldView(2), "        ");
    EXPECT_THROW((void)t.fieldView(4), Error);
    EXPECT_THROW((void)t.fieldView(-1), Error);
}
