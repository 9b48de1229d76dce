// The actions of the order screen and the states in which each may run. refusalFor gives the
// message and title with which an action is refused in a state (compared exactly), or nothing
// when the action may run: "Consultar" and "Novo" always; "Cancelar" unless cancelled;
// "Continuar", "Alterar_Cabec" and "Receber" only while open ("A").
// The writes of the order dialog ask the rule of the action they belong to once more, under the
// order's lock, so that a change made by another workstation meanwhile is refused the same way.
#pragma once

#include <QString>

#include <optional>

namespace registers {

enum class OrderAction { Novo, AlterarCabec, Continuar, Cancelar, Receber, Consultar };

struct Refusal {
    QString message;
    QString title;
};

std::optional<Refusal> refusalFor(OrderAction action, const QString &state);

// The system's name of an action ("Alterar_Cabec", ...).
QString actionName(OrderAction action);

} // namespace registers
