#include "movement_reports/skeleton/operation_totals.h"

#include "platform/text/picture.h"
#include "reports/skeleton/line_text.h"

namespace movement_reports {

namespace {

int indexOf(char operation)
{
    switch (operation) {
    case 'E': return 0;
    case 'S': return 1;
    case 'T': return 2;
    case 'R': return 3;
    default: return -1;
    }
}

} // namespace

int operationIndex(const QString &operation)
{
    return operation.size() == 1 ? indexOf(operation.at(0).toLatin1()) : -1;
}

void OperationSums::add(const QString &operation, const text::Decimal &value, const text::Decimal &quantity)
{
    const int i = operationIndex(operation);
    if (i < 0)
        return;
    values_[size_t(i)] += value;
    quantities_[size_t(i)] += quantity;
}

char operationArgument(const QVariant &argument)
{
    const QString text = argument.toString();
    return text.size() == 1 ? char(text.at(0).toLatin1()) : '\0';
}

const char16_t *operationWords(char operation)
{
    switch (operation) {
    case 'E': return u"Entradas";
    case 'S': return u"Saídas";
    case 'T': return u"Est.Entradas";
    default: return u"Est.Saídas";
    }
}

text::Decimal OperationSums::value(char operation) const
{
    const int i = indexOf(operation);
    return i < 0 ? text::Decimal() : values_[size_t(i)];
}

text::Decimal OperationSums::quantity(char operation) const
{
    const int i = indexOf(operation);
    return i < 0 ? text::Decimal() : quantities_[size_t(i)];
}

std::vector<TotalLine> allOperationTotals()
{
    return {
        {TotalLine::Pair, false, u"V.Total de Saídas....:", 'S', u" V.Total de Est.de Saídas....:", 'R'},
        {TotalLine::Pair, false, u"V.Total de Entradas..:", 'E', u" V.Total de Est.de Entradas..:", 'T'},
        {TotalLine::Pair, true, u"Q.Total de Saídas....:", 'S', u" Q.Total de Est.de Saídas....:", 'R'},
        {TotalLine::Pair, true, u"Q.Total de Entradas..:", 'E', u" Q.Total de Est.de Entradas..:", 'T'},
    };
}

std::vector<TotalLine> pairTotals(char operation)
{
    if (operation == 'S')
        return {
            {TotalLine::Pair, false, u"V.Total de Saídas....:", 'S', u" V.Total de Est.de Saídas....:", 'R'},
            {TotalLine::Net, false, u"Valor Total de Saídas-Valor Total de Estorno de Saídas...........:", 'S', nullptr,
             'R'},
            {TotalLine::Pair, true, u"Q.Total de Saídas....:", 'S', u" Q.Total de Est.de Saídas....:", 'R'},
            {TotalLine::Net, true, u"Quantidade Total de Saídas-Quantidade Total de Estorno de Saídas.:", 'S', nullptr,
             'R'},
        };
    return {
        {TotalLine::Pair, false, u"V.Total de Entradas..:", 'E', u" V.Total de Est.de Entradas..:", 'T'},
        {TotalLine::Net, false, u"Valor Total de Entradas - Valor Total de Estorno de Entradas.....:", 'E', nullptr,
         'T'},
        {TotalLine::Pair, true, u"Q.Total de Entradas..:", 'E', u" Q.Total de Est.de Entradas..:", 'T'},
        {TotalLine::Net, true, u"Quant.Total de Entradas - Quant.Total de Estorno de Entradas.....:", 'E', nullptr,
         'T'},
    };
}

std::vector<TotalLine> singleTotals(char operation)
{
    struct Labels {
        char operation;
        const char16_t *value, *quantity;
    };
    static const Labels labels[] = {
        {'E', u"Valor Total de Entradas..........................................:",
         u"Quantidade Total de Entradas.....................................:"},
        {'S', u"Valor Total de Saídas............................................:",
         u"Quantidade Total de Saídas.......................................:"},
        {'T', u"Valor Total de Estornos de Entradas..............................:",
         u"Quantidade Total de Estornos de Entradas.........................:"},
        {'R', u"Valor Total de Estornos de Saídas................................:",
         u"Quantidade Total de Estornos de Saídas...........................:"},
    };
    for (const Labels &l : labels)
        if (l.operation == operation)
            return {{TotalLine::Single, false, l.value, operation}, {TotalLine::Single, true, l.quantity, operation}};
    return {};
}

TotalPictures::TotalPictures(const core::Settings &settings, bool quantitiesAlways)
    // Exactly "S": a lower-case "s" leaves the quantity totals out.
    : quantities(quantitiesAlways || settings.AMB_RELMOVQ == u"S"), value(u"@E 999,999,999.99"),
      quantity(settings.AMB_PICTUREQ14.toStdU16String())
{
}

QStringList totalTexts(const std::vector<TotalLine> &lines, const OperationSums &sums, const TotalPictures &pictures)
{
    QStringList out;
    for (const TotalLine &t : lines) {
        if (t.quantity && !pictures.quantities)
            continue;
        const text::NumberPicture &picture = t.quantity ? pictures.quantity : pictures.value;
        auto sum = [&](char op) { return t.quantity ? sums.quantity(op) : sums.value(op); };
        QString line = QString::fromUtf16(t.label);
        switch (t.kind) {
        case TotalLine::Single: reports::skeleton::appendNumber(line, sum(t.operation), picture); break;
        case TotalLine::Pair:
            reports::skeleton::appendNumber(line, sum(t.operation), picture);
            line += QStringView(t.secondLabel);
            reports::skeleton::appendNumber(line, sum(t.second), picture);
            break;
        case TotalLine::Net: reports::skeleton::appendNumber(line, sum(t.operation) - sum(t.second), picture); break;
        }
        out.append(line);
    }
    return out;
}

QStringList totalTexts(const std::vector<TotalLine> &lines, const OperationSums &sums, const core::Settings &settings,
                       bool quantitiesAlways)
{
    return totalTexts(lines, sums, TotalPictures(settings, quantitiesAlways));
}

} // namespace movement_reports
