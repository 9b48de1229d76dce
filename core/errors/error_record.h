// What a failing operation hands to the error handler, and what the handler answers.
// A record is built where the error happens (the engine's exceptions, file operations, the
// program's own checks); the handler decides from its codes whether it is reported at all.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace core {

// General codes the handler tests.
enum ErrorGenCode { EG_ZERODIV = 5, EG_OPEN = 21, EG_APPENDLOCK = 40, EG_OTHER = 0 };
// Operating-system codes the handler tests (the sharing violation and the refused access).
enum ErrorOsCode { OS_NONE = 0, OS_ACCESS_DENIED = 5, OS_SHARING_VIOLATION = 32 };

// One value shown in the report: an argument, a parameter or a local value.
struct ErrorValue {
    enum class Kind { Text, Number, Date, Logical, List, Object, Block, Hash, Memo, None };
    Kind kind = Kind::None;
    QString text;         // Text, Memo; Object: class name
    double number = 0.0;  // Number
    QDate date;           // Date
    bool logical = false; // Logical
    int length = 0;       // List
    bool secret = false;  // a typed password: its text form is never written

    static ErrorValue ofText(const QString &s)
    {
        ErrorValue v;
        v.kind = Kind::Text;
        v.text = s;
        return v;
    }
    static ErrorValue ofNumber(double n)
    {
        ErrorValue v;
        v.kind = Kind::Number;
        v.number = n;
        return v;
    }
    static ErrorValue ofDate(const QDate &d)
    {
        ErrorValue v;
        v.kind = Kind::Date;
        v.date = d;
        return v;
    }
    static ErrorValue ofLogical(bool b)
    {
        ErrorValue v;
        v.kind = Kind::Logical;
        v.logical = b;
        return v;
    }
    static ErrorValue ofList(int n)
    {
        ErrorValue v;
        v.kind = Kind::List;
        v.length = n;
        return v;
    }
    static ErrorValue ofObject(const QString &cls)
    {
        ErrorValue v;
        v.kind = Kind::Object;
        v.text = cls;
        return v;
    }
    static ErrorValue ofSecret(const QString &s)
    {
        ErrorValue v = ofText(s);
        v.secret = true;
        return v;
    }
};

struct NamedValue {
    QString name;
    ErrorValue value;
};

// One level of the call chain, innermost first.
struct ErrorCallLevel {
    QString module;
    QString routine;
    int line = 0;
    QList<ErrorValue> params;
    QList<ErrorValue> locals;
};

struct ErrorRecord {
    int genCode = EG_OTHER;
    int osCode = OS_NONE;
    int severity = 2;                 // 1 warning, 2 and above error
    std::optional<QString> subsystem; // empty optional: "???"
    std::optional<int> subCode;       // empty optional: "/???"
    std::optional<QString> description;
    QString fileName;
    QString operation;
    std::optional<QList<ErrorValue>> args; // none: no "Args:" block
    bool canRetry = false;
    bool canDefault = false;
    QList<ErrorCallLevel> stack;
};

// The handler's answer to the failing operation.
enum class ErrorAnswer {
    Zero,    // the result of a division by zero
    Default, // give up with the operation's own failure result
    Retry    // run the operation again
};

} // namespace core
