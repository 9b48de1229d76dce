// The reindexing rebuilds every index file with all its tags from the rows, refuses while a table
// is open elsewhere, asks first unless it follows a restore, and stops at a failing disk's first
// failure, told once, naming the index it could not write.
#include "restore_disk_fixture.h"

#include "core/tables/paths.h"
#include "tests/support/small_disk.h"
#include "tests/support/tags_match_rows.h"
#include "utilities/backup/reindex.h"

#include <cerrno>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace backuptest {
namespace {

using kit::BoxKind;
using kit::testing::Script;

const QString kQuestion =
    u"Essa máquina que está fazendo a Reeindexação é o Servidor, e todas as outras máquinas estão fechadas ?"_s;

// Opens the table with its index through the engine and checks that it carries the table set's
// tags and that the first tag finds the key.
void expectIndexed(const char *alias, const char *key)
{
    const core::TableDef &table = *core::findTable(QString::fromLatin1(alias));
    dbf::Engine &engine = core::engine();
    ASSERT_TRUE(engine.open(core::workingPath(table.file), alias, dbf::OpenMode::Exclusive));
    dbf::WorkArea &area = *engine.area(alias);
    ASSERT_EQ(area.tagCount(), static_cast<int>(table.tags.size())) << alias;
    for (int n = 1; n <= area.tagCount(); ++n) {
        EXPECT_EQ(area.tag(n).name, table.tags[n - 1].name);
        EXPECT_EQ(area.tag(n).keyExpr, table.tags[n - 1].keyExpr);
    }
    area.setOrder(1);
    EXPECT_TRUE(area.seek(key)) << alias;
    EXPECT_EQ(area.keyCount(), area.recCount());
    engine.close(alias);
}

TEST_F(BackupFolder, ReindexRebuildsMissingAndDamagedIndexes)
{
    ASSERT_TRUE(QFile::remove(inWorking(QStringLiteral("PRO00.CDX"))));
    writeFile(inWorking(QStringLiteral("GRP00.CDX")), QByteArray(1024, '\x7f'));
    {
        Script script;
        script.box(BoxKind::NoYes, kQuestion, u"Confirme"_s);
        EXPECT_TRUE(utilities::REEINDEXAR());
    }
    expectIndexed("PRO", "0000000002");
    expectIndexed("GRP", "000001");
    // Every indexed table has its index file again.
    for (const core::TableDef &table : core::tableSet()) {
        if (!table.tags.empty()) {
            EXPECT_TRUE(core::fileExistsAnyCase(core::workingPath(table.indexFile()))) << table.file;
        }
    }
}

TEST_F(BackupFolder, ReindexAfterARestoreAsksNothing)
{
    ASSERT_TRUE(QFile::remove(inWorking(QStringLiteral("PRO00.CDX"))));
    {
        Script script; // any box would fail the test
        EXPECT_TRUE(utilities::REEINDEXAR(u"Restaura"_s));
    }
    expectIndexed("PRO", "0000000001");
}

TEST_F(BackupFolder, NoLeavesEveryIndexInPlace)
{
    const Snapshot before = dataFiles();
    {
        Script script;
        script.box(BoxKind::NoYes, kQuestion, u"Confirme"_s, false)
            .info(u"A Reeindexação sempre deve ser feita no servidor, com todas as outras máquinas fechadas, caso "
                  "esse procedimento não seja feito a Reeindexação não será feita corretamente"_s,
                  u"Aviso"_s);
        EXPECT_FALSE(utilities::REEINDEXAR());
    }
    EXPECT_EQ(differences(dataFiles(), before), std::vector<std::string>());
}

TEST_F(BackupFolder, ATableOpenElsewhereIsNamedAndNoIndexChanges)
{
    ASSERT_TRUE(QFile::remove(inWorking(QStringLiteral("GRP00.CDX"))));
    const Snapshot before = dataFiles();
    {
        const auto other = holdOpen(QStringLiteral("PRO00.DBF"));
        Script script;
        script.box(BoxKind::NoYes, kQuestion, u"Confirme"_s)
            .info(u"A Reeindexação não foi feita, nenhum índice foi alterado: as tabelas abaixo estão abertas em "
                  "outra máquina. Feche o programa nas outras máquinas e tente novamente.\nPRO00.DBF"_s);
        EXPECT_FALSE(utilities::REEINDEXAR());
    }
    EXPECT_EQ(differences(dataFiles(), before), std::vector<std::string>());
}

// Every write failing with EIO from the N-th on, N taken in steps over a whole reindexing: one
// error dialog at most, and every index file left is whole, its tags listing exactly its table's rows (the old
// index or the new one); only the scratch tables, erased to be made anew, may be missing.
TEST_F(BackupFolder, ADiskFailingForGoodIsToldOnceAndStopsTheReindexing)
{
    addMovements(1, 300);
    core::engine().closeAll();
    int stopped = 0;
    for (uint64_t n = 1;; n += 7) {
        SCOPED_TRACE("every write from N = " + std::to_string(n));
        QStringList errors;
        uint64_t writes = 0;
        {
            ErrorsSeen seen(QDir(outer()).filePath(u"Error.log"_s));
            Script script;
            script.box(BoxKind::NoYes, kQuestion, u"Confirme"_s);
            dbf::testing::failWritesFrom(n, EIO);
            utilities::REEINDEXAR();
            writes = dbf::testing::writesCounted();
            dbf::testing::failNthWrite(0);
            errors = seen.messages;
        }
        EXPECT_LE(errors.size(), 1) << errors.join(u" | "_s).toStdString();
        for (const core::TableDef &table : core::tableSet()) {
            const std::string index = core::workingPath(table.indexFile());
            if (table.tags.empty() || core::isScratchTable(table.file))
                continue;
            ASSERT_TRUE(core::fileExistsAnyCase(index)) << table.file;
            EXPECT_EQ(testdata::tagsNotMatchingRows(core::workingPath(table.file), index), std::vector<std::string>());
        }
        if (HasFailure() || writes < n)
            break;
        ++stopped;
        core::CRIA_ARQUIVOS([](const QString &) {}); // the next start
    }
    std::printf("[ EIO      ] reindexing failing every write from N = 1, 8 ... : %d stopped\n", stopped);
    EXPECT_GT(stopped, 10);
}

// A reindexing on a real full disk: the disk refuses the first index's temporary file, and the
// one error dialog names that index, GRP00.CDX, not its table; the indexes stay as they were.
TEST_F(BackupFolder, AFullDiskNamesTheIndexItCouldNotWrite)
{
    testsupport::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs was refused (the test needs root): the reindexing on a real full disk was "
                        "not tried";
    core::engine().closeAll();
    const QString data = disk.path() + u"/dados"_s;
    copyFiles(working(), data);
    ASSERT_TRUE(disk.leaveFree(disk.path() + u"/enchimento"_s, 0));
    QDir::setCurrent(data);
    const Snapshot before = snapshot(data);
    QStringList errors;
    {
        ErrorsSeen seen(QDir(outer()).filePath(u"Error.log"_s));
        Script script;
        script.box(BoxKind::NoYes, kQuestion, u"Confirme"_s);
        utilities::REEINDEXAR();
        errors = seen.messages;
    }
    EXPECT_EQ(differences(snapshot(data), before), std::vector<std::string>());
    QDir::setCurrent(working());
    ASSERT_EQ(errors.size(), 1) << errors.join(u" | "_s).toStdString();
    // (the index is built under a temporary name beside its place, named as such)
    EXPECT_TRUE(errors[0].endsWith(u"GRP00.CDX"_s) || errors[0].contains(u"temporário do índice GRP00.CDX: "_s))
        << errors[0].toStdString();
}

} // namespace
} // namespace backuptest
