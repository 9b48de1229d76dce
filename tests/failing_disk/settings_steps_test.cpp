// The workstation's settings saved from their dialogs, opened from the menu: config.ini through
// GRAVARINI (the stock-movement options), the report header lines (CAB) with the printing keys of
// config.ini, the decimal places (CONFIG) and the company data (EMP).
#include "failing_disk.h"

#include "core/company/company_data.h"
#include "core/menu/menu_entries.h"
#include "core/settings/config_ini.h"
#include "utilities/settings/decimal_places.h"
#include "utilities/settings/option_dialogs.h"
#include "utilities/settings/printing_settings.h"

using namespace Qt::StringLiterals;
using namespace failing_disk;
using namespace kit::testing;

namespace {

struct SettingsDialog {
    const char *test; // the test's name
    const char *name;
    const char *menuItem;
    const char *templateName;
    std::function<void(kit::Dialog &)> fill;
    int gravar;
    int fechar;
    QStringList putBackByRename = {};
};

// The dialog from the menu, filled, "Gravar"; "Fechar" when it stays open after a failure.
Step saved(const SettingsDialog &s)
{
    return {s.name,
            [s](UserMessages &m) {
                m.onDialog(QString::fromLatin1(s.templateName), [s](kit::Dialog &d) {
                    s.fill(d);
                    click(d, s.gravar);
                    if (d.isVisible())
                        click(d, s.fechar);
                });
                fromMenu("Utilitários", s.menuItem);
            },
            0, s.putBackByRename};
}

std::vector<SettingsDialog> settingsDialogs()
{
    const utilities::OptionDialog &options = utilities::stockMovementOptions();
    using namespace utilities;
    return {
        {"StockMovementOptionsInConfigIni", "opções de movimentação de estoque (config.ini)",
         "Configurações de Movimentação de Estoque", "fConfig_MovEstq",
         [&options](kit::Dialog &d) {
             for (const YesNoOption &o : options.options) {
                 type(d, o.id, u"S"_s);
                 leave(d);
             }
         },
         options.shape.gravarId, options.shape.fecharId},
        {"ReportHeaderLines",
         "cabeçalho dos relatórios (CAB e config.ini)",
         "Configurações de Impressora/Relatórios",
         "fConfigIMP",
         [](kit::Dialog &d) {
             type(d, printing_ids::kHeaderLines[0], u"Comércio São João Ltda"_s);
             type(d, printing_ids::kHeaderLines[1], u"Rua das Flores, 10 - Centro"_s);
             leave(d);
         },
         printing_ids::kGravar,
         printing_ids::kFechar,
         // (config.ini takes its place inside CAB's unit: a unit that cannot end on a broken disk
         // cannot rename the file back either)
         {u"config.ini"_s}},
        {"DecimalPlaces", "casas decimais (CONFIG)", "Configurações de Casas Decimais", "fConfig_Casas",
         [](kit::Dialog &d) {
             type(d, decimal_ids::kQuantity, u"2"_s);
             type(d, decimal_ids::kCost, u"3"_s);
             leave(d);
         },
         decimal_ids::kGravar, decimal_ids::kFechar},
        {"CompanyData", "dados da empresa (EMP)", "Dados da Empresa", "fDados_EMP",
         [](kit::Dialog &d) {
             type(d, core::company_ids::kNome, u"Comércio São João Ltda"_s);
             type(d, core::company_ids::kCid, u"São Paulo"_s);
             leave(d);
         },
         core::company_ids::kGravar, core::company_ids::kFechar},
    };
}

class SettingsSteps : public FailingDisk, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override
    {
        FailingDisk::SetUp();
        core::CRIAINI();
        // The main window registers "Dados da Empresa" itself (core/menu/main_window_menu.h):
        // here there is none.
        if (!core::hasMenuEntry(u"DADOS_EMP"_s))
            core::registerMenuEntry(u"DADOS_EMP"_s, [](const QStringList &) { core::DADOS_EMP(); });
    }
};

} // namespace

TEST_P(SettingsSteps, SavedFromItsDialog) { sweep(saved(settingsDialogs().at(GetParam()))); }

INSTANTIATE_TEST_SUITE_P(Dialogs, SettingsSteps, ::testing::Range(0, int(settingsDialogs().size())),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(settingsDialogs().at(info.param).test);
                         });
