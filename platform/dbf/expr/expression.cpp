/*
 * Compiles an xBase key or FOR expression into a flat vector of typed nodes checked against a
 * table's field layout, then evaluates that tree over raw record bytes. Impl tokenizes the text
 * and parses it by recursive descent (OR, AND, NOT, one comparison, sums and concatenations,
 * primaries and calls). While parsing it checks operand types and works out each text node's
 * widest width and whether every row gives that width; any error throws dbf::Error naming the file
 * and the expression. The constructor then settles the key length and, for a fixed text key, may
 * flatten the tree into byte-copy pieces. key(), test() and number() store the record number and
 * walk from the root, reusing per-node mutable scratch buffers, so evaluations of one Expression
 * are not reentrant.
 */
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

// Reads the first 8 bytes as yyyymmdd and returns the Julian Day Number, so that date comparisons
// and EMPTY() work on plain integers; 0 means no date.
long julianDay(std::string_view s)
{
    // Too short, a non-digit or an impossible day all give 0, the same value a blank date gives.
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
    // February is allowed 29 days here; the leap-year test further down rejects the 29th outside
    // leap years.
    static const int mdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > mdays[month - 1])
        return 0;
    // Gregorian rule: a year divisible by 100 is a leap year only when it is also divisible by
    // 400, so 1900 is refused and 2000 accepted.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap)
        return 0;
    // a is 1 for January and February and 0 otherwise, so the computed year starts in March and
    // the leap day falls at its end; m runs from 0 for March to 11 for February (month 1 gives m =
    // 10).
    long a = (14 - month) / 12;
    long y = year + 4800 - a;
    long m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// Trims blanks and NUL bytes from both ends and drops a leading '+', which std::from_chars does
// not accept. Example: "  -12.50 " gives -12.5; an all-blank field gives 0.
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
    // When from_chars cannot read a number it leaves v unchanged, so unreadable text yields 0;
    // bytes after a readable prefix are ignored.
    if (b < e)
        std::from_chars(text.data() + b, text.data() + e, v);
    return v;
}

namespace {

// Field kinds read bytes at an offset in the record, literal kinds hold constants, and the others
// combine child nodes referenced by index.
enum class Kind : char {
    FieldC,
    FieldN,
    FieldD,
    LitC,
    LitN,
    LitL,
    Concat,
    TextMinus,
    Sum,
    Diff,
    Dtos,
    Dtoc,
    Upper,
    Lower,
    Func,
    Str,
    StrZero,
    Substr,
    Right,
    LTrim,
    RTrim,
    AllTrim,
    PadL,
    PadR,
    Val,
    Year,
    Month,
    Day,
    Iif,
    Deleted,
    Recno,
    Empty,
    Contains,
    Cmp,
    And,
    Or,
    Not
};
// Eq is "=", which for texts is a prefix test; ExactEq is "==", which also requires equal lengths.
enum class CmpOp : char { Eq, ExactEq, Ne, Lt, Le, Gt, Ge };

using Type = Expression::Type;

// What the runtimes count as blank at the start of a text (LTRIM, ALLTRIM) and in EMPTY().
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// How wide STR() writes a computed number when not told: 10 places, 20 for large ones, and its
// decimals after a point.
int computedWidth(double v, int decimals)
{
    // With no decimals the cut-off is ±1e9; with decimals it is 1e10 on the positive side.
    // Example: v = 3.5 with 2 decimals gives 10 + 3 = 13; v = 2e9 with no decimals gives 20.
    const bool large = decimals > 0 ? (v >= 1e10 || v <= -1e9) : (v >= 1e9 || v <= -1e9);
    return (large ? 20 : 10) + (decimals > 0 ? decimals + 1 : 0);
}

// STR(): v rounded half away from zero at dec decimals, right-aligned in w bytes; stars when it
// does not fit. Never "-0".
void writeNumber(double v, int w, int dec, char *out)
{
    // The rounded value is what gets printed, so the digits always match the requested decimals.
    double r = text::roundDecimal(v, dec);
    // A negative zero compares equal to 0, and assigning 0 drops its sign, which keeps to_chars
    // from writing "-0".
    if (r == 0)
        r = 0;
    // Large enough for the integer digits of the largest double plus a sign, a point and the
    // decimals STR() allows; if to_chars runs out of room it reports an error and the field is
    // filled with stars.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, dec);
    const size_t len = static_cast<size_t>(res.ptr - buf), width = static_cast<size_t>(w);
    // Example: 12345.678 with width 5 and 2 decimals formats as "12345.68" (8 bytes), which
    // exceeds 5, so the output becomes "*****".
    if (res.ec != std::errc() || len > width) {
        std::memset(out, '*', width);
        return;
    }
    // Example: -3.14159 with width 8 and 2 decimals gives "-3.14" (5 bytes), written after three
    // blanks.
    std::memset(out, ' ', width - len);
    std::memcpy(out + (width - len), buf, len);
}

// A node's children always come before it in the nodes vector because they are parsed and added
// first, so a, b, c and parts always point backwards.
struct Node {
    Kind kind = Kind::LitL;
    Type type = Type::Logical;
    int width = 0;              // C: the widest text; N, D: 8; L: 1
    // Becomes false as soon as a row can give fewer bytes than width, for example after a TRIM.
    bool fixed = true;          // C: every row gives `width` bytes
    int offset = 0;             // fields
    std::string lit;            // LitC
    double num = 0;             // LitN; LitL as 0/1
    // Indexes into Impl::nodes; -1 when unused.
    int a = -1, b = -1, c = -1; // arguments
    std::vector<int> parts;     // Concat, Sum
    CmpOp op = CmpOp::Eq;
    int length = -1;  // Str, StrZero: -1 = the number's own width; Substr, Right, PadL, PadR
    int decimals = 0; // Str, StrZero
    long start = 1;   // Substr
    char fill = ' ';  // PadL, PadR
    // N: the width and decimals STR() gives the value when not told, where they do not depend on
    // the value (fields, YEAR(), ...); computedWidth otherwise
    int strWidth = 0, strDecimals = 0;
    // True for literals, sums and their negations: STR() then works out the width from the value
    // at run time with computedWidth, using strDecimals.
    bool strComputed = false;
    const KeyFunction *fn = nullptr;
    // scratch, reused between evaluations
    mutable std::string s1, s2;
    // Written while the node is evaluated and read right after by strFormat for the same row, so
    // the STR() format follows the row just evaluated.
    mutable int lastWidth = 0, lastDecimals = 0; // Val: the format of the last value
    mutable bool lastBranch = true;              // Iif: the branch the last evaluation took
};

// Any member not passed in keeps its default: fixed, no arguments, no literal.
Node mk(Kind kind, Type type, int width)
{
    Node n;
    n.kind = kind;
    n.type = type;
    n.width = width;
    return n;
}

// text holds an identifier, a literal's content without its quotes, a number's characters, an
// operator, or the word between two dots in upper case.
struct Token {
    enum T { End, Ident, Str, Num, Op, LParen, RParen, Comma, Dot } t = End;
    std::string text;
};

// A date field's 8 bytes as its key has them: its digits as they lie, or blanks where the field
// holds no date. Whether it held one.
bool dateDigits(const char *src, char *out)
{
    // All 8 bytes must be digits; a partly blank date counts as no date. The digits are not
    // checked as a real date here.
    bool digits = true;
    for (int k = 0; k < 8; ++k)
        digits = digits && src[k] >= '0' && src[k] <= '9';
    if (digits)
        std::memcpy(out, src, 8);
    else
        std::memset(out, ' ', 8);
    return digits;
}

} // namespace

// Holds both parse state (tokens, position, field layout), cleared once the constructor finishes,
// and evaluation state (nodes, root, key layout, record number).
struct Expression::Impl {
    std::string text;
    std::string file;
    std::vector<Node> nodes;
    int root = -1;
    // Bytes per key for a tag built from this expression: 8 for numbers and dates, 1 for logicals,
    // for texts the width or what a blank row gives; adoptKeyLength may change it.
    int keyLength = 0;
    // a text key of one width that is the key's length: written straight into the key
    bool direct = false;
    // A key made only of fields, literals and DTOS() of date fields joined (the program's own
    // tags): the bytes laid one after the other, without walking the tree per row.
    struct Piece {
        // Bytes copies record bytes, Literal copies the literal's text, DateDigits copies a date
        // field's digits or 8 blanks.
        enum : char { Bytes, Literal, DateDigits } what;
        int from, width; // the record's bytes from..from+width; Literal: lit's
        const std::string *lit;
    };
    std::vector<Piece> pieces;
    // Appends, in key order, one piece for each leaf under node i. It returns false at the first
    // kind it cannot flatten, leaving earlier pieces behind, which the caller then clears.
    // Example: LAST + FIRST + DTOS(BORN) gives Bytes, Bytes, DateDigits.
    bool flatten(int i)
    {
        const Node &n = node(i);
        switch (n.kind) {
        case Kind::FieldC: pieces.push_back({Piece::Bytes, n.offset, n.width, nullptr}); return true;
        case Kind::LitC: pieces.push_back({Piece::Literal, 0, n.width, &n.lit}); return true;
        case Kind::Dtos:
            // DTOS() of anything but a date field (an IIF, for instance) needs the tree walk.
            if (node(n.a).kind != Kind::FieldD)
                return false;
            pieces.push_back({Piece::DateDigits, node(n.a).offset, 8, nullptr});
            return true;
        case Kind::Concat:
            for (int p : n.parts)
                if (!flatten(p))
                    return false;
            return true;
        default: return false;
        }
    }
    // Writes exactly what evalChar writes for a fixed concatenation: each piece at its own place,
    // one after another.
    void writePieces(const char *rec, char *out) const
    {
        for (const Piece &p : pieces) {
            const char *src = rec + p.from;
            switch (p.what) {
            case Piece::Bytes: std::memcpy(out, src, static_cast<size_t>(p.width)); break;
            // Literal pieces do not use src; their from stays 0.
            case Piece::Literal: std::memcpy(out, p.lit->data(), static_cast<size_t>(p.width)); break;
            case Piece::DateDigits: dateDigits(src, out); break;
            }
            out += p.width;
        }
    }
    // Set by key(), test() and number() before each walk; RECNO() reads it.
    mutable uint32_t recno = 0; // of the record being evaluated, for RECNO()

    // parsing
    std::vector<Token> toks;
    size_t pos = 0;
    // Valid only during construction: it is reset to nullptr once parsing ends, so the layout
    // passed in need not outlive the Expression.
    const std::vector<FieldLayout> *fields = nullptr;
    const Engine *engine = nullptr;

    // Every parse and evaluation error goes through here as a dbf::Error naming the file and
    // quoting the whole expression text.
    [[noreturn]] void fail(const std::string &why) const { throw Error(file, "expressão \"" + text + "\": " + why); }

    // Splits the text into tokens and always appends an End token, so peek() never reads past the
    // vector.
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
            // Identifiers (fields and function names) are letters, digits and underscores not
            // starting with a digit; case is kept here and folded later for calls.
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
                // Quoted text has no escapes: it ends at the next quote of the same kind, so a
                // single quote may appear inside double quotes.
                size_t j = s.find(static_cast<char>(c), i + 1);
                if (j == std::string::npos)
                    fail("texto sem aspas de fechamento");
                t.t = Token::Str;
                t.text = s.substr(i + 1, j - i - 1);
                i = j + 1;
            } else if (c == '.') {
                // Whatever lies between the two dots becomes the word, upper-cased, so ".and."
                // matches "AND".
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
                // Two-character operators come before their one-character prefixes, so "<=" is not
                // split into "<" and "=".
                static const char *const ops[] = {"==", "<>", "!=", "<=", ">=", "=", "<", ">", "#", "+", "-", "!", "$"};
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
        // End sentinel checked by the constructor and by every parse loop.
        toks.push_back(Token{});
    }

    const Token &peek() const { return toks[pos]; }
    bool isOp(const char *op) const { return peek().t == Token::Op && peek().text == op; }
    bool isDot(const char *w) const { return peek().t == Token::Dot && peek().text == w; }
    const Node &node(int i) const { return nodes[static_cast<size_t>(i)]; }

    // Returns the new node's index. push_back may move the vector, so a reference taken from
    // node() must not be used across a call to add.
    int add(Node n)
    {
        nodes.push_back(std::move(n));
        return static_cast<int>(nodes.size()) - 1;
    }
    // A scratch text as wide as node i's widest, for a function that reads its argument whole.
    void scratchFor(Node &n, int i) const { n.s1.assign(static_cast<size_t>(std::max(node(i).width, 1)), ' '); }

    // Lowest precedence; left-associative, so A .OR. B .OR. C becomes Or(Or(A, B), C).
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
    // ".NOT." and "!" bind tighter than .AND. but looser than comparisons, so ".NOT. A = B"
    // negates the comparison; the recursion allows "!!X".
    int parseNot()
    {
        if (isDot("NOT") || isOp("!")) {
            ++pos;
            int c = parseNot();
            if (node(c).type != Type::Logical)
                fail(".NOT. de um valor que não é lógico");
            Node n = mk(Kind::Not, Type::Logical, 1);
            n.a = c;
            return add(std::move(n));
        }
        return parseCmp();
    }
    // Builds And or Or, refusing any operand that is not logical.
    int logical(Kind k, int l, int r)
    {
        if (node(l).type != Type::Logical || node(r).type != Type::Logical)
            fail("operandos não lógicos");
        Node n = mk(k, Type::Logical, 1);
        n.a = l;
        n.b = r;
        return add(std::move(n));
    }
    // Takes at most one comparison per level, so "A < B < C" leaves "< C" unread and the
    // constructor fails with extra text.
    int parseCmp()
    {
        int l = parseSum();
        // A $ B is true when A's text occurs inside B's.
        if (isOp("$")) {
            ++pos;
            int r = parseSum();
            if (node(l).type != Type::Character || node(r).type != Type::Character)
                fail("'$' entre valores que não são texto");
            Node n = mk(Kind::Contains, Type::Logical, 1);
            n.a = l;
            n.b = r;
            scratchFor(n, l);
            n.s2.assign(static_cast<size_t>(std::max(node(r).width, 1)), ' ');
            return add(std::move(n));
        }
        static const std::pair<const char *, CmpOp> ops[] = {
            {"==", CmpOp::ExactEq}, {"=", CmpOp::Eq},  {"<>", CmpOp::Ne}, {"!=", CmpOp::Ne}, {"#", CmpOp::Ne},
            {"<=", CmpOp::Le},      {">=", CmpOp::Ge}, {"<", CmpOp::Lt},  {">", CmpOp::Gt}};
        for (auto &[text, op] : ops) {
            if (!isOp(text))
                continue;
            ++pos;
            int r = parseSum();
            const Type t = node(l).type;
            // Both sides must have the same type; logicals allow only equal and unequal.
            if (t != node(r).type || (t == Type::Logical && op != CmpOp::Eq && op != CmpOp::ExactEq && op != CmpOp::Ne))
                fail("comparação de tipos diferentes");
            Node n = mk(Kind::Cmp, Type::Logical, 1);
            n.a = l;
            n.b = r;
            n.op = op;
            scratchFor(n, l);
            // Each side gets a scratch buffer as wide as its widest value, since compare evaluates
            // both sides into these buffers.
            n.s2.assign(static_cast<size_t>(std::max(node(r).width, 1)), ' ');
            return add(std::move(n));
        }
        return l;
    }
    // For numbers, a whole run of + and - becomes one Sum node, with each subtracted term wrapped
    // in a Diff: "A - 2 + B" becomes Sum[A, Diff(2), B].
    int parseSum()
    {
        int first = parsePrimary();
        if (!isOp("+") && !isOp("-"))
            return first;
        const Type t = node(first).type;
        if (t != Type::Character && t != Type::Numeric)
            fail("'+' só une textos ou soma números");
        if (t == Type::Numeric) {
            Node n = mk(Kind::Sum, t, 8);
            n.parts.push_back(first);
            n.strComputed = true;
            // The sum's STR() decimals are the most among its terms: "1.5 + 2.25" prints with 2.
            n.strDecimals = node(first).strDecimals;
            while (isOp("+") || isOp("-")) {
                const bool neg = peek().text == "-";
                ++pos;
                int p = parsePrimary();
                if (node(p).type != t)
                    fail("'+' entre tipos diferentes");
                n.strDecimals = std::max(n.strDecimals, node(p).strDecimals);
                if (neg)
                    p = negated(p);
                n.parts.push_back(p);
            }
            return add(std::move(n));
        }
        // Texts, left to right: a run of "+" is one concatenation; "-" joins what came before
        // with the next text.
        int cur = first;
        int concat = -1; // the concatenation being built, when cur is it
        while (isOp("+") || isOp("-")) {
            const bool minus = peek().text == "-";
            ++pos;
            int p = parsePrimary();
            if (node(p).type != t)
                fail("'+' entre tipos diferentes");
            if (minus) {
                // The width is the sum of both operands' widths, since "-" moves blanks rather
                // than removing them.
                Node n = mk(Kind::TextMinus, t, node(cur).width + node(p).width);
                n.fixed = node(cur).fixed && node(p).fixed;
                n.a = cur;
                n.b = p;
                // The right operand is evaluated into s1, so s1 is sized to its widest.
                scratchFor(n, p);
                cur = add(std::move(n));
                concat = -1;
                continue;
            }
            if (concat < 0) {
                // Starts a concatenation with cur as its first part; further "+" terms extend that
                // same node in place.
                Node n = mk(Kind::Concat, t, node(cur).width);
                n.fixed = node(cur).fixed;
                n.parts.push_back(cur);
                concat = cur = add(std::move(n));
            }
            Node &c = nodes[static_cast<size_t>(concat)];
            c.parts.push_back(p);
            // Widths add up: a 10-byte field + "x" gives 11.
            c.width += node(p).width;
            c.fixed = c.fixed && node(p).fixed;
        }
        return cur;
    }
    // The Diff keeps its operand's STR() format, so STR(-FIELD) prints with the field's width and
    // decimals.
    int negated(int p)
    {
        Node d = mk(Kind::Diff, Type::Numeric, 8);
        d.a = p;
        d.strWidth = node(p).strWidth;
        d.strDecimals = node(p).strDecimals;
        d.strComputed = node(p).strComputed;
        return add(std::move(d));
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
        // Parentheses restart at the lowest precedence.
        if (t.t == Token::LParen) {
            ++pos;
            int e = parseOr();
            expect(Token::RParen, "')'");
            return e;
        }
        if (t.t == Token::Str) {
            ++pos;
            // A literal's width is its byte count; "" gives width 0.
            Node n = mk(Kind::LitC, Type::Character, static_cast<int>(t.text.size()));
            n.lit = t.text;
            return add(std::move(n));
        }
        if (t.t == Token::Num) {
            ++pos;
            Node n = mk(Kind::LitN, Type::Numeric, 8);
            n.num = parseNumber(t.text);
            const size_t point = t.text.find('.');
            // Decimals are counted in the written text: "2.50" prints with 2 decimals, "7" with
            // none.
            n.strDecimals = point == std::string::npos ? 0 : static_cast<int>(t.text.size() - point - 1);
            n.strComputed = true;
            return add(std::move(n));
        }
        if (t.t == Token::Dot && (t.text == "T" || t.text == "F")) {
            ++pos;
            Node n = mk(Kind::LitL, Type::Logical, 1);
            n.num = t.text == "T" ? 1 : 0;
            return add(std::move(n));
        }
        // Unary minus applies to one primary: "-A + B" is (-A) + B.
        if (t.t == Token::Op && t.text == "-") {
            ++pos;
            int c = parsePrimary();
            if (node(c).type != Type::Numeric)
                fail("'-' de um valor que não é número");
            return negated(c);
        }
        if (t.t != Token::Ident)
            fail("esperado um campo, texto ou função");
        ++pos;
        // An identifier directly followed by "(" is a call; otherwise it must name a field.
        if (peek().t == Token::LParen)
            return parseCall(t.text);
        int f = findField(*fields, t.text);
        if (f < 0)
            fail("campo desconhecido " + t.text);
        const FieldLayout &fl = (*fields)[static_cast<size_t>(f)];
        // The node starts out as a character field, and the switch turns it into a numeric or date
        // field when the declared type says so.
        Node n = mk(Kind::FieldC, Type::Character, fl.decl.width);
        n.offset = fl.offset;
        switch (fl.decl.type) {
        case FieldType::Character: break;
        case FieldType::Numeric:
            n.kind = Kind::FieldN;
            n.type = Type::Numeric;
            // In the tree a number is 8 wide (its key size); the field's own width stays in
            // strWidth, which is both the byte count parsed from the record and the STR() default.
            n.width = 8;
            n.strWidth = fl.decl.width;
            n.strDecimals = fl.decl.decimals;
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

    // A whole number written in the expression (a width, a position): functions whose result's
    // width depends on it take it only so, as a tag's key length cannot vary.
    long constant(int i, const std::string &name) const
    {
        // Accepts only a numeric literal or a negated one: "-3" works, "1+2" or a field fails. The
        // cast truncates, so 2.9 becomes 2.
        const Node &n = node(i);
        if (n.kind == Kind::LitN)
            return static_cast<long>(n.num);
        if (n.kind == Kind::Diff && node(n.a).kind == Kind::LitN)
            return -static_cast<long>(node(n.a).num);
        fail(name + "() pede tamanhos e posições constantes");
    }

    int parseCall(std::string name)
    {
        // Function names ignore letter case; fields are looked up with the name as written.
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
        auto count = [&](size_t least, size_t most) {
            if (args.size() < least || args.size() > most)
                fail(name + "() com número errado de argumentos");
        };
        auto argType = [&](size_t i, Type want) {
            if (i >= args.size() || node(args[i]).type != want)
                fail("argumento inválido em " + name + "()");
        };
        auto text1 = [&](Kind kind) {
            count(1, 1);
            argType(0, Type::Character);
            Node n = mk(kind, Type::Character, node(args[0]).width);
            n.fixed = node(args[0]).fixed;
            n.a = args[0];
            return n;
        };
        auto number = [&](Kind kind, int strWidth) {
            Node n = mk(kind, Type::Numeric, 8);
            n.strWidth = strWidth;
            return n;
        };
        // DTOS gives 8 bytes, DTOC 10 (dd/mm/yyyy).
        if (name == "DTOS" || name == "DTOC") {
            count(1, 1);
            argType(0, Type::Date);
            Node n = mk(name == "DTOS" ? Kind::Dtos : Kind::Dtoc, Type::Character, name == "DTOS" ? 8 : 10);
            n.a = args[0];
            return add(std::move(n));
        }
        if (name == "UPPER" || name == "LOWER")
            return add(text1(name == "UPPER" ? Kind::Upper : Kind::Lower));
        // TRIM and RTRIM are the same kind; any trim can shorten the text, so the result is not
        // fixed.
        if (name == "LTRIM" || name == "RTRIM" || name == "TRIM" || name == "ALLTRIM") {
            Node n = text1(name == "LTRIM" ? Kind::LTrim : name == "ALLTRIM" ? Kind::AllTrim : Kind::RTrim);
            n.fixed = false;
            return add(std::move(n));
        }
        // LEFT is a SUBSTR starting at 1; RIGHT takes the last bytes of the text.
        if (name == "SUBSTR" || name == "LEFT" || name == "RIGHT") {
            const bool substr = name == "SUBSTR";
            count(substr ? 2 : 2, substr ? 3 : 2);
            argType(0, Type::Character);
            for (size_t i = 1; i < args.size(); ++i)
                argType(i, Type::Numeric);
            Node n = mk(name == "RIGHT" ? Kind::Right : Kind::Substr, Type::Character, 0);
            n.a = args[0];
            const Node &arg = node(args[0]);
            if (name == "LEFT") {
                n.start = 1;
                // Lengths are clamped to 0..65535; a negative length becomes 0.
                n.length = static_cast<int>(std::max(0L, std::min(constant(args[1], name), 65535L)));
            } else if (name == "RIGHT") {
                n.length = static_cast<int>(std::max(0L, std::min(constant(args[1], name), 65535L)));
            } else {
                n.start = constant(args[1], name);
                if (args.size() == 3)
                    n.length = static_cast<int>(std::max(0L, std::min(constant(args[2], name), 65535L)));
            }
            // On a text of one width the slice is of one width too: its width is what a blank
            // row gives; otherwise the widest it can be.
            if (arg.fixed) {
                // Example on a 10-byte field: SUBSTR(CODE, 3, 4) starts at byte 2 and is 4 wide;
                // SUBSTR(CODE, -3) starts at byte 7 and is 3 wide.
                int from = 0, len = 0;
                slice(n, arg.width, from, len);
                n.width = len;
            } else {
                // Example: SUBSTR(TRIM(NAME), 2, 5) on a 30-byte field is at most 5 wide and not
                // fixed; without a length it is as wide as its argument.
                n.width = n.length >= 0 ? std::min(n.length, arg.width) : arg.width;
                n.fixed = false;
            }
            scratchFor(n, args[0]);
            return add(std::move(n));
        }
        // PADL and PADR accept text, number or date; the result is always exactly the constant
        // length wide.
        if (name == "PADL" || name == "PADR") {
            count(2, 3);
            const Type t = args.empty() ? Type::Logical : node(args[0]).type;
            if (t == Type::Logical)
                fail("argumento inválido em " + name + "()");
            argType(1, Type::Numeric);
            Node n = mk(name == "PADL" ? Kind::PadL : Kind::PadR, Type::Character, 0);
            n.a = args[0];
            n.length = static_cast<int>(std::max(0L, std::min(constant(args[1], name), 65535L)));
            n.width = n.length;
            if (args.size() == 3) {
                argType(2, Type::Character);
                if (node(args[2]).kind != Kind::LitC)
                    fail(name + "() pede um caractere de preenchimento constante");
                // Only the first byte of the fill literal is used; an empty literal fills with
                // blanks.
                n.fill = node(args[2]).lit.empty() ? ' ' : node(args[2]).lit[0];
            }
            // the argument as text: as it is, a number as STR() writes it, a date as DTOC()
            n.s1.assign(static_cast<size_t>(std::max(t == Type::Character ? node(args[0]).width : 64, 1)), ' ');
            return add(std::move(n));
        }
        // With an explicit length, STR() must be 1..64 wide with fewer decimals than the width,
        // e.g. STR(X, 10, 2).
        if (name == "STR" || name == "STRZERO") {
            count(1, 3);
            argType(0, Type::Numeric);
            for (size_t i = 1; i < args.size(); ++i)
                argType(i, Type::Numeric);
            Node n = mk(name == "STR" ? Kind::Str : Kind::StrZero, Type::Character, 0);
            n.a = args[0];
            if (args.size() > 1) {
                n.length = static_cast<int>(constant(args[1], name));
                n.decimals = args.size() > 2 ? static_cast<int>(constant(args[2], name)) : 0;
                if (n.length < 1 || n.length > 64 || n.decimals < 0 || n.decimals >= n.length)
                    fail(name + "() com tamanho inválido");
                n.width = n.length;
            } else {
                // as wide as the number says it is: a field's own width and decimals
                const Node &arg = node(args[0]);
                // Without a length the width is fixed only when the argument's format does not
                // depend on its value (a field, YEAR() and the like). VAL() and IIF() are known
                // only at evaluation, so 40 bytes are reserved and the node is not fixed.
                n.fixed = !arg.strComputed && arg.kind != Kind::Val && arg.kind != Kind::Iif;
                n.width = n.fixed ? arg.strWidth : 40;
            }
            return add(std::move(n));
        }
        if (name == "VAL") {
            count(1, 1);
            argType(0, Type::Character);
            // VAL() has no fixed STR() width; strFormat uses the format its last evaluation
            // recorded.
            Node n = number(Kind::Val, 0);
            n.a = args[0];
            scratchFor(n, args[0]);
            return add(std::move(n));
        }
        // STR() widths: 5 for YEAR(), 3 for MONTH() and DAY().
        if (name == "YEAR" || name == "MONTH" || name == "DAY") {
            count(1, 1);
            argType(0, Type::Date);
            Node n = number(name == "YEAR"    ? Kind::Year
                            : name == "MONTH" ? Kind::Month
                                              : Kind::Day,
                            name == "YEAR" ? 5 : 3);
            n.a = args[0];
            return add(std::move(n));
        }
        if (name == "RECNO" || name == "DELETED") {
            count(0, 0);
            // RECNO() prints 10 wide under STR().
            if (name == "RECNO")
                return add(number(Kind::Recno, 10));
            return add(mk(Kind::Deleted, Type::Logical, 1));
        }
        if (name == "EMPTY") {
            count(1, 1);
            // EMPTY() accepts any type; its scratch buffer holds a text argument.
            Node n = mk(Kind::Empty, Type::Logical, 1);
            n.a = args[0];
            scratchFor(n, args[0]);
            return add(std::move(n));
        }
        // The condition must be logical and both branches must have the same type. The width is
        // the wider branch, fixed only when both branches are fixed and equally wide.
        if (name == "IIF") {
            count(3, 3);
            argType(0, Type::Logical);
            const Node &x = node(args[1]), &y = node(args[2]);
            if (x.type != y.type)
                fail("IIF() com valores de tipos diferentes");
            Node n = mk(Kind::Iif, x.type, std::max(x.width, y.width));
            n.fixed = x.fixed && y.fixed && x.width == y.width;
            n.a = args[0];
            n.b = args[1];
            n.c = args[2];
            n.strComputed = x.strComputed || y.strComputed;
            return add(std::move(n));
        }
        // Any other name must be a function registered with the engine; with no engine it is
        // unknown. It takes one text argument and its result is as wide as that argument.
        const KeyFunction *fn = engine ? engine->function(name) : nullptr;
        if (!fn)
            fail("função desconhecida " + name + "()");
        Node n = text1(Kind::Func);
        n.fn = fn;
        // s1 receives the argument's text; s2 receives the function's result and is reserved in
        // the constructor.
        scratchFor(n, args[0]);
        return add(std::move(n));
    }

    // SUBSTR() of a text of `size` bytes: where the slice begins and how long it is. A position
    // below 0 counts from the end, 0 is the first byte.
    static void slice(const Node &n, int size, int &from, int &len)
    {
        // With size 10: start 3 gives from 2; start 0 or 1 gives from 0; start -4 gives from 6;
        // start -20 gives from 0; start 12 gives from 10 with length 0.
        long p = n.start;
        if (p < 0) {
            p += size;
            if (p < 0)
                p = 0;
        } else if (p > 0) {
            --p;
        }
        if (p >= size) {
            from = size;
            len = 0;
            return;
        }
        from = static_cast<int>(p);
        const int avail = size - from;
        // A length of -1 runs to the end; otherwise it is cut to what remains.
        len = n.length < 0 ? avail : std::min(n.length, avail);
    }

    // evaluation: a text node writes its bytes into out, which has room for its widest, and
    // returns how many it wrote
    int evalChar(int i, const char *rec, char *out) const
    {
        const Node &n = node(i);
        switch (n.kind) {
        // Field bytes are copied as they lie in the record, trailing blanks included.
        case Kind::FieldC: std::memcpy(out, rec + n.offset, static_cast<size_t>(n.width)); return n.width;
        case Kind::LitC: std::memcpy(out, n.lit.data(), n.lit.size()); return n.width;
        case Kind::Concat: {
            // Fixed: each part is written at its own offset and the total width is returned, the
            // same layout writePieces produces.
            if (n.fixed) { // each part where its width puts it, as the program's own keys go
                for (int p : n.parts) {
                    evalChar(p, rec, out);
                    out += node(p).width;
                }
                return n.width;
            }
            // Variable: each part is packed right after the bytes the previous part actually
            // wrote, so TRIM(A) + B puts B right after A's last non-blank.
            int len = 0;
            for (int p : n.parts)
                len += evalChar(p, rec, out + len);
            return len;
        }
        // Example: "AB  " - "CD" writes "ABCD  " and returns 6, the sum of both lengths.
        case Kind::TextMinus: {
            // the first text's trailing blanks go to the end
            const int first = evalChar(n.a, rec, out);
            int kept = first;
            while (kept > 0 && out[kept - 1] == ' ')
                --kept;
            const int second = evalChar(n.b, rec, n.s1.data());
            std::memcpy(out + kept, n.s1.data(), static_cast<size_t>(second));
            std::memset(out + kept + second, ' ', static_cast<size_t>(first - kept));
            return first + second;
        }
        // A blank or non-digit date gives 8 blanks.
        case Kind::Dtos:
            // a date field, as the program's own tags have it: its digits as they lie
            dateText(n.a, rec, out);
            return 8;
        case Kind::Dtoc: {
            char d[8];
            if (dateText(n.a, rec, d)) {
                // Rearranges yyyymmdd into dd/mm/yyyy.
                const char text[10] = {d[6], d[7], '/', d[4], d[5], '/', d[0], d[1], d[2], d[3]};
                std::memcpy(out, text, 10);
            } else {
                std::memcpy(out, "  /  /    ", 10);
            }
            return 10;
        }
        // Maps each byte through the code page 1252 case table; the length is unchanged.
        case Kind::Upper: {
            const int len = evalChar(n.a, rec, out);
            for (int k = 0; k < len; ++k)
                out[k] = static_cast<char>(text::upperCp1252(static_cast<unsigned char>(out[k])));
            return len;
        }
        case Kind::Lower: {
            const int len = evalChar(n.a, rec, out);
            for (int k = 0; k < len; ++k)
                out[k] = static_cast<char>(text::lowerCp1252(static_cast<unsigned char>(out[k])));
            return len;
        }
        // The function's result is cut to the node's width. If it is shorter than the input, it is
        // blank-padded up to the input's length: a 10-byte input and a 4-byte result give 4 bytes
        // plus 6 blanks, returning 10.
        case Kind::Func: {
            const int in = evalChar(n.a, rec, n.s1.data());
            (*n.fn)(std::string_view(n.s1.data(), static_cast<size_t>(in)), n.s2);
            const int k = std::min(static_cast<int>(n.s2.size()), n.width);
            std::memcpy(out, n.s2.data(), static_cast<size_t>(k));
            if (k >= in)
                return k;
            std::memset(out + k, ' ', static_cast<size_t>(in - k)); // as wide as what went in
            return in;
        }
        case Kind::Str:
        case Kind::StrZero: {
            const double v = evalNum(n.a, rec);
            // A length of -1 means no length was given: the width and decimals come from the
            // argument's own format.
            int w = n.length, dec = n.decimals;
            if (w < 0)
                strFormat(n.a, v, w, dec);
            // The width is capped to the node's reserved room (40 for a format computed at run
            // time), so the output buffer is never overrun.
            w = std::min(w, n.width);
            writeNumber(v, w, dec, out);
            // STRZERO turns leading blanks into zeros and moves a sign to the front: "   -5"
            // becomes "-0005". Stars are left as they are.
            if (n.kind == Kind::StrZero && out[0] != '*') {
                int k = 0;
                while (k < w && out[k] == ' ')
                    out[k++] = '0';
                if (k > 0 && k < w && out[k] == '-') {
                    out[k] = '0';
                    out[0] = '-';
                }
            }
            return w;
        }
        case Kind::Substr: {
            // The argument is evaluated into s1 first, because the slice's position depends on the
            // length actually written.
            const int size = evalChar(n.a, rec, n.s1.data());
            int from = 0, len = 0;
            slice(n, size, from, len);
            std::memcpy(out, n.s1.data() + from, static_cast<size_t>(len));
            return len;
        }
        case Kind::Right: {
            const int size = evalChar(n.a, rec, n.s1.data());
            // The last bytes of what the argument wrote; if the text is shorter, all of it.
            const int len = std::min(n.length, size);
            std::memcpy(out, n.s1.data() + (size - len), static_cast<size_t>(len));
            return len;
        }
        case Kind::LTrim:
        case Kind::AllTrim:
        // Only trailing blanks are cut on the right, while blanks, tabs and line breaks are cut on
        // the left: ALLTRIM("  ab  ") gives "ab".
        case Kind::RTrim: {
            int len = evalChar(n.a, rec, out);
            if (n.kind != Kind::LTrim)
                while (len > 0 && out[len - 1] == ' ')
                    --len;
            if (n.kind != Kind::RTrim) {
                int k = 0;
                while (k < len && isSpace(out[k]))
                    ++k;
                std::memmove(out, out + k, static_cast<size_t>(len - k));
                len -= k;
            }
            return len;
        }
        case Kind::PadL:
        case Kind::PadR: {
            // Example: PADL("ab", 5, "*") gives "***ab" and PADR gives "ab***"; a text of 5 bytes
            // or more is cut to its first 5 for both.
            const int len = asText(n.a, rec, n.s1.data());
            const int w = n.length;
            if (len >= w) {
                std::memcpy(out, n.s1.data(), static_cast<size_t>(w)); // cut, keeping the start
            } else if (n.kind == Kind::PadR) {
                std::memcpy(out, n.s1.data(), static_cast<size_t>(len));
                std::memset(out + len, n.fill, static_cast<size_t>(w - len));
            } else {
                std::memset(out, n.fill, static_cast<size_t>(w - len));
                std::memcpy(out + (w - len), n.s1.data(), static_cast<size_t>(len));
            }
            return w;
        }
        case Kind::Iif: {
            // Records the branch taken so that strFormat, called right after, uses that branch's
            // format.
            n.lastBranch = evalBool(n.a, rec);
            return evalChar(n.lastBranch ? n.b : n.c, rec, out);
        }
        // Reached only for a non-text node asked for text; the parser's type checks normally keep
        // this from happening.
        default: fail("valor não é texto");
        }
    }
    // A value as PADL() and PADR() take it: a text as it is, a number as STR() writes it without
    // its leading blanks, a date as DTOC().
    int asText(int i, const char *rec, char *out) const
    {
        // Converts any value to text: dates as dd/mm/yyyy, numbers in STR()'s default format with
        // leading blanks removed.
        const Node &n = node(i);
        if (n.type == Type::Character)
            return evalChar(i, rec, out);
        if (n.type == Type::Date) {
            char t[8];
            if (dateText(i, rec, t)) {
                const char text[10] = {t[6], t[7], '/', t[4], t[5], '/', t[0], t[1], t[2], t[3]};
                std::memcpy(out, text, 10);
            } else {
                std::memcpy(out, "  /  /    ", 10);
            }
            return 10;
        }
        // Example: a numeric field of width 8 with 2 decimals holding 3.5 prints "    3.50" and
        // returns "3.50". The cap of 60 keeps the result within the 64-byte scratch reserved at
        // parse time.
        const double v = evalNum(i, rec);
        int w = 0, dec = 0;
        strFormat(i, v, w, dec);
        w = std::min(w, 60);
        writeNumber(v, w, dec, out);
        int k = 0;
        while (k < w && out[k] == ' ')
            ++k;
        std::memmove(out, out + k, static_cast<size_t>(w - k));
        return w - k;
    }
    // The width and decimals STR() gives node i's value v when not told.
    void strFormat(int i, double v, int &w, int &dec) const
    {
        // Picks the STR() width and decimals by source: VAL() uses the last text it read, IIF()
        // the branch last taken, a negated field its operand's format, a literal or sum
        // computedWidth of this value, and anything else its declared width.
        const Node &n = node(i);
        if (n.kind == Kind::Val) {
            w = n.lastWidth;
            dec = n.lastDecimals;
        } else if (n.kind == Kind::Iif) {
            strFormat(n.lastBranch ? n.b : n.c, v, w, dec);
        } else if (n.kind == Kind::Diff && !n.strComputed) {
            strFormat(n.a, -v, w, dec);
        } else if (n.strComputed) {
            dec = n.strDecimals;
            w = computedWidth(v, dec);
        } else {
            w = n.strWidth;
            dec = n.strDecimals;
        }
    }
    double evalNum(int i, const char *rec) const
    {
        const Node &n = node(i);
        switch (n.kind) {
        case Kind::FieldN: {
            // Parses the field's declared width of bytes, not the tree width of 8.
            std::string_view t(rec + n.offset, static_cast<size_t>(n.strWidth));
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
        // VAL() evaluates its text into s1, where value() reads it.
        case Kind::Val: return value(n, evalChar(n.a, rec, n.s1.data()));
        case Kind::Year:
        case Kind::Month:
        case Kind::Day: {
            char d[8];
            // A blank or impossible date gives 0 for YEAR(), MONTH() and DAY() alike.
            if (!dateText(n.a, rec, d) || julianDay(std::string_view(d, 8)) == 0)
                return 0;
            auto digits = [&](int from, int count) {
                int v = 0;
                for (int k = from; k < from + count; ++k)
                    v = v * 10 + (d[k] - '0');
                return v;
            };
            return n.kind == Kind::Year ? digits(0, 4) : n.kind == Kind::Month ? digits(4, 2) : digits(6, 2);
        }
        case Kind::Recno: return recno;
        case Kind::Iif: {
            n.lastBranch = evalBool(n.a, rec);
            return evalNum(n.lastBranch ? n.b : n.c, rec);
        }
        default: fail("valor não é número");
        }
    }
    // VAL(): leading blanks, a sign, digits, a point and digits; whatever follows is ignored. Its
    // width for STR() is the text's, its decimals the digits after the point.
    double value(const Node &n, int len) const
    {
        const char *s = n.s1.data();
        int k = 0;
        while (k < len && isSpace(s[k]))
            ++k;
        const int begin = k;
        if (k < len && (s[k] == '-' || s[k] == '+'))
            ++k;
        int digits = 0, decimals = 0;
        while (k < len && s[k] >= '0' && s[k] <= '9')
            ++k, ++digits;
        if (k < len && s[k] == '.') {
            ++k;
            while (k < len && s[k] >= '0' && s[k] <= '9')
                ++k, ++decimals;
        }
        double v = 0;
        // With no digits at all (a bare sign or point, or blanks) the value stays 0.
        if (digits + decimals > 0) {
            // Skips a '+' because from_chars accepts only '-'; it then reads from the sign up to
            // k.
            const char *from = s + begin + (s[begin] == '+' ? 1 : 0);
            std::from_chars(from, s + k, v);
        }
        n.lastDecimals = decimals;
        n.lastWidth = std::max(len, (k - begin) + (decimals > 0 && digits == 0 ? 1 : 0));
        return v;
    }
    // A date as "yyyymmdd" into out; blanks (and false) for the empty date or anything not made
    // of digits.
    bool dateText(int i, const char *rec, char *out) const
    {
        const Node &n = node(i);
        if (n.kind == Kind::Iif) {
            n.lastBranch = evalBool(n.a, rec);
            return dateText(n.lastBranch ? n.b : n.c, rec, out);
        }
        if (n.kind != Kind::FieldD)
            fail("valor não é data");
        return dateDigits(rec + n.offset, out);
    }
    // The date as a day number for comparisons and EMPTY(); 0 when there is none.
    long evalDate(int i, const char *rec) const
    {
        const Node &n = node(i);
        // A date field goes straight to julianDay, which gives 0 for blanks.
        if (n.kind == Kind::FieldD)
            return julianDay(std::string_view(rec + n.offset, 8));
        char d[8];
        return dateText(i, rec, d) ? julianDay(std::string_view(d, 8)) : 0;
    }
    bool evalBool(int i, const char *rec) const
    {
        const Node &n = node(i);
        switch (n.kind) {
        case Kind::LitL: return n.num != 0;
        case Kind::Not: return !evalBool(n.a, rec);
        case Kind::And: return evalBool(n.a, rec) && evalBool(n.b, rec);
        case Kind::Or: return evalBool(n.a, rec) || evalBool(n.b, rec);
        case Kind::Cmp: return compare(n, rec);
        // A record's first byte is its deletion flag; '*' marks it deleted.
        case Kind::Deleted: return rec[0] == '*';
        case Kind::Iif: {
            n.lastBranch = evalBool(n.a, rec);
            return evalBool(n.lastBranch ? n.b : n.c, rec);
        }
        case Kind::Contains: {
            // Empty text is contained in nothing.
            const int a = evalChar(n.a, rec, n.s1.data()), b = evalChar(n.b, rec, n.s2.data());
            // An empty left text is never found, so "" $ X is false even though find() would
            // succeed.
            return a > 0 &&
                   std::string_view(n.s2.data(), static_cast<size_t>(b))
                           .find(std::string_view(n.s1.data(), static_cast<size_t>(a))) != std::string_view::npos;
        }
        case Kind::Empty: {
            const Node &arg = node(n.a);
            switch (arg.type) {
            case Type::Character: {
                const int len = evalChar(n.a, rec, n.s1.data());
                // All-blank text counts as empty, tabs and line breaks included; text of zero
                // length is empty too.
                return std::all_of(n.s1.data(), n.s1.data() + len, isSpace);
            }
            case Type::Numeric: return evalNum(n.a, rec) == 0;
            case Type::Date: return evalDate(n.a, rec) == 0;
            case Type::Logical: return !evalBool(n.a, rec);
            }
            return false;
        }
        default: fail("valor não é lógico");
        }
    }
    // Reduces both sides to c < 0, 0 or > 0, then applies the operator. For texts: "ABC" = "AB" is
    // true (a prefix), "AB" = "ABC" is false, "ABC" = "" is true, while "==" needs equal length
    // and bytes.
    bool compare(const Node &n, const char *rec) const
    {
        int c = 0;
        const Node &l = node(n.a);
        if (l.type == Type::Character) {
            const size_t xl = static_cast<size_t>(evalChar(n.a, rec, n.s1.data()));
            const size_t yl = static_cast<size_t>(evalChar(n.b, rec, n.s2.data()));
            const char *x = n.s1.data(), *y = n.s2.data();
            if (n.op == CmpOp::ExactEq)
                return xl == yl && std::memcmp(x, y, xl) == 0;
            // The runtimes' rule for texts (SET EXACT OFF): the right text's length decides, so
            // "=" is "begins with"; a left text that ends first comes before.
            const size_t m = std::min(xl, yl);
            c = std::memcmp(x, y, m);
            if (c == 0 && xl < yl)
                c = -1;
        } else if (l.type == Type::Numeric) {
            double x = evalNum(n.a, rec), y = evalNum(n.b, rec);
            c = x < y ? -1 : (x > y ? 1 : 0);
        } else if (l.type == Type::Date) {
            long x = evalDate(n.a, rec), y = evalDate(n.b, rec);
            c = x < y ? -1 : (x > y ? 1 : 0);
        } else {
            // Logicals only compare equal or unequal, since the parser refuses the other operators
            // on them.
            c = evalBool(n.a, rec) == evalBool(n.b, rec) ? 0 : 1;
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

// Throws dbf::Error on empty text, a syntax or type error, or text left over after a complete
// expression.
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
    // Drops the tokens and the pointer to the layout; from here on only the nodes are used.
    p_->toks.clear();
    p_->fields = nullptr;
    // Room for function results up to twice the argument width, reserved once so evaluation does
    // not grow s2 in common cases.
    for (Node &n : p_->nodes)
        if (n.kind == Kind::Func)
            n.s2.reserve(static_cast<size_t>(n.width) * 2);
    switch (type()) {
    case Type::Character:
        p_->keyLength = width();
        // A variable-width text takes the length a blank row gives it when that is more than 0.
        // Example: TRIM(A) + B with A 10 and B 5 bytes gives 5 on a blank row, so keys are 5 bytes
        // while width() is 15.
        if (!fixedWidth()) {
            // What a runtime creating the tag on an empty table gets: the text of a blank row.
            size_t size = 1;
            // The blank row must cover every field's bytes so that each field read stays inside
            // it.
            for (const FieldLayout &f : fields)
                size = std::max(size, static_cast<size_t>(f.offset + f.decl.width));
            const std::string blank(size, ' ');
            // One extra byte keeps the buffer non-empty even when width() is 0.
            std::string out(static_cast<size_t>(width()) + 1, ' ');
            const int len = p_->evalChar(p_->root, blank.data(), out.data());
            if (len > 0)
                p_->keyLength = len;
        }
        break;
    case Type::Numeric:
    case Type::Date: p_->keyLength = 8; break;
    case Type::Logical: p_->keyLength = 1; break;
    }
    // Direct only when every row gives exactly keyLength bytes, so the key is written in place
    // with no padding or cutting.
    p_->direct = type() == Type::Character && fixedWidth() && p_->keyLength == width();
    // Pieces are tried only for a direct key; a flatten that fails midway leaves partial pieces,
    // which are cleared here.
    if (!p_->direct || !p_->flatten(p_->root))
        p_->pieces.clear();
}

// Impl lives on the heap, so moving an Expression moves only the pointer, and Piece::lit pointers
// into the nodes stay valid.
Expression::~Expression() = default;
Expression::Expression(Expression &&) noexcept = default;
Expression &Expression::operator=(Expression &&) noexcept = default;

// Type, width and fixedness are those of the root node.
Expression::Type Expression::type() const { return p_->node(p_->root).type; }
int Expression::width() const { return p_->node(p_->root).width; }
bool Expression::fixedWidth() const { return p_->node(p_->root).fixed; }
const std::string &Expression::text() const { return p_->text; }
int Expression::keyLength() const { return p_->keyLength; }

// Takes the key length an existing tag was built with. Non-text keys, and lengths outside 1..240,
// are accepted only when they equal the current length. A fixed text must match its width, except
// a text wider than 240 with length 240, which is cut. A variable text accepts any length.
bool Expression::adoptKeyLength(int length)
{
    if (type() != Type::Character || length < 1 || length > 240)
        return length == p_->keyLength;
    if (length != p_->keyLength && fixedWidth() && !(width() > 240 && length == 240))
        return false;
    p_->keyLength = length;
    // Direct writing and pieces hold only while the key is exactly the fixed width.
    p_->direct = fixedWidth() && length == width();
    if (!p_->direct)
        p_->pieces.clear();
    return true;
}

// Example: TRIM(A) + B with key length 5, A "XY" and B "12345" evaluates to "XY12345" and keeps
// "XY123"; a shorter result is blank-padded to 5.
void Expression::key(const char *record, std::string &out, uint32_t recno) const
{
    p_->recno = recno;
    switch (type()) {
    case Type::Character: {
        const size_t keyLength = static_cast<size_t>(p_->keyLength);
        if (p_->direct) {
            out.resize(keyLength);
            if (!p_->pieces.empty())
                p_->writePieces(record, out.data());
            else
                p_->evalChar(p_->root, record, out.data());
            return;
        }
        // a text of another width is blank padded to the key's length, or cut
        const size_t w = static_cast<size_t>(width());
        // The buffer first gets room for the widest result so evalChar can write in full before
        // the resize.
        out.resize(std::max(keyLength, w));
        const size_t len = static_cast<size_t>(p_->evalChar(p_->root, record, out.data()));
        if (len < keyLength)
            std::memset(out.data() + len, ' ', keyLength - len);
        out.resize(keyLength);
        return;
    }
    // Numbers and dates are encoded as 8-byte keys by numericKey and dateKey; logicals become 'T'
    // or 'F'.
    case Type::Numeric: out = numericKey(p_->evalNum(p_->root, record)); return;
    case Type::Date: out = dateKey(p_->evalDate(p_->root, record)); return;
    case Type::Logical: out.assign(1, p_->evalBool(p_->root, record) ? 'T' : 'F'); return;
    }
}

// For FOR conditions; a root that is not logical throws from evalBool.
bool Expression::test(const char *record, uint32_t recno) const
{
    p_->recno = recno;
    return p_->evalBool(p_->root, record);
}
// The root's numeric value for this record; a root that is not numeric throws from evalNum.
double Expression::number(const char *record, uint32_t recno) const
{
    p_->recno = recno;
    return p_->evalNum(p_->root, record);
}

} // namespace dbf
