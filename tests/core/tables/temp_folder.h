// A test's own working folder: the current folder moves into a fresh temporary folder for the
// test's duration (empty, or with the table set created), with a clean settings record and every
// table closed.
#pragma once

#include "core/settings/settings.h"
#include "core/tables/engine_instance.h"
#include "platform/kit/fonts.h"
#include "platform/kit/translations.h"
#include "tests/support/data_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace coretest {

inline void ensureApplication()
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_core";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
        kit::installScreenFonts();
        kit::useBrazilianLocale(); // as the program runs
    }
}

struct CleanStart {
    CleanStart()
    {
        ensureApplication();
        core::engine().closeAll();
        core::resetSettings();
    }
};

class TempFolder : private CleanStart {
  public:
    explicit TempFolder(testdata::DataFolder::Tables tables = testdata::DataFolder::Tables::None) : data_(tables) {}
    ~TempFolder()
    {
        core::engine().closeAll();
        core::resetSettings();
    }
    QString path(const QString &name) const { return data_.path(name); }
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
    testdata::DataFolder data_;
};

} // namespace coretest
