#include "core/access/passwords.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Lowers the iteration counts (1000 now, 500 for the earlier versions' hashes).
class FastPasswords : public ::testing::Test {
  protected:
    void SetUp() override { core::setPasswordIterationsForTests(1000); }
    void TearDown() override { core::setPasswordIterationsForTests(0); }
};

// salt 00 01 .. 0f, PBKDF2-HMAC-SHA-256 of "segredo", computed independently.
const std::string kSalt = "000102030405060708090a0b0c0d0e0f";
const std::string kSegredo1000 = kSalt + "49607f34e9468d1630b4d45d6224921e9b00c95b5ec266d12446a232132d3727";
// The same salt and key in today's stored form.
const std::string kSegredoStored1000 =
    "\x01pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw$SWB/NOlGjRYwtNRdYiSSHpsAyVtewmbRJEaiMhMtNyc";

} // namespace

TEST(Passwords, RealIterationCountsMatchKnownHashes)
{
    core::setPasswordIterationsForTests(0);
    ASSERT_EQ(core::passwordIterations(), 600000);
    ASSERT_EQ(core::previousPasswordIterations(), 310000);
    const std::string stored =
        "\x01pbkdf2-sha256$600000$AAECAwQFBgcICQoLDA0ODw$EwudOGlT37rZD+s6ytQMMgdXaQ+Kia5BW8ZcreFQgVA";
    const core::PasswordCheck now = core::checkPassword(u"segredo   "_s, stored);
    EXPECT_TRUE(now.matches);
    EXPECT_FALSE(now.storeAgain);
    EXPECT_FALSE(core::checkPassword(u"segredO"_s, stored));
    // The hexadecimal form of earlier versions, of both counts: right, to be stored again.
    for (const char *key : {"130b9d386953dfbad90feb3acad40c320757690f8a89ae415bc65cade1508150",
                            "f7344893323d1a85441c24c74ddd58cb4459865a949493356cd7a0213b34c955"}) {
        const core::PasswordCheck old = core::checkPassword(u"segredo"_s, kSalt + key);
        EXPECT_TRUE(old.matches) << key;
        EXPECT_TRUE(old.storeAgain) << key;
    }
}

TEST_F(FastPasswords, StoredFormIsMarkerCountSaltAndKey)
{
    const std::string a = core::hashPassword(u"segredo"_s);
    const std::string b = core::hashPassword(u"segredo"_s);
    ASSERT_EQ(a.size(), 86u) << "the count 1000 here; 88 with the real one";
    EXPECT_EQ(a.substr(0, 20), "\x01pbkdf2-sha256$1000$");
    EXPECT_EQ(a[42], '$');
    EXPECT_TRUE(core::isPasswordHash(a));
    EXPECT_TRUE(core::isPasswordHash(a + std::string(12, ' ')));
    // Two users with the same password: fresh salts, different stored values, both check.
    EXPECT_NE(a.substr(20, 22), b.substr(20, 22));
    EXPECT_TRUE(core::checkPassword(u"segredo"_s, a));
    EXPECT_TRUE(core::checkPassword(u"segredo"_s, b));
    EXPECT_TRUE(core::checkPassword(u"segredo"_s, kSegredoStored1000));
    // The characters are hashed as UTF-8.
    EXPECT_TRUE(core::checkPassword(
        u"Ação"_s, "\x01pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw$9PGscPkpfhaJ0bdMYZi62ydPoSKSlWKnLACqoHogrdc"));
    EXPECT_TRUE(
        core::checkPassword(u"пароль"_s, kSalt + "dc3cbb7b0809ab4b7c1931756f52a95b49d5744cae86294b174c56107ed5c2a0"));
}

// Each stored form against what is typed: whether it matches and whether it is to be stored again.
TEST_F(FastPasswords, StoredFormsAgainstTypedPasswords)
{
    const std::string cyrillic = core::hashPassword(u"пароль"_s);
    const std::string blanks = core::hashPassword(u"abc   "_s);
    const std::string earlierCp1252 = kSalt + "c28d54ba86ae9ae7b6fb12400475cf35876a8d6aba1441724be59870fb4205e2";
    std::string otherKey = kSegredoStored1000;
    otherKey.back() = otherKey.back() == 'c' ? 'd' : 'c';
    std::string otherHexKey = kSegredo1000;
    otherHexKey[95] = otherHexKey[95] == '0' ? '1' : '0';
    std::string upper = kSegredo1000;
    upper[40] = 'A';
    std::string otherCount = kSegredoStored1000;
    otherCount.replace(15, 4, "0500");
    const std::string cut40 = kSegredo1000.substr(0, 40);
    struct Case {
        const char *what;
        std::string stored;
        std::string typed;
        bool matches, storeAgain;
    } cases[] = {
        {"trailing blanks do not count", blanks, "abc", true, false},
        {"typed with trailing blanks", blanks, "abc       ", true, false},
        {"a leading blank counts", blanks, " abc", false, false},
        {"empty against a hash", blanks, "", false, false},
        {"known salt and key", kSegredoStored1000 + std::string(12, ' '), "segredo", true, false},
        {"another key", otherKey, "segredo", false, false},
        {"another count", otherCount, "segredo", false, false},
        {"base64 that does not decode", kSegredoStored1000.substr(0, 60) + "*" + kSegredoStored1000.substr(61),
         "segredo", false, false},
        {"a character more", kSegredoStored1000 + "A", "segredo", false, false},
        {"hash cut short", kSegredoStored1000.substr(0, 83), "segredo", false, false},
        {"hash cut to 10", kSegredoStored1000.substr(0, 10), kSegredoStored1000.substr(0, 10), false, false},
        {"hash cut to its marker", kSegredoStored1000.substr(0, 1), kSegredoStored1000.substr(0, 1), false, false},
        {"Cyrillic, right", cyrillic, "пароль", true, false},
        {"Cyrillic, other letters", cyrillic, "парола", false, false},
        {"Cyrillic, another word", cyrillic, "секрет", false, false},
        {"hexadecimal form", kSegredo1000, "segredo", true, true},
        {"hexadecimal form, another key", otherHexKey, "segredo", false, false},
        {"hexadecimal form, an upper-case digit", upper, "segredo", false, false},
        {"hexadecimal form cut to 40", cut40, cut40, false, false},
        {"earlier version, CP1252", earlierCp1252, "Ação", true, true},
        {"earlier version, wrong", earlierCp1252, "Acao", false, false},
        {"clear text", "senha" + std::string(91, ' '), "senha", true, true},
        {"clear text, typed with blanks", "senha", "senha     ", true, true},
        {"clear text, case counts", "senha", "Senha", false, false},
        {"clear text, longer", "senha", "senha1", false, false},
        {"clear text, leading blank", "senha", " senha", false, false},
        {"clear text of digits", "123456", "123456", true, true},
        {"clear text like hexadecimal", "abc123", "abc123", true, true},
        {"clear text like hexadecimal, 4", "cafe", "cafe", true, true},
        {"clear text like hexadecimal, 3", "abc", "abc", true, true},
        {"clear text like hexadecimal, 10", "3fa9c1e07b", "3fa9c1e07b", true, true},
        {"clear text like hexadecimal, wrong", "cafe", "cafe1", false, false},
        {"clear text like the stored form", "$pbkdf2-sh", "$pbkdf2-sh", true, true},
        {"clear text in CP1252", "A\xe7\xe3o", "Ação", true, true},
        {"clear text of question marks", "??????", "пароль", false, false},
        {"blank", std::string(96, ' '), "", false, false},
        {"blank, typed blanks", "", "   ", false, false},
        {"longer than the old field", "senhacomprida", "senhacomprida", false, false},
    };
    for (const Case &c : cases) {
        const core::PasswordCheck check = core::checkPassword(QString::fromStdString(c.typed), c.stored);
        EXPECT_EQ(check.matches, c.matches) << c.what;
        EXPECT_EQ(check.storeAgain, c.storeAgain) << c.what;
    }
}
