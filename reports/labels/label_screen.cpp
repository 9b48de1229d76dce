/*
 * Runs the label screen: a dialog where a product is looked up in PRO by code or barcode, queued
 * in ETI with a quantity, and the whole queue printed or previewed on a sheet model read from CBA.
 * The LabelScreen constructor builds the dialog in steps: buttons and fonts, the grid bound to ETI
 * in order 2, the model list, the field pictures, then the handlers. run() shows it. model_ holds
 * the CBA row currently shown and feeds the margin and start checks. printablePage_ caches the
 * printer's page until a print resets it. TELA_IMPCODBAR shows the screen only when PRO, CBA and
 * ETI are all open, and afterwards closes the engine's tables.
 */
#include "reports/labels/label_screen.h"

#include "reports/labels/label_print.h"
#include "reports/labels/label_queue.h"
#include "reports/labels/label_screen_ids.h"
#include "reports/labels/label_texts.h"
#include "reports/parameters/code_pickers.h"

#include "core/menu/menu_entries.h"
#include "core/records/dialog_routines.h"
#include "core/records/text_codes.h"
#include "core/startup/screen_fonts.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "core/tables/open_files.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"
#include "platform/kit/number_text.h"

#include <QLineEdit>

#include <optional>

namespace reports::labels {

namespace {

using namespace ids;

QString t(const char16_t *text) { return QString::fromUtf16(text); }
QString blanks(int width) { return QString(width, u' '); }

// These are the widths the fields are padded to: the product code is right-aligned in 10, the
// barcode is left-aligned in 14, and a model description is padded to 70 to make the CBA order 2
// key.
constexpr int kCodeWidth = 10, kBarcodeWidth = 14, kDescWidth = 50, kModelDescWidth = 70;
constexpr double kMarginLimit = 99.999; // CBA_ME and CBA_MS hold N 6.3
constexpr char16_t kPricePicture[] = u"@E 999,999,999.99";

// A label-sheet model as its CBA row holds it.
struct SheetModel {
    int number = 0;
    int rows = 0, columns = 0;
    double left = 0, top = 0, defaultLeft = 0, defaultTop = 0;
};

// Reads the CBA row the area stands on. The field order follows SheetModel: number, rows, columns,
// margins, then default margins.
SheetModel modelOfRow(const dbf::WorkArea &cba)
{
    return SheetModel{int(cba.getNumber("CBA_Codigo")), int(cba.getNumber("CBA_Lin")), int(cba.getNumber("CBA_Col")),
                      cba.getNumber("CBA_ME"),          cba.getNumber("CBA_MS"),       cba.getNumber("CBA_DME"),
                      cba.getNumber("CBA_DMS")};
}

enum class Found { Yes, No, Inactive };

// The product at order's key in PRO; an inactive one is told apart.
Found seekProduct(int order, const QString &key)
{
    dbf::WorkArea &pro = core::areaOf("PRO");
    pro.setOrder(order);
    if (!pro.seek(core::toKey(key)))
        return Found::No;
    // Only a PRO_AI of "I" marks a product inactive; any other value, blank included, counts as
    // active.
    return core::fieldStr(pro, "PRO_AI") == QLatin1String("I") ? Found::Inactive : Found::Yes;
}

class LabelScreen {
  public:
    // Members are built in declaration order, so d_ comes before every reference taken from it and
    // must stay declared first.
    LabelScreen()
        : d_(QStringLiteral("fImpCodBar")), modelo_(d_.combo(kModelo)), margemE_(d_.edit(kMargemEsquerda)),
          margemS_(d_.edit(kMargemSuperior)), linha_(d_.edit(kLinhaInicio)), coluna_(d_.edit(kColunaInicio)),
          codPro_(d_.edit(kCodPro)), codBar_(d_.edit(kCodBar)), desc_(d_.edit(kDescricao)),
          quant_(d_.edit(kQuantidade)), preco_(d_.edit(kPreco)), eti_(core::areaOf("ETI"))
    {
        frame();
        placeGrid();
        fillModels();
        fillFields();
        bindHandlers();
        d_.onInit([this] { core::XSETFOCUS(codPro_.widget()); });
    }

    void run() { d_.run(); }

  private:
    void frame()
    {
        d_.setFont(core::OFONTEPADRAO());
        d_.setTitle(t(texts::kTitle));
        // Every line edit in the dialog gets the edit font, and the title and buttons keep the
        // standard font.
        for (QLineEdit *line : d_.findChildren<QLineEdit *>())
            line->setFont(core::OFONTEGETS());
        const struct {
            int id;
            const char *bitmap;
            const char16_t *caption, *tip;
        } buttons[] = {
            {kBuscar, "BMPBUSCAR", u"", texts::kBuscarDica},
            {kIncluir, "BMPGRAVAR", u"Incluir", texts::kIncluirDica},
            {kExcluir, "BMPEXCLUIR", u"Excluir", texts::kExcluirDica},
            {kPreview, "bmpTela", u"Preview", nullptr},
            {kImprimir, "bmpImprimir", u"Imprimir", nullptr},
            {kFechar, "BMPFECHAR", u"Fechar", nullptr},
        };
        // Buscar has an empty caption and shows only its bitmap; a null tip leaves the button
        // without a tooltip.
        for (const auto &b : buttons) {
            kit::Button &button = d_.button(b.id);
            button.setBitmap(QString::fromLatin1(b.bitmap));
            button.setCaption(t(b.caption));
            if (b.tip)
                button.setToolTip(t(b.tip));
        }
        d_.setCloseButton(kFechar);
    }

    void placeGrid()
    {
        // The grid takes the place of the kGrade control in the dialog.
        grid_ = kit::BrowseGrid::inPlaceOf(d_.control(kGrade));
        grid_->setFont(core::OFONTEGETS());
        dbf::WorkArea &eti = eti_;
        // as the register grids show their rows: in the edit font, the texts as the masks pad them
        auto column = [](const char16_t *header, std::function<QString()> text) {
            kit::GridColumn c;
            c.header = t(header);
            c.text = std::move(text);
            return c;
        };
        // Only the grid cuts the description to 25 characters; the queue row keeps it whole.
        QList<kit::GridColumn> columns{
            column(u"Cód.Prod.", [&eti] { return core::fieldStr(eti, "ETI_CODPRO"); }),
            column(u"Descrição do Produto", [&eti] { return core::fieldStr(eti, "ETI_DESC").left(25); }),
            column(u"Cód.Barras", [&eti] { return core::fieldStr(eti, "ETI_CODBAR"); }),
            kit::numberColumn(
                t(u"Quant.Etiquetas"), [&eti] { return eti.getNumber("ETI_QUANT"); }, t(u"@E 999,999,999")),
            kit::numberColumn(
                t(u"P.Venda"), [&eti] { return eti.getNumber("ETI_PRECO"); }, t(kPricePicture)),
        };
        for (kit::GridColumn &c : columns)
            c.font = core::OFONTEGETS();
        grid_->setColumns(std::move(columns));
        // the register screens' rows: pale yellow at an even key position, near white at an odd one
        grid_->setRowColorHandler([](uint64_t keyPosition) {
            return kit::RowColors{Qt::black, keyPosition % 2 == 0 ? QColor(255, 255, 215) : QColor(255, 255, 254)};
        });
        grid_->setSelectedColors(kit::RowColors{}, kit::RowColors{Qt::black, Qt::white});
        // With newest first, the row just queued shows at the top of the list.
        eti_.setOrder(2);
        eti_.goTop();
        grid_->bindWorkArea(&eti_);
    }

    void fillModels()
    {
        dbf::WorkArea &cba = core::areaOf("CBA");
        // The combo lists the models in CBA order 1, and the first row becomes the model shown.
        cba.setOrder(1);
        QStringList descriptions;
        for (cba.goTop(); !cba.eof(); cba.skip())
            descriptions << core::fieldStr(cba, "CBA_Desc").trimmed();
        modelo_.setItems(descriptions);
        cba.goTop();
        // With no CBA rows, model_ stays at zeros, so startFits refuses every start row and
        // column, since the limit is 0.
        if (!cba.eof())
            loadModel(modelOfRow(cba));
    }

    void fillFields()
    {
        for (kit::Edit *margin : {&margemE_, &margemS_})
            margin->setPicture(t(texts::kMargemPicture));
        for (kit::Edit *start : {&linha_, &coluna_}) {
            start->setPicture(QStringLiteral("@E 999"));
            // Printing starts at row 1, column 1 unless the user changes it.
            start->setNumber(1);
        }
        quant_.setPicture(QStringLiteral("@E 999,999"));
        preco_.setPicture(t(kPricePicture));
        desc_.setEnabled(false);
        preco_.setEnabled(false);
        codPro_.setSelectAllOnEntry(true);
        clearProduct();
    }

    void bindHandlers()
    {
        modelo_.onChange([this] { MUDAMODELOETICODBAR(); });
        margemE_.onValid([this] { return marginFits(margemE_, MarginSide::Left); });
        margemS_.onValid([this] { return marginFits(margemS_, MarginSide::Top); });
        linha_.onValid([this] { return startFits(linha_, model_.rows); });
        coluna_.onValid([this] { return startFits(coluna_, model_.columns); });
        codPro_.onValid([this] { return PEGA_PROIMPCODBAR(QStringLiteral("cCodPro")); });
        codBar_.onValid([this] { return PEGA_PROIMPCODBAR(QStringLiteral("cCodBar")); });
        // A blank quantity reads as 0 and is refused.
        quant_.onValid([this] { return quant_.number().value_or(0) > 0; });
        d_.button(kBuscar).onClick([this] {
            runCodePicker(QStringLiteral("BUSCA_PRO"), QStringLiteral("ImpCodBar"), codPro_);
            core::XSETFOCUS(codPro_.widget());
        });
        d_.button(kIncluir).onClick([this] { INCCODBAR(); });
        // At end of file no row is selected, so EXCCODBAR gets 0 and checks the current row's code
        // itself.
        d_.button(kExcluir).onClick([this] { EXCCODBAR(eti_.eof() ? 0 : int(eti_.getNumber("ETI_CODINT"))); });
        d_.button(kPreview).onClick([this] { print(QStringLiteral("T")); });
        d_.button(kImprimir).onClick([this] { print(QStringLiteral("I")); });
    }

    void loadModel(const SheetModel &model)
    {
        model_ = model;
        margemE_.setNumber(model.left);
        margemS_.setNumber(model.top);
        const auto tip = [](const char16_t *text, double margin) {
            return kit::balloonToolTip(t(text) + kit::formatted(margin, t(texts::kMargemPicture)).trimmed() +
                                           QStringLiteral(" cm"),
                                       t(texts::kInformacao));
        };
        margemE_.widget()->setToolTip(tip(texts::kMargemEsquerdaPadrao, model.defaultLeft));
        margemS_.widget()->setToolTip(tip(texts::kMargemSuperiorPadrao, model.defaultTop));
    }

    bool MUDAMODELOETICODBAR()
    {
        dbf::WorkArea &cba = core::areaOf("CBA");
        cba.setOrder(2);
        // The combo text is padded or cut to 70 characters to match the key. An unknown
        // description puts the combo back on the last model shown, and model_ stays as it was.
        if (!cba.seek(core::toKey(modelo_.value().leftJustified(kModelDescWidth, u' ', true)))) {
            kit::msgInfo(t(texts::kModeloNaoEncontrado), t(texts::kInformacao));
            modelo_.setIndex(shownModel_);
            return false;
        }
        loadModel(modelOfRow(cba));
        shownModel_ = modelo_.index();
        return true;
    }

    // A margin is refused when it does not fit its field in the sheet model's row, or leaves no
    // label of the model on the current printer's page.
    bool marginFits(kit::Edit &margin, MarginSide side)
    {
        const std::optional<double> cm = margin.number();
        // The field's own range is checked before the printer is asked: blank, below 0 or above
        // 99.999 is refused.
        if (!cm || *cm < 0 || *cm > kMarginLimit) {
            kit::msgAlert(t(texts::kMargemForaDoCampo), t(texts::kInformacao));
            return false;
        }
        // An unknown model number yields no refusal, so any margin within the field's range is
        // accepted.
        const QString refusal = marginTooLarge(side, *cm, model_.number, printablePage());
        if (refusal.isEmpty())
            return true;
        kit::msgAlert(refusal, t(texts::kInformacao));
        return false;
    }

    // Asked of the print system once, and again after a print, whose printer dialog may have
    // chosen another printer.
    QSizeF printablePage()
    {
        // The print system is asked only on the first check, or after a print has reset the cache.
        if (!printablePage_)
            printablePage_ = printablePageMm();
        return *printablePage_;
    }

    static bool startFits(const kit::Edit &start, int limit)
    {
        // For a sheet of 8 rows, the accepted start rows are 1 through 8; a blank field reads as 0
        // and is refused.
        const double n = start.number().value_or(0);
        return n >= 1 && n <= limit;
    }

    // The entry fields ready for the next product.
    void clearProduct()
    {
        forgetProduct();
        quant_.setNumber(1);
    }

    void showProduct(bool withBarcode)
    {
        const dbf::WorkArea &pro = core::areaOf("PRO");
        codPro_.setValue(core::fieldStr(pro, "PRO_Codigo"));
        if (withBarcode)
            codBar_.setValue(core::fieldStr(pro, "PRO_CodBar"));
        desc_.setValue(core::fieldStr(pro, "PRO_Desc"));
        preco_.setNumber(pro.getNumber("PRO_PVenda"));
    }

    void forgetProduct()
    {
        codPro_.setValue(blanks(kCodeWidth));
        codBar_.setValue(blanks(kBarcodeWidth));
        desc_.setValue(blanks(kDescWidth));
        preco_.setNumber(0);
    }

    bool PEGA_PROIMPCODBAR(const QString &field)
    {
        const bool byBarcode = field == QLatin1String("cCodBar");
        kit::Edit &typed = byBarcode ? codBar_ : codPro_;
        // An empty field is accepted. If the code is empty too, the code, description and barcode
        // are blanked so that no earlier product's fields are left over.
        if (typed.value().trimmed().isEmpty()) {
            if (codPro_.value().trimmed().isEmpty()) {
                codPro_.setValue(blanks(kCodeWidth));
                desc_.setValue(blanks(kDescWidth));
                codBar_.setValue(blanks(kBarcodeWidth));
            }
            return true;
        }
        // A barcode is looked up whole: padded to its width, a seek matches it exactly.
        const QString key = byBarcode ? typed.value().trimmed().leftJustified(kBarcodeWidth, u' ', true)
                                      : typed.value().trimmed().rightJustified(kCodeWidth, u' ', true);
        // The code field is rewritten in its padded form, so "12" shows with eight leading blanks,
        // as PRO stores it.
        if (!byBarcode)
            codPro_.setValue(key);
        // PRO order 6 is searched for a barcode and order 1 for a product code.
        const Found found = seekProduct(byBarcode ? 6 : 1, key);
        if (found == Found::Yes) {
            // A product found by barcode keeps the barcode as typed; one found by code gets its
            // barcode from PRO.
            showProduct(!byBarcode);
            return true;
        }
        if (found == Found::No)
            kit::msgInfo(t(texts::kProdutoNaoCadastrado), t(texts::kInformacaoExcl));
        else
            kit::msgInfo(t(byBarcode ? texts::kProdutoInativoBarras : texts::kProdutoInativoCodigo),
                         t(texts::kInformacao));
        forgetProduct();
        // An unknown product, or any miss by barcode, sends the focus back to the code field. An
        // inactive product found by code leaves the focus where the validation left it.
        if (byBarcode || found == Found::No)
            core::XSETFOCUS(codPro_.widget());
        return false;
    }

    void INCCODBAR()
    {
        const auto refuse = [this](const char16_t *text) { kit::msgAlert(t(text), t(texts::kInformacao)); };
        if (codPro_.value().trimmed().isEmpty())
            return refuse(texts::kNenhumProduto);
        // barcodeFault trims first, so a product with a blank barcode is refused as not having 13
        // digits and cannot be queued.
        switch (barcodeFault(codBar_.value())) {
        case BarcodeFault::NotThirteen: return refuse(texts::kBarrasSem13);
        case BarcodeFault::NotEan13: return refuse(texts::kBarrasInvalido);
        case BarcodeFault::None: break;
        }
        const double quantity = quant_.number().value_or(0);
        if (quantity < 1) {
            refuse(texts::kQuantidadeZero);
            core::XSETFOCUS(quant_.widget());
            return;
        }
        // The description and price come from the disabled fields that showProduct filled. The
        // barcode is stored left-aligned in 14, as the queue holds it.
        queueLabel(QueuedLabel{codPro_.value(), desc_.value(),
                               codBar_.value().trimmed().leftJustified(kBarcodeWidth, u' '), int(quantity),
                               preco_.number().value_or(0)});
        grid_->redraw();
        clearProduct();
        core::XSETFOCUS(codPro_.widget());
    }

    void EXCCODBAR(int number)
    {
        // The number only tells an empty selection apart: 0 with a blank code shows a message. Any
        // other call deletes the row ETI stands on.
        if (number == 0 && core::fieldStr(eti_, "ETI_CODPRO").trimmed().isEmpty()) {
            kit::msgInfo(t(texts::kSelecioneNoGrid), t(texts::kInformacao));
            return;
        }
        dropQueuedRow();
        // stay where the row was: on the next one, or the last when it was the last
        eti_.skip(1);
        if (eti_.eof())
            eti_.goBottom();
        grid_->redraw();
    }

    void print(const QString &mode)
    {
        // An empty queue is told by IMPRIMIRCODBAR before anything asks the print system. A print
        // system that does not answer is told before the printer's page is asked of it.
        if (labelsToPrint()) {
            // Margins are checked only when the queue has labels, so an empty queue reaches
            // IMPRIMIRCODBAR, which reports it without asking the printer.
            if (mode == u"I" && !printServiceAnswers())
                return;
            // margins stored before they were checked here, or kept from another model's page
            for (const auto &[margin, side] :
                 {std::pair{&margemE_, MarginSide::Left}, std::pair{&margemS_, MarginSide::Top}}) {
                if (!marginFits(*margin, side)) {
                    core::XSETFOCUS(margin->widget());
                    return;
                }
            }
        }
        // Blank fields give margins of 0 and a start of 1/1.
        const LabelRun run{model_.number,
                           model_.rows,
                           model_.columns,
                           margemE_.number().value_or(0),
                           margemS_.number().value_or(0),
                           int(linha_.number().value_or(1)),
                           int(coluna_.number().value_or(1))};
        // Only a print the system accepted clears the product fields; any other result keeps them
        // for another try.
        if (IMPRIMIRCODBAR(mode, run, &d_) == PrintResult::Sent)
            clearProduct();
        // The dialog may have chosen another printer, so its page is asked for again at the next
        // margin check.
        printablePage_.reset();
        // Packing after every print, whatever the result, removes rows deleted as consumed or
        // dropped, and leaves the grid at the newest row.
        packQueue();
        grid_->redraw();
    }

    kit::Dialog d_;
    kit::ComboBox &modelo_;
    kit::Edit &margemE_, &margemS_, &linha_, &coluna_, &codPro_, &codBar_, &desc_, &quant_, &preco_;
    dbf::WorkArea &eti_;
    kit::BrowseGrid *grid_ = nullptr;
    SheetModel model_;
    int shownModel_ = 1;
    std::optional<QSizeF> printablePage_;
};

} // namespace

BarcodeFault barcodeFault(const QString &barcode)
{
    const QString code = barcode.trimmed();
    // The length is counted after trimming, so "123 " counts as 3 characters and is refused.
    if (code.size() != 13)
        return BarcodeFault::NotThirteen;
    for (const QChar c : code)
        if (c < u'0' || c > u'9')
            return BarcodeFault::NotEan13;
    // The check digit worked out from the first 12 digits must equal the 13th digit.
    return core::DIGITOCODBAR(code.left(12)) == code.right(1) ? BarcodeFault::None : BarcodeFault::NotEan13;
}

void TELA_IMPCODBAR()
{
    core::OPEN_FILES({QStringLiteral("PRO"), QStringLiteral("CBA"), QStringLiteral("ETI")});
    // The screen opens only when all three tables really opened; the tables are closed either way.
    const bool open = core::engine().isOpen("PRO") && core::engine().isOpen("CBA") && core::engine().isOpen("ETI");
    if (open) {
        LabelScreen screen;
        screen.run();
    }
    core::engine().closeAll();
}

void registerLabelScreen()
{
    // The menu entry ignores the arguments it is given.
    core::registerMenuEntry(QStringLiteral("TELA_IMPCODBAR"), [](const QStringList &) { TELA_IMPCODBAR(); });
}

} // namespace reports::labels
