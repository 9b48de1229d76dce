/*
 * Runs the order maintenance screen: a grid lists TPD, a filtered copy of the orders, and each
 * action button opens the order dialog or the cancellation-reason dialog on the order under the
 * cursor. Filtering goes through FILTRA_PDC, which either copies the orders that match the dates,
 * states and supplier, or, in quick-search mode, copies only the order with the typed code; either
 * way the grid is then placed again. The quickSearch_ flag is shared state: the quick-search
 * button sets it, the filter button and the check boxes clear it, and link_.refilter, handed to
 * the dialogs, reruns whichever mode is current. MANUT_PDC checks that its six tables are open,
 * calls copyOrdersOfToday, runs the screen and closes every table when it ends.
 */
#include "registers/orders/order_screen.h"

#include "registers/orders/order_copy.h"
#include "registers/orders/order_dialog.h"
#include "registers/orders/order_ids.h"
#include "registers/orders/order_store.h"
#include "registers/orders/order_texts.h"
#include "registers/framework/register_grid.h"
#include "registers/stock/stock_screen_common.h"
#include "registers/suppliers/supplier_picker.h"

#include "core/access/permissions.h"
#include "core/menu/menu_entries.h"
#include "core/records/dialog_routines.h"
#include "core/records/lookups.h"
#include "core/records/order_state.h"
#include "core/settings/settings.h"
#include "core/startup/screen_fonts.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/cleanup.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"
#include "platform/text/date.h"

#include <QLineEdit>

namespace registers {

using namespace order_ids;
using namespace order_texts;
using namespace Qt::StringLiterals;

namespace {

// This red is used both for a cancelled order's row text and for the selected row's text while it
// sits on a cancelled order.
const QColor kCancelledText(255, 0, 0);

kit::GridColumn column(const char *header, std::function<QString()> text)
{
    kit::GridColumn c;
    c.header = QString::fromUtf8(header);
    c.text = std::move(text);
    return c;
}

// Every column reads a field of TPD's current record. followCursor is an out-parameter: the caller
// keeps it, so that later redraws can recolour the selected row.
kit::BrowseGrid &placeOrderGrid(kit::Dialog &d, std::function<void()> &followCursor)
{
    dbf::WorkArea &tpd = core::areaOf("TPD");
    kit::BrowseGrid &grid = placeRegisterGrid(
        d, kGrade, tpd,
        {column("Código", [&tpd] { return core::fieldStr(tpd, "PDC_Codigo"); }),
         kit::dateColumn(u"Data"_s, [&tpd] { return core::fieldDate(tpd, "PDC_Data"); }),
         kit::dateColumn(u"Prazo p/Entrega"_s, [&tpd] { return core::fieldDate(tpd, "PDC_PzoEnt"); }),
         kit::dateColumn(u"Data da Entrega"_s, [&tpd] { return core::fieldDate(tpd, "PDC_DEnt"); }),
         kit::numberColumn(
             u"V.Total"_s, [&tpd] { return tpd.getNumber("PDC_Total"); }, core::amb().AMB_PICTUREPC14),
         column("Situação", [&tpd] { return core::RETORNASITUPDC(core::fieldStr(tpd, "PDC_Situ")); }),
         column("Cód.For.", [&tpd] { return core::fieldStr(tpd, "PDC_CodFor"); }),
         column("Razão Social do Fornecedor", [&tpd] { return core::fieldStr(tpd, "PDC_Razao"); })},
        Qt::white);
    // An order counts as cancelled only when PDC_Situ is exactly "C".
    auto cancelled = [&tpd] { return core::fieldStr(tpd, "PDC_Situ") == QLatin1String("C"); };
    // The background alternates on the parity of keyPosition: even positions take kEvenRowColor
    // and odd ones kOddRowColor.
    grid.setRowColorHandler([cancelled](uint64_t keyPosition) {
        return kit::RowColors{cancelled() ? kCancelledText : QColor(Qt::black),
                              keyPosition % 2 == 0 ? kEvenRowColor : kOddRowColor};
    });
    // The selected row's colours are the grid's, not the row's: they follow the row under the
    // cursor, so that a cancelled order stays red when selected too.
    followCursor = [&grid, cancelled] {
        // A row that is not cancelled gets an invalid colour here. The second pair falls back to
        // black text on white.
        const QColor text = cancelled() ? kCancelledText : QColor();
        grid.setSelectedColors(kit::RowColors{text, QColor()},
                               kit::RowColors{text.isValid() ? text : QColor(Qt::black), Qt::white});
    };
    // connect takes a copy of followCursor, so it has to be assigned before this line. The call
    // after it colours the row the grid starts on.
    QObject::connect(&grid, &kit::BrowseGrid::rowMoved, &grid, followCursor);
    followCursor();
    return grid;
}

class OrderScreen {
  public:
    // Members are initialised in declaration order, and d_ is declared first, so it exists before
    // the references taken from it.
    OrderScreen()
        : d_(QStringLiteral("fManut_PDC")), dataInicial_(d_.edit(kDataInicial)), dataFinal_(d_.edit(kDataFinal)),
          fornecedor_(d_.edit(kFornecedor)), razao_(d_.edit(kRazao)), buscaCodigo_(d_.edit(kBuscaCodigo)),
          abertos_(d_.check(kAbertos)), recebidos_(d_.check(kRecebidos)), cancelados_(d_.check(kCancelados)),
          ordem_(d_.radio({kOrdData, kOrdPrazo, kOrdEntrega, kOrdFornecedor, kOrdCodigo}))
    {
        d_.setFont(core::OFONTEPADRAO());
        d_.setTitle(kTituloManut);
        for (QLineEdit *line : d_.findChildren<QLineEdit *>())
            line->setFont(core::OFONTEGETS());
        grid_ = &placeOrderGrid(d_, followCursor_);
        link_.grid = grid_;
        // The dialogs use this after they write: it returns the grid to its top row, restores the
        // selected row's colours and repaints.
        link_.redrawGrid = [this] {
            grid_->goTop();
            followCursor_();
            grid_->redraw();
        };
        link_.refilter = [this] { FILTRA_PDC(); };
        // No filter runs at start, so the grid shows whatever TPD already holds.
        fillFields();
        bindButtons();
    }

    void run() { d_.run(); }

  private:
    void fillFields()
    {
        const text::Date today = text::Date::today();
        dataInicial_.setDate(today);
        dataFinal_.setDate(today);
        // The picture allows six digits, and six blanks leave the field empty.
        fornecedor_.setPicture(QStringLiteral("999999"));
        fornecedor_.setValue(blanks(6));
        fornecedor_.setSelectAllOnEntry(true);
        razao_.setValue(blanks(50));
        razao_.setEnabled(false);
        buscaCodigo_.setPicture(QStringLiteral("999999"));
        buscaCodigo_.setValue(blanks(6));
        // All three states start checked. Toggling any of them leaves quick-search mode and reruns
        // the full filter.
        for (kit::CheckBox *c : {&abertos_, &recebidos_, &cancelados_}) {
            c->setChecked(true);
            c->onChange([this] {
                quickSearch_ = false;
                FILTRA_PDC();
            });
        }
        ordem_.setValue(1);
        // Changing the sort only reorders the copy through setCopyOrder, without filtering again,
        // and then returns to the top.
        ordem_.onChange([this](int option) {
            sortOption_ = option;
            setCopyOrder(option);
            grid_->goTop();
            grid_->redraw();
        });
        dataInicial_.onValid([this] { return core::acceptExistingDate(dataInicial_); });
        // The final date must be a valid date and must also pass CHECADATAFINAL against the
        // initial date.
        dataFinal_.onValid([this] {
            return core::acceptExistingDate(dataFinal_) &&
                   core::CHECADATAFINAL(date(dataInicial_), date(dataFinal_), dataFinal_);
        });
        fornecedor_.onValid([this] { return core::PEGA_RAZAOFOR(fornecedor_.value(), fornecedor_, razao_); });
        // The typed code is normalised with orderCode before any quick search uses it; the field
        // always accepts the input.
        buscaCodigo_.onValid([this] {
            buscaCodigo_.setValue(orderCode(buscaCodigo_.value()));
            return true;
        });
    }

    // An empty or invalid edit yields a default-constructed Date.
    static text::Date date(const kit::Edit &e) { return e.date().value_or(text::Date()); }

    void button(int id, const char *bitmap, std::function<void()> action)
    {
        kit::Button &b = d_.button(id);
        b.setBitmap(QString::fromLatin1(bitmap));
        b.onClick(std::move(action));
    }

    // A button that first asks the permission of its code.
    void action(int id, const char *bitmap, const char *code, std::function<void()> run)
    {
        // The code is a string literal, so capturing the pointer stays valid for as long as the
        // button exists. run is called only when PER_USU returns true.
        button(id, bitmap, [code, run] {
            if (core::PER_USU(QString::fromLatin1(code), true))
                run();
        });
    }

    void bindButtons()
    {
        bindSupplierPicker(d_, QStringLiteral("Manut_PDC"), kFornecedor, kBuscaFor);
        d_.button(kBuscaFor).setBitmap(QStringLiteral("BMPBUSCAR"));
        button(kFiltrar, "BMPFILTRAR", [this] {
            quickSearch_ = false;
            FILTRA_PDC();
        });
        button(kBuscaRapida, "BMPBUSCAR", [this] {
            quickSearch_ = true;
            FILTRA_PDCC();
        });
        action(kNovo, "BMPNOVO", "3.1", [this] { DADOS_PDC(OrderAction::Novo); });
        action(kAlterarCabec, "BMPALTERAR", "3.2", [this] { DADOS_PDC(OrderAction::AlterarCabec); });
        action(kContinuar, "BMPALTERAR", "3.3", [this] { DADOS_PDC(OrderAction::Continuar); });
        action(kCancelar, "BMPEXCLUIR", "3.4", [this] { DADOS_PDC(OrderAction::Cancelar); });
        action(kReceber, "BMPRECEBER", "3.5", [this] { DADOS_PDC(OrderAction::Receber); });
        action(kConsultar, "BMPBUSCAR", "3.6", [this] { DADOS_PDC(OrderAction::Consultar); });
        action(kImprimir, "BMPIMPRIMIR", "3.7", [this] { printVoucher(); });
        button(kFechar, "BMPFECHAR", [this] { d_.end(); });
        d_.setCloseButton(kFechar);
    }

    void placeGrid()
    {
        // When TPD is at eof right after a copy, the copy is empty and the grid is disabled.
        const bool rows = !core::areaOf("TPD").eof();
        grid_->setEnabled(rows);
        grid_->goTop();
        followCursor_();
        grid_->redraw();
    }

    void FILTRA_PDC()
    {
        // After a dialog, link_.refilter lands here, and in quick-search mode it repeats the
        // single-order search so the grid keeps showing that order.
        if (quickSearch_) {
            FILTRA_PDCC();
            return;
        }
        copyFilteredOrders({date(dataInicial_), date(dataFinal_), abertos_.isChecked(), recebidos_.isChecked(),
                            cancelados_.isChecked(), fornecedor_.value(), sortOption_});
        placeGrid();
    }

    void FILTRA_PDCC()
    {
        // When the code is not found, the grid keeps its previous contents and quickSearch_ stays
        // set.
        if (!copyOneOrder(orderCode(buscaCodigo_.value()))) {
            kit::msgInfo(kPedidoNaoEncontradoBusca, kInformacao);
            return;
        }
        placeGrid();
    }

    void DADOS_PDC(OrderAction action)
    {
        dbf::WorkArea &ipc = core::areaOf("IPC");
        setItemRange(ipc, QStringLiteral("      ")); // no items until an order is loaded
        OrderValues v;
        if (action != OrderAction::Novo) {
            dbf::WorkArea &tpd = core::areaOf("TPD");
            dbf::WorkArea &pdc = core::areaOf("PDC");
            // The code comes from TPD's current row. The order itself is re-read from PDC order 1,
            // so the dialog starts from the stored row and not from the copy.
            const QString codigo = tpd.eof() ? QString() : core::fieldStr(tpd, "PDC_Codigo");
            pdc.setOrder(1);
            if (codigo.trimmed().isEmpty() || !pdc.seek(core::toKey(codigo))) {
                kit::msgInfo(kPedidoNaoEcontrado, kInformacoes);
                return;
            }
            v.codigo = codigo;
            v.data = core::fieldDate(pdc, "PDC_Data");
            v.codFor = core::fieldStr(pdc, "PDC_CodFor");
            v.pzoEnt = core::fieldDate(pdc, "PDC_PzoEnt");
            v.dEnt = core::fieldDate(pdc, "PDC_DEnt");
            v.situ = core::fieldStr(pdc, "PDC_Situ");
            v.doc = core::fieldStr(pdc, "PDC_Doc");
            v.mCan = core::fieldStr(pdc, "PDC_MCan");
            // Continuar gets no state or reason texts. The other actions get them from the state
            // before the refusal check.
            if (action != OrderAction::Continuar)
                stateTexts(v);
            // This check works on a read taken without the order's lock.
            if (const std::optional<Refusal> refusal = refusalFor(action, v.situ)) {
                kit::msgInfo(refusal->message, refusal->title);
                return;
            }
            v.razaoFor = core::RETORNA_RAZAOFOR(v.codFor);
            const int last = highestSequence(codigo);
            // For example, 12 becomes "012". The width is only a minimum, so 1234 stays "1234".
            v.lastSequence =
                last == 0 ? QStringLiteral("000") : QStringLiteral("%1").arg(last, 3, 10, QLatin1Char('0'));
            v.total = TOTAL_PDC(codigo);
            // Cancelar opens the reason dialog on the code and never reaches the order dialog, so
            // the values gathered above go unused in this case.
            if (action == OrderAction::Cancelar) {
                MOTIVO_PDC(codigo, link_);
                return;
            }
            // Receber proposes today as the delivery date, replacing the stored one.
            if (action == OrderAction::Receber)
                v.dEnt = text::Date::today();
        }
        showOrderDialog(action, v, link_);
    }

    static void stateTexts(OrderValues &v)
    {
        // Any state other than "C", "A" or "R" leaves both texts empty.
        if (v.situ == QLatin1String("C")) {
            v.stateText = kSituCancelado;
            v.reasonText = kMotivoRotulo + v.mCan;
        } else if (v.situ == QLatin1String("A")) {
            v.stateText = kSituAtivo;
        } else if (v.situ == QLatin1String("R")) {
            v.stateText = kSituRecebido;
        }
    }

    void printVoucher()
    {
        dbf::WorkArea &tpd = core::areaOf("TPD");
        // With no row under the cursor, an empty code is passed to TELA_COPIAS.
        const QString codigo = tpd.eof() ? QString() : core::fieldStr(tpd, "PDC_Codigo");
        core::runMenuCall({}, {QStringLiteral("TELA_COPIAS"), {kChaveComprovante, codigo, kOrigemComprovante}});
    }

    kit::Dialog d_;
    kit::Edit &dataInicial_, &dataFinal_, &fornecedor_, &razao_, &buscaCodigo_;
    kit::CheckBox &abertos_, &recebidos_, &cancelados_;
    kit::RadioGroup &ordem_;
    kit::BrowseGrid *grid_ = nullptr;
    std::function<void()> followCursor_;
    OrderScreenLink link_;
    bool quickSearch_ = false;
    int sortOption_ = 1;
};

} // namespace

void MANUT_PDC()
{
    // A table the menu could not open has been told by the opener.
    for (const char *alias : {"PDC", "TPD", "IPC", "PRO", "MMC", "FOR"})
        if (!core::engine().isOpen(alias)) {
            core::engine().closeAll();
            return;
        }
    // Every table is closed both when the screen ends normally and when something throws; the
    // exception is then thrown on.
    try {
        copyOrdersOfToday();
        OrderScreen screen;
        screen.run();
    } catch (...) {
        // The failure under way is the one told: closing after it only keeps what fails too.
        dbf::cleanUp([] { core::engine().closeAll(); });
        throw;
    }
    core::engine().closeAll();
}

void registerOrderEntries()
{
    // The entry ignores its argument list.
    core::registerMenuEntry(QStringLiteral("MANUT_PDC"), [](const QStringList &) { MANUT_PDC(); });
}

} // namespace registers
