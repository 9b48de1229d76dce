/*
 * Checks core::CRIA_ARQUIVOS, which creates in the current folder each table and CDX index that is
 * missing and reports every file it makes through a callback as "Criando Arquivo" plus the name. A
 * first run makes everything with its starting rows. Later runs leave existing files byte for
 * byte, rebuild a deleted index from the table's rows, and remake the scratch tables TRE, TPD, PRT
 * and FOT empty while ETI keeps its rows. Names match whatever their case. One test also covers
 * missingScratchTables and OPEN_FILES making a scratch table that lost a file.
 */
#include "core/tables/create_files.h"

#include "core/access/switch_store.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "core/tables/table_set.h"
#include "temp_folder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Collects the reported texts in the order CRIA_ARQUIVOS emits them.
QStringList runCriaArquivos()
{
    QStringList texts;
    core::CRIA_ARQUIVOS([&](const QString &t) { texts << t; });
    return texts;
}

// What a run over an existing data set still reports: each scratch table's DBF and then its CDX.
const QStringList kScratchTexts = {
    u"Criando Arquivo TRE00.DBF"_s, u"Criando Arquivo TRE00.CDX"_s, u"Criando Arquivo TPD00.DBF"_s, u"Criando Arquivo TPD00.CDX"_s,
    u"Criando Arquivo PRT00.DBF"_s, u"Criando Arquivo PRT00.CDX"_s, u"Criando Arquivo FOT00.DBF"_s, u"Criando Arquivo FOT00.CDX"_s};

TEST(CriaArquivos, FirstStartCreatesEverythingSecondOnlyTheScratchTables)
{
    coretest::TempFolder folder;
    const QStringList first = runCriaArquivos();
    // One text per file: 22 tables plus 17 indexes.
    EXPECT_EQ(first.size(), 22 + 17);
    EXPECT_EQ(first.front(), u"Criando Arquivo GRP00.DBF"_s);
    EXPECT_EQ(first[1], u"Criando Arquivo GRP00.CDX"_s);
    EXPECT_EQ(first.back(), u"Criando Arquivo ETI00.CDX"_s);

    for (const core::TableDef &t : core::tableSet()) {
        EXPECT_TRUE(folder.exists(QString::fromUtf8(t.file))) << t.file;
        EXPECT_EQ(folder.exists(QString::fromStdString(t.indexFile())), !t.tags.empty()) << t.file;
    }

    // Bytes saved before the second run to prove that it leaves a normal table and index
    // untouched.
    const QByteArray grp = folder.read(u"GRP00.DBF"_s);
    const QByteArray cba = folder.read(u"CBA00.CDX"_s);
    const QStringList second = runCriaArquivos();
    EXPECT_EQ(second, kScratchTexts);
    EXPECT_EQ(folder.read(u"GRP00.DBF"_s), grp);
    EXPECT_EQ(folder.read(u"CBA00.CDX"_s), cba);
}

TEST(CriaArquivos, InitialRows)
{
    coretest::TempFolder folder;
    runCriaArquivos();
    dbf::Engine &e = core::engine();
    core::OPEN_FILES({"CON", "EMP", "CAB", "UBA", "CBA", "GRP", "USU"});

    dbf::WorkArea *con = e.area("CON");
    ASSERT_NE(con, nullptr);
    con->goTop();
    // CON's single row holds the decimal counts 3, 2 and 2, the same counts as the Settings
    // presets.
    EXPECT_EQ(con->getNumber("CasasQ"), 3);
    EXPECT_EQ(con->getNumber("CasasPV"), 2);
    EXPECT_EQ(con->getNumber("CasasPC"), 2);
    EXPECT_EQ(con->recCount(), 1u);

    dbf::WorkArea *emp = e.area("EMP");
    emp->goTop();
    EXPECT_EQ(core::fieldStr(*emp, "EMP_Codigo"), u"001"_s);
    EXPECT_EQ(core::fieldStr(*emp, "EMP_Nome").trimmed(), u"AQUI O NOME DE SUA EMPRESA"_s);
    // A 300-character memo-like field starts all blanks.
    EXPECT_EQ(core::fieldStr(*emp, "EMP_OBS"), QString(300, u' '));

    EXPECT_EQ(e.area("CAB")->recCount(), 1u);
    dbf::WorkArea *uba = e.area("UBA");
    uba->goTop();
    EXPECT_EQ(uba->recCount(), 1u);
    // UBA's single row has an empty date, which the backup reminder reads as "never made".
    EXPECT_TRUE(core::fieldDate(*uba, "UBA_Data").isEmpty());

    dbf::WorkArea *cba = e.area("CBA");
    // Eight label models come with the data set.
    EXPECT_EQ(cba->keyCount(), 8u);
    // Order 1 runs by code, so the last key is model 8.
    cba->setOrder(1);
    cba->goBottom();
    EXPECT_EQ(cba->getNumber("CBA_Codigo"), 8);
    EXPECT_EQ(core::fieldStr(*cba, "CBA_Desc").trimmed(),
              QStringLiteral("Pimaco 6089 4 Colunas-60 etiquetas p/página(Sem Preço)"));
    EXPECT_DOUBLE_EQ(cba->getNumber("CBA_ME"), 1.45);
    EXPECT_DOUBLE_EQ(cba->getNumber("CBA_DMS"), 1.2);
    EXPECT_EQ(cba->getNumber("CBA_Lin"), 15);
    cba->setOrder(2); // by description: "Pimaco 6089 ..." first
    cba->goTop();
    EXPECT_EQ(cba->getNumber("CBA_Codigo"), 7);

    // GRP is created empty.
    EXPECT_EQ(e.area("GRP")->keyCount(), 0u);
    EXPECT_EQ(e.area("USU")->tagCount(), 3);
    e.closeAll();

    // A freshly created data set reads as login, permissions and action log all off.
    core::readAccessSwitches();
    // All three switches read "N" on a fresh data set.
    EXPECT_EQ(core::amb().AMB_LOGINSN, u"N"_s);
    EXPECT_EQ(core::amb().AMB_PERSN, u"N"_s);
    EXPECT_EQ(core::amb().AMB_LOGSN, u"N"_s);
}

TEST(CriaArquivos, DeletedIndexIsRebuiltFromTheRows)
{
    coretest::TempFolder folder;
    runCriaArquivos();
    core::OPEN_FILES({"PRO"});
    dbf::WorkArea &pro = *core::engine().area("PRO");
    struct Row {
        const char16_t *code, *desc, *ai;
    };
    // Upper and lower case with an accent, plus one inactive product, to exercise the folded,
    // active-only tag.
    const Row rows[] = {{u"B", u"Ação", u"A"}, {u"A", u"Zebra", u"I"}, {u"C", u"ação", u"A"}};
    for (const Row &r : rows) {
        ASSERT_TRUE(pro.append());
        core::setFieldStr(pro, "PRO_Codigo", QString::fromUtf16(r.code));
        core::setFieldStr(pro, "PRO_Desc", QString::fromUtf16(r.desc));
        core::setFieldStr(pro, "PRO_AI", QString::fromUtf16(r.ai));
        pro.commit();
    }
    core::engine().closeAll();
    const QByteArray dbfBefore = folder.read(u"PRO00.DBF"_s);

    ASSERT_TRUE(QFile::remove(folder.path(u"PRO00.CDX"_s)));
    const QStringList texts = runCriaArquivos();
    // Only the deleted index is reported before the scratch texts, and the table's bytes stay the
    // same.
    EXPECT_EQ(texts.mid(0, 1), QStringList{u"Criando Arquivo PRO00.CDX"_s});
    EXPECT_EQ(texts.mid(1), kScratchTexts);
    EXPECT_EQ(folder.read(u"PRO00.DBF"_s), dbfBefore);

    core::OPEN_FILES({"PRO"});
    dbf::WorkArea &again = *core::engine().area("PRO");
    ASSERT_EQ(again.tagCount(), 16);
    again.setOrder(1);
    EXPECT_EQ(again.keyCount(), 3u);
    // Rows B and C are active ("A"); A is inactive ("I").
    again.setOrder(8); // active products only
    EXPECT_EQ(again.keyCount(), 2u);
    again.setOrder(16); // folded, upper-cased description of active products
    // "Ação" and "ação" both fold to "ACAO", so the seek finds the equal keys B and C one after
    // the other.
    EXPECT_TRUE(again.seek(core::toKey(u"ACAO"_s)));
    EXPECT_EQ(core::fieldStr(again, "PRO_Codigo").trimmed(), u"B"_s);
    again.skip();
    EXPECT_EQ(core::fieldStr(again, "PRO_Codigo").trimmed(), u"C"_s);
}

TEST(CriaArquivos, ScratchTablesStartEmptyAndTheLabelQueueStays)
{
    coretest::TempFolder folder;
    runCriaArquivos();
    core::OPEN_FILES({"TRE", "ETI"});
    // One row in a scratch table (TRE) and one in the label queue (ETI), to see which of the two
    // survives the next run.
    for (const char *alias : {"TRE", "ETI"}) {
        dbf::WorkArea &a = *core::engine().area(alias);
        ASSERT_TRUE(a.append());
        a.commit();
    }
    core::engine().closeAll();
    // A copy from Windows may spell a scratch file in lower case: it goes all the same.
    QFile::rename(folder.path(u"TRE00.DBF"_s), folder.path(u"tre00.dbf"_s));
    // The lower-case TRE file is replaced by a new, empty TRE, while ETI keeps its row.
    runCriaArquivos();
    EXPECT_FALSE(folder.exists(u"tre00.dbf"_s));
    core::OPEN_FILES({"TRE", "ETI"});
    EXPECT_EQ(core::engine().area("TRE")->recCount(), 0u);
    EXPECT_EQ(core::engine().area("ETI")->recCount(), 1u);
}

// What a start or a restore's end left unmade: the table, or only its index. The opener makes both
// anew, so the table opens with its tags and empty.
TEST(CriaArquivos, AScratchTableLeftWithoutItsFilesIsMadeWhenOpened)
{
    // Losing either the DBF or only the CDX is reported as the missing table FOT00.DBF.
    for (const char *gone : {"FOT00.DBF", "FOT00.CDX"}) {
        // Labels any failure with the file that was removed.
        SCOPED_TRACE(gone);
        coretest::TempFolder folder;
        runCriaArquivos();
        core::OPEN_FILES({"FOT"});
        ASSERT_TRUE(core::engine().area("FOT")->append());
        core::engine().closeAll();
        ASSERT_TRUE(QFile::remove(folder.path(QString::fromLatin1(gone))));
        EXPECT_EQ(core::missingScratchTables(), QStringList{u"FOT00.DBF"_s});
        core::OPEN_FILES({"FOT"});
        const dbf::WorkArea *fot = core::engine().area("FOT");
        ASSERT_NE(fot, nullptr);
        // The recreated table has every tag its definition lists, and no rows.
        EXPECT_EQ(fot->tagCount(), static_cast<int>(core::findTable(u"FOT"_s)->tags.size()));
        EXPECT_EQ(fot->recCount(), 0u);
        core::engine().closeAll();
        // Once opened, the table is no longer reported as missing.
        EXPECT_EQ(core::missingScratchTables(), QStringList());
    }
}

TEST(CriaArquivos, ExistingTableInAnotherCaseIsNotCreatedAgain)
{
    coretest::TempFolder folder;
    runCriaArquivos();
    // Renamed into other cases, the GRP files still count as present: the run reports only the
    // scratch tables and makes no upper-case GRP00.DBF.
    QFile::rename(folder.path(u"GRP00.DBF"_s), folder.path(u"grp00.dbf"_s));
    QFile::rename(folder.path(u"GRP00.CDX"_s), folder.path(u"Grp00.cdx"_s));
    EXPECT_EQ(runCriaArquivos(), kScratchTexts);
    EXPECT_FALSE(folder.exists(u"GRP00.DBF"_s));
}

} // namespace
