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

const QString kSaved = QStringLiteral("Dados Alterados com Sucesso");

class PrintingSettings : public utilitytest::Workstation {};

bool portEnabled(kit::Dialog &d) { return d.control(ids::kPort)->isEnabled(); }

} // namespace

TEST_F(PrintingSettings, GravarWritesTheTiKeysTheSettingsAndTheHeaderLines)
{
    Script script;
    script.fileName(QStringLiteral("/srv/logos/empresa.bmp"));
    script.onDialog("fConfigIMP", [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Configuração de Tipo de Impressão"_s);
        EXPECT_EQ(value(d, ids::kMode), u"Gráfica(Jato de Tinta/Laser)"_s);
        EXPECT_EQ(value(d, ids::kPort), "LPT1");
        EXPECT_FALSE(portEnabled(d));
        choose(d, ids::kMode, QStringLiteral("Texto(Matriciais)"));
        EXPECT_TRUE(portEnabled(d));
        choose(d, ids::kPort, QStringLiteral("LPT2"));
        type(d, ids::kLeftMargin, QStringLiteral("1,5"));
        type(d, ids::kTopMargin, QStringLiteral("2"));
        type(d, ids::kPrintLogo, QStringLiteral("s"));
        leave(d);
        EXPECT_EQ(value(d, ids::kPrintLogo), "S");
        click(d, ids::kLogoSearch);
        EXPECT_EQ(value(d, ids::kLogoFile).trimmed(), "/srv/logos/empresa.bmp");
        type(d, ids::kLogoWidth, QStringLiteral("12,5"));
        type(d, ids::kLogoHeight, QStringLiteral("3"));
        type(d, ids::kHeaderLines[0], u"Ferragens São João"_s);
        type(d, ids::kHeaderLines[3], QStringLiteral("Rua das Flores, 10"));
        script.info(kSaved);
        click(d, ids::kGravar);
    });
    utilities::TIPOI();
    EXPECT_TRUE(script.done());

    EXPECT_EQ(ini("TI", "TG"), "T");
    EXPECT_EQ(ini("TI", "PORTA"), "LPT2");
    EXPECT_EQ(ini("TI", "IMPRIMIRI"), "S");
    EXPECT_EQ(ini("TI", "PATHIMAGEM"), "/srv/logos/empresa.bmp");
    EXPECT_EQ(ini("TI", "LIMAGEM"), "12.50");
    EXPECT_EQ(ini("TI", "AIMAGEM"), "3.00");
    EXPECT_EQ(ini("TI", "MARGEME"), "1.50");
    EXPECT_EQ(ini("TI", "MARGEMS"), "2");

    const core::Settings &s = core::amb();
    EXPECT_EQ(s.AMB_TG, "T");
    EXPECT_EQ(s.AMB_PORTA, "LPT2");
    EXPECT_EQ(s.AMB_IMPRIMIRI, "S");
    EXPECT_DOUBLE_EQ(s.AMB_LIMAGEM, 12.5);
    EXPECT_DOUBLE_EQ(s.AMB_AIMAGEM, 3);
    EXPECT_DOUBLE_EQ(s.AMB_MARGEME, 1.5);
    EXPECT_DOUBLE_EQ(s.AMB_MARGEMS, 2);
    EXPECT_EQ(s.AMB_CABEC801.trimmed(), u"Ferragens São João"_s);
    EXPECT_EQ(s.AMB_CABEC804.trimmed(), "Rua das Flores, 10");

    EXPECT_EQ(firstRow("CAB", "CAB_801").trimmed(), u"Ferragens São João"_s);
    EXPECT_EQ(firstRow("CAB", "CAB_802").trimmed(), QString());
    EXPECT_EQ(firstRow("CAB", "CAB_804").trimmed(), "Rua das Flores, 10");
    EXPECT_FALSE(core::engine().isOpen("CAB"));
}

TEST_F(PrintingSettings, TheLogoSwitchTakesOnlySOrNAndACancelledSearchEmptiesTheLogoFile)
{
    core::amb().AMB_PATHIMAGEM = QStringLiteral("/antigo/logo.bmp");
    Script script;
    script.fileName(QString());
    script.onDialog("fConfigIMP", [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, ids::kLogoFile).trimmed(), "/antigo/logo.bmp");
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
    EXPECT_EQ(ini("TI", "IMPRIMIRI"), "N"); // "Fechar" saved nothing
    EXPECT_EQ(core::amb().AMB_PATHIMAGEM, "/antigo/logo.bmp");
}

TEST_F(PrintingSettings, AHeaderRowLockedElsewhereSavesNothingAtAll)
{
    lockFirstRowElsewhere("CAB");
    Script script;
    script.onDialog("fConfigIMP", [&](kit::Dialog &d) {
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
    EXPECT_EQ(ini("TI", "TG"), "G");
    EXPECT_EQ(core::amb().AMB_TG, "G");
    EXPECT_EQ(core::amb().AMB_CABEC801, QString());
}

TEST_F(PrintingSettings, APrinterQueueNamedInConfigIniIsKeptWhenNotChanged)
{
    core::amb().AMB_TG = QStringLiteral("T");
    core::amb().AMB_PORTA = QStringLiteral("/dev/usb/lp0");
    Script script;
    script.onDialog("fConfigIMP", [&](kit::Dialog &d) {
        EXPECT_EQ(value(d, ids::kMode), "Texto(Matriciais)");
        EXPECT_TRUE(portEnabled(d));
        EXPECT_EQ(value(d, ids::kPort), "/dev/usb/lp0");
        choose(d, ids::kMode, u"Gráfica(Jato de Tinta/Laser)"_s);
        EXPECT_FALSE(portEnabled(d));
        script.info(kSaved);
        click(d, ids::kGravar);
    });
    utilities::TIPOI();
    EXPECT_EQ(ini("TI", "TG"), "G");
    EXPECT_EQ(ini("TI", "PORTA"), "/dev/usb/lp0");
    EXPECT_EQ(core::amb().AMB_PORTA, "/dev/usb/lp0");
}
