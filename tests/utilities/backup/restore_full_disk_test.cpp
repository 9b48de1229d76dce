// A restore on a disk that fills: at every write of a whole restore (the version file, the staged
// files, their indexes, the swap's journal and renames, the reindexing after it), failing once or
// with the disk staying full, and on a real small file system left with every free size, 4 KB
// apart, across the room the restore needs. Each restore either finishes (the backup's tables in
// place) or is refused with the disk-full box and the data as they were; nothing is left behind
// and the next start has nothing to say.
#include "backup_fixture.h"

#include "core/errors/error_handler.h"
#include "utilities/backup/interrupted_restore.h"
#include "utilities/backup/restore.h"
#include "utilities/backup/restore_end.h"
#include "tests/support/small_disk.h"
#include "tests/support/write_sweep.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace backuptest {
namespace {

const QString kDone = u"Restauração Realizada com Sucesso"_s;
const QString kNoSpace = u"A Restauração do backup não foi feita, nada foi alterado: não há espaço livre suficiente "
                         "no disco da pasta "_s;
const QString kDiskFullError = u"Não há espaço no disco para gravar o arquivo"_s;

// The error dialog answered "Default", as a user goes on after it; Error.log kept out of the data.
class ErrorsSeen : public core::ErrorUi {
  public:
    explicit ErrorsSeen(const QString &logPath) : previous_(core::ErrorHandler::instance().currentSetup())
    {
        core::ErrorHandlerSetup setup;
        setup.logPath = logPath;
        setup.messageLoopRunning = [] { return true; };
        setup.endProgram = [](int) {};
        setup.ui = this;
        core::ErrorHandler::instance().setup(setup);
    }
    ~ErrorsSeen() override { core::ErrorHandler::instance().setup(previous_); }
    std::optional<core::ErrorAnswer> showErrorDialog(const core::ErrorRecord &, const QString &message,
                                                     const QStringList &, const QString &) override
    {
        messages << message;
        return core::ErrorAnswer::Default;
    }
    QStringList messages;

  private:
    core::ErrorHandlerSetup previous_;
};

class RestoreFullDisk : public BackupFolder {
  protected:
    // The data set before the restore (kept in `pristine`, with `before` movements) and a backup
    // unlike it (`archive`, outside the working folder, with `after` more).
    void prepare(int before, int after)
    {
        addMovements(1, before);
        core::engine().closeAll();
        pristine = QDir(outer()).filePath(u"antes"_s);
        copyFiles(working(), pristine);
        addMovements(before + 1, after);
        addRow("PRO", {{"PRO_Codigo", u"0000000003"_s}, {"PRO_Desc", u"Arruela"_s}});
        writeFile(inWorking(u"config.ini"_s), "[DADOS]\r\nPATH=\r\n[TI]\r\nDEPOIS=S\r\n");
        core::engine().closeAll();
        for (const auto &[name, bytes] : liveEntries())
            restored[name] = bytes;
        archive = QDir(outer()).filePath(u"copia.zip"_s);
        writeArchive(archive, liveEntries());
    }

    // The files the archive brings, as they are in the current working folder.
    Snapshot archiveFilesNow() const
    {
        Snapshot now;
        for (const auto &[name, bytes] : restored)
            now[name] = readFile(QFile::decodeName(core::workingPath(QFile::encodeName(name).toStdString()).c_str()));
        return now;
    }

    // The current working folder's files, the restore's version folder left aside.
    static Snapshot folderFiles()
    {
        Snapshot files = snapshot(QDir::currentPath());
        for (auto it = files.begin(); it != files.end();)
            it = it->first.startsWith(u"versaob/"_s) ? files.erase(it) : std::next(it);
        return files;
    }

    // What must not stay after a restore, finished or refused.
    static QStringList leftovers()
    {
        QStringList left;
        for (const std::string &name : sweep::leftovers(QDir::currentPath().toStdString()))
            left << QString::fromStdString(name);
        left << QDir::current().entryList({QLatin1String(utilities::kStagingPattern)}, QDir::Dirs | QDir::Hidden);
        if (QFile::exists(utilities::restoreJournalPath()))
            left << utilities::restoreJournalPath();
        return left;
    }

    // One restore as the user runs it in the current folder, then what the next start says.
    // Counts a finished or a refused one; any other ending fails the test.
    void restoreOnce(const std::string &trace, const std::function<void()> &arm = {},
                     const std::function<void()> &disarm = {})
    {
        SCOPED_TRACE(trace);
        const Snapshot before = folderFiles();
        QStringList boxes, errors;
        {
            BoxesSeen seen(archive);
            ErrorsSeen errorsSeen(QDir(outer()).filePath(u"Error.log"_s));
            if (arm)
                arm();
            utilities::RESTAURA();
            if (disarm)
                disarm();
            boxes = seen.texts;
            errors = errorsSeen.messages;
        }
        ASSERT_GE(boxes.size(), 2) << boxes.join(u" | "_s).toStdString();
        const QString outcome = boxes.last();
        if (outcome == kDone) {
            ++finished;
            EXPECT_EQ(differences(archiveFilesNow(), restored), std::vector<std::string>());
            // A disk that fills in the reindexing after the restore is told in the error dialog;
            // the restored tables came with their indexes.
            for (const QString &error : errors)
                EXPECT_TRUE(error.contains(kDiskFullError)) << error.toStdString();
        } else {
            ++refused;
            EXPECT_TRUE(outcome.startsWith(kNoSpace)) << outcome.toStdString();
            EXPECT_EQ(errors, QStringList());
            EXPECT_EQ(differences(folderFiles(), before), std::vector<std::string>());
        }
        EXPECT_EQ(leftovers(), QStringList());
        {
            BoxesSeen nextStart;
            EXPECT_TRUE(utilities::recoverInterruptedRestore());
            EXPECT_EQ(nextStart.texts, QStringList());
        }
        core::engine().closeAll();
    }

    QString pristine, archive;
    Snapshot restored;
    int finished = 0, refused = 0;
};

} // namespace

// The write-failure seam at every N over one whole restore, once failing and with the disk
// staying full, until a restore runs without reaching N. The values of N are dealt out to a few
// tests of their own, which run side by side: every restore here takes its time.
constexpr int kShares = 4;
struct Share {
    bool stayFull;
    int share; // runs N = share + 1, share + 1 + kShares ...
};

void PrintTo(const Share &s, std::ostream *out)
{
    *out << (s.stayFull ? "the disk stays full" : "one write fails") << ", share " << s.share + 1;
}

class RestoreAtEveryWrite : public RestoreFullDisk, public ::testing::WithParamInterface<Share> {};

TEST_P(RestoreAtEveryWrite, FinishesOrChangesNothing)
{
    const auto [stayFull, share] = GetParam();
    prepare(20, 200);
    uint64_t n = uint64_t(share) + 1;
    for (;; n += kShares) {
        uint64_t writes = 0;
        resetWorking(pristine);
        restoreOnce(
            "N = " + std::to_string(n), [&] { dbf::testing::failNthWrite(n, stayFull); },
            [&] {
                writes = dbf::testing::writesCounted();
                dbf::testing::failNthWrite(0);
            });
        if (HasFailure() || writes < n)
            break;
    }
    std::printf("[ sweep    ] restore %-16s N = %d, %d ... %llu: %d finished, %d refused with the disk-full box\n",
                stayFull ? "disk stays full" : "one write fails", share + 1, share + 1 + kShares,
                static_cast<unsigned long long>(n), finished, refused);
    EXPECT_GT(refused, 50);
    EXPECT_GT(finished, 0);
}

INSTANTIATE_TEST_SUITE_P(FullDisk, RestoreAtEveryWrite,
                         ::testing::Values(Share{false, 0}, Share{false, 1}, Share{false, 2}, Share{false, 3},
                                           Share{true, 0}, Share{true, 1}, Share{true, 2}, Share{true, 3}),
                         [](const ::testing::TestParamInfo<Share> &p) {
                             return std::string(p.param.stayFull ? "DiskStaysFull" : "OneWriteFails") +
                                    std::to_string(p.param.share + 1);
                         });

// A real small disk holding the working folder, left with every free size 4 KB apart from a little
// below what the archive declares (the room check refuses less before writing anything) to 16
// sizes beyond the first at which the restore finishes.
TEST_F(RestoreFullDisk, OnARealDiskAtEveryFreeSize)
{
    testsupport::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs was refused (the test needs root): the restore on a real full disk was "
                        "not tried";
    // Some 0.6 MB of tables in the archive.
    prepare(1500, 4000);
    const QString data = disk.path() + u"/dados"_s;
    const QString filler = disk.path() + u"/enchimento"_s;
    qint64 declared = 0;
    for (const auto &[name, bytes] : restored)
        declared += bytes.size();
    const uint64_t first = uint64_t(std::max<qint64>(0, declared - 64 * 1024)) / 4096 * 4096;
    uint64_t room = first;
    for (int beyond = 0; beyond <= 16 && room < 8u * 1024 * 1024; room += 4096) {
        QDir::setCurrent(disk.path());
        QDir(data).removeRecursively();
        QFile::remove(filler);
        copyFiles(pristine, data);
        ASSERT_TRUE(disk.leaveFree(filler, room));
        QDir::setCurrent(data);
        restoreOnce(std::to_string(room / 1024) + " KB free");
        if (HasFailure())
            return;
        if (finished > 0)
            ++beyond;
    }
    std::printf("[ tmpfs    ] restore with %llu to %llu KB free, 4 KB apart: %d finished, %d refused with the "
                "disk-full box\n",
                static_cast<unsigned long long>(first / 1024), static_cast<unsigned long long>((room - 4096) / 1024),
                finished, refused);
    QDir::setCurrent(working());
    EXPECT_GT(refused, 0);
    EXPECT_GT(finished, 0);
}

} // namespace backuptest
