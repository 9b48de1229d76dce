// The files of a folder with their sizes, modification times and bytes, to tell what a run changed.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>

namespace acceptance {

struct FileState {
    qint64 size = 0;
    QDateTime modified;
    QByteArray bytes;
    bool operator==(const FileState &) const = default;
};

inline QMap<QString, FileState> snapshot(const QString &folder)
{
    QMap<QString, FileState> files;
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files, QDir::Name)) {
        QFile f(info.filePath());
        f.open(QIODevice::ReadOnly);
        files.insert(info.fileName(), FileState{info.size(), info.lastModified(), f.readAll()});
    }
    return files;
}

} // namespace acceptance
