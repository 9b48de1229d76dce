#include "utilities/settings/option_dialogs.h"

#include "platform/kit/boxes.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/focus.h"

#include <QLineEdit>

namespace utilities {
namespace {

using S = core::Settings;

const QString kGravadas = QStringLiteral("Configurações Gravadas com Sucesso !");

} // namespace

const OptionDialog &stockMovementOptions()
{
    static const OptionDialog d{
        {QStringLiteral("fConfig_MovEstq"), QString::fromUtf8("Configurações de Movimentação de Estoque"), 4514,
         QString::fromUtf8("Configurações de Movimentação de Estoque"), 4517, 4518},
        "MMC",
        {{4516, "CODBAR", "AMB_MMCCODBAR", &S::AMB_MMCCODBAR},
         {4877, "RELMOVQ", "AMB_RELMOVQ", &S::AMB_RELMOVQ},
         {4942, "MMCGPVM", "AMB_MMCGPVM", &S::AMB_MMCGPVM}},
        QString::fromUtf8("Configurações Alteradas com Sucesso !")};
    return d;
}

const OptionDialog &purchaseOrderOptions()
{
    static const OptionDialog d{
        {QStringLiteral("fConfig_PDC"), QString::fromUtf8("Configuração de Pedido de Compra de Fornecedores"), 4737,
         QString::fromUtf8("Configurações do Pedido de Compra de Fornecedores"), 4746, 4747},
        "CONFIGPDC",
        {{4739, "OBSPDC", "AMB_OBSPDC", &S::AMB_OBSPDC},
         {4741, "FOCOCODBARPDC", "AMB_FOCOCODBARPDC", &S::AMB_FOCOCODBARPDC},
         {4743, "CODBARGDIRETOPDC", "AMB_CODBARGDIRETOPDC", &S::AMB_CODBARGDIRETOPDC},
         {4745, "TOTQUANTPDC", "AMB_TOTQUANTPDC", &S::AMB_TOTQUANTPDC}},
        QString::fromUtf8("Configurações Gravadas com Sucesso !")};
    return d;
}

const OptionDialog &startUpOptions()
{
    static const OptionDialog d{
        {QStringLiteral("fConfig_INI"), QString::fromUtf8("Configurações de Inicliazação do Sistema"), 4980,
         QString::fromUtf8("Configurações de Inicialização do Sistema"), 4983, 4984},
        "INICIALIZACAO",
        {{4982, "MOSTRARNVERSAO", "AMB_MOSTRARNVERSAO", &S::AMB_MOSTRARNVERSAO}},
        QString::fromUtf8("Configurações Gravadas com Sucesso !")};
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
    kit::msgInfo(dialog.savedText, QString::fromUtf8("Informação"));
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
    dialog.onInit([&dialog, &description] {
        kit::setFocusLater(dialog.edit(description.options.front().id).widget());
    });
    runSettingsDialog(dialog);
}

} // namespace utilities
