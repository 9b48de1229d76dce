// A restore on a disk that fills: at every write of a whole restore (the folders it makes, the
// version file, the staged files, their indexes, the swap's journal and renames, the reindexing
// after it), failing once or with the disk staying full, and on a real small file system left with
// every free size from none across the room the restore needs, or with room but every number of
// files it can still hold. Each restore either finishes (the backup's tables in place) or is
// refused with the disk-full box (or the one of a disk out of files) and the data as they were;
// nothing is left behind and the next start has nothing to say. The room a refusal names is the
// room the restore counted, and making it free lets the next try finish.
#include "restore_disk_fixture.h"

#include "tests/support/small_disk.h"
#include "utilities/backup/file_swap.h"
#include "utilities/backup/free_space.h"
#include "utilities/backup/restore_room.h"

#include <QRegularExpression>

#include <cstdio>

namespace backuptest {
namespace {

using RestoreFullDisk = RestoreOnDisk;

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
    const uint64_t n = restoreAtEveryWrite(uint64_t(share) + 1, kShares, kNoSpace,
                                           [stayFull](uint64_t n) { dbf::testing::failNthWrite(n, stayFull); });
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

// The figures a refusal names: "São necessários <need> e há <free> livres" of the room, or
// "precisa criar <need> arquivos e pastas e o disco só permite criar mais <free>" of the files.
struct Named {
    QString need, free;
};
const QRegularExpression kRoomNamed(u"São necessários ([0-9.,]+ [KM]B) e há ([0-9.,]+ [KM]B) livres"_s);
const QRegularExpression kFilesNamed(u"precisa criar ([0-9.]+) arquivos e pastas e o disco só permite criar mais "
                                     "([0-9.]+)\\."_s);

std::optional<Named> namedIn(const QString &box, const QRegularExpression &form)
{
    const QRegularExpressionMatch m = form.match(box);
    if (!m.hasMatch())
        return std::nullopt;
    return Named{m.captured(1), m.captured(2)};
}

// A room figure as bytes, at its upper end ("1,3 MB": 1.3 MB; "1.024 KB": 1,024 KB).
qint64 bytesOf(const QString &figure)
{
    const qint64 unit = figure.endsWith(u"MB"_s) ? 1024 * 1024 : 1024;
    const QStringList parts = figure.left(figure.size() - 3).remove(u'.').split(u',');
    const qint64 tenths = parts.size() > 1 ? parts[1].toLongLong() : 0;
    return parts[0].toLongLong() * unit + (tenths * unit + 9) / 10;
}

qint64 countOf(const QString &figure) { return QString(figure).remove(u'.').toLongLong(); }

// Nothing counted while it stands (restore_room.h), whatever ends the test.
struct Uncounted {
    Uncounted() { utilities::countNoRoomForTests(true); }
    ~Uncounted() { utilities::countNoRoomForTests(false); }
    Uncounted(const Uncounted &) = delete;
    Uncounted &operator=(const Uncounted &) = delete;
};

// A real small disk holding the working folder, left with every free size from none. Counted
// first, the restore refuses every size short of what it takes before writing anything, each time
// naming the same room, the one it counted (none free included); with that room made free, it
// finishes on the next try. Left uncounted, as when another program takes the room while it
// runs, the disk fills at each of its steps in turn, 4 KB apart from a little below what the
// archive declares to 16 sizes beyond the first at which it finishes: each refusal is the
// disk-full box without figures, nothing changed. The room named is never below the least at
// which it really finishes with every scratch table made.
TEST_F(RestoreFullDisk, OnARealDiskAtEveryFreeSize)
{
    testsupport::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs was refused (the test needs root): the restore on a real full disk was "
                        "not tried";
    // Some 0.6 MB of tables in the archive.
    prepare(1500, 4000);
    const QString filler = disk.path() + u"/enchimento"_s;
    const auto leave = [&](uint64_t room) { return disk.leaveFree(filler, room); };
    const qint64 block = utilities::diskRoomIn(disk.path()).blockBytes;

    QString need;
    const Swept counted = restoreOnSmallDisk(
        disk.path(), 0, 1, leave, [](uint64_t room) { return room + 32768; }, " bytes free", kNoSpace,
        [&](uint64_t room, const QString &box) {
            const std::optional<Named> figures = namedIn(box, kRoomNamed);
            ASSERT_TRUE(figures) << room << " bytes free: " << box.toStdString();
            if (need.isEmpty())
                need = figures->need;
            EXPECT_EQ(figures->need.toStdString(), need.toStdString()) << room << " bytes free";
            EXPECT_LE(bytesOf(figures->free), qint64(room)) << room << " bytes free";
        });
    ASSERT_FALSE(need.isEmpty());
    const uint64_t namedRoom = uint64_t((bytesOf(need) + block - 1) / block * block);
    EXPECT_GT(counted.finishedFrom, 0u);
    EXPECT_EQ(restoreOnDiskLeft(disk.path(), namedRoom, leave, " bytes free, the room named", kNoSpace)
                  .value_or(QString())
                  .toStdString(),
              kDone.toStdString());

    qint64 declared = 0;
    for (const auto &[name, bytes] : restored)
        declared += bytes.size();
    const uint64_t first = uint64_t(std::max<qint64>(0, declared - 64 * 1024)) / 4096 * 4096;
    const int refusedCounted = refused;
    Swept uncounted;
    {
        Uncounted nothingCounted;
        uncounted = restoreOnSmallDisk(
            disk.path(), first, 16, leave, [](uint64_t room) { return room + 4096; }, " bytes free, uncounted",
            kNoSpace,
            [](uint64_t room, const QString &box) {
                EXPECT_FALSE(namedIn(box, kRoomNamed)) << room << " bytes free: " << box.toStdString();
            });
    }
    std::printf("[ tmpfs    ] restore counted from 0 to %llu KB free: %d refused naming %s (%llu KB); uncounted, "
                "%llu to %llu KB free, 4 KB apart: %d refused, finished from %llu KB, every scratch table made from "
                "%llu KB\n",
                static_cast<unsigned long long>(counted.last / 1024), refusedCounted, need.toUtf8().constData(),
                static_cast<unsigned long long>(namedRoom / 1024), static_cast<unsigned long long>(first / 1024),
                static_cast<unsigned long long>(uncounted.last / 1024), refused - refusedCounted,
                static_cast<unsigned long long>(uncounted.finishedFrom / 1024),
                static_cast<unsigned long long>(uncounted.doneFrom / 1024));
    EXPECT_GT(refused - refusedCounted, 0);
    ASSERT_GT(uncounted.doneFrom, 0u);
    EXPECT_GE(namedRoom, uncounted.doneFrom);
    // A bound: the indexes are counted with keys that share no beginning and end in no blanks, where
    // these rows' keys compress about four to one, and still the count stays within twice the need.
    EXPECT_LE(namedRoom, 2 * uncounted.doneFrom + 64 * 1024);
}

// The same disk with room to spare but only so many more files or folders that can be made. Counted
// first, every number short of what the restore makes is refused before anything is written, the
// box telling that the disk can make no more files, naming how many the restore makes and how many
// the disk still can, never a size; with that many made possible, it finishes on the next try.
// Uncounted, every folder it makes (the version file's, the staging folder and its folders) and
// every file meets a full disk in turn, as on an ext4 disk with no block left for a new folder:
// each is the same box without figures, nothing changed.
TEST_F(RestoreFullDisk, OnARealDiskAtEveryNumberOfFilesLeft)
{
    testsupport::SmallDisk disk("16m", "400");
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs was refused (the test needs root): the restore's folders on a real full "
                        "disk were not tried";
    prepare(20, 200);
    const QString fillers = disk.path() + u"/enchimento"_s;
    const auto leave = [&](uint64_t files) { return disk.leaveFreeFiles(fillers, files); };
    const auto oneMore = [](uint64_t files) { return files + 1; };
    const auto noSize = [](const QString &box) { return !box.contains(u" KB"_s) && !box.contains(u" MB"_s); };

    QString need;
    restoreOnSmallDisk(disk.path(), 0, 0, leave, oneMore, " files left", kNoFiles,
                       [&](uint64_t files, const QString &box) {
                           EXPECT_TRUE(noSize(box)) << box.toStdString();
                           const std::optional<Named> figures = namedIn(box, kFilesNamed);
                           ASSERT_TRUE(figures) << files << " files left: " << box.toStdString();
                           if (need.isEmpty())
                               need = figures->need;
                           EXPECT_EQ(figures->need.toStdString(), need.toStdString()) << files << " files left";
                           EXPECT_EQ(countOf(figures->free), qint64(files));
                       });
    ASSERT_FALSE(need.isEmpty());
    EXPECT_EQ(restoreOnDiskLeft(disk.path(), uint64_t(countOf(need)), leave, " files left, as named", kNoFiles)
                  .value_or(QString())
                  .toStdString(),
              kDone.toStdString());

    const int refusedCounted = refused;
    Swept uncounted;
    {
        Uncounted nothingCounted;
        uncounted = restoreOnSmallDisk(disk.path(), 0, 4, leave, oneMore, " files left, uncounted", kNoFiles,
                                       [&](uint64_t files, const QString &box) {
                                           EXPECT_TRUE(noSize(box)) << box.toStdString();
                                           EXPECT_FALSE(namedIn(box, kFilesNamed)) << files << " files left";
                                       });
    }
    std::printf("[ tmpfs    ] restore counted: %d refused naming %s files; uncounted, 0 to %llu more files "
                "possible: %d refused, every scratch table made from %llu\n",
                refusedCounted, need.toUtf8().constData(), static_cast<unsigned long long>(uncounted.last),
                refused - refusedCounted, static_cast<unsigned long long>(uncounted.doneFrom));
    EXPECT_GT(refused - refusedCounted, 5);
    EXPECT_GE(countOf(need), qint64(uncounted.doneFrom));
}

// A disk that fills while the restore runs, after its count let it begin. Another program takes
// every byte left as the swap begins: the box names the room counted, the one a disk with none free
// names, never a figure made from the room free when it filled. A disk that refuses a write while
// it has that room (the write-failure seam): the box names no figure at all.
TEST_F(RestoreFullDisk, ADiskThatFillsWhileItRunsNamesTheRoomCountedOrNone)
{
    testsupport::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs was refused (the test needs root): a disk filling during the restore was "
                        "not tried";
    prepare(20, 200);
    const QString filler = disk.path() + u"/enchimento"_s, other = disk.path() + u"/outro"_s;
    const auto leave = [&](uint64_t room) { return disk.leaveFree(filler, room); };
    const std::optional<QString> atNone = restoreOnDiskLeft(disk.path(), 0, leave, " bytes free", kNoSpace);
    ASSERT_TRUE(atNone);
    const std::optional<Named> counted = namedIn(*atNone, kRoomNamed);
    ASSERT_TRUE(counted) << atNone->toStdString();

    utilities::setBeforeRenameForTests([&](int rename) {
        if (rename == 1) {
            ASSERT_TRUE(disk.leaveFree(other, 0));
        }
    });
    const std::optional<QString> filled =
        restoreOnDiskLeft(disk.path(), uint64_t(2 * bytesOf(counted->need)), leave, " bytes free, then none", kNoSpace);
    utilities::setBeforeRenameForTests(nullptr);
    QFile::remove(other);
    ASSERT_TRUE(filled);
    const std::optional<Named> figures = namedIn(*filled, kRoomNamed);
    ASSERT_TRUE(figures) << filled->toStdString();
    EXPECT_EQ(figures->need.toStdString(), counted->need.toStdString());

    const QString refusedWithRoom = restoreOnce(
        "the 30th write refused", kNoSpace, [] { dbf::testing::failNthWrite(30); },
        [] { dbf::testing::failNthWrite(0); });
    EXPECT_TRUE(refusedWithRoom.startsWith(kNoSpace)) << refusedWithRoom.toStdString();
    EXPECT_FALSE(namedIn(refusedWithRoom, kRoomNamed)) << refusedWithRoom.toStdString();
}

} // namespace
} // namespace backuptest
