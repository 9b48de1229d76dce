// A fresh data folder for the price lists: every table created in a scratch working folder, the test
// firm's settings in text print mode, the report date pinned, the price lists registered, and
// helpers to put groups and products in and to run a report key to a text file.
#pragma once

#include "../report_test_support.h"
#include "tests/support/data_folder.h"

#include "core/settings/settings.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "reports/keys/dispatcher.h"
#include "reports/prices/price_reports.h"
#include "reports/skeleton/report_skeleton.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace price_list_test {

struct Product {
    const char *code;
    const char *desc; // UTF-8
    const char *unit;
    const char *group;
    const char *location;
    const char *reference;
    double quant, cost, margin, price;
    const char *active = "A";
};

class PriceLists : public ::testing::Test {
  public:
    void SetUp() override
    {
        reports_test::ensureApp();
        core::engine().closeAll();
        core::amb() = reports_test::testSettings();
        reports::skeleton::pinReportDate(QDate(2026, 12, 14));
        reports::prices::registerPriceReports();
    }
    void TearDown() override
    {
        core::engine().closeAll();
        reports::skeleton::pinReportDate(std::nullopt);
        core::resetSettings();
    }

    static void addGroup(const char *code, const char *desc) { testdata::group(code, desc).add(); }

    static void addProducts(const std::vector<Product> &products)
    {
        testdata::Rows pro("PRO");
        for (const Product &p : products)
            pro.add(testdata::product(p.code)
                        .text("PRO_Desc", p.desc)
                        .text("PRO_Unid", p.unit)
                        .text("PRO_CodGRU", p.group)
                        .text("PRO_Local", p.location)
                        .text("PRO_Refer", p.reference)
                        .text("PRO_AI", p.active)
                        .number("PRO_Quant", p.quant)
                        .number("PRO_PCusto", p.cost)
                        .number("PRO_Margem", p.margin)
                        .number("PRO_PVenda", p.price));
    }

    // `count` products "Item <code>" of one group, codes from `firstCode`.
    static std::vector<Product> numbered(int count, int firstCode, const char *group = "000001",
                                         const char *active = "A")
    {
        static std::deque<std::string> texts; // the Product rows point into these
        std::vector<Product> out;
        for (int i = 0; i < count; ++i) {
            const std::string &code = texts.emplace_back(std::to_string(firstCode + i));
            const std::string &desc = texts.emplace_back("Item " + code);
            out.push_back({code.c_str(), desc.c_str(), "UN", group, "", "", 1, 1, 100, 2, active});
        }
        return out;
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
        return QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    }

    testdata::DataFolder folder;
    reports_test::RecordingSeam seam;

  private:
    int runs_ = 0;
};

} // namespace price_list_test
