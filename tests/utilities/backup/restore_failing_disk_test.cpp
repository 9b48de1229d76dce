// A restore on a disk that fails rather than fills: a folder's flush failing (EIO) after a file
// took its name, at every flush of a whole restore, once and for good; and the device failing
// every write for good from the N-th on. Each restore finishes or is refused with "Restauração não
// pode ser realizado" and no error dialog: where the reindexing after it meets the failing disk
// too, that one box says so, naming the index; nothing is left behind and the next start finds
// nothing to do (but the undo of a swap that the failing disk kept from being undone at once).
#include "restore_disk_fixture.h"

#include "platform/dbf/whole_file.h"

#include <cerrno>
#include <cstdio>

namespace backuptest {
namespace {

using RestoreFailingDisk = RestoreOnDisk;

TEST_F(RestoreFailingDisk, AFolderFlushFailingAtAnyStepRefusesOrFinishesLeavingNothing)
{
    prepare(20, 200);
    for (const bool forGood : {false, true}) {
        const int finishedBefore = finished, refusedBefore = refused;
        bool reached = true;
        uint64_t n = 1;
        for (; reached; ++n) {
            resetWorking(pristine);
            uint64_t flushes = 0;
            restoreOnce(
                "flush " + std::to_string(n) + (forGood ? ", for good" : ", once"), kFailed,
                [&] { dbf::testing::failNthFolderFlush(n, EIO, forGood); },
                [&] {
                    flushes = dbf::testing::folderFlushesCounted();
                    dbf::testing::failNthFolderFlush(0);
                });
            reached = flushes >= n;
            if (HasFailure())
                return;
        }
        std::printf("[ flushes  ] restore with folder flush N = 1 ... %llu failing %s: %d finished, %d refused\n",
                    static_cast<unsigned long long>(n - 1), forGood ? "for good" : "once", finished - finishedBefore,
                    refused - refusedBefore);
        EXPECT_GT(refused - refusedBefore, 10);
    }
    EXPECT_GT(finished, 0);
}

// Every write failing with EIO from the N-th on, N taken in steps over the whole restore: the
// version file, the staging, the indexes, the swap, the restore's end. One box ends the restore,
// and a reindexing that follows a refusal stops at its first failure, told in that box.
TEST_F(RestoreFailingDisk, ADiskFailingForGoodGivesOneBox)
{
    prepare(20, 200);
    undoMayFail = true; // the renames that would undo a swap fail as well
    constexpr uint64_t kStep = 7;
    const uint64_t n = restoreAtEveryWrite(1, kStep, kFailed, [](uint64_t n) { dbf::testing::failWritesFrom(n, EIO); });
    std::printf("[ EIO      ] restore failing every write from N = 1, %llu ... %llu: %d finished, %d refused, %d "
                "of them telling the indexes left as they were\n",
                static_cast<unsigned long long>(1 + kStep), static_cast<unsigned long long>(n), finished, refused,
                indexesLeft);
    EXPECT_GT(refused, 20);
    EXPECT_GT(indexesLeft, 10);
    EXPECT_GT(finished, 0);
}

} // namespace
} // namespace backuptest
