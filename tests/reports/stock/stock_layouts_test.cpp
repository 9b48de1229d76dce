// Every layout of the stock and minimum-stock reports, byte for byte, on one small product set.
#include "stock_report_fixture.h"

#include <QDir>
#include <QFile>

using namespace stock_report_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Two groups, a group code with no GRP row, and products that cover the selections: in stock and
// above the minimum, below it, exactly at it, without stock, negative, above the maximum, inactive;
// a four-decimal cost that rounds differently once stored with two decimals.
void addFixture()
{
    // Group codes are six-character text; the one-group cases in kCases pass the same text
    // ("000001", "000002") as their dialog parameter.
    StockReports::addGroup("000001", "Ferragens");
    StockReports::addGroup("000002", "Elétrica");
    // All products go into the PRO table through one testdata::Rows call. Each row's fields are
    // code, description, unit, group, location, quantity, cost, sale price, minimum and maximum,
    // plus an optional active flag that defaults to "A". Only 105 passes "I". In 108 the minimum
    // is set above the maximum: 600 is below its minimum of 1000 and above its maximum of 500.
    StockReports::addProducts({
        {"101", "Parafuso sextavado 1/4 zincado com porca e arruela", "UN", "000001", "A-01", 100, 0.1234, 0.25, 50,
         500},
        {"102", "Tomada dupla 10A", "UN", "000002", "B-02", 3, 7.5, 12.9, 5, 20},
        {"103", "Fita isolante", "RL", "000002", "", 10, 1.2345, 2.5, 10, 30},
        {"104", "Martelo de unha", "UN", "000001", "A-03", 0, 25, 39.9, 0, 4},
        {"105", "Serrote", "UN", "000001", "A-04", 5, 30, 50, 10, 20, "I"},
        {"106", "Cola branca", "FR", "000009", "C-01", 2.5, 3.3333, 6, 1, 10},
        {"107", "Lixa d'água", "FL", "000001", "A-05", -2, 0.8, 1.5, 0, 5},
        {"108", "Prego 17x21", "KG", "000001", "A-02", 600, 9.87, 14.5, 1000, 500},
    });
}

// One layout run: a dispatcher key, an optional group parameter, and the name of the file holding
// the expected output.
struct Case {
    // The keys are UTF-16 literals because some carry accented letters such as "Mínimo"; they are
    // converted with QString::fromUtf16.
    const char16_t *key;
    // A non-null code becomes the only element of the parameter list handed to run.
    const char *group; // the one-group dialog's code, or nullptr
    // A bare file name. expectedPath joins it to the data folder, and the same name is used for
    // the copy left in STOCK_REPORT_ACTUAL_DIR.
    const char *expected;
};

// Nineteen layouts, run in this order by both width and content tests.
const Case kCases[] = {
    {u"Itens Estoque Custo I Desc", nullptr, "riestq_desc.txt"},
    {u"Itens Estoque Custo II Local", nullptr, "riestq2_local.txt"},
    {u"Itens Estoque Custo III Cod", nullptr, "riestq3_cod.txt"},
    {u"Itens Estoque Venda I Cod", nullptr, "riestq4_cod.txt"},
    {u"Itens Estoque Venda II Desc", nullptr, "riestq5_desc.txt"},
    {u"Itens Estoque Venda III Desc", nullptr, "riestq6_desc.txt"},
    {u"Itens Estoque I Cod", nullptr, "riestq7_cod.txt"},
    {u"Itens Abaixo do Estoque Mínimo I Desc", nullptr, "restmin_desc.txt"},
    {u"Itens Abaixo do Estoque Mínimo II Cod", nullptr, "restmin2_cod.txt"},
    {u"Itens Abaixo do Estoque GRP I", nullptr, "restmingrp_i.txt"},
    {u"Itens Abaixo do Estoque GRP II", nullptr, "restmingrp_ii.txt"},
    {u"Itens Abaixo do Estoque Um GRP I", "000001", "restminumgrp_i.txt"},
    {u"Itens Abaixo do Estoque Um GRP II", "000001", "restminumgrp_ii.txt"},
    {u"Itens Estoque GRP Venda I", nullptr, "riestqgrp1_i.txt"},
    {u"Itens Estoque GRP Venda V", nullptr, "riestqgrp1_v.txt"},
    {u"Itens Estoque GRP Custo III", nullptr, "riestqgrp2_iii.txt"},
    {u"Itens Estoque GRP Custo IV", nullptr, "riestqgrp2_iv.txt"},
    {u"Itens Estoque um GRP Venda II", "000002", "riestqgrp3_ii.txt"},
    {u"Itens Estoque um GRP Custo VI", "000001", "riestqgrp4_vi.txt"},
};

// TAVRELO_TEST_SOURCE_DIR is pasted as a string literal in front of "/stock/data/", so
// "riestq_desc.txt" becomes "<that dir>/stock/data/riestq_desc.txt" whatever the working folder
// is.
QString expectedPath(const char *name)
{
    return QStringLiteral(TAVRELO_TEST_SOURCE_DIR "/stock/data/") + QLatin1String(name);
}

} // namespace

// The report's bytes must equal the stored file exactly, so one moved space or changed line end
// fails the case. The key is streamed with each failure to name the layout.
TEST_F(StockReports, EachLayoutPrintsExactlyItsExpectedText)
{
    // Each TEST_F gets its own fixture object, so the rows are added again here before any report
    // runs.
    addFixture();
    // STOCK_REPORT_ACTUAL_DIR: where to leave what the reports printed, to review a changed layout.
    const QString actualDir = qEnvironmentVariable("STOCK_REPORT_ACTUAL_DIR");
    // All cases share one data folder. Each call to run writes a new numbered file, so no case
    // reads what an earlier one printed.
    for (const Case &c : kCases) {
        const QString key = QString::fromUtf16(c.key);
        // Cases without a group pass an empty list, the same as run's default argument.
        const QVariantList params = c.group ? QVariantList{QString::fromLatin1(c.group)} : QVariantList{};
        // run also expects RELATORIOS to return true. If it does not, the comparison below still
        // runs on whatever was read from the file.
        const QByteArray actual = run(key, params);
        // The copy is written before the comparison, so it is left even for a layout that fails. A
        // file that cannot be opened is skipped silently.
        if (!actualDir.isEmpty()) {
            // The copy has the same name as the expected file, so a reviewed copy can replace it
            // directly.
            QFile out(QDir(actualDir).filePath(QLatin1String(c.expected)));
            if (out.open(QIODevice::WriteOnly))
                out.write(actual);
        }
        // Both sides become std::string so gtest prints the two texts when they differ.
        EXPECT_EQ(actual.toStdString(), reports_test::readFile(expectedPath(c.expected)).toStdString())
            << key.toStdString();
        // The report closes what it opened; the menu reports close every table.
        EXPECT_EQ(core::engine().current(), nullptr) << key.toStdString();
    }
}

// Checks the width of each body line directly from the printed output, independent of the stored
// expected files.
TEST_F(StockReports, EveryLineIsEightyCharactersWide)
{
    addFixture();
    // Uses the same keys and parameters as the content test.
    for (const Case &c : kCases) {
        const QVariantList params = c.group ? QVariantList{QString::fromLatin1(c.group)} : QVariantList{};
        // lines splits at CR LF and reads the bytes as Latin-1, one character per byte. So an
        // 80-byte line plus "\r\n" counts as 80 characters.
        const QStringList printed = lines(run(QString::fromUtf16(c.key), params));
        // Row 0 of the page is empty; the last line ends with the form feed.
        for (qsizetype i = 1; i + 1 < printed.size(); ++i) {
            // the firm's name and header line are the settings' own texts; a group heading is 63 wide
            if (printed[i].startsWith(u"Comercio"_s) || printed[i].startsWith(u"Rua das"_s) ||
                printed[i].startsWith(u"Grupo:"_s))
                continue;
            // The message names the key, the index of the line counted from the empty row 0, and
            // the line's text.
            EXPECT_EQ(printed[i].size(), 80)
                << QString::fromUtf16(c.key).toStdString() << " line " << i << ": " << printed[i].toStdString();
        }
    }
}

namespace {

// One title check: the procedure name as passed to stockReport, one argument, and the title the
// returned spec must carry.
struct TitleCase {
    const char16_t *procedure;
    const char16_t *argument; // order or layout
    const char16_t *title;
};

const TitleCase kTitles[] = {
    {u"RIESTQ", u"Desc", u"Itens no Estoque por Preço de Custo I(Ord.Descrição)"},
    {u"RIESTQ", u"Cod", u"Itens no Estoque por Preço de Custo I(Ord.Código)"},
    {u"RIESTQ2", u"Desc", u"Itens no Estoque por Preço de Custo II(Ord.Descrição)"},
    {u"RIESTQ2", u"Cod", u"Itens no Estoque por Preço de Custo II(Ord.Código)"},
    {u"RIESTQ2", u"Local", u"Itens no Estoque por Preço de Custo II(Ord.Local)"},
    {u"RIESTQ3", u"Desc", u"Itens no Estoque por Preço de Custo III(Ord.Descrição)"},
    {u"RIESTQ3", u"Cod", u"Itens no Estoque por Preço de Custo III(Ord.Código)"},
    {u"RIESTQ4", u"Desc", u"Itens no Estoque por Preço de Venda I(Ord.Descrição)"},
    {u"RIESTQ4", u"Cod", u"Itens no Estoque por Preço de Venda I(Ord.Código)"},
    {u"RIESTQ5", u"Desc", u"Itens no Estoque por Preço de Venda II(Ord.Descrição)"},
    {u"RIESTQ5", u"Cod", u"Itens no Estoque por Preço de Venda II(Ord.Código)"},
    {u"RIESTQ5", u"Local", u"Itens no Estoque por Preço de Venda II(Ord.Local)"},
    {u"RIESTQ6", u"Desc", u"Itens no Estoque por Preço de Venda III(Ord.Descrição)"},
    {u"RIESTQ6", u"Cod", u"Itens no Estoque por Preço de Venda III(Ord.Código)"},
    {u"RIESTQ7", u"Desc", u"Itens no Estoque (Ord.Descrição)"},
    {u"RIESTQ7", u"Cod", u"Itens no Estoque (Ord.Código)"},
    {u"RESTMIN", u"Desc", u"Itens Abaixo do Estoque Mínimo(Ord.Descrição)"},
    {u"RESTMIN", u"Cod", u"Itens Abaixo do Estoque Mínimo(Ord.Código)"},
    {u"RESTMIN2", u"Desc", u"Itens Abaixo do Estoque Mínimo(Ord.Descrição)"},
    {u"RESTMIN2", u"Cod", u"Itens Abaixo do Estoque Mínimo(Ord.Código)"},
    {u"RESTMINGRP", u"I", u"Itens Abaixo do Estoque Mínimo por Grupos I"},
    {u"RESTMINGRP", u"II", u"Itens Abaixo do Estoque Mínimo por Grupos II"},
    {u"RESTMINUMGRP", u"I", u"Itens Abaixo do Estoque Mínimo de um Grupo I"},
    {u"RESTMINUMGRP", u"II", u"Itens Abaixo do Estoque Mínimo de um Grupo II"},
    {u"RIESTQGRP1", u"I", u"Itens no Estoque por Grupo(Preço de Venda/Ord.Desc.) I"},
    {u"RIESTQGRP1", u"II", u"Itens no Estoque por Grupo(Preço de Venda/Ord.Desc.) II"},
    {u"RIESTQGRP1", u"III", u"Itens no Estoque por Grupo(Preço de Venda/Ord.Desc.) III"},
    {u"RIESTQGRP1", u"IV", u"Itens no Estoque por Grupo(Preço de Venda/Ord.Código) I"},
    {u"RIESTQGRP1", u"V", u"Itens no Estoque por Grupo(Preço de Venda/Ord.Código) II"},
    {u"RIESTQGRP1", u"VI", u"Itens no Estoque por Grupo(Preço de Venda/Ord.Código) III"},
    {u"RIESTQGRP2", u"I", u"Itens no Estoque por Grupo(Preço de Custo/Ord.Desc.) I"},
    {u"RIESTQGRP2", u"II", u"Itens no Estoque por Grupo(Preço de Custo/Ord.Desc.) II"},
    {u"RIESTQGRP2", u"III", u"Itens no Estoque por Grupo(Preço de Custo/Ord.Desc.) III"},
    {u"RIESTQGRP2", u"IV", u"Itens no Estoque por Grupo(Preço de Custo/Ord.Código) I"},
    {u"RIESTQGRP2", u"V", u"Itens no Estoque por Grupo(Preço de Custo/Ord.Código) II"},
    {u"RIESTQGRP2", u"VI", u"Itens no Estoque por Grupo(Preço de Custo/Ord.Código) III"},
    {u"RIESTQGRP3", u"I", u"Itens no Estoque de um Grupo(Preço de Venda/Ord.Desc.) I"},
    {u"RIESTQGRP3", u"II", u"Itens no Estoque de um Grupo(Preço de Venda/Ord.Desc.) II"},
    {u"RIESTQGRP3", u"III", u"Itens no Estoque de um Grupo(Preço de Venda/Ord.Desc.) III"},
    {u"RIESTQGRP3", u"IV", u"Itens no Estoque de um Grupo(Preço de Venda/Ord.Código) I"},
    {u"RIESTQGRP3", u"V", u"Itens no Estoque de um Grupo(Preço de Venda/Ord.Código) II"},
    {u"RIESTQGRP3", u"VI", u"Itens no Estoque de um Grupo(Preço de Venda/Ord.Código) III"},
    {u"RIESTQGRP4", u"I", u"Itens no Estoque de um Grupo(Preço de Custo/Ord.Desc.) I"},
    {u"RIESTQGRP4", u"II", u"Itens no Estoque de um Grupo(Preço de Custo/Ord.Desc.) II"},
    {u"RIESTQGRP4", u"III", u"Itens no Estoque de um Grupo(Preço de Custo/Ord.Desc.) III"},
    {u"RIESTQGRP4", u"IV", u"Itens no Estoque de um Grupo(Preço de Custo/Ord.Código) I"},
    {u"RIESTQGRP4", u"V", u"Itens no Estoque de um Grupo(Preço de Custo/Ord.Código) II"},
    {u"RIESTQGRP4", u"VI", u"Itens no Estoque de um Grupo(Preço de Custo/Ord.Código) III"},
};

} // namespace

// A plain TEST with no fixture. It only asks stockReport for the declared spec and compares its
// title; no data folder or settings are set up and no report is printed.
TEST(StockReportTitles, EveryProcedureAndArgumentHasItsTitle)
{
    for (const TitleCase &c : kTitles) {
        const QString procedure = QString::fromUtf16(c.procedure);
        const QString argument = QString::fromUtf16(c.argument);
        // The one-group members take the group code too, in their own argument order.
        QVariantList args{argument};
        // For example, RESTMINUMGRP with "I" gets {"I", "000001"}, while RIESTQGRP3 with "I" gets
        // {"000001", "I"}. Every other procedure gets the argument alone.
        if (procedure == u"RESTMINUMGRP"_s)
            args = {argument, u"000001"_s};
        else if (procedure == u"RIESTQGRP3"_s || procedure == u"RIESTQGRP4"_s)
            args = {u"000001"_s, argument};
        // An empty optional means stockReport does not know this procedure and argument pair.
        const std::optional<reports::skeleton::ReportSpec> decl = reports::stock::stockReport(procedure, args);
        // ASSERT rather than EXPECT, because decl is dereferenced on the next line; the test stops
        // at the first unknown pair.
        ASSERT_TRUE(decl.has_value()) << procedure.toStdString();
        // The failure message names both the procedure and the argument, since one procedure has
        // several titles.
        EXPECT_EQ(decl->title.toStdString(), QString::fromUtf16(c.title).toStdString())
            << procedure.toStdString() << " " << argument.toStdString();
    }
}
