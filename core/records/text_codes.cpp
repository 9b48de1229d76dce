/*
 * Folds accented letters to plain ones, computes barcode check digits and labels the active flag.
 * The two folding forms read one 256-entry table, built once on first use. The text and byte forms
 * therefore agree on every value below 256.
 */
#include "core/records/text_codes.h"

#include <array>

namespace core {

namespace {

// The 21 folded letters, as (accented, plain) pairs of CP1252 bytes / Unicode code points (the
// two coincide for these letters).
constexpr std::pair<unsigned char, char> kFolds[] = {
    {0xE7, 'c'}, {0xE1, 'a'}, {0xE9, 'e'}, {0xC7, 'C'}, {0xC1, 'A'}, {0xC9, 'E'}, {0xCD, 'I'},
    {0xD3, 'O'}, {0xDA, 'U'}, {0xED, 'i'}, {0xF3, 'o'}, {0xFA, 'u'}, {0xE3, 'a'}, {0xF5, 'o'},
    {0xC3, 'A'}, {0xD5, 'O'}, {0xE0, 'a'}, {0xEA, 'e'}, {0xCA, 'E'}, {0xF4, 'o'}, {0xD4, 'O'},
};

const std::array<unsigned char, 256> &foldTable()
{
    // Every byte first maps to itself, then the kFolds pairs overwrite their entries.
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = static_cast<unsigned char>(i);
        for (auto [from, to] : kFolds)
            t[from] = static_cast<unsigned char>(to);
        return t;
    }();
    return table;
}

} // namespace

QString CONVERTEOEM(const QString &text)
{
    QString out;
    CONVERTEOEM(text, out);
    return out;
}

void CONVERTEOEM(QStringView text, QString &out)
{
    const auto &fold = foldTable();
    out.resize(text.size());
    QChar *to = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Characters from 256 up pass through unchanged.
        to[i] = c < 256 ? QChar(char16_t(fold[c])) : QChar(c);
    }
}

void convertOemBytes(std::string_view in, std::string &out)
{
    const auto &fold = foldTable();
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = static_cast<char>(fold[static_cast<unsigned char>(in[i])]);
}

QString DIGITOCODBAR(const QString &code)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = i < code.size() ? code.at(i) : QChar(u'0');
        const int digit = (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
        // positions 2, 4, .. 12 (1-based) weigh 3
        sum += (i % 2 == 1) ? 3 * digit : digit;
    }
    // For "123456789012" the plain positions sum to 26 and the tripled ones to 66, a total of 92,
    // so the digit is (10 - 2) % 10 = 8. The outer % 10 turns a total ending in 0 into 0 rather
    // than 10.
    return QString::number((10 - sum % 10) % 10);
}

QString RETORNAAI(const QString &flag)
{
    // Only the first character is tested, so "Ab" also gives "Ativo". An empty flag gives
    // "Inativo".
    return flag.startsWith(u'A') ? QStringLiteral("Ativo") : QStringLiteral("Inativo");
}

} // namespace core
