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
    QString text{};       // Text, Memo; Object: class name
    double number = 0.0;  // Number
    QDate date{};         // Date
    bool logical = false; // Logical
    int length = 0;       // List
    bool secret = false;  // a typed password: its text form is never written

    static ErrorValue ofText(const QString &s) { return {.kind = Kind::Text, .text = s}; }
    static ErrorValue ofNumber(double n) { return {.kind = Kind::Number, .number = n}; }
    static ErrorValue ofDate(const QDate &d) { return {.kind = Kind::Date, .date = d}; }
    static ErrorValue ofLogical(bool b) { return {.kind = Kind::Logical, .logical = b}; }
    static ErrorValue ofList(int n) { return {.kind = Kind::List, .length = n}; }
    static ErrorValue ofObject(const QString &cls) { return {.kind = Kind::Object, .text = cls}; }
    static ErrorValue ofSecret(const QString &s) { return {.kind = Kind::Text, .text = s, .secret = true}; }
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
    // A refusal the user can act on, not a failure of the program (a write to a table whose index
    // has a tag another program made): told in one box with the description, nothing logged.
    bool toldInBox = false;
};

// The handler's answer to the failing operation.
enum class ErrorAnswer {
    Zero,    // the result of a division by zero
    Default, // give up with the operation's own failure result
    Retry    // run the operation again
};

} // namespace core
