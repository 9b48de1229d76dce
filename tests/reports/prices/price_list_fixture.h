// A fresh data folder for the price lists: every table created in a scratch working folder, the test
// firm's settings in text print mode, the report date pinned, the price lists registered, and
// helpers to put groups and products in and to run a report key to a text file.
#pragma once

#include "../report_test_support.h"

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
    const char *desc;  // UTF-8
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
        core::CRIA_ARQUIVOS([](const QString &) {});
        core::engine().closeAll();
        reports::skeleton::pinReportDate(QDate(2026, 12, 14));
        reports::prices::registerPriceReports();
    }
    void TearDown() override
    {
        core::engine().closeAll();
        reports::skeleton::pinReportDate(std::nullopt);
        core::resetSettings();
    }

    static void addGroup(const char *code, const char *desc)
    {
        core::OPEN_FILES({QStringLiteral("GRP")});
        dbf::WorkArea &a = core::areaOf("GRP");
        ASSERT_TRUE(a.append());
        core::setFieldStr(a, "GRP_Codigo", QString::fromUtf8(code));
        core::setFieldStr(a, "GRP_Desc", QString::fromUtf8(desc));
        a.commit();
        a.unlock();
        core::engine().close("GRP");
    }

    static void addProducts(const std::vector<Product> &products)
    {
        core::OPEN_FILES({QStringLiteral("PRO")});
        dbf::WorkArea &a = core::areaOf("PRO");
        for (const Product &p : products) {
            ASSERT_TRUE(a.append());
            core::setFieldStr(a, "PRO_Codigo", QString::fromUtf8(p.code).rightJustified(10, u' '));
            core::setFieldStr(a, "PRO_Desc", QString::fromUtf8(p.desc));
            core::setFieldStr(a, "PRO_Unid", QString::fromUtf8(p.unit));
            core::setFieldStr(a, "PRO_CodGRU", QString::fromUtf8(p.group));
            core::setFieldStr(a, "PRO_Local", QString::fromUtf8(p.location));
            core::setFieldStr(a, "PRO_Refer", QString::fromUtf8(p.reference));
            core::setFieldStr(a, "PRO_AI", QString::fromUtf8(p.active));
            a.setNumber("PRO_Quant", p.quant);
            a.setNumber("PRO_PCusto", p.cost);
            a.setNumber("PRO_Margem", p.margin);
            a.setNumber("PRO_PVenda", p.price);
            a.commit();
        }
        a.unlock();
        core::engine().close("PRO");
    }

    // `count` products "Item <code>" of one group, codes from `firstCode`.
    static std::vector<Product> numbered(int count, int firstCode, const char *group = "000001", const char *active = "A")
    {
        static std::deque<std::string> texts;  // the Product rows point into these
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
    static QStringList lines(const QByteArray &bytes) { return QString::fromLatin1(bytes).split(QStringLiteral("\r\n")); }

    reports_test::ScratchFolder folder;
    reports_test::RecordingSeam seam;

private:
    int runs_ = 0;
};

} // namespace price_list_test
