#include "utilities/settings/option_dialogs.h"

#include "platform/kit/boxes.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/focus.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace utilities {
namespace {

using S = core::Settings;

const QString kGravadas = QStringLiteral("Configurações Gravadas com Sucesso !");

} // namespace

const OptionDialog &stockMovementOptions()
{
    static const OptionDialog d{{QStringLiteral("fConfig_MovEstq"), u"Configurações de Movimentação de Estoque"_s, 4514,
                                 u"Configurações de Movimentação de Estoque"_s, 4517, 4518},
                                "MMC",
                                {{4516, "CODBAR", "AMB_MMCCODBAR", &S::AMB_MMCCODBAR},
                                 {4877, "RELMOVQ", "AMB_RELMOVQ", &S::AMB_RELMOVQ},
                                 {4942, "MMCGPVM", "AMB_MMCGPVM", &S::AMB_MMCGPVM}},
                                u"Configurações Alteradas com Sucesso !"_s};
    return d;
}

const OptionDialog &purchaseOrderOptions()
{
    static const OptionDialog d{{QStringLiteral("fConfig_PDC"), u"Configuração de Pedido de Compra de Fornecedores"_s,
                                 4737, u"Configurações do Pedido de Compra de Fornecedores"_s, 4746, 4747},
                                "CONFIGPDC",
                                {{4739, "OBSPDC", "AMB_OBSPDC", &S::AMB_OBSPDC},
                                 {4741, "FOCOCODBARPDC", "AMB_FOCOCODBARPDC", &S::AMB_FOCOCODBARPDC},
                                 {4743, "CODBARGDIRETOPDC", "AMB_CODBARGDIRETOPDC", &S::AMB_CODBARGDIRETOPDC},
                                 {4745, "TOTQUANTPDC", "AMB_TOTQUANTPDC", &S::AMB_TOTQUANTPDC}},
                                u"Configurações Gravadas com Sucesso !"_s};
    return d;
}

const OptionDialog &startUpOptions()
{
    static const OptionDialog d{{QStringLiteral("fConfig_INI"), u"Configurações de Inicliazação do Sistema"_s, 4980,
                                 u"Configurações de Inicialização do Sistema"_s, 4983, 4984},
                                "INICIALIZACAO",
                                {{4982, "MOSTRARNVERSAO", "AMB_MOSTRARNVERSAO", &S::AMB_MOSTRARNVERSAO}},
                                u"Configurações Gravadas com Sucesso !"_s};
    return d;
}

bool saveOptions(const OptionDialog &dialog, const QStringList &values)
{
    IniWrites ini;
    for (std::size_t i = 0; i < dialog.options.size(); ++i) {
        const YesNoOption &o = dialog.options[i];
        ini.write(QString::fromLatin1(dialog.section), QString::fromLatin1(o.key), values.value(int(i)),
                  QString::fromLatin1(o.member));
    }
    if (!ini.report())
        return false;
    kit::msgInfo(dialog.savedText, u"Informação"_s);
    return true;
}

void runOptionDialog(const OptionDialog &description)
{
    kit::Dialog dialog(description.shape.templateName);
    for (const YesNoOption &o : description.options)
        bindYesNo(dialog.edit(o.id), core::amb().*o.setting);
    shapeSettingsDialog(dialog, description.shape, [&dialog, &description] {
        QStringList values;
        for (const YesNoOption &o : description.options)
            values << dialog.edit(o.id).value();
        return saveOptions(description, values);
    });
    dialog.onInit(
        [&dialog, &description] { kit::setFocusLater(dialog.edit(description.options.front().id).widget()); });
    runSettingsDialog(dialog);
}

} // namespace utilities
