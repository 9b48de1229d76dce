// The backup writes the listed files into a ZIP archive and dates the last backup only when the
// archive was written.
#include "backup_fixture.h"

#include "core/menu/menu_entries.h"
#include "core/startup/later_steps.h"
#include "utilities/backup/backup.h"
#include "utilities/backup/backup_entries.h"
#include "utilities/backup/zip_writer.h"

using namespace Qt::StringLiterals;

namespace backuptest {
namespace {

using kit::BoxKind;
using kit::testing::Script;

// The confirmation BACKUP asks first; each test scripts its answer, and the No answer in a later
// test passes false as the fourth argument.
const QString kQuestion =
    u"Essa máquina que está fazendo o Backup é o Servidor, e todas as outras máquinas estão fechadas ?"_s;

// Reads the last-backup date from UBA, then closes the table again so no later step of a test
// finds it still open.
text::Date lastBackup()
{
    core::OPEN_FILES({QStringLiteral("UBA")});
    const text::Date date = core::fieldDate("UBA", "UBA_Data");
    core::engine().close("UBA");
    return date;
}

// Cases traced: "  /tmp/copia.zip  " is trimmed; "copia.zip.zip" and "co.zippia" lose every
// lowercase ".zip" before one is appended, giving "copia.zip"; "COPIA.ZIP" keeps its uppercase
// ending and still gets ".zip".
TEST(BackupArchiveName, OneZipAtTheEnd)
{
    const std::pair<const char *, const char *> cases[] = {
        {"copia", "copia.zip"},         {"copia.zip", "copia.zip"}, {"  /tmp/copia.zip  ", "/tmp/copia.zip"},
        {"copia.zip.zip", "copia.zip"}, {"co.zippia", "copia.zip"}, {"COPIA.ZIP", "COPIA.ZIP.zip"},
    };
    for (const auto &[chosen, expected] : cases)
        EXPECT_EQ(utilities::backupArchiveName(QString::fromLatin1(chosen)), QString::fromLatin1(expected)) << chosen;
}

// The archive follows the list order, keeps CONFIG.DBF once, skips the removed ETI00.DBF without a
// dialog, deflates every entry and sets today's date.
TEST_F(BackupFolder, ArchiveHoldsTheListedFilesInOrderAndDatesTheBackup)
{
    QFile::remove(inWorking(QStringLiteral("ETI00.DBF"))); // a missing file is left out quietly
    // CONFIG.DBF, listed twice, is stored once.
    const QString archive = QDir(outer()).filePath(QStringLiteral("copia.zip"));
    {
        // The scripted dialogs must appear in this order: the question, the file chooser given a
        // name without ".zip", then the success notice.
        Script script;
        script.box(BoxKind::NoYes, kQuestion)
            .fileName(QDir(outer()).filePath(QStringLiteral("copia")))
            .info(u"Backup realizado com sucesso."_s, u"Informação"_s);
        utilities::BACKUP();
    }
    const QStringList expected = {u"GRP00.DBF"_s, u"C000.DBF"_s,   u"CONFIG.INI"_s, u"PRO00.DBF"_s,  u"MMC00.DBF"_s,
                                  u"TIS00.DBF"_s, u"GRF00.DBF"_s,  u"FOR00.DBF"_s,  u"USU00.DBF"_s,  u"EMP00.DBF"_s,
                                  u"PER00.DBF"_s, u"LOG00.DBF"_s,  u"CAB00.DBF"_s,  u"CONFIG.DBF"_s, u"PDC00.DBF"_s,
                                  u"IPC00.DBF"_s, u"VERSAO.DBF"_s, u"UBA00.DBF"_s,  u"CBA00.DBF"_s};
    QStringList names;
    // archiveEntries yields each stored name with its compression method, in archive order.
    for (const auto &[name, method] : archiveEntries(archive)) {
        names << name;
        EXPECT_EQ(method, ZIP_CM_DEFLATE) << name.toStdString();
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(lastBackup(), text::Date::today());
    // Only the archive itself was written beside the data.
    EXPECT_EQ(QDir(outer()).entryList(QDir::Files), QStringList{QStringLiteral("copia.zip")});
}

// Of four listed files, b.txt does not exist and the second a.txt repeats the first, so only
// positions 1 and 4, counted from one, are reported as stored.
TEST_F(BackupFolder, WriterTellsEachStoredFileByItsListPosition)
{
    // 3 << 20 bytes is 3 MiB, enough for the second callback to fire at least twice.
    writeFile(inWorking(QStringLiteral("a.txt")), QByteArray(3 << 20, 'a')); // long enough to keep alive
    writeFile(inWorking(QStringLiteral("c.txt")), "c");
    const std::vector<utilities::ZipSourceFile> files = {{inWorking(QStringLiteral("a.txt")), u"A.TXT"_s},
                                                         {inWorking(QStringLiteral("b.txt")), u"B.TXT"_s},
                                                         {inWorking(QStringLiteral("a.txt")), u"A.TXT"_s},
                                                         {inWorking(QStringLiteral("c.txt")), u"C.TXT"_s}};
    std::vector<int> positions;
    int keptAlive = 0;
    const QString archive = QDir(outer()).filePath(QStringLiteral("teste.zip"));
    ASSERT_TRUE(utilities::writeZipArchive(
        archive, files, 9, {[&](int position) { positions.push_back(position); }, [&] { ++keptAlive; }}));
    EXPECT_EQ(positions, (std::vector<int>{1, 4}));
    EXPECT_GE(keptAlive, 2);
    std::vector<std::pair<QString, int>> expected = {{u"A.TXT"_s, ZIP_CM_DEFLATE}, {u"C.TXT"_s, ZIP_CM_DEFLATE}};
    EXPECT_EQ(archiveEntries(archive), expected);
}

// A directory named MMC00.DBF takes the file's place, so reading fails partway through the list;
// the earlier archive must survive byte for byte, no partial file may remain, and UBA's date stays
// empty.
TEST_F(BackupFolder, AFailedArchiveKeepsTheEarlierOneAndTheDate)
{
    const QString archive = QDir(outer()).filePath(QStringLiteral("copia.zip"));
    writeFile(archive, "the earlier backup");
    // A listed file that cannot be read fails the archive halfway through the list.
    ASSERT_TRUE(QFile::remove(inWorking(QStringLiteral("MMC00.DBF"))));
    ASSERT_TRUE(QDir(working()).mkdir(QStringLiteral("MMC00.DBF")));
    {
        Script script;
        script.box(BoxKind::NoYes, kQuestion).fileName(archive).info(u"Backup não pode ser realizado"_s);
        utilities::BACKUP();
    }
    EXPECT_EQ(readFile(archive), QByteArray("the earlier backup"));
    EXPECT_EQ(QDir(outer()).entryList(QDir::Files), QStringList{QStringLiteral("copia.zip")});
    EXPECT_TRUE(lastBackup().isEmpty());
}

// Two early stops: answering No shows the server warning, and answering yes but choosing no file
// name ends silently; neither may change the outer folder.
TEST_F(BackupFolder, NoOrNoNameStopsBeforeAnythingIsWritten)
{
    const Snapshot before = snapshot(outer());
    {
        Script script;
        script.box(BoxKind::NoYes, kQuestion, QString(), false)
            .info(u"O backup sempre deve ser feito no servidor, com todas as outras máquinas fechadas, caso esse "
                  "procedimento não seja feito o backup poderá não ser feito corretamente"_s,
                  u"Aviso"_s);
        utilities::BACKUP();
    }
    {
        Script script;
        script.box(BoxKind::NoYes, kQuestion).fileName(QString());
        utilities::BACKUP();
    }
    EXPECT_EQ(differences(snapshot(outer()), before), std::vector<std::string>());
}

// After registration, the reminder entry opens the same flow as BACKUP, so the same question and
// an empty name end it.
TEST_F(BackupFolder, EntriesAreRegisteredAndTheReminderRunsTheBackup)
{
    core::clearMenuEntries();
    utilities::registerBackupEntries();
    for (const char *name : {"BACKUP", "RESTAURA", "REEINDEXAR", "recoverInterruptedRestore"})
        EXPECT_TRUE(core::hasMenuEntry(QString::fromLatin1(name))) << name;
    {
        Script script;
        script.box(BoxKind::NoYes, kQuestion).fileName(QString());
        core::BACKUP_entry();
    }
    // Clears the registrations again so later tests start with no menu entries.
    core::clearMenuEntries();
}

} // namespace
} // namespace backuptest
