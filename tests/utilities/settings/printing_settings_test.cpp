// The printing dialog through its template: what "Gravar" writes to config.ini and CAB00, the port
// list that follows the print mode, the logo switch, and a header row locked elsewhere.
#include "workstation_fixture.h"

#include "utilities/settings/printing_settings.h"

#include "platform/kit/dialog/dialog.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include "platform/kit/controls/edit.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

using namespace kit::testing;
using kit::BoxKind;
namespace ids = utilities::printing_ids;

namespace {

// The success box is expected by its text only, without naming a caption.
const QString kSaved = QStringLiteral("Dados Alterados com Sucesso");

class PrintingSettings : public utilitytest::Workstation {};

// The port list is enabled only in text (dot-matrix) mode.
bool portEnabled(kit::Dialog &d) { return d.control(ids::kPort)->isEnabled(); }

} // namespace

// Comma decimals are written to config.ini with a point and two places: "1,5" becomes "1.50",
// "12,5" becomes "12.50" and "3" becomes "3.00". The header lines go both to the settings and to
// CAB's first row.
TEST_F(PrintingSettings, GravarWritesTheTiKeysTheSettingsAndTheHeaderLines)
{
    Script script;
    script.fileName(QStringLiteral("/srv/logos/empresa.bmp"));
    script.onDialog(u"fConfigIMP"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Configuração de Tipo de Impressão"_s);
        EXPECT_EQ(value(d, ids::kMode), u"Gráfica(Jato de Tinta/Laser)"_s);
        EXPECT_EQ(value(d, ids::kPort), u"LPT1"_s);
        EXPECT_FALSE(portEnabled(d));
        choose(d, ids::kMode, QStringLiteral("Texto(Matriciais)"));
        EXPECT_TRUE(portEnabled(d));
        choose(d, ids::kPort, QStringLiteral("LPT2"));
        type(d, ids::kLeftMargin, QStringLiteral("1,5"));
        type(d, ids::kTopMargin, QStringLiteral("2"));
        // The logo switch takes a lowercase "s" and shows "S" once the field is left.
        type(d, ids::kPrintLogo, QStringLiteral("s"));
        leave(d);
        EXPECT_EQ(value(d, ids::kPrintLogo), u"S"_s);
        click(d, ids::kLogoSearch);
        EXPECT_EQ(value(d, ids::kLogoFile).trimmed(), u"/srv/logos/empresa.bmp"_s);
        type(d, ids::kLogoWidth, QStringLiteral("12,5"));
        type(d, ids::kLogoHeight, QStringLiteral("3"));
        type(d, ids::kHeaderLines[0], u"Ferragens São João"_s);
        type(d, ids::kHeaderLines[3], QStringLiteral("Rua das Flores, 10"));
        script.info(kSaved);
        click(d, ids::kGravar);
    });
    utilities::TIPOI();
    EXPECT_TRUE(script.done());

    // "T" is stored for text mode and "G" for graphic mode.
    EXPECT_EQ(ini("TI", "TG"), u"T"_s);
    EXPECT_EQ(ini("TI", "PORTA"), u"LPT2"_s);
    EXPECT_EQ(ini("TI", "IMPRIMIRI"), u"S"_s);
    EXPECT_EQ(ini("TI", "PATHIMAGEM"), u"/srv/logos/empresa.bmp"_s);
    EXPECT_EQ(ini("TI", "LIMAGEM"), u"12.50"_s);
    EXPECT_EQ(ini("TI", "AIMAGEM"), u"3.00"_s);
    EXPECT_EQ(ini("TI", "MARGEME"), u"1.50"_s);
    // The top margin is written as typed, "2", not with two places like the others.
    EXPECT_EQ(ini("TI", "MARGEMS"), u"2"_s);

    const core::Settings &s = core::amb();
    EXPECT_EQ(s.AMB_TG, u"T"_s);
    EXPECT_EQ(s.AMB_PORTA, u"LPT2"_s);
    EXPECT_EQ(s.AMB_IMPRIMIRI, u"S"_s);
    EXPECT_DOUBLE_EQ(s.AMB_LIMAGEM, 12.5);
    EXPECT_DOUBLE_EQ(s.AMB_AIMAGEM, 3);
    EXPECT_DOUBLE_EQ(s.AMB_MARGEME, 1.5);
    EXPECT_DOUBLE_EQ(s.AMB_MARGEMS, 2);
    EXPECT_EQ(s.AMB_CABEC801.trimmed(), u"Ferragens São João"_s);
    EXPECT_EQ(s.AMB_CABEC804.trimmed(), u"Rua das Flores, 10"_s);

    EXPECT_EQ(firstRow("CAB", "CAB_801").trimmed(), u"Ferragens São João"_s);
    // A header line left blank is saved empty.
    EXPECT_EQ(firstRow("CAB", "CAB_802").trimmed(), QString());
    EXPECT_EQ(firstRow("CAB", "CAB_804").trimmed(), u"Rua das Flores, 10"_s);
    // The dialog closes CAB again after writing the header row.
    EXPECT_FALSE(core::engine().isOpen("CAB"));
}

// The logo switch refuses a blank and any letter other than S or N. A search that returns no file
// empties the logo field, but "Fechar" keeps the stored path.
TEST_F(PrintingSettings, TheLogoSwitchTakesOnlySOrNAndACancelledSearchEmptiesTheLogoFile)
{
    core::amb().AMB_PATHIMAGEM = QStringLiteral("/antigo/logo.bmp");
    Script script;
    // The chooser returns an empty name, as when it is cancelled.
    script.fileName(QString());
    script.onDialog(u"fConfigIMP"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, ids::kLogoFile).trimmed(), u"/antigo/logo.bmp"_s);
        EXPECT_FALSE(d.edit(ids::kLogoFile).isEnabled()) << "the logo file is filled only by the search button";
        for (const QString &refused : {QStringLiteral(" "), QStringLiteral("x")}) {
            type(d, ids::kPrintLogo, refused);
            leave(d);
            EXPECT_EQ(focusedId(d), ids::kPrintLogo) << refused.toStdString();
        }
        type(d, ids::kPrintLogo, QStringLiteral("n"));
        leave(d);
        EXPECT_NE(focusedId(d), ids::kPrintLogo);
        click(d, ids::kLogoSearch);
        EXPECT_EQ(value(d, ids::kLogoFile).trimmed(), QString());
        click(d, ids::kFechar);
    });
    utilities::TIPOI();
    EXPECT_EQ(ini("TI", "IMPRIMIRI"), u"N"_s); // "Fechar" saved nothing
    EXPECT_EQ(core::amb().AMB_PATHIMAGEM, u"/antigo/logo.bmp"_s);
}

// With CAB's first row held elsewhere, "Gravar" shows a Stop box and saves nothing, neither the
// mode in config.ini nor the header lines.
TEST_F(PrintingSettings, AHeaderRowLockedElsewhereSavesNothingAtAll)
{
    lockFirstRowElsewhere("CAB");
    Script script;
    script.onDialog(u"fConfigIMP"_s, [&](kit::Dialog &d) {
        choose(d, ids::kMode, QStringLiteral("Texto(Matriciais)"));
        type(d, ids::kHeaderLines[0], QStringLiteral("Perdida"));
        script.box(BoxKind::Stop,
                   u"As linhas do cabeçalho dos relatórios estão em uso em outro computador e as "
                   "configurações não foram gravadas. Tente novamente."_s,
                   u"Atenção"_s);
        click(d, ids::kGravar);
        EXPECT_FALSE(d.isClosing()) << "the dialog stays open with what was typed";
        click(d, ids::kFechar);
    });
    utilities::TIPOI();
    EXPECT_EQ(ini("TI", "TG"), u"G"_s);
    EXPECT_EQ(core::amb().AMB_TG, u"G"_s);
    EXPECT_EQ(core::amb().AMB_CABEC801, QString());
}

// A port that is not one of the listed LPT entries is shown as it is. It is saved unchanged even
// after switching to graphic mode, which disables the port list.
TEST_F(PrintingSettings, APrinterQueueNamedInConfigIniIsKeptWhenNotChanged)
{
    core::amb().AMB_TG = QStringLiteral("T");
    core::amb().AMB_PORTA = QStringLiteral("/dev/usb/lp0");
    Script script;
    script.onDialog(u"fConfigIMP"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, ids::kMode), u"Texto(Matriciais)"_s);
        EXPECT_TRUE(portEnabled(d));
        EXPECT_EQ(value(d, ids::kPort), u"/dev/usb/lp0"_s);
        choose(d, ids::kMode, u"Gráfica(Jato de Tinta/Laser)"_s);
        EXPECT_FALSE(portEnabled(d));
        script.info(kSaved);
        click(d, ids::kGravar);
    });
    utilities::TIPOI();
    EXPECT_EQ(ini("TI", "TG"), u"G"_s);
    EXPECT_EQ(ini("TI", "PORTA"), u"/dev/usb/lp0"_s);
    EXPECT_EQ(core::amb().AMB_PORTA, u"/dev/usb/lp0"_s);
}
