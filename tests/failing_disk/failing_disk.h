// A writing step of the program run on a disk made to fail at its N-th write: full (ENOSPC) once,
// or staying full; failing (EIO) once, or for good. For every N the step makes (a spread of them
// where it makes many), run inside this process, so that an abort or a throwing destructor ends
// the test program:
//   - exactly one message tells the failure (besides the questions the step asked before the
//     failing write), naming the file whose write failed: the table, its index, an index's
//     temporary file as such, the file written whole;
//   - the data are as they were before the step (the scratch tables, which every start empties,
//     the journals and Error.log aside; on a disk failing for good, Step::putBackByRename, and an
//     index a failed unit left with its writing mark, which the next open rebuilds from its rows),
//     or, for a step of several writing actions, as the actions done before the failing one left
//     them (UserMessages::kept);
//   - once the disk is sound again, the same step goes through, telling what a clean run tells.
#pragma once

#include "user_messages.h"

#include "tests/support/data_folder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace failing_disk {

struct Step {
    const char *name;
    // The step as the user runs it, from a user's action (asUserAction), its dialogs driven through
    // messages; every table closed again at its end.
    std::function<void(UserMessages &messages)> run;
    // The questions it asks before the writes of its action (boxes answered Yes); a failure of a
    // write before one of them (a screen's scratch copy) comes without it.
    int prompts = 0;
    // Files written whole inside a table's unit of work and put back by a rename when the unit
    // cannot end: a disk failing for good (EIO) refuses that rename too, so such a file may then
    // hold what a clean run leaves in it instead.
    QStringList putBackByRename = {};
};

// The working folder's files and their bytes.
using Files = std::map<QString, QByteArray>;
Files filesOf(const QString &folder);
// What a failed step must leave as it was: every file but the scratch tables, the journals and
// Error.log.
Files dataOf(const Files &files);
// Puts the folder back to files (every table must be closed).
void putBack(const QString &folder, const Files &files);

// Runs work as the program runs a user's action: from an event, whose failure the application
// hands to the error handler.
void asUserAction(const std::function<void()> &work);

// Chooses an item of the main menu by its captions (a sub-menu's, then the item's), as the user
// does: its tables opened and its entry called, as a user's action.
void fromMenu(const char *menu, const char *item);

// The values of N to try for a step that makes `writes` writes: every one up to 16, a spread
// beyond, and the last.
std::vector<uint64_t> spreadOf(uint64_t writes);

class FailingDisk : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the step on every failure at every N of its spread, as the top of this file says.
    void sweep(const Step &step);

    testdata::DataFolder dir;
};

} // namespace failing_disk
