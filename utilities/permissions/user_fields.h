// The user part shared by the permission screen and the action-log query: the code field with
// the disabled login and name beside it, the search button that opens the user picker, and the
// look-up run when the code field is left.
//   setUp       blank fields, the login and name disabled, the button opening BUSCA_USU with the
//               caller tag and then sending the focus back to the code field.
//   lookUpUser  a blank code blanks the three fields; otherwise the code is zero-padded to 4
//               (in the field too) and sought in USU order 1: found fills login and name,
//               unknown says "Usuário não Cadastrado", blanks the fields and sends the focus
//               back to the code field. Returns the user's code, or an empty text for none.
#pragma once

#include <QString>

namespace kit {
class Button;
class Dialog;
class Edit;
} // namespace kit

namespace utilities {

struct UserFields {
    kit::Dialog &dialog;
    kit::Edit &code;
    kit::Edit &login;
    kit::Edit &name;
};

void setUpUserFields(UserFields &fields, kit::Button &search, const QString &callerTag);
QString lookUpUser(UserFields &fields);

} // namespace utilities
