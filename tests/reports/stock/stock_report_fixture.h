// A fresh data folder for the stock reports: every table created in a scratch working folder, the
// test firm's settings in text print mode, the report date pinned, the stock reports registered,
// and helpers to put groups and products in and to run a report key to a text file.
#pragma once

#include "../report_test_support.h"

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
    const char *desc;  // UTF-8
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
        core::CRIA_ARQUIVOS([](const QString &) {});
        core::engine().closeAll();
        reports::skeleton::pinReportDate(QDate(2026, 12, 14));
        reports::stock::registerStockReports();
    }
    void TearDown() override
    {
        core::engine().closeAll();
        reports::skeleton::pinReportDate(std::nullopt);
        core::resetSettings();
    }

    static void addGroup(const char *code, const char *desc)
    {
        append("GRP", [&](dbf::WorkArea &a) {
            core::setFieldStr(a, "GRP_Codigo", QString::fromUtf8(code));
            core::setFieldStr(a, "GRP_Desc", QString::fromUtf8(desc));
        });
    }

    static void addProduct(const Product &p) { addProducts({p}); }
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
            core::setFieldStr(a, "PRO_AI", QString::fromUtf8(p.active));
            a.setNumber("PRO_Quant", p.quant);
            a.setNumber("PRO_PCusto", p.cost);
            a.setNumber("PRO_PVenda", p.price);
            a.setNumber("PRO_EMin", p.min);
            a.setNumber("PRO_EMAX", p.max);
            a.commit();
        }
        a.unlock();
        core::engine().close("PRO");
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

    reports_test::ScratchFolder folder;
    reports_test::RecordingSeam seam;

private:
    template <class Fill> static void append(const char *alias, Fill fill)
    {
        core::OPEN_FILES({QString::fromLatin1(alias)});
        dbf::WorkArea &area = core::areaOf(alias);
        ASSERT_TRUE(area.append());
        fill(area);
        area.commit();
        area.unlock();
        core::engine().close(alias);
    }
    int runs_ = 0;
};

} // namespace stock_report_test
