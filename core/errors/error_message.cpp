#include "core/errors/error_message.h"

#include <QLocale>

namespace core {

QString ERRORMESSAGE(const ErrorRecord &e)
{
    QString s;
    if (e.severity > 1)
        s = QStringLiteral("Error ");
    else if (e.osCode == 0)
        s = QStringLiteral("Warning ");
    else
        s = QStringLiteral("(DOS Error %1) ").arg(e.osCode);
    s += e.subsystem ? *e.subsystem : QStringLiteral("???");
    s += e.subCode ? QStringLiteral("/%1").arg(*e.subCode) : QStringLiteral("/???");
    if (e.description)
        s += QStringLiteral("  ") + *e.description;
    if (!e.fileName.isEmpty())
        s += QStringLiteral(": ") + e.fileName;
    else if (!e.operation.isEmpty())
        s += QStringLiteral(": ") + e.operation;
    return s;
}

static QString numberText(double n)
{
    // The general text form: no padding, a point, no needless trailing zeros.
    return QLocale::c().toString(n, 'g', 15);
}

QString CGETINFO(const ErrorValue &v)
{
    using K = ErrorValue::Kind;
    if (v.secret)
        return QString(v.text.size(), QLatin1Char('*'));
    switch (v.kind) {
    case K::Text:
    case K::Memo: return QLatin1Char('"') + v.text + QLatin1Char('"');
    case K::Object: return QStringLiteral("Class: ") + v.text;
    case K::List: return QStringLiteral("Len: ") + QString::number(v.length).rightJustified(4, QLatin1Char(' '));
    case K::Number: return numberText(v.number);
    case K::Date:
        return v.date.isValid() ? v.date.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("  /  /    ");
    case K::Logical: return v.logical ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case K::Block: return QStringLiteral("{|| ... }");
    case K::Hash: return QStringLiteral("{=>}");
    case K::None: return QString();
    }
    return QString();
}

QString ERRORTYPE(const ErrorValue &v)
{
    using K = ErrorValue::Kind;
    switch (v.kind) {
    case K::Text: return QStringLiteral("C");
    case K::Number: return QStringLiteral("N");
    case K::Date: return QStringLiteral("D");
    case K::Logical: return QStringLiteral("L");
    case K::List: return QStringLiteral("A");
    case K::Block: return QStringLiteral("B");
    case K::Object: return QStringLiteral("O");
    case K::Memo: return QStringLiteral("M");
    case K::Hash: return QStringLiteral("H");
    case K::None: return QStringLiteral("U");
    }
    return QStringLiteral("U");
}

} // namespace core
