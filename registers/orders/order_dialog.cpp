#include "registers/orders/order_dialog.h"

#include "registers/orders/order_ids.h"
#include "registers/orders/order_receipt.h"
#include "registers/orders/order_store.h"
#include "registers/orders/order_texts.h"
#include "registers/framework/edit_shell.h"
#include "registers/framework/register_grid.h"
#include "registers/framework/screen_frame.h"
#include "registers/product_picker/product_picker.h"
#include "registers/stock/line_value.h"
#include "registers/stock/stock_screen_common.h"
#include "registers/suppliers/supplier_picker.h"

#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/records/lookups.h"
#include "core/settings/settings.h"
#include "core/startup/screen_fonts.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace registers {

using namespace order_ids;
using namespace order_texts;
using namespace Qt::StringLiterals;

namespace {

constexpr int kF4 = 115, kF5 = 116; // virtual-key codes

bool barcodeFirst() { return core::amb().AMB_FOCOCODBARPDC == QLatin1String("S"); }

void say(const std::pair<QString, QString> &box)
{
    if (!box.first.isEmpty())
        kit::msgInfo(box.first, box.second);
}

void showNotices(const StockRunOutcome &o)
{
    for (const auto &[text, title] : o.notices)
        kit::msgInfo(text, title);
}

// A product held elsewhere stopped a receipt or a cancellation (nothing written): run it again?
LockedProductHandler askOnLockedProduct()
{
    return {[](const QString &codPro) { return kit::msgYesNo(kProdutoBloqueadoTentar.arg(codPro), kConfirme); }};
}

class OrderDialog {
  public:
    OrderDialog(OrderAction action, OrderValues &values, const OrderScreenLink &screen)
        : action_(action), v_(values), screen_(screen),
          shell_(EditShellDef{QStringLiteral("fDados_PDC"), QString(), kTituloDados, kBotaoPrincipal, kFecharDados},
                 shellOperation(action), *screen.grid),
          d_(shell_.dialog()), codigo_(d_.edit(kCodigo)), data_(d_.edit(kData)), codFor_(d_.edit(kCodFor)),
          razao_(d_.edit(kRazaoFor)), pzoEnt_(d_.edit(kPzoEnt)), doc_(d_.edit(kDoc)), dEnt_(d_.edit(kDEnt)),
          codPro_(d_.edit(kCodPro)), codBar_(d_.edit(kCodBar)), desc_(d_.edit(kDescPro)), unid_(d_.edit(kUnid)),
          quantAtual_(d_.edit(kQuantAtual)), quant_(d_.edit(kQuant)), vUnit_(d_.edit(kVUnit)),
          vTotal_(d_.edit(kVTotal)), total_(d_.edit(kTotal)), main_(shell_.confirm()),
          buscaFor_(d_.button(kBuscaForDados)), buscaPro_(d_.button(kBuscaPro)), incluir_(d_.button(kIncluirItem)),
          excluir_(d_.button(kExcluirItem)), obs_(d_.button(kObservacoes)), fechar_(shell_.fechar())
    {
        // The shell's frame names the register operation; the order's captions are its own.
        d_.setTitle(caption());
        d_.label(kTituloDados).setText(caption());
        d_.control(kRotuloItens)->setFont(core::OFONTETITULO());
        d_.control(kRotuloTotal)->setFont(core::OFONTEGETGRANDE());
        total_.widget()->setFont(core::OFONTEGETGRANDE());
        d_.label(kRotuloSitu).setText(v_.stateText);
        d_.label(kRotuloMotivo).setText(v_.reasonText);
        placeItemsGrid();
        fillFields();
        bindHandlers();
        applyAction();
    }

    void run()
    {
        shell_.run([this] { return save(); }, openingFocus());
        core::areaOf("IPC").clearScope();
        // The screen's copy is made again once the dialog has closed, the order's writes done:
        // never after a write that failed, which is told once, with the copy left as it was.
        if (refilterOnClose_ && !writeFailed_)
            screen_.refilter();
        screen_.redrawGrid();
    }

  private:
    // The shell's operation whose opening and closing fit the action.
    static Operation shellOperation(OrderAction action)
    {
        switch (action) {
        case OrderAction::Novo:
        case OrderAction::Continuar: return Operation::Incluir;
        case OrderAction::AlterarCabec:
        case OrderAction::Receber: return Operation::Alterar;
        default: return Operation::Consultar;
        }
    }

    OpeningFocus openingFocus()
    {
        OpeningFocus f;
        if (action_ == OrderAction::Novo)
            f.incluir = [this] { core::BUSCA_PROXCOD("PDC", kOrderCodeWidth, codigo_, "PDC_Codigo"); };
        else
            f.incluir = [this] { focusItemEntry(); };
        f.alterar = action_ == OrderAction::Receber ? doc_.widget() : data_.widget();
        return f;
    }

    // The main button: the header of a new order (the dialog stays for its items), the altered
    // header, or the receipt; the last two end the dialog unless the order was busy elsewhere.
    SaveResult save()
    {
        switch (action_) {
        case OrderAction::Novo: writing([this] { saveNewHeader(); }); return SaveResult::Stay;
        case OrderAction::AlterarCabec: return writing([this] { return alterHeader(); });
        case OrderAction::Receber: return writing([this] { return receive(); });
        default: return SaveResult::Stay;
        }
    }

    // Runs one of the dialog's writes. A failure goes on to the error handler, which tells it; the
    // dialog notes it, so that leaving it writes nothing more.
    template <class Write> auto writing(Write write) -> decltype(write())
    {
        try {
            return write();
        } catch (...) {
            writeFailed_ = true;
            throw;
        }
    }

    const QString &caption() const
    {
        switch (action_) {
        case OrderAction::AlterarCabec: return kTituloAlteracao;
        case OrderAction::Receber: return kTituloReceber;
        case OrderAction::Consultar: return kTituloConsulta;
        default: return kTituloInclusao;
        }
    }

    void placeItemsGrid()
    {
        dbf::WorkArea &ipc = core::areaOf("IPC");
        // widest: the code's widest text (free texts widen to the rows in sight)
        auto column = [](const char *header, std::function<QString()> text, QString widest = {}) {
            kit::GridColumn c;
            c.header = QString::fromUtf8(header);
            c.text = std::move(text);
            c.widest = std::move(widest);
            return c;
        };
        const QString q14 = core::amb().AMB_PICTUREQ14, pc14 = core::amb().AMB_PICTUREPC14;
        grid_ = &placeRegisterGrid(
            d_, kGradeItens, ipc,
            {column(
                 "Cód.Produto", [&ipc] { return core::fieldStr(ipc, "IPC_CodPro"); }, QString(10, u'9')),
             column("Descrição do Produto",
                    [&ipc] { return core::RETORNA_DESCPRO(core::fieldStr(ipc, "IPC_CodPro")).left(32); }),
             kit::numberColumn(
                 u"Quantidade"_s, [&ipc] { return ipc.getNumber("IPC_Quant"); }, q14),
             kit::numberColumn(
                 u"V.Unitário"_s, [&ipc] { return ipc.getNumber("IPC_Valor"); }, pc14),
             kit::numberColumn(
                 u"V.Total"_s,
                 [&ipc] { return lineValue(ipc.getNumber("IPC_Quant"), ipc.getNumber("IPC_Valor")).toDouble(); },
                 pc14)},
            Qt::white);
    }

    void fillFields()
    {
        const core::Settings &amb = core::amb();
        codigo_.setPicture(QStringLiteral("999999"));
        codigo_.setValue(v_.codigo);
        data_.setDate(v_.data);
        codFor_.setValue(v_.codFor.leftJustified(6, QLatin1Char(' '), true));
        razao_.setValue(v_.razaoFor.leftJustified(50, QLatin1Char(' '), true));
        razao_.setEnabled(false);
        pzoEnt_.setDate(v_.pzoEnt);
        doc_.setValue(v_.doc.leftJustified(20, QLatin1Char(' '), true));
        dEnt_.setDate(v_.dEnt);
        quantAtual_.setPicture(amb.AMB_PICTUREQ14);
        quant_.setPicture(amb.AMB_PICTUREQ14);
        for (kit::Edit *e : {&vUnit_, &vTotal_, &total_})
            e->setPicture(amb.AMB_PICTUREPC14);
        for (kit::Edit *e : {&desc_, &unid_, &quantAtual_, &vTotal_, &total_})
            e->setEnabled(false);
        clearItem();
        total_.setNumber(v_.total);
        lastSequence_ = v_.lastSequence;
    }

    void clearItem()
    {
        codPro_.setValue(blanks(kStockCodeWidth));
        codBar_.setValue(blanks(14));
        desc_.setValue(blanks(50));
        unid_.setValue(blanks(3));
        quantAtual_.setNumber(0);
        quant_.setNumber(1);
        vUnit_.setNumber(0);
        vTotal_.setNumber(0);
    }

    void recomputeLine()
    {
        vTotal_.setNumber(lineValue(quant_.number().value_or(0), vUnit_.number().value_or(0)).toDouble());
    }

    void focusItemEntry() { core::XSETFOCUS(barcodeFirst() ? codBar_.widget() : codPro_.widget()); }

    void bindHandlers()
    {
        if (action_ == OrderAction::Novo)
            codigo_.onValid([this] { return core::EXISTECOD(codigo_, "PDC", 1, kOrderCodeWidth, "PDC_Codigo"); });
        for (kit::Edit *e : {&data_, &pzoEnt_, &dEnt_})
            e->onValid([e] { return core::acceptExistingDate(*e); });
        codFor_.onValid([this] { return core::PEGA_RAZAOFOR(codFor_.value(), codFor_, razao_); });
        auto pickSupplier = [this] {
            BUSCA_FOR(QStringLiteral("PDC"), codFor_);
            core::XSETFOCUS(codFor_.widget());
        };
        codFor_.onKey([pickSupplier](int key) {
            if (key == kF5)
                pickSupplier();
        });
        buscaFor_.setBitmap(QStringLiteral("BMPBUSCAR"));
        buscaFor_.onClick(pickSupplier);

        auto pickProduct = [this] {
            BUSCA_PRO(QStringLiteral("PDC"), &codPro_);
            core::XSETFOCUS(codPro_.widget());
        };
        codPro_.onValid([this] { return PEGA_PROPDC(false); });
        codBar_.onValid([this] { return PEGA_PROPDC(true); });
        for (kit::Edit *e : {&codPro_, &codBar_})
            e->onKey([this, pickProduct](int key) {
                if (key == kF5)
                    pickProduct();
                else if (key == kF4)
                    core::XSETFOCUS(quant_.widget());
            });
        quant_.onValid([this] {
            recomputeLine();
            return true;
        });
        quant_.onKey([this](int key) {
            if (key == kF4)
                focusItemEntry();
        });
        vUnit_.onValid([this] {
            recomputeLine();
            return true;
        });
        buscaPro_.setBitmap(QStringLiteral("BMPBUSCAR"));
        buscaPro_.onClick(pickProduct);
        incluir_.setBitmap(QStringLiteral("BMPGRAVAR"));
        incluir_.onClick([this] { writing([this] { INC_IPC(); }); });
        excluir_.setBitmap(QStringLiteral("BMPEXCLUIR"));
        excluir_.onClick([this] { writing([this] { deleteItem(); }); });
        obs_.setBitmap(QStringLiteral("BMPOBS"));
        obs_.onClick([this] { writing([this] { OBS_PDC(orderCode(codigo_.value()), action_); }); });
        fechar_.setCaption(QStringLiteral("       Fechar"));
        fechar_.onClick([this] {
            refilterOnClose_ = true;
            d_.end();
        });
    }

    void setHeaderEnabled(bool on, bool number)
    {
        codigo_.setEnabled(on && number);
        for (kit::Edit *e : {&data_, &codFor_, &pzoEnt_, &doc_})
            e->setEnabled(on);
        buscaFor_.setEnabled(on);
    }

    void setItemsEnabled(bool on)
    {
        for (kit::Edit *e : {&codPro_, &codBar_, &quant_, &vUnit_})
            e->setEnabled(on);
        for (kit::Button *b : {&incluir_, &excluir_, &buscaPro_})
            b->setEnabled(on);
        grid_->setEnabled(on || action_ == OrderAction::Consultar || action_ == OrderAction::Receber);
    }

    void applyAction()
    {
        const bool showDelivery = action_ == OrderAction::Receber || action_ == OrderAction::Consultar;
        d_.control(kDEnt)->setVisible(showDelivery);
        d_.control(kRotuloDEnt)->setVisible(showDelivery);
        dEnt_.setEnabled(action_ == OrderAction::Receber);
        main_.setCaption(QStringLiteral("    Gravar"));
        switch (action_) {
        case OrderAction::Novo:
            setHeaderEnabled(true, true);
            setItemsEnabled(false);
            obs_.setEnabled(false);
            break;
        case OrderAction::Continuar:
            setHeaderEnabled(false, false);
            setItemsEnabled(true);
            main_.setEnabled(false);
            break;
        case OrderAction::AlterarCabec:
            setHeaderEnabled(true, false);
            setItemsEnabled(false);
            obs_.setEnabled(false);
            break;
        case OrderAction::Receber:
            setHeaderEnabled(false, false);
            doc_.setEnabled(true);
            setItemsEnabled(false);
            main_.setBitmap(QStringLiteral("BMPRECEBER"));
            main_.setCaption(QStringLiteral("    Receber"));
            break;
        case OrderAction::Consultar:
        case OrderAction::Cancelar:
            setHeaderEnabled(false, false);
            setItemsEnabled(false);
            main_.setCaption(QString());
            main_.setEnabled(false);
            break;
        }
        if (action_ != OrderAction::Novo)
            setItemRange(core::areaOf("IPC"), v_.codigo);
        grid_->goTop();
    }

    // PEGA_PROPDC: the product by its code or, exactly, by its barcode.
    bool PEGA_PROPDC(bool byBarcode)
    {
        kit::Edit &field = byBarcode ? codBar_ : codPro_;
        const TypedProduct typed = typedProduct(field, codPro_, byBarcode);
        if (typed.blank) {
            if (typed.clear)
                clearItem();
            return true;
        }
        StockProduct p;
        const ProductFound found = findStockProduct(byBarcode ? 6 : 1, typed.key, p);
        if (found != ProductFound::Found) {
            if (found == ProductFound::NotFound)
                kit::msgInfo(kProdutoNaoCadastrado, kInformacaoExcl);
            else
                kit::msgInfo(kProdutoInativo, kInformacao);
            clearItem();
            core::XSETFOCUS(field.widget());
            return false;
        }
        codPro_.setValue(p.codigo);
        codBar_.setValue(p.codBar);
        desc_.setValue(p.desc);
        unid_.setValue(p.unid);
        quantAtual_.setNumber(p.quant);
        vUnit_.setNumber(p.pcusto);
        vTotal_.setNumber(lineValue(quant_.number().value_or(0), p.pcusto).toDouble());
        if (byBarcode && core::amb().AMB_CODBARGDIRETOPDC == QLatin1String("S")) {
            writing([this] { INC_IPC(); });
            core::XSETFOCUS(codBar_.widget());
        }
        return true;
    }

    void INC_IPC()
    {
        if (codPro_.value().trimmed().isEmpty()) {
            kit::msgInfo(kEscolhaProduto, kInformacao);
            core::XSETFOCUS(codPro_.widget());
            return;
        }
        const double quantity = quant_.number().value_or(0);
        if (quantity <= 0) {
            kit::msgInfo(kQuantMaiorZero, kInformacao);
            core::XSETFOCUS(quant_.widget());
            return;
        }
        const OrderWriteResult r =
            addItem(v_.codigo, action_, lastSequence_, {codPro_.value(), quantity, vUnit_.number().value_or(0)});
        if (r.result != OrderWrite::Written) {
            say(orderWriteMessage(r));
            return;
        }
        lastSequence_ = r.sequence;
        total_.setNumber(r.total);
        clearItem();
        grid_->goTop();
        grid_->redraw();
        focusItemEntry();
    }

    void deleteItem()
    {
        dbf::WorkArea &ipc = core::areaOf("IPC");
        if (ipc.eof()) {
            kit::msgInfo(kNadaParaExcluir, kInformacao);
            return;
        }
        const OrderWriteResult r = registers::deleteItem(v_.codigo, action_, ipc.recNo());
        if (r.result == OrderWrite::Written)
            total_.setNumber(r.total);
        grid_->goTop();
        grid_->redraw();
        say(orderWriteMessage(r));
    }

    OrderHeader typedHeader() const
    {
        return {orderCode(codigo_.value()), data_.date().value_or(text::Date()), codFor_.value(),
                pzoEnt_.date().value_or(text::Date()), doc_.value()};
    }

    void saveNewHeader()
    {
        const OrderWriteResult r = registers::saveNewHeader(typedHeader());
        if (r.result != OrderWrite::Written) {
            say(orderWriteMessage(r));
            return;
        }
        v_.codigo = r.codigo;
        codigo_.setValue(r.codigo);
        if (r.renumbered)
            kit::msgInfo(kNovoCodigo + r.codigo, kAviso);
        setItemRange(core::areaOf("IPC"), v_.codigo);
        grid_->goTop();
        grid_->redraw();
        setHeaderEnabled(false, false);
        main_.setEnabled(false);
        setItemsEnabled(true);
        obs_.setEnabled(true);
        // Items are now written under the rule of an open order being continued.
        action_ = OrderAction::Continuar;
        screen_.redrawGrid();
        if (barcodeFirst())
            core::XSETFOCUS(codBar_.widget());
        else
            codPro_.widget()->setFocus();
    }

    SaveResult alterHeader()
    {
        const OrderWriteResult r = registers::alterHeader(typedHeader());
        say(orderWriteMessage(r));
        if (r.result == OrderWrite::Locked)
            return SaveResult::Stay;
        refilterOnClose_ = true;
        return SaveResult::Close;
    }

    SaveResult receive()
    {
        const StockRunOutcome o =
            receiveOrder({v_.codigo, dEnt_.date().value_or(text::Date()), doc_.value()}, askOnLockedProduct());
        // A receipt whose write failed was given up whole, and its box says so, naming the file.
        if (o.result == StockRun::NotWritten)
            writeFailed_ = true;
        say({o.message, o.title});
        if (o.result == StockRun::Locked)
            return SaveResult::Stay;
        showNotices(o);
        clearItem(); // LIMPAPDC
        refilterOnClose_ = true;
        return SaveResult::Close;
    }

    OrderAction action_;
    OrderValues &v_;
    const OrderScreenLink &screen_;
    EditShell shell_;
    kit::Dialog &d_;
    kit::Edit &codigo_, &data_, &codFor_, &razao_, &pzoEnt_, &doc_, &dEnt_;
    kit::Edit &codPro_, &codBar_, &desc_, &unid_, &quantAtual_, &quant_, &vUnit_, &vTotal_, &total_;
    kit::Button &main_, &buscaFor_, &buscaPro_, &incluir_, &excluir_, &obs_, &fechar_;
    kit::BrowseGrid *grid_ = nullptr;
    QString lastSequence_;
    bool writeFailed_ = false;     // a write of this dialog failed (and was told)
    bool refilterOnClose_ = false; // the screen's filter runs again once the dialog has closed
};

} // namespace

void showOrderDialog(OrderAction action, OrderValues &values, const OrderScreenLink &screen)
{
    OrderDialog dialog(action, values, screen);
    dialog.run();
}

void OBS_PDC(const QString &codigo, OrderAction action)
{
    QString notes;
    {
        dbf::WorkArea &pdc = core::areaOf("PDC");
        const int previous = pdc.order();
        pdc.setOrder(1);
        if (pdc.seek(core::toKey(codigo)))
            notes = core::fieldStr(pdc, "PDC_Obs");
        pdc.setOrder(previous);
    }
    kit::Dialog d(QStringLiteral("fOBS"));
    d.setFont(core::OFONTEPADRAO());
    d.setTitle(kTituloObs);
    kit::Label &rotulo = d.label(kObsTitulo);
    rotulo.setText(kRotuloObs);
    d.control(kObsTitulo)->setFont(core::OFONTETITULO());
    kit::Memo &obs = d.memo(kObs);
    d.control(kObs)->setFont(core::OFONTEGETS());
    while (notes.endsWith(QLatin1Char(' ')))
        notes.chop(1);
    obs.setText(notes);
    obs.onChange([&obs] { core::TESTATAM(kNotesWidth, obs.text()); });
    kit::Button &gravar = d.button(kGravarObs);
    gravar.setBitmap(QStringLiteral("BMPGRAVAR"));
    kit::Button &fechar = d.button(kFecharObs);
    fechar.setBitmap(QStringLiteral("BMPFECHAR"));
    d.setCloseButton(kFecharObs);
    if (action == OrderAction::Consultar) {
        obs.setReadOnly(true);
        gravar.setVisible(false);
        d.onInit([&] { core::XSETFOCUS(fechar.widget()); });
    } else {
        d.onInit([&] { core::XSETFOCUS(d.control(kObs)); });
    }
    gravar.onClick([&] {
        const OrderWriteResult r = saveNotes(codigo, action, obs.text());
        say(orderWriteMessage(r));
        if (r.result != OrderWrite::NotesTooLong && r.result != OrderWrite::Locked)
            d.end();
    });
    d.run();
}

void MOTIVO_PDC(const QString &codigo, const OrderScreenLink &screen)
{
    kit::Dialog d(QStringLiteral("fMotivo_PED"));
    frameScreen(d, kTituloMotivo, kMotivoTitulo);
    d.label(kRotuloMotivoPed).setText(kTituloMotivo);
    kit::Edit &numero = d.edit(kCodigoMotivo);
    numero.setPicture(QStringLiteral("9999999999"));
    numero.setValue(codigo);
    numero.setEnabled(false);
    kit::Edit &motivo = d.edit(kMotivo);
    motivo.setValue(blanks(50));
    kit::Button &gravar = d.button(kGravarMotivo);
    gravar.setBitmap(QStringLiteral("BMPGRAVAR"));
    kit::Button &fechar = d.button(kFecharMotivo);
    fechar.setBitmap(QStringLiteral("BMPFECHAR"));
    fechar.onClick([&] {
        screen.redrawGrid();
        d.end();
    });
    d.setCloseButton(kFecharMotivo);
    // GRAVA_PDC("Cancelar"): the screen's filter runs again once the dialog has closed, unless the
    // cancellation's write failed (given up whole and told once, in its box); the success is said
    // last, once every write is done.
    bool refilter = false, cancelled = false;
    gravar.onClick([&] {
        if (kit::msgNoYes(kDesejaCancelar, kConfirme)) {
            const StockRunOutcome o = cancelOrder(codigo, motivo.value(), askOnLockedProduct());
            refilter = o.result != StockRun::NotWritten;
            if (o.result != StockRun::Done) {
                say({o.message, o.title});
            } else {
                showNotices(o);
                cancelled = true;
            }
        } else {
            refilter = true;
        }
        d.end();
    });
    d.onInit([&] { core::XSETFOCUS(motivo.widget()); });
    d.run();
    if (refilter)
        screen.refilter();
    screen.redrawGrid();
    if (cancelled)
        kit::msgInfo(kCanceladoSucesso, kInformacao);
}

} // namespace registers
