/*
 * Checks three text helpers. CONVERTEOEM folds a fixed list of accented letters to plain ones,
 * working on text, on CP1252 bytes and into a reused output string. DIGITOCODBAR computes a
 * barcode check digit from the first twelve characters, and RETORNAAI gives active or inactive
 * from a status letter.
 */
#include "core/records/text_codes.h"

#include <gtest/gtest.h>

namespace {

TEST(ConverteOem, FoldsTheListedLettersOnly)
{
    EXPECT_EQ(core::CONVERTEOEM(QStringLiteral("AÇÃO")), QStringLiteral("ACAO"));
    EXPECT_EQ(core::CONVERTEOEM(QStringLiteral("PREÇO")), QStringLiteral("PRECO"));
    // Â is not in the fold list, so it passes through unchanged.
    EXPECT_EQ(core::CONVERTEOEM(QStringLiteral("ÂNGULO")), QStringLiteral("ÂNGULO"));
    EXPECT_EQ(core::CONVERTEOEM(QStringLiteral("çáéÇÁÉÍÓÚíóúãõÃÕàêÊôÔ")), QStringLiteral("caeCAEIOUiouaoAOaeEoO"));
    // These letters are outside the list and stay as they are.
    EXPECT_EQ(core::CONVERTEOEM(QStringLiteral("âÂÀèü")), QStringLiteral("âÂÀèü"));
}

TEST(ConverteOem, ByteFormMatchesTextFormOnCp1252)
{
    // "Ação é útil" in CP1252
    const std::string in = "A\xE7\xE3o \xE9 \xFAtil \xE2";
    std::string out;
    core::convertOemBytes(in, out);
    // The trailing byte is outside the fold list and passes unchanged, as in the text form.
    EXPECT_EQ(out, "Acao e util \xE2");
}

TEST(ConverteOem, IntoAKeptLineReplacesWhatItHeld)
{
    QString line = QStringLiteral("a longer line printed before");
    // The two-argument form overwrites the whole output string, so the earlier longer text leaves
    // nothing behind; € is kept.
    core::CONVERTEOEM(QStringView(u"Saída € Ç"), line);
    EXPECT_EQ(line, QStringLiteral("Saida € C"));
    core::CONVERTEOEM(QStringView(u"é"), line);
    EXPECT_EQ(line, QStringLiteral("e"));
}

TEST(DigitoCodBar, CheckDigits)
{
    struct Case {
        const char *code;
        const char *digit;
    };
    // The expected digits follow EAN-13 weighting. For 400638133393 the digits weighted 1,3,1,3…
    // sum to 89, and (10 − 89 mod 10) mod 10 gives 1. For 200000000000 the sum is 2, giving 8.
    const Case cases[] = {
        {"000000000000", "0"},  {"200000000000", "8"}, {"789100031550", "7"}, // 7891000315507
        {"400638133393", "1"},                                                // 4006381333931
        {"590123412345", "7"},                                                // 5901234123457
        {"4006381333931", "1"},                                               // the thirteenth character is ignored
    };
    for (const auto &c : cases) {
        EXPECT_EQ(core::DIGITOCODBAR(QString::fromLatin1(c.code)), QString::fromLatin1(c.digit)) << c.code;
    }
    // A blank or a letter counts as the digit 0.
    EXPECT_EQ(core::DIGITOCODBAR(QStringLiteral("40063813339 ")), core::DIGITOCODBAR(QStringLiteral("400638133390")));
    EXPECT_EQ(core::DIGITOCODBAR(QStringLiteral("A00000000000")), core::DIGITOCODBAR(QStringLiteral("000000000000")));
}

TEST(RetornaAi, ActiveOnlyForA)
{
    // Only A is active; I, a blank and an empty string all read as inactive.
    EXPECT_EQ(core::RETORNAAI(QStringLiteral("A")), QStringLiteral("Ativo"));
    EXPECT_EQ(core::RETORNAAI(QStringLiteral("I")), QStringLiteral("Inativo"));
    EXPECT_EQ(core::RETORNAAI(QStringLiteral(" ")), QStringLiteral("Inativo"));
    EXPECT_EQ(core::RETORNAAI(QString()), QStringLiteral("Inativo"));
}

} // namespace
