// Every layout of the price lists, byte for byte, on one small product set, and every title.
#include "price_list_fixture.h"

#include <QDir>
#include <QFile>

using namespace price_list_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Two groups, a group code with no GRP row, products without stock or below zero (listed all the
// same), an inactive one (never listed), empty locations and references, a long description, a
// four-decimal price and cost, margins of 12.5 and above a thousand.
void addFixture()
{
    // Group 000009 gets no row here, so product 106 and the case for that code run on a group code
    // with no GRP row.
    PriceLists::addGroup("000001", "Ferragens");
    PriceLists::addGroup("000002", "Elétrica");
    // Product 105 passes "I" as its last field; every other row keeps the default active flag "A".
    PriceLists::addProducts({
        {"101", "Parafuso sextavado 1/4 zincado com porca e arruela", "UN", "000001", "A-01", "PS-14", 100, 0.1234,
         102.59, 0.25},
        {"102", "Tomada dupla 10A", "UN", "000002", "B-02", "TD10", 3, 7.5, 72, 12.9},
        {"103", "Fita isolante", "RL", "000002", "", "", 0, 2.2222, 12.5, 2.5},
        {"104", "Martelo de unha", "UN", "000001", "A-03", "MU-27", -2, 25, 59.6, 39.9},
        {"105", "Serrote", "UN", "000001", "A-04", "SR", 5, 30, 66.67, 50, "I"},
        {"106", "Cola branca", "FR", "000009", "C-01", "CB-500", 2.5, 0.5, 1234.5, 6.6725},
    });
}

// One run of a report key: the key, the group code the one-group dialog supplies, and the file
// name of the expected text under the data folder.
struct Case {
    const char16_t *key;
    const char *group; // the one-group dialog's code, or nullptr
    const char *expected;
};

// Both layout tests walk all fifteen cases in this order against one fixture. The one-group cases
// cover a group with products, a second group, and a code with no group row.
const Case kCases[] = {
    {u"Lista Precos I Desc", nullptr, "rlistaprecos_desc.txt"},
    {u"Lista Precos I Cod", nullptr, "rlistaprecos_cod.txt"},
    {u"Lista Precos II Local", nullptr, "rlistaprecos2_local.txt"},
    {u"Lista Precos II Cod", nullptr, "rlistaprecos2_cod.txt"},
    {u"Lista Precos III Refer", nullptr, "rlistaprecos3_refer.txt"},
    {u"Lista Precos III Desc", nullptr, "rlistaprecos3_desc.txt"},
    {u"Lista Precos IV Cod", nullptr, "rlistaprecos4_cod.txt"},
    {u"Lista Precos GRP I", nullptr, "rlistaprecosgrp1_i.txt"},
    {u"Lista Precos GRP II Codigo", nullptr, "rlistaprecosgrp1codigo_ii.txt"},
    {u"Lista Precos GRP III", nullptr, "rlistaprecosgrp1_iii.txt"},
    {u"Lista Precos GRP IV Codigo", nullptr, "rlistaprecosgrp1codigo_iv.txt"},
    {u"Lista Precos um GRP I", "000001", "rlistaprecosgrp2_i.txt"},
    {u"Lista Precos um GRP II Codigo", "000002", "rlistaprecosgrp2codigo_ii.txt"},
    {u"Lista Precos um GRP III", "000001", "rlistaprecosgrp2_iii.txt"},
    {u"Lista Precos um GRP IV Codigo", "000009", "rlistaprecosgrp2codigo_iv.txt"},
};

QString expectedPath(const char *name)
{
    // The macro is a string literal, so the directory and "/prices/data/" join at compile time
    // before the file name is appended.
    return QStringLiteral(TAVRELO_TEST_SOURCE_DIR "/prices/data/") + QLatin1String(name);
}

// A one-group case passes its group code as the only parameter; every other case passes none.
QVariantList paramsOf(const Case &c) { return c.group ? QVariantList{QString::fromLatin1(c.group)} : QVariantList{}; }

} // namespace

TEST_F(PriceLists, EachLayoutPrintsExactlyItsExpectedText)
{
    addFixture();
    // PRICE_LIST_ACTUAL_DIR: where to leave what the lists printed, to review a changed layout.
    const QString actualDir = qEnvironmentVariable("PRICE_LIST_ACTUAL_DIR");
    for (const Case &c : kCases) {
        const QString key = QString::fromUtf16(c.key);
        // Each run writes a fresh numbered file in the fixture's folder, so one case's output
        // never reaches the next.
        const QByteArray actual = run(key, paramsOf(c));
        // The file is written before the comparison, so a layout that no longer matches still
        // leaves its text behind. A file that cannot be opened is skipped without failing the
        // test.
        if (!actualDir.isEmpty()) {
            QFile out(QDir(actualDir).filePath(QLatin1String(c.expected)));
            if (out.open(QIODevice::WriteOnly))
                out.write(actual);
        }
        // Comparing as std::string lets the failure show both texts; the streamed key names the
        // failing case.
        EXPECT_EQ(actual.toStdString(), reports_test::readFile(expectedPath(c.expected)).toStdString())
            << key.toStdString();
        // The menu lists close every table; the one-group lists close what they opened.
        EXPECT_EQ(core::engine().current(), nullptr) << key.toStdString();
    }
}

TEST_F(PriceLists, EveryDataLineIsAsWideAsItsLayout)
{
    addFixture();
    for (const Case &c : kCases) {
        const QStringList printed = lines(run(QString::fromUtf16(c.key), paramsOf(c)));
        // The trailing space matches only the two "Lista Precos I" keys, because "II", "III" and
        // "IV" follow the "I" with another letter. Those two lists are 76 characters wide and
        // every other list is 80.
        const int width = QString::fromUtf16(c.key).startsWith(u"Lista Precos I "_s) ? 76 : 80;
        // The line is taken by value, so removing the form feed leaves the printed list untouched.
        for (QString line : printed) {
            // A form feed opens the first line of a new page and would otherwise count as one
            // extra character of width.
            line.remove(u'\f');
            // data lines begin with the right-aligned product code
            if (line.startsWith(u"       1"_s)) {
                EXPECT_EQ(line.size(), width) << QString::fromUtf16(c.key).toStdString() << ": " << line.toStdString();
            }
        }
    }
}

namespace {

struct TitleCase {
    const char16_t *procedure;
    const char16_t *argument; // order or layout
    const char16_t *title;
};

// Each title is pinned exactly, including where the wording varies between "Grupo" and "Grupos"
// and between "pelo" and "por". "Outra" checks that RLISTAPRECOS4 given an argument outside its
// listed orders takes the Código title.
const TitleCase kTitles[] = {
    {u"RLISTAPRECOS", u"Desc", u"Lista de Preços I(Ord.Descrição)"},
    {u"RLISTAPRECOS", u"Cod", u"Lista de Preços I(Ord.Código)"},
    {u"RLISTAPRECOS2", u"Desc", u"Lista de Preços II(Ord.Descrição)"},
    {u"RLISTAPRECOS2", u"Cod", u"Lista de Preços II(Ord.Código)"},
    {u"RLISTAPRECOS2", u"Local", u"Lista de Preços II(Ord.Localização)"},
    {u"RLISTAPRECOS3", u"Desc", u"Lista de Preços III(Ord.Descrição)"},
    {u"RLISTAPRECOS3", u"Cod", u"Lista de Preços III(Ord.Código)"},
    {u"RLISTAPRECOS3", u"Refer", u"Lista de Preços III(Ord.Referência)"},
    {u"RLISTAPRECOS4", u"Desc", u"Lista de Preços IV(Ord.Descrição)"},
    {u"RLISTAPRECOS4", u"Cod", u"Lista de Preços IV(Ord.Código)"},
    {u"RLISTAPRECOS4", u"Outra", u"Lista de Preços IV(Ord.Código)"},
    {u"RLISTAPRECOSGRP1", u"I", u"Lista de Preços de Produtos por Grupos I(Ordenada pela Descrição)"},
    {u"RLISTAPRECOSGRP1", u"II", u"Lista de Preços de Produtos por Grupos II(Ordenada pela Descrição)"},
    {u"RLISTAPRECOSGRP1", u"III", u"Lista de Preços de Produtos por Grupos III(Ordenada pela Descrição)"},
    {u"RLISTAPRECOSGRP1", u"IV", u"Lista de Preços de Produtos por Grupos IV(Ordenada pela Descrição)"},
    {u"RLISTAPRECOSGRP1CODIGO", u"I", u"Lista de Preços de Produtos por Grupo I(Ordenada por Código)"},
    {u"RLISTAPRECOSGRP1CODIGO", u"II", u"Lista de Preços de Produtos por Grupo II(Ordenada por Código)"},
    {u"RLISTAPRECOSGRP1CODIGO", u"III", u"Lista de Preços de Produtos por Grupo III(Ordenada por Código)"},
    {u"RLISTAPRECOSGRP1CODIGO", u"IV", u"Lista de Preços de Produtos por Grupos IV(Ordenada por Código)"},
    {u"RLISTAPRECOSGRP2", u"I", u"Lista de Preços de Produtos de um Grupo I(Ordenada pela Descrição)"},
    {u"RLISTAPRECOSGRP2", u"II", u"Lista de Preços de Produtos de um Grupo II(Ordenada pela Descrição)"},
    {u"RLISTAPRECOSGRP2", u"III", u"Lista de Preços de Produtos de um Grupo III(Ordenada pela Descrição)"},
    {u"RLISTAPRECOSGRP2", u"IV", u"Lista de Preços de Produtos de um Grupo IV(Ordenada pela Descrição)"},
    {u"RLISTAPRECOSGRP2CODIGO", u"I", u"Lista de Preços de Produtos de um Grupo I(Ordenada pelo Código)"},
    {u"RLISTAPRECOSGRP2CODIGO", u"II", u"Lista de Preços de Produtos de um Grupo II(Ordenada pelo Código)"},
    {u"RLISTAPRECOSGRP2CODIGO", u"III", u"Lista de Preços de Produtos de um Grupo III(Ordenada pelo Código)"},
    {u"RLISTAPRECOSGRP2CODIGO", u"IV", u"Lista de Preços de Produtos de um Grupo IV(Ordenada por Código)"},
};

} // namespace

// This is a plain test with no fixture: priceReport builds the report's declaration from the
// procedure and its arguments without any tables or registration.
TEST(PriceListTitles, EveryProcedureAndArgumentHasItsTitle)
{
    for (const TitleCase &c : kTitles) {
        const QString procedure = QString::fromUtf16(c.procedure);
        // The prefix covers both RLISTAPRECOSGRP2 and RLISTAPRECOSGRP2CODIGO.
        const QString argument = QString::fromUtf16(c.argument);
        // The one-group lists take the group code first.
        const QVariantList args =
            procedure.startsWith(u"RLISTAPRECOSGRP2"_s) ? QVariantList{u"000001"_s, argument} : QVariantList{argument};
        const std::optional<reports::skeleton::ReportSpec> decl = reports::prices::priceReport(procedure, args);
        // ASSERT stops at the first procedure with no declaration, so decl is never dereferenced
        // empty.
        ASSERT_TRUE(decl.has_value()) << procedure.toStdString();
        EXPECT_EQ(decl->title.toStdString(), QString::fromUtf16(c.title).toStdString())
            << procedure.toStdString() << " " << argument.toStdString();
    }
    // A procedure that is not a price list yields no declaration.
    EXPECT_FALSE(reports::prices::priceReport(u"RIESTQ"_s, {u"Cod"_s}).has_value());
}
