// The six configuration dialogs through their templates: decimal places (CONFIG.DBF and the
// masks), the yes/no option dialogs, the main screen and the product look-up (config.ini).
#include "workstation_fixture.h"

#include "utilities/settings/decimal_places.h"
#include "utilities/settings/lookup_settings.h"
#include "utilities/settings/main_screen_settings.h"
#include "utilities/settings/option_dialogs.h"

#include "platform/kit/controls/button.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <QAbstractButton>

using namespace Qt::StringLiterals;

using namespace kit::testing;
using kit::BoxKind;

namespace {

const QString kInformacao = u"Informação"_s;
const QString kGravadas = QStringLiteral("Configurações Gravadas com Sucesso !");

class ConfigDialogs : public utilitytest::Workstation {};

} // namespace

// Each typed value is checked when the field is left. A refused value keeps the focus on its own
// field, and an accepted one lets the focus move on. After "Gravar", both the CON row and the
// masks in core::amb() carry the new places without a restart.
TEST_F(ConfigDialogs, DecimalPlacesAcceptOnlyTheirRangesAndASaveChangesTheMasksAtOnce)
{
    namespace ids = utilities::decimal_ids;
    // One typed value: the field it goes into, the text typed, and whether leaving the field is
    // allowed afterwards.
    struct Case {
        int id;
        const char *typed;
        bool accepted;
    };
    // The cases run in order on the same open dialog, so the last accepted value of each field is
    // the one saved: quantity 0, sale price 4, cost 3.
    const std::vector<Case> cases{
        {ids::kQuantity, "4", false},  {ids::kQuantity, "0", true},   {ids::kSalePrice, "0", false},
        {ids::kSalePrice, "1", false}, {ids::kSalePrice, "5", false}, {ids::kSalePrice, "4", true},
        {ids::kCost, "1", false},      {ids::kCost, "5", false},      {ids::kCost, "3", true},
    };
    Script script;
    script.onDialog(u"fConfig_Casas"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Configurações de Casas Decimais"_s);
        // The dialog opens showing the places already stored: 3 for quantity and 2 for sale price.
        EXPECT_EQ(value(d, ids::kQuantity), u"3"_s);
        EXPECT_EQ(value(d, ids::kSalePrice), u"2"_s);
        for (const Case &c : cases) {
            type(d, c.id, QString::fromLatin1(c.typed));
            leave(d);
            // Focus staying on the field must match a refusal exactly. For example, quantity "4"
            // must keep the focus, and quantity "0" must let it go.
            EXPECT_EQ(focusedId(d) == c.id, !c.accepted) << c.id << " " << c.typed;
        }
        // The success box is announced before the click, because it appears while "Gravar" is
        // handled.
        script.info(kGravadas, kInformacao);
        click(d, ids::kGravar);
    });
    utilities::CONFIG_CASAS();
    // done() holds only if every dialog and box the script expected was met.
    EXPECT_TRUE(script.done());
    EXPECT_EQ(firstRow("CON", "CasasQ").trimmed(), u"0"_s);
    EXPECT_EQ(firstRow("CON", "CasasPV").trimmed(), u"4"_s);
    EXPECT_EQ(firstRow("CON", "CasasPC").trimmed(), u"3"_s);
    // The settings are read back from memory, so the save must also have refreshed them, not only
    // the table.
    const core::Settings &s = core::amb();
    EXPECT_EQ(s.AMB_CASASQ, 0);
    EXPECT_EQ(s.AMB_CASASPV, 4);
    EXPECT_EQ(s.AMB_CASASPC, 3);
    // With 0 places the quantity mask has no decimal part. Compare "@E 999,999.999" for the 3
    // places kept in the locked case below.
    EXPECT_EQ(s.AMB_PICTUREQ11, u"@E 999,999,999"_s);
    EXPECT_EQ(s.AMB_PICTUREPV09, u"@E 9999.9999"_s);
    EXPECT_EQ(s.AMB_PICTUREPC09, u"@E 9,999.999"_s);
    // The dialog closes CON again after saving.
    EXPECT_FALSE(core::engine().isOpen("CON"));
}

// While CON's first row is held elsewhere, "Gravar" shows a Stop box, the dialog stays open, and
// the table, the places and the mask all keep 3.
TEST_F(ConfigDialogs, DecimalPlacesLockedElsewhereChangeNothing)
{
    namespace ids = utilities::decimal_ids;
    lockFirstRowElsewhere("CON");
    Script script;
    script.onDialog(u"fConfig_Casas"_s, [&](kit::Dialog &d) {
        // This value is typed but never reaches CON or the settings.
        type(d, ids::kQuantity, QStringLiteral("1"));
        script.box(BoxKind::Stop,
                   u"As configurações de casas decimais estão em uso em outro computador e não "
                   "foram gravadas. Tente novamente."_s,
                   u"Atenção"_s);
        click(d, ids::kGravar);
        // A failed save leaves the dialog open; "Fechar" then closes it without saving.
        EXPECT_FALSE(d.isClosing());
        click(d, ids::kFechar);
    });
    utilities::CONFIG_CASAS();
    EXPECT_EQ(core::amb().AMB_CASASQ, 3);
    EXPECT_EQ(core::amb().AMB_PICTUREQ11, u"@E 999,999.999"_s);
    EXPECT_EQ(firstRow("CON", "CasasQ").trimmed(), u"3"_s);
}

// In each of the three option dialogs, every option refuses "x" and takes a lowercase s or n,
// which is shown in upper case. The new letters then reach the dialog's own config.ini section and
// the settings in memory.
TEST_F(ConfigDialogs, YesNoOptionsAreTypedInUpperCaseRefuseOtherLettersAndReachConfigIni)
{
    using utilities::OptionDialog;
    struct Case {
        // dialog gives the options and the template shape; run opens it; section names where its
        // keys go in config.ini.
        const OptionDialog &dialog;
        void (*run)();
        const char *section;
    };
    const std::vector<Case> cases{
        {utilities::stockMovementOptions(), utilities::CONFIG_MMC, "MMC"},
        {utilities::purchaseOrderOptions(), utilities::CONFIG_PDC, "CONFIGPDC"},
        {utilities::startUpOptions(), utilities::CONFIG_INI, "INICIALIZACAO"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.section);
        // Every option starts from its setting; each is turned to the other letter.
        QStringList expected;
        Script script;
        script.onDialog(c.dialog.shape.templateName, [&](kit::Dialog &d) {
            EXPECT_EQ(d.windowTitle(), c.dialog.shape.caption);
            EXPECT_EQ(value(d, c.dialog.shape.titleId), c.dialog.shape.titleText);
            for (const utilities::YesNoOption &o : c.dialog.options) {
                // o.setting points to the member of core::Settings that the option shows and
                // saves.
                const QString before = core::amb().*o.setting;
                EXPECT_EQ(value(d, o.id), before);
                type(d, o.id, QStringLiteral("x"));
                leave(d);
                EXPECT_EQ(focusedId(d), o.id) << "refused: " << o.key;
                // The letter is flipped and typed in lowercase. A setting of "S" gets "n", and any
                // other value gets "s". For example, "N" becomes "s", which is then shown as "S".
                const QString other = before == QLatin1String("S") ? QStringLiteral("n") : QStringLiteral("s");
                type(d, o.id, other);
                leave(d);
                EXPECT_EQ(value(d, o.id), other.toUpper());
                expected << other.toUpper();
            }
            // Each option dialog has its own success text, so kGravadas is not used here.
            script.info(c.dialog.savedText, kInformacao);
            click(d, c.dialog.shape.gravarId);
        });
        c.run();
        EXPECT_TRUE(script.done());
        for (std::size_t i = 0; i < c.dialog.options.size(); ++i) {
            const utilities::YesNoOption &o = c.dialog.options[i];
            // QStringList::value gives an empty string for a missing index, so a short list fails
            // the comparison instead of reading out of range.
            EXPECT_EQ(ini(c.section, o.key), expected.value(int(i))) << o.key;
            EXPECT_EQ(core::amb().*o.setting, expected.value(int(i))) << o.key;
        }
    }
}

// The number fields and the search button are enabled only while "Logotipo" is chosen. The logo
// file field stays disabled throughout and is filled only by the search.
TEST_F(ConfigDialogs, MainScreenEnablesTheLogoControlsOnlyForALogoAndSavesWholeNumbers)
{
    namespace ids = utilities::main_screen_ids;
    Script script;
    // This is the path the file chooser hands back when the search button is clicked.
    script.fileName(QStringLiteral("/srv/logos/principal.bmp"));
    script.onDialog(u"fConfig_Principal"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, ids::kShows), u"Dados da Empresa"_s);
        EXPECT_FALSE(d.edit(ids::kLogoFile).isEnabled());
        for (int id : ids::kNumbers)
            EXPECT_FALSE(d.edit(id).isEnabled()) << id;
        EXPECT_FALSE(d.control(ids::kLogoSearch)->isEnabled());
        EXPECT_EQ(value(d, ids::kNumbers[0]).trimmed(), u"200"_s);

        choose(d, ids::kShows, QStringLiteral("Logotipo"));
        for (int id : ids::kNumbers)
            EXPECT_TRUE(d.edit(id).isEnabled()) << id;
        EXPECT_TRUE(d.control(ids::kLogoSearch)->isEnabled());
        EXPECT_FALSE(d.edit(ids::kLogoFile).isEnabled());
        click(d, ids::kLogoSearch);
        EXPECT_EQ(value(d, ids::kLogoFile).trimmed(), u"/srv/logos/principal.bmp"_s);
        // Only the first and fourth numbers are typed. The other two are saved as they opened,
        // which is why AIMAGEM is 200 and MSPRI is 100 below.
        type(d, ids::kNumbers[0], QStringLiteral("640"));
        type(d, ids::kNumbers[3], QStringLiteral("12"));
        script.info(u"Dados Alterados com Sucesso, para que as novas configurações façam efeito "
                    "é necessário reiniciar o programa."_s,
                    kInformacao);
        click(d, ids::kGravar);
    });
    utilities::CONFIG_PRINCIPAL();
    EXPECT_TRUE(script.done());
    // "L" is stored for the logo choice and "D" for the firm's data.
    EXPECT_EQ(ini("PRINCIPAL", "LD"), u"L"_s);
    EXPECT_EQ(ini("PRINCIPAL", "PATHIMAGEM"), u"/srv/logos/principal.bmp"_s);
    EXPECT_EQ(ini("PRINCIPAL", "LIMAGEM"), u"640"_s);
    EXPECT_EQ(ini("PRINCIPAL", "AIMAGEM"), u"200"_s);
    EXPECT_EQ(ini("PRINCIPAL", "MSPRI"), u"100"_s);
    EXPECT_EQ(ini("PRINCIPAL", "MEPRI"), u"12"_s);
    EXPECT_EQ(core::amb().AMB_LD, u"L"_s);
    // The numbers are held as doubles in memory but written to config.ini as whole numbers.
    EXPECT_DOUBLE_EQ(core::amb().AMB_PRILIMAGEM, 640);
    EXPECT_DOUBLE_EQ(core::amb().AMB_PRIME, 12);
}

TEST_F(ConfigDialogs, ChoosingTheFirmsDataKeepsTheLogoFileAsItIs)
{
    namespace ids = utilities::main_screen_ids;
    // Starting from a logo makes the dialog open on "Logotipo" with a stored path to keep.
    core::amb().AMB_LD = QStringLiteral("L");
    core::amb().AMB_PRIPATHIMAGEM = QStringLiteral("/srv/logos/antigo.bmp");
    Script script;
    script.onDialog(u"fConfig_Principal"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, ids::kShows), u"Logotipo"_s);
        choose(d, ids::kShows, QStringLiteral("Dados da Empresa"));
        EXPECT_FALSE(d.control(ids::kLogoSearch)->isEnabled());
        EXPECT_FALSE(d.edit(ids::kNumbers[2]).isEnabled());
        script.info(u"Dados Alterados com Sucesso, para que as novas configurações façam efeito "
                    "é necessário reiniciar o programa."_s,
                    kInformacao);
        click(d, ids::kGravar);
    });
    utilities::CONFIG_PRINCIPAL();
    EXPECT_EQ(ini("PRINCIPAL", "LD"), u"D"_s);
    // Switching away from the logo disables its controls but does not clear the stored path.
    EXPECT_EQ(ini("PRINCIPAL", "PATHIMAGEM"), u"/srv/logos/antigo.bmp"_s);
}

TEST_F(ConfigDialogs, ProductLookUpShowsAnUnknownFieldAsPalavraChaveAndSavesItAsChave)
{
    namespace ids = utilities::lookup_ids;
    core::amb().AMB_F12CAMPOPADRAO = QStringLiteral("Fabricante");
    // A lowercase "s" leaves the quantity check unchecked, so it opens as "N".
    core::amb().AMB_F12QUANT = QStringLiteral("s"); // only exactly "S" starts checked
    Script script;
    script.onDialog(u"fConfig_F12"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Configurações de Consulta F12 / Busca de Produtos"_s);
        EXPECT_EQ(value(d, ids::kSearchField), u"Palavra Chave"_s);
        EXPECT_EQ(value(d, ids::kCost), u"S"_s);
        EXPECT_EQ(value(d, ids::kQuantity), u"N"_s);
        // Each click toggles its check: cost goes from S to N, and quantity from N to S.
        click(d, ids::kCost);
        click(d, ids::kQuantity);
        script.info(kGravadas, kInformacao);
        click(d, ids::kGravar);
    });
    utilities::CONFIG_F12();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(ini("CONFIGF12", "F12PCUSTO"), u"N"_s);
    EXPECT_EQ(ini("CONFIGF12", "F12QUANT"), u"S"_s);
    // The untouched checks are saved with their starting "S".
    EXPECT_EQ(ini("CONFIGF12", "F12REFER"), u"S"_s);
    EXPECT_EQ(ini("CONFIGF12", "F12MARGEM"), u"S"_s);
    // "Fabricante" is not one of the list's values, so it opened as "Palavra Chave" and is saved
    // as that entry's value "Chave".
    EXPECT_EQ(ini("CONFIGF12", "F12CAMPOPADRAO"), u"Chave"_s);
    EXPECT_EQ(core::amb().AMB_F12CAMPOPADRAO, u"Chave"_s);
    EXPECT_EQ(core::amb().AMB_F12PCUSTO, u"N"_s);
}

// Each list caption is saved as its short value, for example "Código de Barras" as "CodBar".
TEST_F(ConfigDialogs, ProductLookUpListMapsEachEntryToItsStoredValue)
{
    namespace ids = utilities::lookup_ids;
    const std::vector<std::pair<QString, QString>> entries{
        {u"Código"_s, u"Cod"_s},       {u"Descrição"_s, u"Desc"_s},  {u"Código de Barras"_s, u"CodBar"_s},
        {u"Referência"_s, u"Refer"_s}, {u"Observações"_s, u"Obs"_s}, {QStringLiteral("Palavra Chave"), u"Chave"_s}};
    for (const auto &[caption, stored] : entries) {
        SCOPED_TRACE(stored.toStdString());
        core::amb().AMB_F12CAMPOPADRAO = stored;
        Script script;
        script.onDialog(u"fConfig_F12"_s, [&](kit::Dialog &d) {
            EXPECT_EQ(value(d, ids::kSearchField), caption);
            choose(d, ids::kSearchField,
                   caption == QLatin1String("Palavra Chave") ? u"Código"_s : QStringLiteral("Palavra Chave"));
            choose(d, ids::kSearchField, caption);
            script.info(kGravadas, kInformacao);
            click(d, ids::kGravar);
        });
        utilities::CONFIG_F12();
        EXPECT_EQ(ini("CONFIGF12", "F12CAMPOPADRAO"), stored);
    }
}

// When config.ini refuses the write, the option dialog shows a Stop box instead of its success
// text and stays open until "Fechar".
TEST_F(ConfigDialogs, AConfigIniThatDoesNotTakeTheOptionsIsToldAndTheDialogStaysOpen)
{
    makeConfigIniUnwritable();
    const utilities::OptionDialog &mmc = utilities::stockMovementOptions();
    Script script;
    script.onDialog(mmc.shape.templateName, [&](kit::Dialog &d) {
        script.box(BoxKind::Stop,
                   u"Não foi possível gravar as configurações no arquivo config.ini: elas valem "
                   "somente até o programa ser fechado. Verifique se a pasta do programa permite "
                   "alterar os arquivos."_s,
                   u"Atenção"_s);
        click(d, mmc.shape.gravarId);
        EXPECT_FALSE(d.isClosing());
        click(d, mmc.shape.fecharId);
    });
    utilities::CONFIG_MMC();
    EXPECT_TRUE(script.done());
}
