// A fresh data set in a temporary working folder for the register screens: every table created,
// settings at their presets, helpers to put rows into a table and to read them back.
#pragma once

#include "core/settings/settings.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/dbf/workarea.h"
#include "tests/support/data_folder.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace registertest {

using Values = std::vector<std::pair<const char *, QString>>;

class RegisterTables : public ::testing::Test {
  protected:
    void SetUp() override
    {
        core::engine().closeAll();
        core::resetSettings();
        // Login, permission control and action log off: every button acts, nothing is logged.
        core::amb().AMB_LOGINSN = core::amb().AMB_PERSN = core::amb().AMB_LOGSN = QStringLiteral("N");
        folder_ = std::make_unique<testdata::DataFolder>();
        ASSERT_TRUE(folder_->isValid());
        core::engine().setLockTimeout(200);
    }
    void TearDown() override
    {
        core::engine().closeAll();
        core::engine().setLockTimeout(2000);
        folder_.reset();
        core::resetSettings();
    }

    // Appends one row to a table (opened for the purpose when it is not open).
    static void addRow(const char *alias, const Values &values)
    {
        testdata::Row row(alias);
        for (const auto &[field, value] : values)
            row.text(field, value);
        row.add();
    }

    // One field of every row in record order, deleted rows left out.
    static QStringList column(const char *alias, const char *field)
    {
        const bool wasOpen = core::engine().isOpen(alias);
        if (!wasOpen)
            core::OPEN_FILES({QString::fromLatin1(alias)});
        dbf::WorkArea &area = core::areaOf(alias);
        const int order = area.order();
        area.setOrder(0);
        QStringList out;
        for (area.goTop(); !area.eof(); area.skip(1))
            out << core::fieldStr(area, field);
        area.setOrder(order);
        if (!wasOpen)
            core::engine().close(alias);
        return out;
    }

    static QString code6(int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }
    static QString desc50(const QString &d) { return d.leftJustified(50, QLatin1Char(' ')); }

  private:
    std::unique_ptr<testdata::DataFolder> folder_;
};

} // namespace registertest
