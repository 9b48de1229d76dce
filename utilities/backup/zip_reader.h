// Extracts chosen entries of a ZIP archive into one folder. An entry is taken only when its whole
// name is one of the wanted names (letter case aside); it is then written into the folder under
// the wanted name as given here. An entry's own name is never used as a path, so a name with a
// folder ("dados/PRO00.DBF", "../PRO00.DBF", "/etc/x") matches nothing and writes nothing.
// The folder is created when missing; a file of that name in it is overwritten. An entry that
// fails its check (damaged data, wrong checksum) fails the extraction; the files extracted
// before it stay.
//   onEntry    called after each extracted entry with its 1-based position among them.
//   keepAlive  called now and then while an entry is being written.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace utilities {

struct ZipExtractCallbacks {
    std::function<void(int position)> onEntry;
    std::function<void()> keepAlive;
};

bool extractZipEntries(const QString &archivePath, const QStringList &wantedNames, const QString &folder,
                       const ZipExtractCallbacks &callbacks = {});

} // namespace utilities
