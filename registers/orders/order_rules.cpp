/*
 * Decides which states refuse each order action and gives each action the name the system knows it
 * by. refusalFor walks kRules from the top and returns the first row of the action whose state
 * matches, so the order of the rows decides which message is shown.
 */
#include "registers/orders/order_rules.h"

#include "registers/orders/order_texts.h"

namespace registers {

namespace {

using order_texts::kInformacao;
using order_texts::kInformacoes;

// A null state matches every state other than "A". Because the first match wins, a null row must
// come after the rows of its action that name a state; placed first, it would give "C" and "R" its
// generic message.
struct StateRule {
    OrderAction action;
    const char *state; // nullptr: any state the rows above did not name, except "A"
    const char *message;
    const QString *title;
};

// For example, refusalFor(Receber, "R") skips every row of other actions, fails the "C" row and
// stops at the "R" row. The title varies by row, between kInformacoes and kInformacao.
constexpr StateRule kRules[] = {
    {OrderAction::Continuar, "C", "Pedido de Compra Cancelado, não pode ser continuado !", &kInformacoes},
    {OrderAction::Continuar, "R", "Pedido de Compra Recebido, não pode ser continuado !", &kInformacoes},
    {OrderAction::AlterarCabec, "C", "Pedido de Compra Cancelado, não pode Alterar o Cabeçalho !", &kInformacoes},
    {OrderAction::AlterarCabec, "R", "Pedido de Compra Recebido, não pode Alterar o Cabeçalho !", &kInformacao},
    {OrderAction::Cancelar, "C", "Pedido de Compra já Cancelado, não pode ser cancelado novamente !", &kInformacao},
    {OrderAction::Receber, "C", "Pedido de Compra não pode ser Recebido pois está cancelado", &kInformacao},
    {OrderAction::Receber, "R", "Este Pedido de Compra já foi Recebido", &kInformacao},
    {OrderAction::Receber, nullptr, "Este Pedido de Compra não pode ser Recebido", &kInformacao},
};

} // namespace

std::optional<Refusal> refusalFor(OrderAction action, const QString &state)
{
    for (const StateRule &rule : kRules) {
        if (rule.action != action)
            continue;
        // The comparison is exact. A state such as "X" refuses Receber through its null row, but
        // lets Continuar and AlterarCabec through, since their rows name only "C" and "R".
        const bool matches = rule.state ? state == QLatin1String(rule.state) : state != QLatin1String("A");
        if (matches)
            return Refusal{QString::fromUtf8(rule.message), *rule.title};
    }
    // Novo and Consultar have no rows, so they always reach this point, as does any action whose
    // rows all failed to match.
    return std::nullopt;
}

QString actionName(OrderAction action)
{
    switch (action) {
    case OrderAction::Novo: return QStringLiteral("Novo");
    case OrderAction::AlterarCabec: return QStringLiteral("Alterar_Cabec");
    case OrderAction::Continuar: return QStringLiteral("Continuar");
    case OrderAction::Cancelar: return QStringLiteral("Cancelar");
    case OrderAction::Receber: return QStringLiteral("Receber");
    case OrderAction::Consultar: return QStringLiteral("Consultar");
    }
    // Reached only for a value outside the enumerators listed in the switch.
    return QString();
}

} // namespace registers
