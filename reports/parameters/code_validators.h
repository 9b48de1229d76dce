// The code validators of the parameter dialogs (PEGA_DESCPRO, PEGA_DESCGRP, PEGA_DESCGRF,
// PEGA_NOMEFOR, PEGA_DESCTIS, PEGA_NOMEUSU), one routine over a table of the six registers.
// A typed code is completed to the register's width and written back to the code field; an
// unknown code is refused with the register's message, both fields are emptied and the focus goes
// back to the code field (false: the field cannot be left); a known code shows its description;
// a blank code empties the description and is accepted. The register's table must be open.
#pragma once

#include "platform/kit/seam.h"

#include <QString>

namespace kit {
class Edit;
}

namespace reports {

enum class CodeRegisterKind { Pro, Grp, Grf, For, Tis, Usu };

struct CodeRegister {
    const char *alias;
    const char *descField;    // shown next to the code
    int width;                // the register's code width
    bool rightAligned;        // products: blanks removed, right-aligned; others: the number, zero-padded
    const char16_t *notFound; // the not-found box
    kit::BoxKind notFoundKind;
    const char16_t *notFoundTitle;
};

const CodeRegister &codeRegister(CodeRegisterKind kind);

// The code as the register stores it: a product code right-aligned in 10, any other the number
// it holds with zeros in front (a text that is no number gives zeros).
QString completeCode(const CodeRegister &reg, const QString &typed);

bool PEGA_CODIGO(const CodeRegister &reg, kit::Edit &codeField, kit::Edit &descField);

inline bool PEGA_DESCPRO(kit::Edit &c, kit::Edit &d) { return PEGA_CODIGO(codeRegister(CodeRegisterKind::Pro), c, d); }
inline bool PEGA_DESCGRP(kit::Edit &c, kit::Edit &d) { return PEGA_CODIGO(codeRegister(CodeRegisterKind::Grp), c, d); }
inline bool PEGA_DESCGRF(kit::Edit &c, kit::Edit &d) { return PEGA_CODIGO(codeRegister(CodeRegisterKind::Grf), c, d); }
inline bool PEGA_NOMEFOR(kit::Edit &c, kit::Edit &d) { return PEGA_CODIGO(codeRegister(CodeRegisterKind::For), c, d); }
inline bool PEGA_DESCTIS(kit::Edit &c, kit::Edit &d) { return PEGA_CODIGO(codeRegister(CodeRegisterKind::Tis), c, d); }
inline bool PEGA_NOMEUSU(kit::Edit &c, kit::Edit &d) { return PEGA_CODIGO(codeRegister(CodeRegisterKind::Usu), c, d); }

} // namespace reports
