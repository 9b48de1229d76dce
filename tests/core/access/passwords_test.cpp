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

// salt 00 01 .. 0f, PBKDF2-HMAC-SHA-256, computed independently.
const std::string kSalt = "000102030405060708090a0b0c0d0e0f";
const std::string kSegredo1000 = kSalt + "49607f34e9468d1630b4d45d6224921e9b00c95b5ec266d12446a232132d3727";

} // namespace

TEST(Passwords, RealIterationCountsMatchKnownHashes)
{
    core::setPasswordIterationsForTests(0);
    ASSERT_EQ(core::passwordIterations(), 600000);
    ASSERT_EQ(core::previousPasswordIterations(), 310000);
    const std::string current = kSalt + "130b9d386953dfbad90feb3acad40c320757690f8a89ae415bc65cade1508150";
    const core::PasswordCheck now = core::checkPassword(u"segredo   "_s, current);
    EXPECT_TRUE(now.matches);
    EXPECT_FALSE(now.storeAgain);
    EXPECT_FALSE(core::checkPassword(u"segredO"_s, current));
    // Stored by an earlier version: still right, to be stored again with the current count.
    const std::string earlier = kSalt + "f7344893323d1a85441c24c74ddd58cb4459865a949493356cd7a0213b34c955";
    const core::PasswordCheck old = core::checkPassword(u"segredo"_s, earlier);
    EXPECT_TRUE(old.matches);
    EXPECT_TRUE(old.storeAgain);
}

TEST_F(FastPasswords, StoredFormIsSaltThenKeyInLowerCaseHex)
{
    const std::string a = core::hashPassword(u"segredo"_s);
    const std::string b = core::hashPassword(u"segredo"_s);
    ASSERT_EQ(a.size(), 96u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(core::isPasswordHash(a));
    // Two users with the same password: fresh salts, different stored values, both check.
    EXPECT_NE(a.substr(0, 32), b.substr(0, 32));
    EXPECT_TRUE(core::checkPassword(u"segredo"_s, a));
    EXPECT_TRUE(core::checkPassword(u"segredo"_s, b));
    EXPECT_TRUE(core::checkPassword(u"segredo"_s, kSegredo1000));
    // The characters are hashed as UTF-8.
    EXPECT_TRUE(
        core::checkPassword(u"Ação"_s, kSalt + "f4f1ac70f9297e1689d1b74c6198badb274fa122929562a72c00aaa07a20add7"));
    EXPECT_TRUE(
        core::checkPassword(u"пароль"_s, kSalt + "dc3cbb7b0809ab4b7c1931756f52a95b49d5744cae86294b174c56107ed5c2a0"));
}

// Each stored form against what is typed: whether it matches and whether it is to be stored again.
TEST_F(FastPasswords, StoredFormsAgainstTypedPasswords)
{
    const std::string cyrillic = core::hashPassword(u"пароль"_s);
    const std::string blanks = core::hashPassword(u"abc   "_s);
    const std::string earlierCp1252 = kSalt + "c28d54ba86ae9ae7b6fb12400475cf35876a8d6aba1441724be59870fb4205e2";
    std::string otherKey = kSegredo1000;
    otherKey[95] = otherKey[95] == '0' ? '1' : '0';
    std::string upper = kSegredo1000;
    upper[40] = 'A';
    const std::string cut40 = kSegredo1000.substr(0, 40);
    struct Case {
        const char *what;
        std::string stored;
        const char *typed;
        bool matches, storeAgain;
    } cases[] = {
        {"trailing blanks do not count", blanks, "abc", true, false},
        {"typed with trailing blanks", blanks, "abc       ", true, false},
        {"a leading blank counts", blanks, " abc", false, false},
        {"empty against a hash", blanks, "", false, false},
        {"another key", otherKey, "segredo", false, false},
        {"an upper-case digit is no hash", upper, "segredo", false, false},
        {"Cyrillic, right", cyrillic, "пароль", true, false},
        {"Cyrillic, other letters", cyrillic, "парола", false, false},
        {"Cyrillic, another word", cyrillic, "секрет", false, false},
        {"earlier version, CP1252", earlierCp1252, "Ação", true, true},
        {"earlier version, wrong", earlierCp1252, "Acao", false, false},
        {"clear text", "senha" + std::string(91, ' '), "senha", true, true},
        {"clear text, typed with blanks", "senha", "senha     ", true, true},
        {"clear text, case counts", "senha", "Senha", false, false},
        {"clear text, longer", "senha", "senha1", false, false},
        {"clear text, leading blank", "senha", " senha", false, false},
        {"clear text of digits", "123456", "123456", true, true},
        {"clear text in CP1252", "A\xe7\xe3o", "Ação", true, true},
        {"clear text of question marks", "??????", "пароль", false, false},
        {"blank", std::string(96, ' '), "", false, false},
        {"blank, typed blanks", "", "   ", false, false},
        {"hash cut to 10", kSegredo1000.substr(30, 10), "", false, false},
        {"hash cut to 10, typed", "3fa9c1e07b", "3fa9c1e07b", false, false},
        {"hash cut to 40, typed", cut40, cut40.c_str(), false, false},
        {"longer than the old field", "senhacomprida", "senhacomprida", false, false},
    };
    for (const Case &c : cases) {
        const core::PasswordCheck check = core::checkPassword(QString::fromUtf8(c.typed), c.stored);
        EXPECT_EQ(check.matches, c.matches) << c.what;
        EXPECT_EQ(check.storeAgain, c.storeAgain) << c.what;
    }
}
