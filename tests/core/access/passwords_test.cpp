#include "core/access/passwords.h"

#include <gtest/gtest.h>

namespace {

// Lowers the iteration count for the tests that only need the shape of the hash.
class FastPasswords : public ::testing::Test {
  protected:
    void SetUp() override { core::setPasswordIterationsForTests(1000); }
    void TearDown() override { core::setPasswordIterationsForTests(0); }
};

// salt 00 01 .. 0f, password "segredo", PBKDF2-HMAC-SHA-256, computed independently.
const std::string kSalt = "000102030405060708090a0b0c0d0e0f";
const std::string kSegredo1000 =
    kSalt + "49607f34e9468d1630b4d45d6224921e9b00c95b5ec266d12446a232132d3727";

} // namespace

TEST(Passwords, RealIterationCountMatchesAKnownHash)
{
    core::setPasswordIterationsForTests(0);
    ASSERT_GE(core::passwordIterations(), 200000);
    ASSERT_EQ(core::passwordIterations(), 310000);
    const std::string stored =
        kSalt + "f7344893323d1a85441c24c74ddd58cb4459865a949493356cd7a0213b34c955";
    EXPECT_TRUE(core::checkPassword("segredo   ", stored));
    EXPECT_FALSE(core::checkPassword("segredO", stored));
}

TEST_F(FastPasswords, StoredFormIsSaltThenKeyInLowerCaseHex)
{
    const std::string a = core::hashPassword("segredo");
    const std::string b = core::hashPassword("segredo");
    ASSERT_EQ(a.size(), 96u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(core::isPasswordHash(a));
    // Two users with the same password: fresh salts, different stored values, both check.
    EXPECT_NE(a.substr(0, 32), b.substr(0, 32));
    EXPECT_NE(a, b);
    EXPECT_TRUE(core::checkPassword("segredo", a));
    EXPECT_TRUE(core::checkPassword("segredo", b));
    EXPECT_TRUE(core::checkPassword("segredo", kSegredo1000));
    // CP1252 bytes are hashed as they are.
    EXPECT_TRUE(core::checkPassword(
        "A\xe7\xe3o", kSalt + "bbe61491fd24562da42ad58490dff1552001b837fd2b238288a0ab9e02738e25"));
}

TEST_F(FastPasswords, TrailingBlanksDoNotCountLeadingBlanksDo)
{
    const std::string stored = core::hashPassword("abc   ");
    EXPECT_TRUE(core::checkPassword("abc", stored));
    EXPECT_TRUE(core::checkPassword("abc       ", stored));
    EXPECT_FALSE(core::checkPassword(" abc", stored));
    EXPECT_FALSE(core::checkPassword("ab", stored));
    EXPECT_FALSE(core::checkPassword("", stored));
    EXPECT_EQ(core::hashPassword("x").size(), 96u);
}

TEST_F(FastPasswords, DamagedOrForeignValuesAreNotHashes)
{
    std::string upper = kSegredo1000;
    upper[40] = 'A';
    EXPECT_FALSE(core::isPasswordHash(upper));
    EXPECT_FALSE(core::isPasswordHash(kSegredo1000.substr(0, 95)));
    EXPECT_TRUE(core::isPasswordHash(kSegredo1000 + "    "));
    std::string otherKey = kSegredo1000;
    otherKey[95] = otherKey[95] == '0' ? '1' : '0';
    EXPECT_FALSE(core::checkPassword("segredo", otherKey));
}

TEST_F(FastPasswords, LegacyClearTextStillChecks)
{
    const std::string field = std::string("senha") + std::string(91, ' ');
    EXPECT_FALSE(core::isPasswordHash(field));
    EXPECT_TRUE(core::checkPassword("senha", field));
    EXPECT_TRUE(core::checkPassword("senha     ", field));
    EXPECT_FALSE(core::checkPassword("Senha", field));
    EXPECT_FALSE(core::checkPassword("senha1", field));
    EXPECT_FALSE(core::checkPassword(" senha", field));
}
