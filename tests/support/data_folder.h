// A data set for a test and builders that put rows into it.
//
// DataFolder: the working folder (which is also the data folder) moves into a fresh temporary
// folder, every table of the set is created there and closed; at the end every table is closed
// and the old working folder comes back. Settings are the fixture's own business (the tables go
// into the working folder as long as the data folder setting is empty).
//
// Row builders append one row to a table (opened for the purpose when it is not open, closed
// again after), with the fields given; fields not given stay blank. Each starts from the fields a
// register always fills: product codes stored right-aligned to 10, products active.
//     testdata::product("15").text("PRO_Desc", "Parafuso").number("PRO_Quant", 3).add();
//     testdata::group("000001", "Ferragens").add();
//     testdata::movement(1, "15", "E", "01/12/2026").number("MMC_Quant", 10).add();
// Rows(alias) opens the table once for many rows: Rows pro("PRO"); pro.add(testdata::product(..)).
#pragma once

#include "core/tables/create_files.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/dbf/workarea.h"
#include "platform/text/date.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testdata {

class DataFolder {
  public:
    enum class Tables { Created, None }; // None: an empty folder, for tests of the creation itself

    explicit DataFolder(Tables tables = Tables::Created) : previous_(QDir::currentPath())
    {
        core::engine().closeAll();
        QDir::setCurrent(dir_.path());
        if (tables == Tables::Created)
            core::CRIA_ARQUIVOS([](const QString &) {});
        core::engine().closeAll();
    }
    ~DataFolder()
    {
        core::engine().closeAll();
        QDir::setCurrent(previous_);
    }
    DataFolder(const DataFolder &) = delete;
    DataFolder &operator=(const DataFolder &) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString path(const QString &name) const { return dir_.filePath(name); }

  private:
    QString previous_;
    QTemporaryDir dir_;
};

// Appends one row filled by `fill` (commit, unlock), opening and closing the table when it is not
// open.
template <class Fill> void appendRow(const char *alias, Fill fill)
{
    const bool wasOpen = core::engine().isOpen(alias);
    if (!wasOpen)
        core::OPEN_FILES({QString::fromLatin1(alias)});
    dbf::WorkArea &area = core::areaOf(alias);
    [&] {
        ASSERT_TRUE(area.append()) << alias;
        fill(area);
        area.commit();
        area.unlock();
    }();
    if (!wasOpen)
        core::engine().close(alias);
}

// One row of a table, its fields set in the order given.
class Row {
  public:
    explicit Row(const char *alias) : alias_(alias) {}

    Row &text(const char *field, const QString &value)
    {
        writes_.emplace_back([f = std::string(field), value](dbf::WorkArea &a) { core::setFieldStr(a, f, value); });
        return *this;
    }
    Row &text(const char *field, const char *utf8) { return text(field, QString::fromUtf8(utf8)); }
    Row &number(const char *field, double value)
    {
        writes_.emplace_back([f = std::string(field), value](dbf::WorkArea &a) { a.setNumber(f, value); });
        return *this;
    }
    Row &date(const char *field, const text::Date &value)
    {
        writes_.emplace_back([f = std::string(field), value](dbf::WorkArea &a) { core::setFieldDate(a, f, value); });
        return *this;
    }
    Row &date(const char *field, const char *ddmmyyyy)
    {
        return date(field, text::Date::fromText(QString::fromLatin1(ddmmyyyy).toStdU16String()));
    }

    const char *alias() const { return alias_; }
    // Appends the row to the open table, commits it and lets its lock go.
    void appendTo(dbf::WorkArea &area) const
    {
        ASSERT_TRUE(area.append()) << alias_;
        write(area);
        area.commit();
        area.unlock();
    }
    // Appends the row, opening and closing the table when it is not open.
    void add() const
    {
        appendRow(alias_, [this](dbf::WorkArea &area) { write(area); });
    }
    void write(dbf::WorkArea &area) const
    {
        for (const auto &w : writes_)
            w(area);
    }

  private:
    const char *alias_;
    std::vector<std::function<void(dbf::WorkArea &)>> writes_;
};

// A table held open while many rows go in; closed again at the end when it was not open before.
class Rows {
  public:
    explicit Rows(const char *alias) : alias_(alias), wasOpen_(core::engine().isOpen(alias))
    {
        if (!wasOpen_)
            core::OPEN_FILES({QString::fromLatin1(alias)});
    }
    ~Rows()
    {
        if (!wasOpen_)
            core::engine().close(alias_);
    }
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;

    void add(const Row &row) { row.appendTo(core::areaOf(alias_)); }

  private:
    const char *alias_;
    bool wasOpen_;
};

inline QString productCode(const QString &code) { return code.rightJustified(10, u' '); }

// PRO: the code right-aligned to 10, active ("A").
inline Row product(const QString &code)
{
    return std::move(Row("PRO").text("PRO_Codigo", productCode(code)).text("PRO_AI", QStringLiteral("A")));
}
inline Row product(const char *code) { return product(QString::fromUtf8(code)); }

// A code-and-description register: GRP (product groups), GRF (supplier groups), TIS (exit types).
inline Row codeRegister(const char *alias, const QString &code, const QString &description)
{
    const std::string prefix = alias;
    return std::move(Row(alias).text((prefix + "_Codigo").c_str(), code).text((prefix + "_Desc").c_str(), description));
}
inline Row group(const QString &code, const QString &description) { return codeRegister("GRP", code, description); }
inline Row group(const char *code, const char *description)
{
    return group(QString::fromUtf8(code), QString::fromUtf8(description));
}
inline Row supplierGroup(const char *code, const char *description)
{
    return codeRegister("GRF", QString::fromUtf8(code), QString::fromUtf8(description));
}
inline Row exitType(const QString &code, const QString &description) { return codeRegister("TIS", code, description); }

// FOR: code, company name and supplier group.
inline Row supplier(const QString &code, const QString &name, const QString &group = QString())
{
    return std::move(Row("FOR").text("FOR_Codigo", code).text("FOR_Razao", name).text("FOR_CODGRU", group));
}

// MMC: movement number, product (right-aligned to 10), operation and date (dd/mm/yyyy).
inline Row movement(double number, const QString &product, const QString &operation, const char *date)
{
    return std::move(Row("MMC")
                         .number("MMC_Codint", number)
                         .text("MMC_CodPro", productCode(product))
                         .text("MMC_Oper", operation)
                         .date("MMC_Data", date));
}

} // namespace testdata
