// The three access-switch dialogs: login, action log and permission control.
//   CONFIG_LOGIN / CONFIG_LOG / CONFIG_PER  expect USU and C00 open (the menu opens them) and
//       close every open table when they return. Login can be configured only while a user row
//       exists; the action log and permission control only while login is on. Otherwise the
//       refusal is told and no dialog opens.
//   GRAVA_CLOGIN / GRAVA_CLOG / GRAVA_CPER  store the chosen state ("Não" is off, anything else on)
//       enciphered into the first row of C00 under one row lock and set the flags; switching login
//       off also stores the off words of the other two. A lock that cannot be had writes nothing,
//       leaves every flag as it was, says so and gives false. With the action log and login both
//       on after the change, the change is logged.
#pragma once

#include "core/access/switches.h"

#include <QString>

namespace utilities {

struct SwitchDialog {
    core::AccessSwitch which;
    const char *templateName;
    const char *caption;
    const char *prompt;
    int listId;
    int gravarId;
    int fecharId;
    const char *logText;
};

const SwitchDialog &loginDialog();
const SwitchDialog &actionLogDialog();
const SwitchDialog &permissionDialog();

inline constexpr char kSim[] = "Sim";
inline constexpr char kNao[] = "Não";

bool saveSwitch(const SwitchDialog &dialog, const QString &chosen);
inline bool GRAVA_CLOGIN(const QString &chosen) { return saveSwitch(loginDialog(), chosen); }
inline bool GRAVA_CLOG(const QString &chosen) { return saveSwitch(actionLogDialog(), chosen); }
inline bool GRAVA_CPER(const QString &chosen) { return saveSwitch(permissionDialog(), chosen); }

void CONFIG_LOGIN();
void CONFIG_LOG();
void CONFIG_PER();

} // namespace utilities
