// A fresh data set in a temporary working folder for the stock screens and the posting routine:
// every table created, settings at their presets (cost decimals 2, log off), and helpers to put
// products, suppliers and exit types in and to read products and movements back.
#pragma once

#include "core/settings/settings.h"
#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/dbf/workarea.h"
#include "platform/text/date.h"
#include "tests/support/data_folder.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace stocktest {

// Input to addProduct; barcode and last supplier stay empty unless given.
struct Product {
    QString code; // as typed; stored right-aligned to 10
    double quant = 0, cost = 0, margin = 0, price = 0;
    QString active = QStringLiteral("A");
    QString barcode = QString();
    QString lastSupplier = QString();
};

// What product() reads back from one PRO row.
struct StoredProduct {
    double quant = 0, cost = 0, margin = 0, price = 0;
    text::Date lastPurchase;
    QString lastSupplier;
};

// One MMC row as movements() reads it; number comes from MMC_Codint.
struct Movement {
    double number = 0;
    QString codPro, doc, oper, codTis, codFor;
    double quant = 0, value = 0;
    text::Date date;
};

// " 1 " becomes nine spaces and "1"; a code longer than 10 is returned whole, not cut.
inline QString code10(const QString &code) { return code.trimmed().rightJustified(10, QLatin1Char(' ')); }

class StockTables : public ::testing::Test {
  protected:
    // Tables are closed and settings reset before the new folder, so nothing from the previous
    // test stays open or set.
    void SetUp() override
    {
        core::engine().closeAll();
        core::resetSettings();
        core::amb().AMB_LOGINSN = core::amb().AMB_PERSN = core::amb().AMB_LOGSN = QStringLiteral("N");
        core::amb().AMB_MMCCODBAR = QStringLiteral("N");
        core::amb().AMB_MMCGPVM = QStringLiteral("N");
        folder_ = std::make_unique<testdata::DataFolder>();
        ASSERT_TRUE(folder_->isValid());
        // A short lock wait, so a lock held elsewhere fails fast; TearDown puts back 2000.
        core::engine().setLockTimeout(200);
    }
    void TearDown() override
    {
        // Every table is closed before the folder is released.
        core::engine().closeAll();
        core::engine().setLockTimeout(2000);
        folder_.reset();
        core::resetSettings();
    }

    QString folder() const { return folder_->path(); }

    template <class Fill> static void append(const char *alias, Fill fill) { testdata::appendRow(alias, fill); }

    static void addProduct(const Product &p)
    {
        // Description "Produto " plus the code, unit "UN" and group "000001" are fixed for every
        // product.
        testdata::product(code10(p.code))
            .text("PRO_Desc", QStringLiteral("Produto ") + p.code)
            .text("PRO_Unid", QStringLiteral("UN"))
            .text("PRO_CodGRU", QStringLiteral("000001"))
            .text("PRO_AI", p.active)
            .text("PRO_CodBar", p.barcode)
            .text("PRO_CodFor", p.lastSupplier)
            .number("PRO_Quant", p.quant)
            .number("PRO_PCusto", p.cost)
            .number("PRO_Margem", p.margin)
            .number("PRO_PVenda", p.price)
            .add();
    }
    static void addSupplier(const QString &code, const QString &name) { testdata::supplier(code, name).add(); }
    static void addExitType(const QString &code, const QString &desc) { testdata::exitType(code, desc).add(); }

    // Opens PRO only if it is closed, and puts back the order and the open state it found, so an
    // open screen's area is left as it was.
    static StoredProduct product(const QString &code)
    {
        const bool wasOpen = core::engine().isOpen("PRO");
        if (!wasOpen)
            core::OPEN_FILES({QStringLiteral("PRO")});
        dbf::WorkArea &a = core::areaOf("PRO");
        const int order = a.order();
        // Order 1 is used to seek the product by its padded code.
        a.setOrder(1);
        StoredProduct p;
        // A code not found fails the check, but the fields are still read from wherever the area
        // stands.
        EXPECT_TRUE(a.seek(core::toKey(code10(code)))) << code.toStdString();
        p.quant = a.getNumber("PRO_Quant");
        p.cost = a.getNumber("PRO_PCusto");
        p.margin = a.getNumber("PRO_Margem");
        p.price = a.getNumber("PRO_PVenda");
        p.lastPurchase = core::fieldDate(a, "PRO_UComp");
        p.lastSupplier = core::fieldStr(a, "PRO_CodFor");
        a.setOrder(order);
        if (!wasOpen)
            core::engine().close("PRO");
        return p;
    }

    // Every movement not deleted, in record order.
    static std::vector<Movement> movements()
    {
        const bool wasOpen = core::engine().isOpen("MMC");
        if (!wasOpen)
            core::OPEN_FILES({QStringLiteral("MMC")});
        dbf::WorkArea &a = core::areaOf("MMC");
        const int order = a.order();
        // Order 0 walks the rows in record order.
        a.setOrder(0);
        std::vector<Movement> out;
        for (a.goTop(); !a.eof(); a.skip(1))
            out.push_back({a.getNumber("MMC_Codint"), core::fieldStr(a, "MMC_CodPro"), core::fieldStr(a, "MMC_Doc"),
                           core::fieldStr(a, "MMC_Oper"), core::fieldStr(a, "MMC_CodTIS"),
                           core::fieldStr(a, "MMC_CodFor"), a.getNumber("MMC_Quant"), a.getNumber("MMC_Valor"),
                           core::fieldDate(a, "MMC_Data")});
        a.setOrder(order);
        if (!wasOpen)
            core::engine().close("MMC");
        return out;
    }

    // One text field of every row in record order, deleted rows left out.
    static QStringList column(const char *alias, const char *field)
    {
        // Same open, order and close pattern as movements(), for any alias and field.
        const bool wasOpen = core::engine().isOpen(alias);
        if (!wasOpen)
            core::OPEN_FILES({QString::fromLatin1(alias)});
        dbf::WorkArea &a = core::areaOf(alias);
        const int order = a.order();
        a.setOrder(0);
        QStringList out;
        for (a.goTop(); !a.eof(); a.skip(1))
            out << core::fieldStr(a, field);
        a.setOrder(order);
        if (!wasOpen)
            core::engine().close(alias);
        return out;
    }

  private:
    std::unique_ptr<testdata::DataFolder> folder_;
};

} // namespace stocktest
