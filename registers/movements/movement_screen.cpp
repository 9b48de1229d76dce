#include "registers/movements/movement_screen.h"

#include "registers/framework/register_grid.h"
#include "registers/movements/movement_grid.h"
#include "registers/movements/movement_ids.h"
#include "registers/movements/movement_reversal.h"
#include "registers/movements/movement_texts.h"
#include "registers/product_picker/product_picker.h"
#include "registers/stock/stock_screen_common.h"
#include "registers/stock/stock_texts.h"

#include "core/records/dialog_routines.h"
#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/grid/browse_grid.h"

#include <QLineEdit>

namespace registers {

using namespace movement_ids;

namespace {

constexpr int kF5 = 116; // virtual-key code

text::Date typedDate(const kit::Edit &field) { return field.date().value_or(text::Date()); }

void showFailure(const Reversal &r)
{
    const QString informacao = stock_texts::kInformacao;
    switch (r.result) {
    case RevertResult::Reverted: return;
    case RevertResult::NoMovement: kit::msgInfo(movement_texts::kNadaParaExcluir); return;
    case RevertResult::ProductMissing: kit::msgInfo(movement_texts::kBuscaPro, informacao); return;
    case RevertResult::ProductLocked: kit::msgInfo(stock_texts::kProdutoBloqueado, informacao); return;
    case RevertResult::MovementLocked: kit::msgInfo(movement_texts::kMovimentoBloqueado, informacao); return;
    case RevertResult::MovementGone: kit::msgInfo(movement_texts::kMovimentoJaExcluido, informacao); return;
    case RevertResult::UnknownOperation: kit::msgInfo(movement_texts::kOperacaoDesconhecida, informacao); return;
    case RevertResult::ValueTooLarge:
        showPostingFailure(Posting{PostResult::ValueTooLarge, 0, r.field, QString()}, QString());
        return;
    case RevertResult::NotWritten: kit::msgInfo(movement_texts::kExclusaoDesfeita.arg(r.reason), informacao); return;
    }
}

} // namespace

bool FILTRO_MMOVESTQ(const text::Date &start, const text::Date &end, kit::BrowseGrid &grid, const QString &codPro)
{
    dbf::WorkArea &mmc = core::areaOf("MMC");
    mmc.clearScope();
    if (codPro.trimmed().isEmpty()) {
        mmc.setOrder(1);
        mmc.setScope(start.key(), end.key());
    } else {
        const std::string code = core::toKey(stockProductCode(codPro));
        mmc.setOrder(3);
        mmc.setScope(code + start.key(), code + end.key());
    }
    mmc.goTop();
    grid.redraw();
    grid.setEnabled(!mmc.eof());
    return true;
}

bool PEGA_PROMMOVESTQ(kit::Edit &codPro, kit::Edit &descPro)
{
    if (codPro.value().trimmed().isEmpty()) {
        descPro.setValue(blanks(50));
        return true;
    }
    const QString code = stockProductCode(codPro.value());
    codPro.setValue(code);
    StockProduct p;
    const ProductFound found = findStockProduct(1, code, p);
    if (found == ProductFound::Found) {
        descPro.setValue(p.desc);
        return true;
    }
    kit::msgInfo(found == ProductFound::NotFound ? stock_texts::kProdutoNaoCadastrado : stock_texts::kProdutoInativo,
                 stock_texts::kInformacao);
    codPro.setValue(blanks(kStockCodeWidth));
    descPro.setValue(blanks(50));
    return false;
}

void EXCLUIR_MOVESTQ(kit::BrowseGrid &grid)
{
    dbf::WorkArea &mmc = core::areaOf("MMC");
    const Reversal r = revertMovement();
    if (r.result == RevertResult::MovementGone || r.result == RevertResult::Reverted)
        leaveDeletedRow(mmc, grid);
    if (r.result == RevertResult::NotWritten)
        grid.redraw(); // the rows as they were put back
    if (r.result != RevertResult::Reverted) {
        showFailure(r);
        return;
    }
    // Said once both rows are written and unlocked, so that no lock waits on the user.
    if (r.marginBelowZero)
        kit::msgInfo(movement_texts::kMargemInicio + r.codigo + QLatin1Char('/') + r.desc + movement_texts::kMargemFim,
                     stock_texts::kInformacao);
}

void MANUT_MOVESTQ()
{
    {
        dbf::WorkArea &mmc = core::areaOf("MMC");
        const text::Date today = text::Date::today();
        mmc.setOrder(1);
        mmc.setScope(today.key(), today.key());
        mmc.goTop();

        kit::Dialog d(QStringLiteral("fManut_MovEstq"));
        d.setTitle(movement_texts::kTitulo);
        kit::BrowseGrid &grid = placeMovementGrid(d, kGrid);

        kit::Edit &dataInicial = d.edit(kDataInicial);
        kit::Edit &dataFinal = d.edit(kDataFinal);
        kit::Edit &codPro = d.edit(kCodPro);
        kit::Edit &descPro = d.edit(kDescPro);
        dataInicial.setDate(today);
        dataFinal.setDate(today);
        codPro.setValue(blanks(kStockCodeWidth));
        descPro.setValue(blanks(50));
        descPro.setEnabled(false);

        dataInicial.onValid([&] { return core::acceptExistingDate(dataInicial); });
        dataFinal.onValid([&] {
            return core::acceptExistingDate(dataFinal) &&
                   core::CHECADATAFINAL(typedDate(dataInicial), typedDate(dataFinal), dataFinal);
        });
        codPro.setSelectAllOnEntry(true);
        codPro.onValid([&] { return PEGA_PROMMOVESTQ(codPro, descPro); });
        auto pickProduct = [&] {
            BUSCA_PRO(QStringLiteral("MMovEstq"), &codPro);
            core::XSETFOCUS(codPro.widget());
        };
        codPro.onKey([&](int key) {
            if (key == kF5)
                pickProduct();
        });

        kit::Button &busca = d.button(kBuscaPro);
        busca.setBitmap(QStringLiteral("BMPBUSCAR"));
        busca.onClick(pickProduct);
        auto filter = [&] { FILTRO_MMOVESTQ(typedDate(dataInicial), typedDate(dataFinal), grid, codPro.value()); };
        kit::Button &filtrar = d.button(kFiltrar);
        filtrar.setBitmap(QStringLiteral("BMPFILTRAR"));
        filtrar.setCaption(QStringLiteral("      Filtrar"));
        filtrar.onClick(filter);
        kit::Button &excluir = d.button(kExcluir);
        excluir.setBitmap(QStringLiteral("BMPEXCLUIR"));
        excluir.setCaption(QStringLiteral("      Excluir e Reverter"));
        excluir.onClick([&] { EXCLUIR_MOVESTQ(grid); });
        kit::Button &fechar = d.button(kFechar);
        fechar.setBitmap(QStringLiteral("BMPFECHAR"));
        fechar.setCaption(QStringLiteral("      Fechar"));
        d.setCloseButton(kFechar);
        d.onInit(filter);
        d.run();
        mmc.clearScope();
    }
    core::engine().closeAll();
}

} // namespace registers
