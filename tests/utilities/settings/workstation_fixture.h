// A workstation in a temporary working folder: every table created there (the data folder is the
// working folder), config.ini written with its defaults and read into the settings, access
// switches off. Helpers read config.ini keys and the first row of a table back, and hold a row
// locked as another workstation would.
#pragma once

#include "core/settings/config_ini.h"
#include "core/settings/settings.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/dbf/engine.h"
#include "platform/text/ini.h"
#include "tests/support/data_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace utilitytest {

class Workstation : public ::testing::Test {
  protected:
    void SetUp() override
    {
        core::engine().closeAll();
        core::resetSettings();
        folder_ = std::make_unique<testdata::DataFolder>();
        ASSERT_TRUE(folder_->isValid());
        core::CRIAINI();
        core::readConfigIni();
        core::amb().AMB_LOGINSN = core::amb().AMB_PERSN = core::amb().AMB_LOGSN = QStringLiteral("N");
        core::engine().setLockTimeout(100);
    }
    void TearDown() override
    {
        if (other_)
            other_->closeAll();
        core::engine().closeAll();
        core::engine().setLockTimeout(2000);
        folder_.reset();
        core::resetSettings();
    }

    QString folder() const { return folder_->path(); }

    static QString ini(const char *section, const char *key)
    {
        text::IniFile file;
        EXPECT_TRUE(file.load(QFile::encodeName(core::configIniPath()).toStdString()));
        return QString::fromStdU16String(
            file.get(QString::fromLatin1(section).toStdU16String(), QString::fromLatin1(key).toStdU16String()));
    }

    // The first row's field, the table opened for the purpose when it is not open.
    static QString firstRow(const char *alias, const char *field)
    {
        const bool wasOpen = core::engine().isOpen(alias);
        if (!wasOpen)
            core::OPEN_FILES({QString::fromLatin1(alias)});
        dbf::WorkArea &area = core::areaOf(alias);
        area.goTop();
        const QString v = core::fieldStr(area, field);
        if (!wasOpen)
            core::engine().close(alias);
        return v;
    }
    static std::string firstRowBytes(const char *alias, const char *field)
    {
        core::OPEN_FILES({QString::fromLatin1(alias)});
        dbf::WorkArea &area = core::areaOf(alias);
        area.goTop();
        const std::string v = area.getString(field);
        core::engine().close(alias);
        return v;
    }

    static void addRow(const char *alias, const std::vector<std::pair<const char *, QString>> &values)
    {
        testdata::Row row(alias);
        for (const auto &[field, value] : values)
            row.text(field, value);
        row.add();
    }

    // Another workstation opens the table and holds its first row locked until the test ends.
    void lockFirstRowElsewhere(const char *alias)
    {
        core::OPEN_FILES({QString::fromLatin1(alias)});
        const std::string path = core::areaOf(alias).path();
        core::engine().close(alias);
        other_ = std::make_unique<dbf::Engine>();
        ASSERT_TRUE(other_->open(path, alias, dbf::OpenMode::Shared));
        dbf::WorkArea *theirs = other_->area(alias);
        theirs->goTop();
        ASSERT_TRUE(theirs->lock());
    }

    // config.ini replaced by something no file can be written over.
    static void makeConfigIniUnwritable()
    {
        ASSERT_TRUE(QFile::remove(core::configIniPath()));
        ASSERT_TRUE(QDir().mkdir(core::configIniPath()));
    }

  private:
    std::unique_ptr<testdata::DataFolder> folder_;
    std::unique_ptr<dbf::Engine> other_;
};

} // namespace utilitytest
