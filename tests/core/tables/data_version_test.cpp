#include "core/tables/data_version.h"

#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "temp_folder.h"
#include "expected_boxes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString storedVersion()
{
    dbf::Engine &e = core::engine();
    if (!e.open("VERSAO.DBF", "VER", dbf::OpenMode::Exclusive))
        return u"(not opened)"_s;
    dbf::WorkArea &ver = *e.area("VER");
    ver.goTop();
    const QString v = core::fieldStr(ver, "VERSAO");
    e.close("VER");
    return v.trimmed();
}

void storeVersion(const QString &text)
{
    dbf::Engine &e = core::engine();
    ASSERT_TRUE(e.open("VERSAO.DBF", "VER", dbf::OpenMode::Exclusive));
    dbf::WorkArea &ver = *e.area("VER");
    ver.goTop();
    core::setFieldStr(ver, "VERSAO", text);
    ver.commit();
    e.close("VER");
}

TEST(ChecaVersao, CreatesTheStampQuietly)
{
    coretest::TempFolder folder;
    coretest::ExpectedBoxes noBoxes;
    core::CHECA_VERSAO();
    EXPECT_TRUE(folder.exists(u"VERSAO.DBF"_s));
    EXPECT_EQ(storedVersion(), u"2.0.0-23052011"_s);
    EXPECT_FALSE(core::engine().isOpen("VER"));
}

TEST(ChecaVersao, StoredTextsAgainstThisVersion)
{
    struct Case {
        const char *stored;
        const char *after;
        bool message;
    };
    const Case cases[] = {
        {"2.0.0-23052011", "2.0.0-23052011", false}, // the same version
        {"1.9.0-01012010", "2.0.0-23052011", true},  // an older one is overwritten
        {"", "", false},                             // empty counts as equal
        {"2.0.0", "2.0.0", false},                   // CVERSAO begins with it
        {"2.0.0-23052011X", "2.0.0-23052011", true},
    };
    for (const Case &c : cases) {
        coretest::TempFolder folder;
        {
            coretest::ExpectedBoxes quiet;
            core::CHECA_VERSAO();
        }
        storeVersion(QString::fromLatin1(c.stored));
        coretest::ExpectedBoxes script;
        if (c.message)
            script << coretest::ExpectedBox{kit::BoxKind::Information, QStringLiteral("Versão Atualizada com Sucesso"),
                                            QStringLiteral("Informação")};
        core::CHECA_VERSAO();
        EXPECT_TRUE(script.done()) << c.stored;
        EXPECT_EQ(storedVersion(), QString::fromLatin1(c.after)) << c.stored;
    }
}

} // namespace
