#include "reports/parameters/code_validators.h"

#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/edit.h"

#include <QLineEdit>

namespace reports {

namespace {

using kit::BoxKind;

const CodeRegister kRegisters[] = {
    {"PRO", "PRO_Desc", 10, true, u"Produto não Cadastrado, tente outro", BoxKind::Information, u"Informação !"},
    {"GRP", "GRP_Desc", 6, false, u"Grupo de Produtos não Cadastrado, tente outro", BoxKind::Information,
     u"Informação !"},
    {"GRF", "GRF_Desc", 6, false, u"Grupo de Fornecedores não Cadastrado, tente outro", BoxKind::Information,
     u"Informação !"},
    {"FOR", "FOR_Razao", 6, false, u"Fornecedor não Cadastrado, tente outro", BoxKind::Information, u"Informação !"},
    {"TIS", "TIS_Desc", 6, false, u"Tipo de Saídas não cadastrado, tente outro.", BoxKind::Information,
     u"Informações !"},
    {"USU", "USU_Nome", 4, false, u"Usuário não Cadastrado, tente outro", BoxKind::Alert, u"Informação !"},
};

constexpr int kDescWidth = 50;

} // namespace

const CodeRegister &codeRegister(CodeRegisterKind kind) { return kRegisters[static_cast<int>(kind)]; }

QString completeCode(const CodeRegister &reg, const QString &typed)
{
    if (reg.rightAligned)
        return typed.trimmed().rightJustified(reg.width, u' ', true);
    return core::padCode(typed, reg.width);
}

bool PEGA_CODIGO(const CodeRegister &reg, kit::Edit &codeField, kit::Edit &descField)
{
    if (codeField.value().trimmed().isEmpty()) {
        descField.setValue(QString(kDescWidth, u' '));
        return true;
    }
    const QString code = completeCode(reg, codeField.value());
    codeField.setValue(code);
    dbf::WorkArea &area = core::areaOf(reg.alias);
    area.setOrder(1);
    if (!area.seek(core::toKey(code))) {
        kit::showBox(reg.notFoundKind, QString::fromUtf16(reg.notFound), QString::fromUtf16(reg.notFoundTitle));
        codeField.setValue(QString(reg.width, u' '));
        descField.setValue(QString(kDescWidth, u' '));
        core::XSETFOCUS(codeField.widget());
        return false;
    }
    descField.setValue(core::fieldStr(area, reg.descField));
    return true;
}

} // namespace reports
