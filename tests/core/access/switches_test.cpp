#include "core/access/cipher.h"
#include "core/access/switches.h"
#include "core/implementation/implementation_settings.h"

#include <gtest/gtest.h>

#include <random>

using core::AccessSwitch;
using core::DECRYPT;
using core::ENCRYPT;

namespace {

const std::string kKey = "tavrelo chav";

std::string padded(const std::string &s, size_t width = 10) { return s + std::string(width - s.size(), ' '); }

} // namespace

TEST(Cipher, RoundTripsAnyBytesUnderAnyKey)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::string text(rng() % 300, '\0'), key(1 + rng() % 20, '\0');
        for (auto &c : text)
            c = static_cast<char>(rng());
        for (auto &c : key)
            c = static_cast<char>(rng());
        const std::string enc = ENCRYPT(text, key);
        ASSERT_EQ(enc.size(), text.size());
        ASSERT_EQ(DECRYPT(enc, key), text);
    }
    EXPECT_EQ(ENCRYPT("", kKey), "");
    EXPECT_EQ(DECRYPT("", kKey), "");
}

TEST(Cipher, FollowsTheByteRules)
{
    // One byte: XOR with the length 1, no rotation at position 0, XOR with key[0].
    EXPECT_EQ(ENCRYPT("A", "k"), std::string(1, static_cast<char>(('A' ^ 1) ^ 'k')));
    // Position 8 is not rotated, position 9 by one bit; a zero key byte isolates the rotation.
    const std::string key(10, '\0');
    const std::string text(10, '\x81'); // 0x81 ^ 10 = 0x8B
    const std::string enc = ENCRYPT(text, key);
    EXPECT_EQ(static_cast<uint8_t>(enc[8]), 0x8B);
    EXPECT_EQ(static_cast<uint8_t>(enc[9]), 0x17); // 0x8B rotated left by 1
    EXPECT_EQ(static_cast<uint8_t>(enc[1]), 0x17);
    // Length 256: only the low byte of the length (0) masks the text.
    const std::string t256(256, 'x');
    EXPECT_EQ(ENCRYPT(t256, key)[0], 'x');
    EXPECT_EQ(ENCRYPT(t256, key)[8], 'x');
    // The key is used cyclically from its first byte.
    EXPECT_EQ(ENCRYPT("AB", "kk"), ENCRYPT("AB", "k"));
}

TEST(AccessSwitches, NoWordEnciphersToATextTheReadingRuleWouldDamage)
{
    // The key shipped with the program; an installation file could override it, so check the
    // built-in one directly.
    ASSERT_EQ(core::loadImplementationSettings("").cipherKey, kKey);
    for (const auto &w : core::accessSwitchWords()) {
        for (const char *word : {w.onWord, w.offWord}) {
            const std::string enc = ENCRYPT(word, kKey);
            ASSERT_FALSE(enc.empty());
            for (unsigned char c : enc)
                EXPECT_FALSE(c < 0x20 || c == 0x7F) << word << " has a control byte";
            for (unsigned char c : {static_cast<unsigned char>(enc.front()), static_cast<unsigned char>(enc.back())})
                EXPECT_FALSE(c == ' ' || c == 0xA0) << word << " begins or ends with a blank";
            // Stored in the 10-byte field and read back, every word gives its own state.
            EXPECT_EQ(core::accessSwitchReadsOn(w.which, padded(enc), kKey), std::string(word) == w.onWord) << word;
        }
    }
}

TEST(AccessSwitches, ReadingRulePerSwitch)
{
    struct Case {
        const char *plain; // nullptr: the field holds the raw text given in raw
        const char *raw;
        bool login, permission, log;
    };
    const Case cases[] = {
        {"No", nullptr, false, true, false},
        {"Nao", nullptr, true, false, true}, // "Nao" is not "No": only C_2 reads it as off
        {"Sim", nullptr, true, true, true},
        {"Si", nullptr, true, true, true},
        {"Yes", nullptr, true, true, true},
        {"Nope", nullptr, false, true, false}, // begins with the off word
        {"Naoo", nullptr, true, false, true},
        {nullptr, "", true, true, true}, // blank field or missing row
        {nullptr, "          ", true, true, true},
        {nullptr, "No", true, true, true}, // plain words stored by hand are garbage
        {nullptr, "\x01\xff#", true, true, true},
    };
    for (const auto &c : cases) {
        const std::string stored = c.plain ? padded(ENCRYPT(c.plain, kKey)) : std::string(c.raw);
        const std::string what = c.plain ? c.plain : c.raw;
        EXPECT_EQ(core::accessSwitchReadsOn(AccessSwitch::Login, stored, kKey), c.login) << what;
        EXPECT_EQ(core::accessSwitchReadsOn(AccessSwitch::PermissionControl, stored, kKey), c.permission) << what;
        EXPECT_EQ(core::accessSwitchReadsOn(AccessSwitch::ActionLog, stored, kKey), c.log) << what;
    }
}

TEST(AccessSwitches, StoredWordsAreEncipheredAndReadBack)
{
    for (const auto &w : core::accessSwitchWords()) {
        for (bool on : {true, false}) {
            const std::string stored = core::accessSwitchStoredWord(w.which, on, kKey);
            EXPECT_EQ(DECRYPT(stored, kKey), on ? w.onWord : w.offWord);
            EXPECT_EQ(core::accessSwitchReadsOn(w.which, padded(stored), kKey), on);
        }
    }
    // Written under another key with a different first letter, an off word reads as on.
    const std::string other = core::accessSwitchStoredWord(AccessSwitch::Login, false, "xavrelo chav");
    EXPECT_TRUE(core::accessSwitchReadsOn(AccessSwitch::Login, padded(other), kKey));
}
