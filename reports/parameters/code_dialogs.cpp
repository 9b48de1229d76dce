// The dialogs that name one register entry: the six code-and-period dialogs and the two one-group
// dialogs, one routine over a table of their differences.
#include "reports/parameters/parameter_dialogs.h"

#include "reports/layer/destination_dialog.h"
#include "reports/parameters/code_pickers.h"
#include "reports/parameters/code_validators.h"
#include "reports/parameters/dialog_frame.h"

#include "core/records/dialog_routines.h"
#include "core/startup/screen_fonts.h"
#include "core/tables/engine_instance.h"
#include "core/tables/open_files.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVariantList>

namespace reports {

namespace {

using kit::BoxKind;
constexpr int kF5 = 116;

struct CodeDialog {
    const char *name; // system name, also the caller tag handed to the picker
    const char *templateName;
    const char16_t *title;
    CodeRegisterKind reg;
    int typedWidth;                                        // characters the empty code field takes
    int code, desc, start, end, search, confirmar, fechar; // ids; start and end 0 without a period
    int titleLabel;                                        // a label repeating the title, or 0
    const char *picker;
    bool f5;
    BoxKind blankKind;
    const char16_t *blankText;
    const char16_t *blankTitle;
};

constexpr CodeRegisterKind Pro = CodeRegisterKind::Pro, Grp = CodeRegisterKind::Grp, Grf = CodeRegisterKind::Grf,
                           For = CodeRegisterKind::For, Tis = CodeRegisterKind::Tis, Usu = CodeRegisterKind::Usu;
constexpr BoxKind Info = BoxKind::Information, Alert = BoxKind::Alert;

// clang-format off
const CodeDialog kDatasPro{"TELA_DATASPRO", "fDatas_Pro", u"Produto / Datas", Pro, 10,
                           4202, 4203, 4208, 4235, 4204, 4236, 4237, 0, "BUSCA_PRO", false,
                           Info, u"O Código do Produto precisa ser Preenchido", u"Informação"};
const CodeDialog kDatasGrp{"TELA_DATASGRP", "fDatas_GRP", u"Grupo de Produtos / Datas", Grp, 4,
                           4240, 4244, 4248, 4250, 4246, 4251, 4252, 0, "BUSCA_GRP", true,
                           Info, u"O Código do Grupo de Produtos precisa ser Preenchido", u"Informação"};
const CodeDialog kDatasGrf{"TELA_DATASGRF", "fDatas_GRF", u"Grupo de Fornecedores / Datas", Grf, 6,
                           4857, 4858, 4861, 4863, 4859, 4864, 4865, 0, "BUSCA_GRF", true,
                           Info, u"O Código do Grupo de Fornecedores precisa ser Preenchido", u"Informações"};
const CodeDialog kDatasFor{"TELA_DATASFOR", "fDatas_FOR", u"Fornecedor / Datas", For, 6,
                           4867, 4868, 4871, 4873, 4869, 4874, 4875, 0, "BUSCA_FOR", true,
                           Info, u"O Código do Fornecedor precisa ser Preenchido", u"Informações"};
const CodeDialog kDatasTis{"TELA_DATASTIS", "fDatas_TIS", u"Tipo de Saídas / Datas", Tis, 6,
                           4255, 4256, 4259, 4261, 4257, 4262, 4263, 0, "BUSCA_TIS", true,
                           Info, u"O código do tipo de saídas precisa ser preenchido.", u"Informações"};
const CodeDialog kDatasUsu{"TELA_DATASUSU", "fDatas_USU", u"Usuários / Datas", Usu, 4,
                           4965, 4967, 4970, 4972, 4968, 4973, 4974, 0, "BUSCA_USU", true,
                           Alert, u"O Código do Usuário precisa ser Preenchido", u"Informação"};
const CodeDialog kPegaGrp{"TELA_PEGAGRP", "fTela_PegaGRP", u"Escolha um Grupo de Produtos", Grp, 4,
                          4184, 4185, 0, 0, 4186, 4187, 4188, 4181, "BUSCA_GRP", true,
                          Info, u"O Código do Grupo de Produtos precisa ser Preenchido", u"Informação"};
const CodeDialog kPegaGrf{"TELA_PEGAGRF", "fTela_PegaGRF", u"Escolha um Grupo de Fornecedores", Grf, 4,
                          4958, 4960, 0, 0, 4963, 4961, 4962, 0, "BUSCA_GRF", true,
                          Alert, u"O Código do Grupo de Fornecedores precisa ser Preenchido", u"Informação"};
// clang-format on

void runCodeDialog(const CodeDialog &def, const QString &key)
{
    const CodeRegister &reg = codeRegister(def.reg);
    const bool period = def.start != 0;
    core::OPEN_FILES({QString::fromLatin1(reg.alias)});
    {
        kit::Dialog d(QString::fromLatin1(def.templateName));
        frameDialog(d, QString::fromUtf16(def.title), def.confirmar, def.fechar);
        if (def.titleLabel) {
            d.label(def.titleLabel).widget()->setFont(core::OFONTETITULO());
            d.label(def.titleLabel).setText(QString::fromUtf16(def.title));
        }
        kit::Edit &code = d.edit(def.code);
        kit::Edit &desc = d.edit(def.desc);
        code.setValue(QString(def.typedWidth, u' '));
        desc.setValue(QString(50, u' '));
        desc.setEnabled(false);
        code.onValid([&] { return PEGA_CODIGO(reg, code, desc); });

        kit::Edit *start = period ? &d.edit(def.start) : nullptr;
        kit::Edit *end = period ? &d.edit(def.end) : nullptr;
        if (period) {
            setUpDateField(*start);
            setUpDateField(*end);
            // Only leaving the start date compares the two; the end date has no check of its own.
            start->onValid([start, end] {
                return acceptDate(*start) && core::CHECADATAFINAL(typedDate(*start), typedDate(*end), *end);
            });
            end->onValid([end] { return acceptDate(*end); });
        }

        const auto pick = [&] {
            runCodePicker(QString::fromLatin1(def.picker), QString::fromLatin1(def.name), code);
            core::XSETFOCUS(code.widget());
        };
        setUpSearchButton(d, def.search);
        d.button(def.search).onClick(pick);
        if (def.f5)
            code.onKey([&](int virtualKey) {
                if (virtualKey == kF5)
                    pick();
            });

        d.button(def.confirmar).onClick([&] {
            if (code.value().trimmed().isEmpty()) {
                kit::showBox(def.blankKind, QString::fromUtf16(def.blankText), QString::fromUtf16(def.blankTitle));
                return;
            }
            if (period)
                TI(key, {dateParameter(*start), dateParameter(*end), code.value()});
            else
                TI(key, {code.value()});
        });
        d.onInit([&] { core::XSETFOCUS(code.widget()); });
        d.run();
    }
    core::engine().closeAll();
}

} // namespace

void TELA_DATASPRO(const QString &key) { runCodeDialog(kDatasPro, key); }
void TELA_DATASGRP(const QString &key) { runCodeDialog(kDatasGrp, key); }
void TELA_DATASGRF(const QString &key) { runCodeDialog(kDatasGrf, key); }
void TELA_DATASFOR(const QString &key) { runCodeDialog(kDatasFor, key); }
void TELA_DATASTIS(const QString &key) { runCodeDialog(kDatasTis, key); }
void TELA_DATASUSU(const QString &key) { runCodeDialog(kDatasUsu, key); }
void TELA_PEGAGRP(const QString &key) { runCodeDialog(kPegaGrp, key); }
void TELA_PEGAGRF(const QString &key) { runCodeDialog(kPegaGrf, key); }

} // namespace reports
