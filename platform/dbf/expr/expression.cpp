#include "platform/dbf/expr/expression.h"

#include "platform/dbf/cdx/cdx_file.h"
#include "platform/dbf/error.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "platform/text/upper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace dbf {

long julianDay(std::string_view s)
{
    if (s.size() < 8)
        return 0;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return 0;
        v[i] = s[i] - '0';
    }
    long year = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    long month = v[4] * 10 + v[5];
    long day = v[6] * 10 + v[7];
    static const int mdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > mdays[month - 1])
        return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap)
        return 0;
    long a = (14 - month) / 12;
    long y = year + 4800 - a;
    long m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

double parseNumber(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\0'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\0'))
        --e;
    if (b < e && text[b] == '+')
        ++b;
    double v = 0;
    if (b < e)
        std::from_chars(text.data() + b, text.data() + e, v);
    return v;
}

namespace {

enum class Kind : char {
    FieldC,
    FieldN,
    FieldD,
    LitC,
    LitN,
    LitL,
    Concat,
    Sum,
    Diff,
    Dtos,
    Upper,
    Func,
    Str,
    Cmp,
    And,
    Or,
    Not
};
enum class CmpOp : char { Eq, ExactEq, Ne, Lt, Le, Gt, Ge };

using Type = Expression::Type;

struct Node {
    Kind kind = Kind::LitL;
    Type type = Type::Logical;
    int width = 0;
    int offset = 0;         // fields
    std::string lit;        // LitC
    double num = 0;         // LitN; LitL as 0/1
    int a = -1, b = -1;     // children
    std::vector<int> parts; // Concat, Sum
    CmpOp op = CmpOp::Eq;
    int decimals = 0; // Str
    const KeyFunction *fn = nullptr;
    // scratch, reused between evaluations
    mutable std::string s1, s2;
};

Node mk(Kind kind, Type type, int width)
{
    Node n;
    n.kind = kind;
    n.type = type;
    n.width = width;
    return n;
}

struct Token {
    enum T { End, Ident, Str, Num, Op, LParen, RParen, Comma, Dot } t = End;
    std::string text;
};

} // namespace

struct Expression::Impl {
    std::string text;
    std::string file;
    std::vector<Node> nodes;
    int root = -1;

    // parsing
    std::vector<Token> toks;
    size_t pos = 0;
    const std::vector<FieldLayout> *fields = nullptr;
    const Engine *engine = nullptr;

    [[noreturn]] void fail(const std::string &why) const { throw Error(file, "expressão \"" + text + "\": " + why); }

    void tokenize()
    {
        const std::string &s = text;
        size_t i = 0;
        while (i < s.size()) {
            unsigned char c = s[i];
            if (std::isspace(c)) {
                ++i;
                continue;
            }
            Token t;
            if (std::isalpha(c) || c == '_') {
                size_t j = i;
                while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
                    ++j;
                t.t = Token::Ident;
                t.text = s.substr(i, j - i);
                i = j;
            } else if (std::isdigit(c) ||
                       (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
                size_t j = i;
                while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.'))
                    ++j;
                t.t = Token::Num;
                t.text = s.substr(i, j - i);
                i = j;
            } else if (c == '"' || c == '\'') {
                size_t j = s.find(static_cast<char>(c), i + 1);
                if (j == std::string::npos)
                    fail("texto sem aspas de fechamento");
                t.t = Token::Str;
                t.text = s.substr(i + 1, j - i - 1);
                i = j + 1;
            } else if (c == '.') {
                size_t j = s.find('.', i + 1);
                if (j == std::string::npos)
                    fail("operador incompleto");
                t.t = Token::Dot;
                t.text = s.substr(i + 1, j - i - 1);
                text::upperAsciiInPlace(t.text);
                i = j + 1;
            } else if (c == '(') {
                t.t = Token::LParen;
                ++i;
            } else if (c == ')') {
                t.t = Token::RParen;
                ++i;
            } else if (c == ',') {
                t.t = Token::Comma;
                ++i;
            } else {
                static const char *const ops[] = {"==", "<>", "!=", "<=", ">=", "=", "<", ">", "#", "+", "-", "!"};
                bool ok = false;
                for (const char *op : ops) {
                    size_t n = std::strlen(op);
                    if (s.compare(i, n, op) == 0) {
                        t.t = Token::Op;
                        t.text = op;
                        i += n;
                        ok = true;
                        break;
                    }
                }
                if (!ok)
                    fail(std::string("caractere inesperado '") + static_cast<char>(c) + "'");
            }
            toks.push_back(std::move(t));
        }
        toks.push_back(Token{});
    }

    const Token &peek() const { return toks[pos]; }
    bool isOp(const char *op) const { return peek().t == Token::Op && peek().text == op; }
    bool isDot(const char *w) const { return peek().t == Token::Dot && peek().text == w; }

    int add(Node n)
    {
        nodes.push_back(std::move(n));
        return static_cast<int>(nodes.size()) - 1;
    }

    int parseOr()
    {
        int l = parseAnd();
        while (isDot("OR")) {
            ++pos;
            int r = parseAnd();
            l = logical(Kind::Or, l, r);
        }
        return l;
    }
    int parseAnd()
    {
        int l = parseNot();
        while (isDot("AND")) {
            ++pos;
            int r = parseNot();
            l = logical(Kind::And, l, r);
        }
        return l;
    }
    int parseNot()
    {
        if (isDot("NOT") || isOp("!")) {
            ++pos;
            int c = parseNot();
            if (nodes[c].type != Type::Logical)
                fail(".NOT. de um valor que não é lógico");
            Node n = mk(Kind::Not, Type::Logical, 1);
            n.a = c;
            return add(std::move(n));
        }
        return parseCmp();
    }
    int logical(Kind k, int l, int r)
    {
        if (nodes[l].type != Type::Logical || nodes[r].type != Type::Logical)
            fail("operandos não lógicos");
        Node n = mk(k, Type::Logical, 1);
        n.a = l;
        n.b = r;
        return add(std::move(n));
    }
    int parseCmp()
    {
        int l = parseSum();
        static const std::pair<const char *, CmpOp> ops[] = {
            {"==", CmpOp::ExactEq}, {"=", CmpOp::Eq},  {"<>", CmpOp::Ne}, {"!=", CmpOp::Ne}, {"#", CmpOp::Ne},
            {"<=", CmpOp::Le},      {">=", CmpOp::Ge}, {"<", CmpOp::Lt},  {">", CmpOp::Gt}};
        for (auto &[text, op] : ops) {
            if (!isOp(text))
                continue;
            ++pos;
            int r = parseSum();
            if (nodes[l].type != nodes[r].type || nodes[l].type == Type::Logical)
                fail("comparação de tipos diferentes");
            Node n = mk(Kind::Cmp, Type::Logical, 1);
            n.a = l;
            n.b = r;
            n.op = op;
            n.s1.assign(static_cast<size_t>(nodes[l].width), ' ');
            n.s2.assign(static_cast<size_t>(nodes[r].width), ' ');
            return add(std::move(n));
        }
        return l;
    }
    int parseSum()
    {
        int first = parsePrimary();
        if (!isOp("+") && !isOp("-"))
            return first;
        Type t = nodes[first].type;
        if (t != Type::Character && t != Type::Numeric)
            fail("'+' só une textos ou soma números");
        Node n = mk(t == Type::Character ? Kind::Concat : Kind::Sum, t, nodes[first].width);
        n.parts.push_back(first);
        std::vector<bool> minus{false};
        while (isOp("+") || isOp("-")) {
            bool neg = peek().text == "-";
            if (neg && t != Type::Numeric)
                fail("'-' só subtrai números");
            ++pos;
            int p = parsePrimary();
            if (nodes[p].type != t)
                fail("'+' entre tipos diferentes");
            if (neg) {
                Node d = mk(Kind::Diff, Type::Numeric, 8);
                d.a = p;
                p = add(std::move(d));
            }
            n.parts.push_back(p);
            if (t == Type::Character)
                n.width += nodes[p].width;
        }
        if (t == Type::Numeric)
            n.width = 8;
        return add(std::move(n));
    }
    void expect(Token::T t, const char *what)
    {
        if (peek().t != t)
            fail(std::string("esperado ") + what);
        ++pos;
    }
    int parsePrimary()
    {
        Token t = peek();
        if (t.t == Token::LParen) {
            ++pos;
            int e = parseOr();
            expect(Token::RParen, "')'");
            return e;
        }
        if (t.t == Token::Str) {
            ++pos;
            Node n = mk(Kind::LitC, Type::Character, static_cast<int>(t.text.size()));
            n.lit = t.text;
            return add(std::move(n));
        }
        if (t.t == Token::Num) {
            ++pos;
            Node n = mk(Kind::LitN, Type::Numeric, 8);
            n.num = parseNumber(t.text);
            return add(std::move(n));
        }
        if (t.t == Token::Dot && (t.text == "T" || t.text == "F")) {
            ++pos;
            Node n = mk(Kind::LitL, Type::Logical, 1);
            n.num = t.text == "T" ? 1 : 0;
            return add(std::move(n));
        }
        if (t.t == Token::Op && t.text == "-") {
            ++pos;
            int c = parsePrimary();
            if (nodes[c].type != Type::Numeric)
                fail("'-' de um valor que não é número");
            Node d = mk(Kind::Diff, Type::Numeric, 8);
            d.a = c;
            return add(std::move(d));
        }
        if (t.t != Token::Ident)
            fail("esperado um campo, texto ou função");
        ++pos;
        if (peek().t == Token::LParen)
            return parseCall(t.text);
        int f = findField(*fields, t.text);
        if (f < 0)
            fail("campo desconhecido " + t.text);
        const FieldLayout &fl = (*fields)[static_cast<size_t>(f)];
        Node n = mk(Kind::FieldC, Type::Character, fl.decl.width);
        n.offset = fl.offset;
        switch (fl.decl.type) {
        case FieldType::Character: break;
        case FieldType::Numeric:
            n.kind = Kind::FieldN;
            n.type = Type::Numeric;
            break;
        case FieldType::Date:
            n.kind = Kind::FieldD;
            n.type = Type::Date;
            n.width = 8;
            break;
        case FieldType::Memo: fail("campo memo em expressão: " + t.text);
        }
        return add(std::move(n));
    }
    int parseCall(std::string name)
    {
        text::upperAsciiInPlace(name);
        ++pos; // '('
        std::vector<int> args;
        if (peek().t != Token::RParen) {
            args.push_back(parseOr());
            while (peek().t == Token::Comma) {
                ++pos;
                args.push_back(parseOr());
            }
        }
        expect(Token::RParen, "')'");
        auto argType = [&](size_t i, Type want) {
            if (i >= args.size() || nodes[args[i]].type != want)
                fail("argumento inválido em " + name + "()");
        };
        if (name == "DTOS") {
            if (args.size() != 1)
                fail("DTOS() pede um argumento");
            argType(0, Type::Date);
            Node n = mk(Kind::Dtos, Type::Character, 8);
            n.a = args[0];
            return add(std::move(n));
        }
        if (name == "UPPER") {
            if (args.size() != 1)
                fail("UPPER() pede um argumento");
            argType(0, Type::Character);
            Node n = mk(Kind::Upper, Type::Character, nodes[args[0]].width);
            n.a = args[0];
            return add(std::move(n));
        }
        if (name == "STR") {
            if (args.empty() || args.size() > 3)
                fail("STR() pede de um a três argumentos");
            argType(0, Type::Numeric);
            int len = 10, dec = 0;
            for (size_t i = 1; i < args.size(); ++i) {
                if (nodes[args[i]].kind != Kind::LitN)
                    fail("STR() pede tamanho e decimais constantes");
                (i == 1 ? len : dec) = static_cast<int>(nodes[args[i]].num);
            }
            if (len < 1 || len > 64 || dec < 0 || dec >= len)
                fail("STR() com tamanho inválido");
            Node n = mk(Kind::Str, Type::Character, len);
            n.a = args[0];
            n.decimals = dec;
            return add(std::move(n));
        }
        const KeyFunction *fn = engine ? engine->function(name) : nullptr;
        if (!fn)
            fail("função desconhecida " + name + "()");
        if (args.size() != 1)
            fail(name + "() pede um argumento");
        argType(0, Type::Character);
        Node n = mk(Kind::Func, Type::Character, nodes[args[0]].width);
        n.a = args[0];
        n.fn = fn;
        n.s1.assign(static_cast<size_t>(n.width), ' ');
        return add(std::move(n));
    }

    // evaluation
    void evalChar(int i, const char *rec, char *out) const
    {
        const Node &n = nodes[static_cast<size_t>(i)];
        switch (n.kind) {
        case Kind::FieldC: std::memcpy(out, rec + n.offset, static_cast<size_t>(n.width)); return;
        case Kind::LitC: std::memcpy(out, n.lit.data(), n.lit.size()); return;
        case Kind::Concat:
            for (int p : n.parts) {
                evalChar(p, rec, out);
                out += nodes[static_cast<size_t>(p)].width;
            }
            return;
        case Kind::Dtos: {
            const Node &d = nodes[static_cast<size_t>(n.a)];
            const char *src = rec + d.offset;
            bool digits = true;
            for (int k = 0; k < 8; ++k)
                digits = digits && src[k] >= '0' && src[k] <= '9';
            if (digits)
                std::memcpy(out, src, 8);
            else
                std::memset(out, ' ', 8);
            return;
        }
        case Kind::Upper:
            evalChar(n.a, rec, out);
            for (int k = 0; k < n.width; ++k)
                out[k] = static_cast<char>(text::upperCp1252(static_cast<unsigned char>(out[k])));
            return;
        case Kind::Func: {
            evalChar(n.a, rec, n.s1.data());
            (*n.fn)(n.s1, n.s2);
            size_t k = std::min(n.s2.size(), static_cast<size_t>(n.width));
            std::memcpy(out, n.s2.data(), k);
            std::memset(out + k, ' ', static_cast<size_t>(n.width) - k);
            return;
        }
        case Kind::Str: {
            double v = evalNum(n.a, rec);
            double r = text::roundDecimal(v, n.decimals);
            if (r == 0)
                r = 0;
            char buf[400];
            auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, n.decimals);
            size_t len = static_cast<size_t>(res.ptr - buf), w = static_cast<size_t>(n.width);
            if (res.ec != std::errc() || len > w) {
                std::memset(out, '*', w); // what STR() shows for a number wider than asked
            } else {
                std::memset(out, ' ', w - len);
                std::memcpy(out + (w - len), buf, len);
            }
            return;
        }
        default: fail("valor não é texto");
        }
    }
    double evalNum(int i, const char *rec) const
    {
        const Node &n = nodes[static_cast<size_t>(i)];
        switch (n.kind) {
        case Kind::FieldN: {
            std::string_view t(rec + n.offset, static_cast<size_t>(n.width));
            return parseNumber(t);
        }
        case Kind::LitN: return n.num;
        case Kind::Sum: {
            double s = 0;
            for (int p : n.parts)
                s += evalNum(p, rec);
            return s;
        }
        case Kind::Diff: return -evalNum(n.a, rec);
        default: fail("valor não é número");
        }
    }
    long evalDate(int i, const char *rec) const
    {
        const Node &n = nodes[static_cast<size_t>(i)];
        if (n.kind != Kind::FieldD)
            fail("valor não é data");
        return julianDay(std::string_view(rec + n.offset, 8));
    }
    bool evalBool(int i, const char *rec) const
    {
        const Node &n = nodes[static_cast<size_t>(i)];
        switch (n.kind) {
        case Kind::LitL: return n.num != 0;
        case Kind::Not: return !evalBool(n.a, rec);
        case Kind::And: return evalBool(n.a, rec) && evalBool(n.b, rec);
        case Kind::Or: return evalBool(n.a, rec) || evalBool(n.b, rec);
        case Kind::Cmp: return compare(n, rec);
        default: fail("valor não é lógico");
        }
    }
    bool compare(const Node &n, const char *rec) const
    {
        int c = 0;
        const Node &l = nodes[static_cast<size_t>(n.a)];
        if (l.type == Type::Character) {
            evalChar(n.a, rec, n.s1.data());
            evalChar(n.b, rec, n.s2.data());
            const std::string &x = n.s1, &y = n.s2;
            if (n.op == CmpOp::Eq || n.op == CmpOp::Ne) {
                // the system's text rule: the left text begins with the right one
                bool eq = y.size() <= x.size() && std::memcmp(x.data(), y.data(), y.size()) == 0;
                return n.op == CmpOp::Eq ? eq : !eq;
            }
            if (n.op == CmpOp::ExactEq) {
                // exact: equal apart from trailing blanks
                size_t xl = x.find_last_not_of(' ') + 1, yl = y.find_last_not_of(' ') + 1;
                return xl == yl && std::memcmp(x.data(), y.data(), xl) == 0;
            }
            size_t m = std::min(x.size(), y.size());
            c = std::memcmp(x.data(), y.data(), m);
            if (c == 0)
                c = x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
        } else if (l.type == Type::Numeric) {
            double x = evalNum(n.a, rec), y = evalNum(n.b, rec);
            c = x < y ? -1 : (x > y ? 1 : 0);
        } else {
            long x = evalDate(n.a, rec), y = evalDate(n.b, rec);
            c = x < y ? -1 : (x > y ? 1 : 0);
        }
        switch (n.op) {
        case CmpOp::Eq:
        case CmpOp::ExactEq: return c == 0;
        case CmpOp::Ne: return c != 0;
        case CmpOp::Lt: return c < 0;
        case CmpOp::Le: return c <= 0;
        case CmpOp::Gt: return c > 0;
        case CmpOp::Ge: return c >= 0;
        }
        return false;
    }
};

Expression::Expression(std::string_view text, const std::vector<FieldLayout> &fields, const Engine *engine,
                       const std::string &file)
    : p_(std::make_unique<Impl>())
{
    p_->text = std::string(text);
    p_->file = file;
    p_->fields = &fields;
    p_->engine = engine;
    p_->tokenize();
    if (p_->peek().t == Token::End)
        p_->fail("vazia");
    p_->root = p_->parseOr();
    if (p_->peek().t != Token::End)
        p_->fail("texto a mais depois da expressão");
    p_->toks.clear();
    p_->fields = nullptr;
    for (Node &n : p_->nodes)
        if (n.kind == Kind::Func)
            n.s2.reserve(static_cast<size_t>(n.width) * 2);
}

Expression::~Expression() = default;
Expression::Expression(Expression &&) noexcept = default;
Expression &Expression::operator=(Expression &&) noexcept = default;

Expression::Type Expression::type() const { return p_->nodes[static_cast<size_t>(p_->root)].type; }
int Expression::width() const { return p_->nodes[static_cast<size_t>(p_->root)].width; }
const std::string &Expression::text() const { return p_->text; }

int Expression::keyLength() const
{
    switch (type()) {
    case Type::Character: return width();
    case Type::Numeric:
    case Type::Date: return 8;
    case Type::Logical: return 1;
    }
    return 0;
}

void Expression::key(const char *record, std::string &out) const
{
    switch (type()) {
    case Type::Character:
        out.resize(static_cast<size_t>(width()));
        p_->evalChar(p_->root, record, out.data());
        return;
    case Type::Numeric: out = numericKey(p_->evalNum(p_->root, record)); return;
    case Type::Date: out = dateKey(p_->evalDate(p_->root, record)); return;
    case Type::Logical: out.assign(1, p_->evalBool(p_->root, record) ? 'T' : 'F'); return;
    }
}

bool Expression::test(const char *record) const { return p_->evalBool(p_->root, record); }
double Expression::number(const char *record) const { return p_->evalNum(p_->root, record); }

} // namespace dbf
