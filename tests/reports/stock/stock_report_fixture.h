// A fresh data folder for the stock reports: every table created in a scratch working folder, the
// test firm's settings in text print mode, the report date pinned, the stock reports registered,
// and helpers to put groups and products in and to run a report key to a text file.
#pragma once

#include "../report_test_support.h"
#include "tests/support/data_folder.h"

#include "core/settings/settings.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "reports/keys/dispatcher.h"
#include "reports/skeleton/report_skeleton.h"
#include "reports/stock/stock_reports.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace stock_report_test {

struct Product {
    const char *code;
    const char *desc; // UTF-8
    const char *unit;
    const char *group;
    const char *location;
    double quant, cost, price, min, max;
    const char *active = "A";
};

class StockReports : public ::testing::Test {
  public:
    void SetUp() override
    {
        reports_test::ensureApp();
        core::engine().closeAll();
        core::amb() = reports_test::testSettings();
        reports::skeleton::pinReportDate(QDate(2026, 12, 14));
        reports::stock::registerStockReports();
    }
    void TearDown() override
    {
        core::engine().closeAll();
        reports::skeleton::pinReportDate(std::nullopt);
        core::resetSettings();
    }

    static void addGroup(const char *code, const char *desc) { testdata::group(code, desc).add(); }

    static void addProduct(const Product &p) { addProducts({p}); }
    static void addProducts(const std::vector<Product> &products)
    {
        testdata::Rows pro("PRO");
        for (const Product &p : products)
            pro.add(testdata::product(p.code)
                        .text("PRO_Desc", p.desc)
                        .text("PRO_Unid", p.unit)
                        .text("PRO_CodGRU", p.group)
                        .text("PRO_Local", p.location)
                        .text("PRO_AI", p.active)
                        .number("PRO_Quant", p.quant)
                        .number("PRO_PCusto", p.cost)
                        .number("PRO_PVenda", p.price)
                        .number("PRO_EMin", p.min)
                        .number("PRO_EMAX", p.max));
    }

    // Runs the report key to a text file and returns the file's bytes.
    QByteArray run(const QString &key, const QVariantList &params = {})
    {
        const QString file = folder.path(QStringLiteral("saida%1.txt").arg(++runs_));
        seam.fileNames.push_back(file);
        EXPECT_TRUE(reports::RELATORIOS(QStringLiteral("X"), key, params)) << key.toStdString();
        return reports_test::readFile(file);
    }

    // The report's lines, without the CR LF ends (form feeds kept).
    static QStringList lines(const QByteArray &bytes)
    {
        QStringList out = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        return out;
    }

    testdata::DataFolder folder;
    reports_test::RecordingSeam seam;

  private:
    int runs_ = 0;
};

} // namespace stock_report_test
