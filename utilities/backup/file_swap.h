// Puts a set of prepared files in place of the current ones, all of them or none. Each current
// file is first moved aside into asideFolder, then the prepared file is renamed into its place
// (renames within one file system, so every file is whole at every moment). Should any step
// fail, every file already moved is put back as it was and the result is false.
#pragma once

#include <QString>

#include <vector>

namespace utilities {

struct Replacement {
    QString prepared;   // the new file
    QString target;     // the file it replaces (it may not exist yet)
};

bool replaceAllOrNothing(const std::vector<Replacement> &replacements, const QString &asideFolder);

} // namespace utilities
