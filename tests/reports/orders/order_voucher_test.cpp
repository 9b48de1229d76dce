// The order voucher: its page byte for byte, the header block's overprinted bytes, the settings
// that add the quantity total and the notes, page breaks, copies per destination, and the orders
// it refuses to print.
#include "order_report_fixture.h"

#include "reports/orders/order_voucher.h"
#include "reports/output/printer_port.h"
#include "reports/preview/txt_preview.h"

#include "tests/support/cups_scheduler.h"

using namespace order_report_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// 100 characters of notes: two note lines, of 80 and of 20 significant characters.
const QString kNotes =
    u"Entregar no depósito dos fundos, portão 2, das 8h às 17h; conferir as quantidade"_s + u"s antes de assinar a"_s;

// Three orders: 000001, received, with notes and three items; 000002, open, with unregistered
// supplier 000009 and one item; 000003, cancelled, with no items.
class Voucher : public OrderReports {
  public:
    void SetUp() override
    {
        OrderReports::SetUp();
        addRegisters();
        add("PDC", {order(u"000001", may(3), u"000001", may(10), u"R", may(12), u"NF 1234", 2524.36, kNotes),
                    order(u"000002", may(5), u"000009", may(20), u"A", {}, u"", 0),
                    order(u"000003", may(5), u"000002", may(20), u"C", {}, u"", 60)});
        // Stored out of sequence: the voucher lists them as stored.
        add("IPC", {item(u"000001", 2, u"102", 3.5, 49.9), item(u"000001", 1, u"101", 1500, 1.56789),
                    item(u"000001", 3, u"999", 1, 0.5), item(u"000002", 1, u"101", 2, 1)});
    }

    // Runs the voucher as the order dialog of the menu does (PDC held open by it).
    QByteArray voucher(const QString &order, int copies = 1)
    {
        // The counter gives each call a fresh file name, queued as the next name the file dialog
        // returns.
        const QString file = folder.path(u"comprovante%1.txt"_s.arg(++files_));
        seam.fileNames = {file};
        core::OPEN_FILES({u"PDC"_s});
        // "X" is the destination used for text files here; "I" and "T" below go to the printer and
        // the screen.
        reports::orders::COMPROVANTE_PDC80(u"X"_s, order, u"Rel"_s, copies);
        // The voucher leaves PDC open because the caller opened it, and closes the three tables it
        // opened itself.
        EXPECT_TRUE(core::engine().isOpen("PDC"));
        for (const char *alias : {"IPC", "PRO", "FOR"})
            EXPECT_FALSE(core::engine().isOpen(alias)) << alias;
        core::engine().closeAll();
        return reports_test::readFile(file);
    }

  private:
    int files_ = 0;
};

} // namespace

TEST_F(Voucher, PrintsTheOrderBlockItemsTotalsAndNotesExactly)
{
    core::amb().AMB_OBSPDC = u"S"_s;
    core::amb().AMB_TOTQUANTPDC = u"S"_s;
    // With both settings "S", the file must include the quantity total line and both note lines.
    expectFile(voucher(u"000001"_s), u"orders/data"_s, "comprovante_pdc80.txt", u"000001"_s);
}

TEST_F(Voucher, TheHeaderBlockPrintsValuesThenLabelsAfterALoneCarriageReturn)
{
    const QByteArray bytes = voucher(u"000001"_s);
    // Each block line prints its values first, then a lone carriage return, then the labels at the
    // same row, so a printer overprints them. Long values are cut to their columns, as the
    // supplier name and the city show.
    const QByteArray expected =
        "\r\n       000001          Recebido \rPedido:       Situacao:"
        "\r\n           000001/Zeta Comercio de Ferragens e Materiais Eletricos L\rFornecedor:"
        "\r\n              110.042.490.114               12.345.678/0001-90\rRG/I.Estadual:                     "
        "CPF/CNPJ:"
        "\r\n       Avenida Presidente Juscelino       1830              Vila Nova Conceicao \r"
        "Ender.:                              Nro.:           Bairro:"
        "\r\n            Torre II, 12\xa7 andar                   Sao Bernardo do Campo Ve    SP\r"
        "Complemento:                               Cidade:                         UF:"
        "\r\n         (11) 3333-4444          (11) 98888-7777\rTelefone:                Celular:"
        "\r\n--------------------------------------------------------------------------------";
    EXPECT_TRUE(bytes.contains(expected)) << bytes.toStdString();
}

TEST_F(Voucher, TheQuantityTotalOnlyWithExactlySAndTheNotesOnlyWithS)
{
    struct Case {
        const char16_t *totQuant, *obs;
        bool quantityLine;
        int noteLines;
    };
    // The quantity total needs exactly "S": "S " and "s" do not count. "S" and "SIM" both bring
    // out the notes; "N" and an empty value do not.
    const Case cases[] = {
        {u"S", u"S", true, 2},
        {u"N", u"N", false, 0},
        {u"S ", u"", false, 0},
        {u"s", u"SIM", false, 2},
    };
    for (const Case &c : cases) {
        core::amb().AMB_TOTQUANTPDC = QString::fromUtf16(c.totQuant);
        core::amb().AMB_OBSPDC = QString::fromUtf16(c.obs);
        const QString text = QString::fromLatin1(voucher(u"000001"_s));
        const QString where = QString::fromUtf16(c.totQuant) + u'|' + QString::fromUtf16(c.obs);
        EXPECT_EQ(text.contains(u"Total em Quantidade....."_s), c.quantityLine) << where.toStdString();
        // The notes are 100 characters, which the voucher splits into a line of 80 and a line of
        // 20. Each line is counted by its own start.
        EXPECT_EQ(text.count(u"Entregar no dep"_s) + text.count(u"\r\ns antes de assinar a"_s), c.noteLines)
            << where.toStdString();
        // The value total prints whatever the two settings hold.
        EXPECT_TRUE(
            text.contains(u"Valor Total......................................................:      2.524,36"_s));
    }
}

TEST_F(Voucher, ALongOrderBreaksPagesRepeatingOnlyThePageAndColumnHeaders)
{
    std::vector<Row> items;
    // Sixty items are added to 000003, which until now had none.
    for (int i = 1; i <= 60; ++i)
        items.push_back(item(u"000003", i, u"101", 1, 1));
    add("IPC", items);
    const QString text = QString::fromLatin1(voucher(u"000003"_s));
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << text.toStdString();
    const QStringList first = pages[0].split(u"\r\n"_s), second = pages[1].split(u"\r\n"_s);
    // Page top (6 rows after row 0), the six-line block, rule, column header, rule: 43 items fit.
    EXPECT_EQ(first.size(), 59);
    EXPECT_EQ(first.mid(1, 6), second.mid(1, 6).replaceInStrings(u"Pagina:002"_s, u"Pagina:001"_s));
    EXPECT_EQ(second[7], u" Cod.Prod. Descricao do Produto           Unid. Quantidade    V.Unit.    V.Total"_s);
    EXPECT_EQ(second[8], QString(80, u'-'));
    // On the second page the items follow the column header and rule straight away, with no order
    // or supplier block.
    EXPECT_TRUE(second[9].startsWith(u"       101 Parafuso"_s)) << second[9].toStdString();
    EXPECT_FALSE(pages[1].contains(u"Fornecedor:"_s));
    EXPECT_EQ(text.count(u"       101 Parafuso"_s), 60);
}

TEST_F(Voucher, PrinterCopiesAreSeparateJobsAndTheScreenGetsOnePreview)
{
    // LPT1: the print system's default printer
    const QString queue = u"Comprovantes"_s;
    testsupport::CupsScheduler cups;
    ASSERT_TRUE(cups.started()) << cups.log().toStdString();
    ASSERT_TRUE(cups.addQueue(queue) && cups.setDefault(queue)) << cups.log().toStdString();
    // With LPT1 as the port, the voucher prints to the print system's default queue, which here is
    // the test queue.
    core::amb().AMB_PORTA = u"LPT1"_s;
    core::OPEN_FILES({u"PDC"_s});
    reports::orders::COMPROVANTE_PDC80(u"I"_s, u"000001"_s, u"Rel"_s, 3);
    // Each of the three copies is a separate one-page job. The output awaited is the last job's.
    const QByteArray job = cups.waitForOutput(queue); // the last copy's
    EXPECT_TRUE(job.contains("Pagina:001")) << job.toStdString();
    EXPECT_FALSE(job.contains("Pagina:002"));
    const QList<QMap<QString, QString>> jobs = cups.jobs(queue);
    ASSERT_EQ(jobs.size(), 3);
    for (const QMap<QString, QString> &copy : jobs) {
        EXPECT_EQ(copy.value(u"job-k-octets"_s), jobs[0].value(u"job-k-octets"_s));
        EXPECT_EQ(copy.value(u"job-name"_s), jobs[0].value(u"job-name"_s));
    }

    int previews = 0;
    // The hook counts previews and closes each one. Even with three copies, the screen destination
    // must open a single preview.
    reports::TTxtPreview::setShownHook([&](reports::TTxtPreview &preview) {
        ++previews;
        EXPECT_EQ(preview.pageCount(), 1);
        // The preview shows each overprinted line merged: labels followed by their values.
        const QString page = preview.pageText();
        EXPECT_TRUE(page.contains(u"Pedido:000001 Situacao:Recebido"_s)) << page.toStdString();
        EXPECT_TRUE(page.contains(u"Telefone:(11) 3333-4444  Celular:(11) 98888-7777"_s)) << page.toStdString();
        preview.close();
    });
    reports::orders::COMPROVANTE_PDC80(u"T"_s, u"000001"_s, u"Rel"_s, 3);
    // Clears the hook so that later previews are not counted or closed by it.
    reports::TTxtPreview::setShownHook(nullptr);
    EXPECT_EQ(previews, 1);
    // Neither the printer nor the screen destination shows a box.
    EXPECT_TRUE(seam.boxes.isEmpty());
}

TEST_F(Voucher, EachTextFileCopyAsksForItsOwnName)
{
    const QString first = folder.path(u"um.txt"_s), second = folder.path(u"dois.txt"_s);
    // Two copies to a text file ask for two names in turn and write the same bytes to each. Each
    // written file gets its own box.
    seam.fileNames = {first, second};
    core::OPEN_FILES({u"PDC"_s});
    reports::orders::COMPROVANTE_PDC80(u"X"_s, u"000001"_s, u"Rel"_s, 2);
    EXPECT_EQ(reports_test::readFile(first), reports_test::readFile(second));
    EXPECT_TRUE(reports_test::readFile(first).contains("Pagina:001"));
    ASSERT_EQ(seam.boxes.size(), 2);
}

TEST_F(Voucher, AnUnknownOrderOrOneWithoutItemsPrintsNothing)
{
    struct Case {
        const char16_t *order, *message;
    };
    // 000042 is not in PDC. 000003 exists but has no items. Both cases write no file and show a
    // single information box.
    const Case cases[] = {
        {u"000042", u"Pedido de Compra não Cadastrado"},
        {u"000003", u"Não existe nenhum item nesse Pedido para ser impresso"},
    };
    for (const Case &c : cases) {
        seam.boxes.clear();
        EXPECT_TRUE(voucher(QString::fromUtf16(c.order)).isEmpty());
        ASSERT_EQ(seam.boxes.size(), 1);
        EXPECT_EQ(seam.boxes[0].text, QString::fromUtf16(c.message));
        EXPECT_EQ(seam.boxes[0].title, u"Informação"_s);
    }
}

TEST_F(Voucher, AnUnregisteredSupplierLeavesTheNameAndAddressBlank)
{
    const QString text = QString::fromLatin1(voucher(u"000002"_s));
    // For the unregistered supplier, the code is printed with 50 blanks where the name would be.
    // The next line has 62 blanks where the registration numbers would be.
    EXPECT_TRUE(text.contains(u"\r\n           000009/"_s + QString(50, u' ') + u"\rFornecedor:"_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"\r\n"_s + QString(14 + 20 + 10 + 18, u' ') + u"\rRG/I.Estadual:"_s));
}

TEST_F(Voucher, FromTheOrderScreenTheTablesStayOpenWithoutTheItemScope)
{
    // As the order screen does, all six tables are open and IPC is ordered by IPC002 before the
    // call.
    core::OPEN_FILES({u"PDC"_s, u"TPD"_s, u"IPC"_s, u"PRO"_s, u"MMC"_s, u"FOR"_s});
    dbf::WorkArea &items = core::areaOf("IPC");
    items.setOrder(items.tagNumber("IPC002"));
    seam.fileNames = {folder.path(u"tela.txt"_s)};
    reports::orders::COMPROVANTE_PDC80(u"X"_s, u"000001"_s, u"Manut_PDC"_s, 1);
    for (const char *alias : {"PDC", "TPD", "IPC", "PRO", "MMC", "FOR"})
        EXPECT_TRUE(core::engine().isOpen(alias)) << alias;
    // The IPC order is as it was before the call.
    EXPECT_EQ(items.order(), items.tagNumber("IPC002"));
    items.setOrder(items.tagNumber("IPC001"));
    // Under IPC001 all four stored items are counted, so the voucher left no scope limiting IPC to
    // the one order.
    EXPECT_EQ(items.keyCount(), 4u);
    EXPECT_TRUE(reports_test::readFile(folder.path(u"tela.txt"_s)).contains("Pedido:"));
}
