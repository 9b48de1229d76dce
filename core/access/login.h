// The login at start-up.
//   CHECA_LOGIN  expects USU open. The first user in login order whose USU_Login is exactly the
//                typed login (case counts, trailing blanks do not), active ("A") and whose stored
//                password matches sets AMB_CODUSU; true then. A password still kept in the clear
//                or hashed by an earlier version is stored again as a current hash on the spot.
//                A blank stored password never logs in; an unknown login takes as long as a
//                known one.
//   TELA_LOGIN   the modal dialog fLogin "Identifique-se"; returns true after a valid login and
//                false when the user leaves it any other way, with all tables closed either way.
//                The caller ends the program on false.
#pragma once

#include <QString>

namespace core {

bool CHECA_LOGIN(const QString &login, const QString &password);
bool TELA_LOGIN();

// The ids of the template fLogin.
namespace login_ids {
inline constexpr int kLoginLabel = 4782;
inline constexpr int kLogin = 4783;
inline constexpr int kPasswordLabel = 4784;
inline constexpr int kPassword = 4785;
inline constexpr int kConfirmar = 4786;
inline constexpr int kFechar = 4787;
} // namespace login_ids

} // namespace core
