// The single-instance test: a lock file named after the program file (without its folder) in
// the user's runtime folder. The first instance holds it for its lifetime; a stale lock left by
// a crashed instance is taken over.
#pragma once

#include <QString>

namespace kit {

// True when another running instance holds the lock; otherwise this process takes it and keeps
// it until it ends. The name defaults to the program file's name.
bool anotherInstanceRuns(const QString &name = QString());

// Where the lock of that name lives.
QString instanceLockPath(const QString &name = QString());

} // namespace kit
