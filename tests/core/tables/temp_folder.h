// A test's own empty working folder: the current folder moves into a fresh temporary folder for
// the test's duration, with a clean settings record and every table closed.
#pragma once

#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace coretest {

inline void ensureApplication()
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_core";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

class TempFolder {
  public:
    TempFolder() : previous_(QDir::currentPath())
    {
        ensureApplication();
        core::engine().closeAll();
        core::resetSettings();
        QDir::setCurrent(dir_.path());
    }
    ~TempFolder()
    {
        core::engine().closeAll();
        QDir::setCurrent(previous_);
        core::resetSettings();
    }
    QString path(const QString &name) const { return dir_.filePath(name); }
    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    bool exists(const QString &name) const { return QFile::exists(path(name)); }

  private:
    QString previous_;
    QTemporaryDir dir_;
};

} // namespace coretest
