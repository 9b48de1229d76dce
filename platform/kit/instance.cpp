#include "platform/kit/instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <map>
#include <memory>

namespace kit {

QString instanceLockPath(const QString &name)
{
    QString file = name.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName() : name;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(file + QStringLiteral(".lock"));
}

bool anotherInstanceRuns(const QString &name)
{
    // Held until the process ends, so that the lock lives as long as this instance.
    static std::map<QString, std::unique_ptr<QLockFile>> held;
    const QString path = instanceLockPath(name);
    if (held.count(path))
        return false;
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return true;
    held.emplace(path, std::move(lock));
    return false;
}

} // namespace kit
