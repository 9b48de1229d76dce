// A restore on a disk that fills: at every write of a whole restore (the folders it makes, the
// version file, the staged files, their indexes, the swap's journal and renames, the reindexing
// after it), failing once or with the disk staying full, and on a real small file system left with
// every free size from none across the room the restore needs, or with room but every number of
// files it can still hold. Each restore either finishes (the backup's tables in place) or is
// refused with the disk-full box and the data as they were; nothing is left behind and the next
// start has nothing to say.
#include "restore_disk_fixture.h"

#include "tests/support/small_disk.h"

#include <cstdio>

namespace backuptest {
namespace {

using RestoreFullDisk = RestoreOnDisk;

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

// A real small disk holding the working folder, left with every free size from none (4 KB apart
// from a little below what the archive declares: the room check refuses less before writing
// anything but the version file) to 16 sizes beyond the first at which the restore finishes.
TEST_F(RestoreFullDisk, OnARealDiskAtEveryFreeSize)
{
    testsupport::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs was refused (the test needs root): the restore on a real full disk was "
                        "not tried";
    // Some 0.6 MB of tables in the archive.
    prepare(1500, 4000);
    qint64 declared = 0;
    for (const auto &[name, bytes] : restored)
        declared += bytes.size();
    // Below this the room check refuses before anything but the version file is written: that
    // stretch is crossed in longer steps.
    const uint64_t first = uint64_t(std::max<qint64>(0, declared - 64 * 1024)) / 4096 * 4096;
    const QString filler = disk.path() + u"/enchimento"_s;
    const uint64_t last = restoreOnSmallDisk(
        disk.path(), 16, [&](uint64_t room) { return disk.leaveFree(filler, room); },
        [first](uint64_t room) { return room + (room >= 64 * 1024 && room + 32768 < first ? 32768 : 4096); },
        " bytes free");
    std::printf("[ tmpfs    ] restore with 0 to %llu KB free, 4 KB apart from %llu KB: %d finished, %d refused "
                "with the disk-full box\n",
                static_cast<unsigned long long>(last / 1024), static_cast<unsigned long long>(first / 1024), finished,
                refused);
    EXPECT_GT(refused, 0);
    EXPECT_GT(finished, 0);
}

// The same disk with room to spare but only so many more files or folders that can be made, from
// none to a few past what the restore makes: every folder it makes (the version file's, the
// staging folder and its folders) and every file meets a full disk in turn, as on an ext4 disk
// with no block left for a new folder. Each is the disk-full box, nothing changed.
TEST_F(RestoreFullDisk, OnARealDiskAtEveryNumberOfFilesLeft)
{
    testsupport::SmallDisk disk("16m", "400");
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs was refused (the test needs root): the restore's folders on a real full "
                        "disk were not tried";
    prepare(20, 200);
    const QString fillers = disk.path() + u"/enchimento"_s;
    const uint64_t last = restoreOnSmallDisk(
        disk.path(), 4, [&](uint64_t files) { return disk.leaveFreeFiles(fillers, files); },
        [](uint64_t files) { return files + 1; }, " files left");
    std::printf("[ tmpfs    ] restore with 0 to %llu more files possible: %d finished, %d refused with the disk-full "
                "box\n",
                static_cast<unsigned long long>(last), finished, refused);
    EXPECT_GT(refused, 5);
    EXPECT_GT(finished, 0);
}

} // namespace backuptest
