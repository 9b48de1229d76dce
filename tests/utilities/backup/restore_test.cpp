// The restore brings back exactly what the backup wrote, takes nothing from an archive but the
// expected names, and changes nothing unless every file can be put in place.
#include "backup_fixture.h"

#include "core/implementation/implementation_settings.h"
#include "utilities/backup/backup.h"
#include "utilities/backup/backup_files.h"
#include "utilities/backup/file_swap.h"
#include "utilities/backup/free_space.h"
#include "utilities/backup/interrupted_restore.h"
#include "utilities/backup/reindex.h"
#include "utilities/backup/restore.h"
#include "utilities/backup/restore_end.h"
#include "utilities/backup/restore_room.h"
#include "utilities/backup/room_figures.h"

#include <csignal>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace backuptest {
namespace {

using kit::BoxKind;
using kit::testing::Script;

const QString kBackupQuestion =
    u"Essa máquina que está fazendo o Backup é o Servidor, e todas as outras máquinas estão fechadas ?"_s;
const QString kQuestion = u"Essa máquina que está fazendo a Restauração do Backup é o Servidor, e todas as "
                          "outras máquinas estão fechadas ?"_s;
const char kNotABackup[] =
    "Não foi possível restaurar o backup, verifique se o arquivo escolhido é mesmo um backup do programa e tente "
    "novamente, qualquer dúvida entre em contato com o suporte, explique a situação e envie o backup por email.";

class RestoreFolder : public BackupFolder {
  protected:
    QString makeBackup()
    {
        const QString archive = QDir(outer()).filePath(QStringLiteral("copia.zip"));
        Script script;
        script.box(BoxKind::NoYes, kBackupQuestion)
            .fileName(archive)
            .info(u"Backup realizado com sucesso."_s, u"Informação"_s);
        utilities::BACKUP();
        return archive;
    }
    // Runs the restore of this archive expecting these boxes after the file is chosen.
    void restore(const QString &archive, const QStringList &infos)
    {
        Script script;
        script.box(BoxKind::NoYes, kQuestion).fileName(archive);
        for (const QString &text : infos)
            script.info(text, text == QString::fromUtf8(kNotABackup) || text.startsWith(u"A versão"_s) ? u"Informação"_s
                                                                                                       : QString());
        utilities::RESTAURA();
    }
    // Nothing but the expected files moved: no staging folder or stray file is left.
    void expectNoLeftovers()
    {
        EXPECT_EQ(QDir(working()).entryList({QStringLiteral("restauracao-*")}, QDir::AllEntries | QDir::Hidden),
                  QStringList());
    }
    // Makes every entry of these names claim to expand to `size` bytes, in its local and central headers.
    static void declareSize(const QString &archive, const QByteArrayList &names, quint32 size)
    {
        QByteArray bytes = readFile(archive);
        const auto put32 = [&bytes](qsizetype at, quint32 value) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<char>(value >> (8 * i));
        };
        for (const auto &[signature, nameAt, sizeAt] :
             {std::tuple{QByteArray("PK\x03\x04"), 30, 22}, std::tuple{QByteArray("PK\x01\x02"), 46, 24}})
            for (qsizetype p = bytes.indexOf(signature); p >= 0; p = bytes.indexOf(signature, p + 1))
                for (const QByteArray &name : names)
                    if (bytes.mid(p + nameAt, name.size()) == name)
                        put32(p + sizeAt, size);
        writeFile(archive, bytes);
    }
    static void declareSmall(const QString &archive, const QByteArrayList &names) { declareSize(archive, names, 1000); }
};

TEST_F(RestoreFolder, BackupThenRestoreGivesBackTheSameBytes)
{
    const Snapshot before = dataFiles(false);
    const QString archive = makeBackup();

    addRow("PRO", {{"PRO_Codigo", u"0000000003"_s}, {"PRO_Desc", u"Arruela"_s}});
    writeFile(inWorking(QStringLiteral("config.ini")), "[DADOS]\r\nPATH=/outra/\r\n");
    QFile::remove(inWorking(QStringLiteral("ETI00.DBF")));
    QFile::remove(inWorking(QStringLiteral("PRO00.CDX")));

    restore(archive, {u"Restauração Realizada com Sucesso"_s});

    // The last-backup date comes back as the archive held it: before this backup, none.
    EXPECT_EQ(differences(dataFiles(false), before), std::vector<std::string>());
    // The indexes were rebuilt from the restored rows without a further question.
    EXPECT_TRUE(QFile::exists(inWorking(QStringLiteral("PRO00.CDX"))));
    EXPECT_TRUE(hasProduct(u"0000000002"_s));
    EXPECT_FALSE(hasProduct(u"0000000003"_s));
    expectNoLeftovers();
}

TEST_F(RestoreFolder, AnArchiveNamingConfigTwiceAndWithoutLabelQueueRestores)
{
    // Archives of earlier versions hold CONFIG.DBF twice, alike; a data set without labels has no
    // ETI00.DBF to back up.
    const QByteArray config = readFile(inWorking(QStringLiteral("CONFIG.DBF")));
    std::vector<Entry> entries = replaced(liveEntries(), u"ETI00.DBF"_s, QByteArray());
    entries = replaced(entries, u"CONFIG.DBF"_s, QByteArray());
    entries.emplace(entries.begin(), u"CONFIG.DB1"_s, config);
    entries.emplace_back(u"CONFIG.DB2"_s, config);
    const QString archive = QDir(outer()).filePath(QStringLiteral("antigo.zip"));
    writeArchive(archive, entries);
    renameEntries(archive, "CONFIG.DB1", "CONFIG.DBF");
    renameEntries(archive, "CONFIG.DB2", "CONFIG.DBF");
    writeFile(inWorking(QStringLiteral("CONFIG.DBF")), QByteArray());
    restore(archive, {u"Restauração Realizada com Sucesso"_s});
    EXPECT_EQ(readFile(inWorking(QStringLiteral("CONFIG.DBF"))), config);
    EXPECT_EQ(QDir(working()).entryList({QStringLiteral("config.dbf")}, QDir::Files), QStringList{u"CONFIG.DBF"_s});
    EXPECT_TRUE(QFile::exists(inWorking(QStringLiteral("ETI00.DBF"))));
    expectNoLeftovers();
}

TEST_F(RestoreFolder, AnotherVersionIsRefusedAndChangesNothing)
{
    const QString archive = QDir(outer()).filePath(QStringLiteral("antiga.zip"));
    writeArchive(archive,
                 {{u"VERSAO.DBF"_s, versionStamp(u"1.9.0-01012010"_s)}, {u"PRO00.DBF"_s, QByteArray("not a table")}});
    const Snapshot before = dataFiles();
    restore(archive, {u"A versão instalada do programa é diferente da versão dos dados que tem no backup, a "
                      "versão do backup é:1.9.0-01012010 e a versão do programa é:2.0.0-23052011 para restaurar "
                      "esse backup é necessário ter a versão 1.9.0-01012010 instalada."_s});
    EXPECT_EQ(differences(dataFiles(), before), std::vector<std::string>());
    // The version file stays where the check put it.
    EXPECT_EQ(QDir(inWorking(QStringLiteral("versaob"))).entryList(QDir::Files), QStringList{u"versao.dbf"_s});
}

TEST_F(RestoreFolder, AnArchiveWithoutAPlainVersionFileIsNotABackup)
{
    const QByteArray stamp = versionStamp(core::amb().CVERSAO);
    // A version file left by an earlier restore does not vouch for the next archive.
    QDir(working()).mkdir(QStringLiteral("versaob"));
    writeFile(inWorking(QStringLiteral("versaob/versao.dbf")), stamp);
    const QString archive = QDir(outer()).filePath(QStringLiteral("estranho.zip"));
    writeArchive(archive, {{u"../VERSAO.DBF"_s, stamp}, {u"dados/VERSAO.DBF"_s, stamp}, {u"PRO00.DBF"_s, stamp}});
    const Snapshot before = dataFiles();
    restore(archive, {QString::fromUtf8(kNotABackup)});
    EXPECT_EQ(differences(dataFiles(), before), std::vector<std::string>());
    EXPECT_FALSE(QFile::exists(QDir(outer()).filePath(QStringLiteral("VERSAO.DBF"))));
}

TEST_F(RestoreFolder, PathLikeAndUnexpectedNamesWriteNothingAnywhere)
{
    const QString elsewhere = QDir(outer()).filePath(QStringLiteral("fora"));
    QDir().mkpath(elsewhere);
    const QByteArray evil("evil");
    const QString archive = QDir(outer()).filePath(QStringLiteral("malicioso.zip"));
    std::vector<Entry> entries = liveEntries();
    for (const char *name : {"../x", "../PRO00.DBF", "sub/GRP00.DBF", "GRP00.DBF/../x", "..\\PRO00.DBF", "NOTAS.TXT"})
        entries.emplace_back(QString::fromLatin1(name), evil);
    entries.emplace_back(QDir(elsewhere).filePath(QStringLiteral("x")), evil);
    writeArchive(archive, entries);
    const auto besideData = [this] {
        Snapshot files = snapshot(outer());
        for (auto it = files.begin(); it != files.end();)
            it = it->first.startsWith(QStringLiteral("dados/")) ? files.erase(it) : std::next(it);
        return files;
    };
    const Snapshot outside = besideData();
    const Snapshot before = dataFiles(false);

    restore(archive, {u"Restauração Realizada com Sucesso"_s});

    EXPECT_EQ(differences(dataFiles(false), before), std::vector<std::string>());
    EXPECT_EQ(differences(besideData(), outside), std::vector<std::string>());
    EXPECT_FALSE(QFile::exists(inWorking(QStringLiteral("NOTAS.TXT"))));
    EXPECT_FALSE(QFile::exists(inWorking(QStringLiteral("sub"))));
    expectNoLeftovers();
}

TEST_F(RestoreFolder, AFailureMidwayLeavesTheDataFolderAsItWas)
{
    const QString archive = makeBackup();
    // Damage the stored data of an entry late in the list, after several good ones.
    QByteArray bytes = readFile(archive);
    const QByteArray name("PDC00.DBF");
    int at = -1;
    for (int p = bytes.indexOf("PK\x03\x04"); p >= 0; p = bytes.indexOf("PK\x03\x04", p + 1))
        if (bytes.mid(p + 30, name.size()) == name) {
            at = p;
            break;
        }
    ASSERT_GE(at, 0);
    const int nameLength = static_cast<uchar>(bytes[at + 26]) | static_cast<uchar>(bytes[at + 27]) << 8;
    const int extraLength = static_cast<uchar>(bytes[at + 28]) | static_cast<uchar>(bytes[at + 29]) << 8;
    const int data = at + 30 + nameLength + extraLength;
    for (int i = 0; i < 6; ++i)
        bytes[data + i] = static_cast<char>(bytes[data + i] ^ 0x5A);
    writeFile(archive, bytes);

    addRow("PRO", {{"PRO_Codigo", u"0000000003"_s}, {"PRO_Desc", u"Arruela"_s}});
    const Snapshot before = dataFiles(false);
    restore(archive, {u"Restauração não pode ser realizado"_s});
    EXPECT_EQ(differences(dataFiles(false), before), std::vector<std::string>());
    EXPECT_TRUE(hasProduct(u"0000000003"_s));
    expectNoLeftovers();
}

TEST_F(RestoreFolder, HostileArchivesAreRefusedAndChangeNothing)
{
    const QByteArray groups = readFile(inWorking(QStringLiteral("GRP00.DBF")));
    const QByteArray products = readFile(inWorking(QStringLiteral("PRO00.DBF")));
    const QByteArray twoMegabytes(2 * 1024 * 1024, '\0');
    core::amb().restoreEntryLimitMb = 1;
    const std::vector<Entry> live = liveEntries();
    struct Case {
        const char *name;
        std::vector<Entry> entries;
        const char *message;
        std::pair<QByteArray, QByteArray> renamed = {}; // entry names made alike after writing
    };
    const Case cases[] = {
        {"a group table as the movements", replaced(live, u"MMC00.DBF"_s, groups), kNotABackup},
        {"a product table as the movements", replaced(live, u"MMC00.DBF"_s, products), kNotABackup},
        {"a product table as the users", replaced(live, u"USU00.DBF"_s, products), kNotABackup},
        {"the product table alone",
         {{u"VERSAO.DBF"_s, readFile(inWorking(QStringLiteral("VERSAO.DBF")))}, {u"PRO00.DBF"_s, products}},
         kNotABackup},
        {"the movements missing", replaced(live, u"MMC00.DBF"_s, QByteArray()), kNotABackup},
        {"one name twice, unlike", replaced(live, u"GRP00.DB1"_s, products), kNotABackup, {"GRP00.DB1", "GRP00.DBF"}},
        {"an entry beyond the limit", replaced(live, u"LOG00.DBF"_s, twoMegabytes), kNotABackup},
        {"a version file beyond the limit", replaced(live, u"VERSAO.DBF"_s, twoMegabytes), kNotABackup},
        {"a version file that is no table", replaced(live, u"VERSAO.DBF"_s, QByteArray("VERSAO")), kNotABackup},
        {"a damaged table", replaced(live, u"PRO00.DBF"_s, QByteArray("\x30 not a table")),
         "Restauração não pode ser realizado"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = QDir(outer()).filePath(QStringLiteral("hostil.zip"));
        writeArchive(archive, c.entries);
        if (!c.renamed.first.isEmpty())
            renameEntries(archive, c.renamed.first, c.renamed.second);
        // A failed restore still rebuilds the indexes and empties the scratch tables anew, so only
        // the other tables are compared then.
        const bool reindexed = qstrcmp(c.message, kNotABackup) != 0;
        const auto kept = [this, reindexed] {
            Snapshot files = dataFiles(!reindexed);
            if (reindexed)
                for (const char *scratch : {"TRE00.DBF", "TPD00.DBF", "PRT00.DBF", "FOT00.DBF"})
                    files.erase(QString::fromLatin1(scratch));
            return files;
        };
        const Snapshot before = kept();
        restore(archive, {QString::fromUtf8(c.message)});
        EXPECT_EQ(differences(kept(), before), std::vector<std::string>());
        EXPECT_EQ(QDir(inWorking(QStringLiteral("versaob"))).entryList(QDir::Files), QStringList());
        expectNoLeftovers();
    }
}

TEST_F(RestoreFolder, AnArchiveThatWouldWriteTooMuchOrFillTheDiskIsRefusedBeforeAnyChange)
{
    struct TotalLimit {
        const core::ImplementationSettings kept = core::implementationSettings();
        explicit TotalLimit(long long mb)
        {
            core::ImplementationSettings small = kept;
            small.restoreTotalLimitMb = mb;
            core::setImplementationSettings(small);
        }
        ~TotalLimit()
        {
            core::setImplementationSettings(kept);
            utilities::setFreeBytesForTests(nullptr);
        }
    } limit(3);
    core::amb().restoreEntryLimitMb = 2;
    const QByteArray zeros(3 * 1024 * 1024 / 2, '\0');
    std::vector<Entry> large = liveEntries();
    for (const char *name : {"LOG00.DBF", "TIS00.DBF", "GRF00.DBF"})
        large = replaced(large, QString::fromLatin1(name), zeros);
    const std::vector<Entry> live = liveEntries();
    struct Case {
        const char *name;
        std::vector<Entry> entries;
        qint64 freeBytes; // -1: the disk's own; else the box names the room counted for the archive
        QString message;
        bool claimLittle = false; // the large entries' headers declare them small
    };
    // The box of a disk with too little room: the room the restore counted for the archive.
    const auto noRoom = [this](const QString &archive, qint64 freeBytes) {
        const utilities::RestoreRoom need =
            utilities::restoreRoom(utilities::declaredZipSizes(archive, utilities::restoreNames()),
                                   utilities::diskRoomIn(working()).blockBytes, true);
        const utilities::RoomFigures room = utilities::roomFigures(need.bytes, freeBytes);
        return u"A Restauração do backup não foi feita, nada foi alterado: não há espaço livre suficiente no disco "
               "da pasta "_s +
               QDir::toNativeSeparators(working()) + u". São necessários "_s + room.needed + u" e há "_s + room.free +
               u" livres. Libere espaço no disco e tente novamente."_s;
    };
    const QString tooLarge = u"A Restauração do backup não foi feita, nada foi alterado: descompactados, os arquivos "
                             "deste backup passariam de 3 MB, o máximo que uma restauração pode gravar."_s;
    const Case cases[] = {
        {"entries within their limit, too large together", large, -1, tooLarge},
        // Stopped as soon as an entry passes the size it declared: a lying archive is no backup.
        {"entries that claim to be small", large, -1, QString::fromUtf8(kNotABackup), true},
        {"no room on the disk", live, 1000, QString()},
    };
    const Snapshot before = dataFiles();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = QDir(outer()).filePath(QStringLiteral("grande.zip"));
        writeArchive(archive, c.entries);
        if (c.claimLittle)
            declareSmall(archive, {"LOG00.DBF", "TIS00.DBF", "GRF00.DBF"});
        if (c.freeBytes >= 0)
            utilities::setFreeBytesForTests([&c](const QString &) { return c.freeBytes; });
        restore(archive, {c.freeBytes >= 0 ? noRoom(archive, c.freeBytes) : c.message});
        utilities::setFreeBytesForTests(nullptr);
        EXPECT_EQ(differences(dataFiles(), before), std::vector<std::string>());
        expectNoLeftovers();
    }
}

TEST_F(RestoreFolder, AnEntryDeclaringMoreThanItsLimitIsRefusedBeforeAnythingIsExtracted)
{
    // LOG00.DBF says it expands to 1 GB, twice the entry limit; the whole is within the total limit.
    const QString archive = QDir(outer()).filePath(QStringLiteral("declara.zip"));
    writeArchive(archive, liveEntries());
    declareSize(archive, {"LOG00.DBF"}, 1u << 30);
    const Snapshot before = dataFiles();
    // Whatever the restore makes in the working folder (a staging folder first of all) is seen.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(working()).constData(), IN_CREATE | IN_MOVED_TO), 0);
    restore(archive, {QString::fromUtf8(kNotABackup)});
    QStringList made;
    alignas(inotify_event) char events[8192];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
        for (char *p = events; p < events + n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(p);
            if (e->len > 0)
                made << QFile::decodeName(e->name);
            p += sizeof(inotify_event) + e->len;
        }
    ::close(watch);
    EXPECT_EQ(made.filter(u"restauracao-"_s), QStringList()) << "no staging folder was made";
    EXPECT_EQ(differences(dataFiles(), before), std::vector<std::string>());
    expectNoLeftovers();
}

// Entries that expand to far more than they declare (here 1,000 bytes each), one of them or
// several: each is stopped as soon as it passes its declared size, before that piece is written.
// Every file of this process is held to the declared size plus one piece of the extraction
// (64 KB) and a little more than the largest real table of the archive: an entry written beyond
// that would fail as a full disk does, with the disk-full box instead of the refusal.
TEST_F(RestoreFolder, LyingArchivesWriteNoMoreThanTheyDeclare)
{
    const QByteArray twentyMegabytes(20 * 1024 * 1024, '\0');
    const std::vector<Entry> live = liveEntries();
    qint64 largest = 0;
    for (const auto &[name, bytes] : live)
        largest = std::max<qint64>(largest, bytes.size());
    ASSERT_LT(largest, 16 * 1024);
    struct Case {
        const char *name;
        QByteArrayList liars;
    };
    const Case cases[] = {
        {"one entry", {"LOG00.DBF"}},
        {"several entries", {"LOG00.DBF", "TIS00.DBF", "GRF00.DBF", "ETI00.DBF"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Entry> entries = live;
        for (const QByteArray &liar : c.liars)
            entries = replaced(entries, QString::fromLatin1(liar), twentyMegabytes);
        const QString archive = QDir(outer()).filePath(QStringLiteral("mente.zip"));
        writeArchive(archive, entries);
        declareSmall(archive, c.liars);
        const Snapshot before = dataFiles();
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limited = saved;
        limited.rlim_cur = 1000 + 64 * 1024 + 16 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        restore(archive, {QString::fromUtf8(kNotABackup)});
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_DFL);
        EXPECT_EQ(differences(dataFiles(), before), std::vector<std::string>());
        expectNoLeftovers();
    }
}

TEST_F(RestoreFolder, ATableOpenElsewhereStopsTheRestoreBeforeAnyChange)
{
    const QString archive = makeBackup();
    addRow("PRO", {{"PRO_Codigo", u"0000000003"_s}, {"PRO_Desc", u"Arruela"_s}});
    const Snapshot before = dataFiles();
    // A table the archive brings back, and a scratch table it does not hold but the reindexing
    // after it needs.
    for (const char *held : {"PRO00.DBF", "TRE00.DBF"}) {
        SCOPED_TRACE(held);
        {
            const auto other = holdOpen(QString::fromLatin1(held));
            restore(archive, {u"A Restauração do backup não foi feita, nada foi alterado: as tabelas abaixo estão "
                              "abertas em outra máquina. Feche o programa nas outras máquinas e tente novamente.\n"_s +
                              QString::fromLatin1(held)});
        }
        EXPECT_EQ(differences(dataFiles(), before), std::vector<std::string>());
        expectNoLeftovers();
    }
}

TEST_F(RestoreFolder, ASwapCutShortAtAnyRenameIsUndoneAtTheNextStart)
{
    const QString archive = makeBackup();
    addRow("PRO", {{"PRO_Codigo", u"0000000003"_s}, {"PRO_Desc", u"Arruela"_s}});
    writeFile(inWorking(QStringLiteral("config.ini")), "[DADOS]\r\nPATH=/outra/\r\n");
    const Snapshot before = dataFiles();
    struct Killed {};
    int rename = 1;
    for (;; ++rename) {
        SCOPED_TRACE(rename);
        utilities::setBeforeRenameForTests([rename](int n) {
            if (n == rename)
                throw Killed{};
        });
        bool killed = false;
        try {
            static_cast<void>(utilities::restoreArchive(archive)); // killed before it returns
        } catch (const Killed &) {
            killed = true;
        }
        utilities::setBeforeRenameForTests(nullptr);
        if (!killed)
            break; // past the last rename: the restore went through
        ASSERT_TRUE(QFile::exists(utilities::restoreJournalPath()));
        {
            Script script;
            script.info(u"A última Restauração do backup foi interrompida antes de terminar. Os arquivos que ela "
                        "já havia trocado foram recolocados: os dados estão como estavam antes dela. Faça a "
                        "Restauração novamente."_s,
                        u"Informação"_s);
            EXPECT_TRUE(utilities::recoverInterruptedRestore());
        }
        ASSERT_EQ(differences(dataFiles(), before), std::vector<std::string>());
        EXPECT_FALSE(QFile::exists(utilities::restoreJournalPath()));
        expectNoLeftovers();
    }
    EXPECT_GT(rename, 60); // two renames for each table, its index and the other files put in place
    EXPECT_FALSE(hasProduct(u"0000000003"_s));
    // Its files in place, it ends with the reindexing after it (a restore stopped there is ended by
    // the next start: recovery_hold_test.cpp).
    ASSERT_TRUE(utilities::restoreAwaitsItsEnd());
    {
        Script noBoxes;
        EXPECT_TRUE(utilities::REEINDEXAR(u"Restaura"_s));
    }
    EXPECT_FALSE(utilities::restoreAwaitsItsEnd());
    expectNoLeftovers();
    // A start after a finished restore finds nothing to do and says nothing.
    EXPECT_TRUE(utilities::recoverInterruptedRestore());
}

// A journal found empty or torn was never written whole, and no file is renamed before it is: the
// swap never began. Journals like these were left by earlier versions on a full disk, as was the
// temporary file of a journal whose writing a kill cut short. The start removes them with the
// staging folder, says the restore was not done and goes on; the data stay as they were.
TEST_F(RestoreFolder, AStartThatFindsAnEmptyOrTornJournalGoesOn)
{
    const QByteArray header("TAVRELO TROCA DE ARQUIVOS 1\n");
    struct Case {
        const char *name;
        QByteArray journal;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"the header cut short", header.left(12)},
        {"a step cut short", header + "1\tnovos/PRO00.DBF\tPRO00.DBF\tanter"},
        {"the mark cut short", header + "1\tnovos/PRO00.DBF\tPRO00.DBF\tanteriores/0\nCOLOC"},
        {"not a journal", QByteArray("\x00\x00\x00\x00\x00\x00\x00\x00", 8)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Snapshot before = dataFiles();
        writeFile(utilities::restoreJournalPath(), c.journal);
        writeFile(utilities::restoreJournalPath() + u".a1B2c3.tmp"_s, header);
        QDir(working()).mkpath(u"restauracao-Xy12ab/novos"_s);
        writeFile(inWorking(u"restauracao-Xy12ab/novos/PRO00.DBF"_s), "staged");
        {
            Script script;
            script.info(u"A última Restauração do backup foi interrompida antes de trocar qualquer arquivo e não foi "
                        "feita: os dados estão como estavam antes dela. Faça a Restauração novamente."_s,
                        u"Informação"_s);
            EXPECT_TRUE(utilities::recoverInterruptedRestore());
        }
        EXPECT_EQ(differences(dataFiles(), before), std::vector<std::string>());
        EXPECT_EQ(QDir(working()).entryList({u"restauracao*"_s}, QDir::AllEntries | QDir::Hidden), QStringList());
        Script noBoxes;
        EXPECT_TRUE(utilities::recoverInterruptedRestore());
    }
}

TEST_F(BackupFolder, ReplacingPutsEverythingBackWhenOneFileCannotBePlaced)
{
    const QString prepared = QDir(outer()).filePath(QStringLiteral("novos"));
    QDir().mkpath(prepared);
    writeFile(QDir(prepared).filePath(QStringLiteral("a")), "new a");
    writeFile(QDir(prepared).filePath(QStringLiteral("c")), "new c");
    writeFile(inWorking(QStringLiteral("a")), "old a");
    writeFile(inWorking(QStringLiteral("b")), "old b");
    const Snapshot before = snapshot(outer());
    const std::vector<utilities::Replacement> replacements = {
        {QDir(prepared).filePath(QStringLiteral("a")), inWorking(QStringLiteral("a"))},
        {QDir(prepared).filePath(QStringLiteral("c")), inWorking(QStringLiteral("c"))},
        {QDir(prepared).filePath(QStringLiteral("missing")), inWorking(QStringLiteral("b"))},
    };
    const QString aside = QDir(outer()).filePath(QStringLiteral("anteriores"));
    const QString journal = QDir(outer()).filePath(QStringLiteral("troca.pendente"));
    EXPECT_FALSE(utilities::replaceAllOrNothing(replacements, aside, journal));
    EXPECT_EQ(differences(snapshot(outer()), before), std::vector<std::string>());

    const std::vector<utilities::Replacement> good(replacements.begin(), replacements.begin() + 2);
    EXPECT_TRUE(utilities::replaceAllOrNothing(good, aside, journal));
    EXPECT_EQ(readFile(inWorking(QStringLiteral("a"))), QByteArray("new a"));
    EXPECT_EQ(readFile(inWorking(QStringLiteral("c"))), QByteArray("new c"));
    // The journal says so until the swap is ended; a start in between undoes nothing.
    EXPECT_EQ(utilities::placedFiles(journal), (QStringList{inWorking(u"a"_s), inWorking(u"c"_s)}));
    EXPECT_EQ(utilities::undoInterruptedSwap(journal), utilities::SwapRecovery::Placed);
    EXPECT_EQ(readFile(inWorking(QStringLiteral("a"))), QByteArray("new a"));
    EXPECT_TRUE(utilities::endSwap(journal));
    EXPECT_EQ(utilities::undoInterruptedSwap(journal), utilities::SwapRecovery::NoneInterrupted);
}

} // namespace
} // namespace backuptest
