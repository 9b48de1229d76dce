/*
 * Turns codes into their stored texts and checks supplier codes typed into the dialogs. Each
 * RETORNA_ routine is lookUp with a fixed LookUp row that names the table, the field and the width
 * of the blank answer. PEGA_RAZAOFOR runs the same seek by hand, so that it can also rewrite the
 * code field and report a miss. Both set order 1 without a keeper, so the table stays in order 1
 * afterwards.
 */
#include "core/records/lookups.h"

#include "core/records/codes.h"
#include "core/records/dialog_routines.h"
#include "core/tables/fields.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/edit.h"

#include <QLineEdit>

namespace core {

namespace {

// One look-up: the alias of an open table, the field to return, and how many blanks a miss gives.
struct LookUp {
    const char *alias;
    const char *field;
    int width;
    bool blankCodeFindsNothing; // answered without searching
};

constexpr LookUp kDescPro{"PRO", "PRO_Desc", 50, true};
constexpr LookUp kUnidPro{"PRO", "PRO_Unid", 3, false};
constexpr LookUp kDescGrp{"GRP", "GRP_Desc", 50, true};
constexpr LookUp kDescTis{"TIS", "TIS_Desc", 50, true};
constexpr LookUp kRazaoFor{"FOR", "FOR_Razao", 50, false};

QString lookUp(const LookUp &l, const QString &code)
{
    // Only the description look-ups skip a blank code. The unit and supplier-name look-ups seek it
    // like any other code.
    if (l.blankCodeFindsNothing && code.trimmed().isEmpty())
        return QString(l.width, u' ');
    dbf::WorkArea &area = areaOf(l.alias);
    area.setOrder(1);
    if (area.seek(toKey(code)))
        return fieldStr(area, l.field);
    // A miss gives blanks of the field's width, so callers always get a text of fixed length: 50
    // blanks for a description, 3 for a unit.
    return QString(l.width, u' ');
}

} // namespace

QString RETORNA_DESCPRO(const QString &code) { return lookUp(kDescPro, code); }
QString RETORNA_UNIDPRO(const QString &code) { return lookUp(kUnidPro, code); }
QString RETORNA_DESCGRP(const QString &code) { return lookUp(kDescGrp, code); }
QString RETORNA_DESCTIS(const QString &code) { return lookUp(kDescTis, code); }
QString RETORNA_RAZAOFOR(const QString &code) { return lookUp(kRazaoFor, code); }

bool PEGA_RAZAOFOR(const QString &typedCode, kit::Edit &codeEdit, kit::Edit &nameEdit)
{
    if (typedCode.trimmed().isEmpty()) {
        nameEdit.setValue(QString(50, u' '));
        return true;
    }
    // "17" becomes "000017" and is written back before the seek, so the field shows the code that
    // was searched.
    const QString code = padCode(typedCode, 6);
    codeEdit.setValue(code);
    dbf::WorkArea &area = areaOf("FOR");
    area.setOrder(1);
    if (!area.seek(toKey(code))) {
        kit::msgInfo(QStringLiteral("Fornecedor não Cadastrado, tente outro"), QStringLiteral("Informações !"));
        // Both fields are emptied on a miss, so the refused code and a stale name are not left on
        // screen.
        codeEdit.setValue(QString(6, u' '));
        nameEdit.setValue(QString(50, u' '));
        XSETFOCUS(codeEdit.widget());
        return false;
    }
    nameEdit.setValue(fieldStr(area, "FOR_Razao"));
    return true;
}

} // namespace core
