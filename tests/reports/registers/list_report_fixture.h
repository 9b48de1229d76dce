// A fresh data folder for the register lists and the action-log reports: every table created in a
// scratch working folder, the test firm's settings in text print mode, the report date pinned, the
// procedures registered, a helper that appends rows given as field/value pairs, and one that runs
// a report key to a text file.
#pragma once

#include "../report_test_support.h"
#include "tests/support/data_folder.h"

#include "core/settings/settings.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "reports/actionlog/action_log_reports.h"
#include "reports/keys/dispatcher.h"
#include "reports/registers/register_lists.h"
#include "reports/skeleton/report_skeleton.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QVariant>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace list_report_test {

// A field and its value: a text (UTF-8), a number or a date.
using Cell = std::pair<const char *, QVariant>;
using Row = std::vector<Cell>;

class ListReports : public ::testing::Test {
  public:
    void SetUp() override
    {
        reports_test::ensureApp();
        core::engine().closeAll();
        core::amb() = reports_test::testSettings();
        reports::skeleton::pinReportDate(QDate(2026, 12, 14));
        reports::registers::registerRegisterLists();
        reports::actionlog::registerActionLogReports();
    }
    void TearDown() override
    {
        // Other tests of the binary count on these procedures not being there.
        for (const char *name : {"REL_GRP", "REL_GRF", "REL_TIS", "REL_FOR", "REL_FORGRF", "REL_FORUMGRF", "REL_PRO",
                                 "RLOGDATAS", "RLOGDATASUMUSU"})
            reports::registerReportProcedure(QString::fromLatin1(name), nullptr);
        core::engine().closeAll();
        reports::skeleton::pinReportDate(std::nullopt);
        core::resetSettings();
    }

    // Appends the rows to the table (opened for it and closed again), in the order given.
    static void add(const char *alias, const std::vector<Row> &rows)
    {
        core::OPEN_FILES({QString::fromLatin1(alias)});
        dbf::WorkArea &a = core::areaOf(alias);
        for (const Row &row : rows) {
            ASSERT_TRUE(a.append());
            for (const auto &[name, value] : row) {
                if (value.typeId() == QMetaType::QDate)
                    a.setDate(name, value.toDate().toString(u"yyyyMMdd").toStdString());
                else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int)
                    a.setNumber(name, value.toDouble());
                else
                    core::setFieldStr(a, name, value.toString());
            }
            a.commit();
        }
        a.unlock();
        core::engine().close(alias);
    }

    // Runs the report key to a text file and returns the file's bytes (empty when the report
    // produced nothing).
    QByteArray run(const QString &key, const QVariantList &params = {})
    {
        const QString file = folder.path(QStringLiteral("saida%1.txt").arg(++runs_));
        seam.fileNames.clear();
        seam.fileNames.push_back(file);
        EXPECT_TRUE(reports::RELATORIOS(QStringLiteral("X"), key, params)) << key.toStdString();
        return reports_test::readFile(file);
    }

    // The report's lines, without the CR LF ends (form feeds kept).
    static QStringList lines(const QByteArray &bytes)
    {
        return QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    }

    // Compares with the expected file of `dir`; LIST_REPORT_ACTUAL_DIR keeps what was printed, to
    // review a changed layout.
    static void expectFile(const QByteArray &actual, const QString &dir, const char *name, const QString &key)
    {
        const QString actualDir = qEnvironmentVariable("LIST_REPORT_ACTUAL_DIR");
        if (!actualDir.isEmpty()) {
            QFile out(QDir(actualDir).filePath(QLatin1String(name)));
            if (out.open(QIODevice::WriteOnly))
                out.write(actual);
        }
        const QString expected = QStringLiteral(TAVRELO_TEST_SOURCE_DIR "/") + dir + u'/' + QLatin1String(name);
        EXPECT_EQ(actual.toStdString(), reports_test::readFile(expected).toStdString()) << key.toStdString();
    }

    testdata::DataFolder folder;
    reports_test::RecordingSeam seam;

  private:
    int runs_ = 0;
};

} // namespace list_report_test
