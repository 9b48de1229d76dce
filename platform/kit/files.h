// File-save and file-open dialogs. The mask is either Qt's filter list or the xBase form of
// pairs "description | pattern | description | pattern"; the folder is where the dialog starts
// (a file name in it is the proposed name). The result is the chosen path, or empty when the
// user cancels. Both go through the test seam first (seam.h).
#pragma once

#include <QString>

namespace kit {

QString getSaveFileName(const QString &mask, const QString &title, const QString &folder);
QString getOpenFileName(const QString &mask, const QString &title, const QString &folder);

// The mask in Qt's filter form ("Texto (*.txt);;Todos (*.*)").
QString qtFileFilter(const QString &mask);

} // namespace kit
