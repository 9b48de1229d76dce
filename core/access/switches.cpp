#include "core/access/switches.h"

#include "core/access/cipher.h"
#include "core/implementation/implementation_settings.h"

namespace core {
namespace {

std::string_view trimBlanks(std::string_view s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

const std::array<AccessSwitchWords, 3> kWords{{
    {AccessSwitch::Login, "C_1", "Yes", "No"},
    {AccessSwitch::PermissionControl, "C_2", "Sim", "Nao"},
    {AccessSwitch::ActionLog, "C_3", "Si", "No"},
}};

} // namespace

const std::array<AccessSwitchWords, 3> &accessSwitchWords() { return kWords; }

const AccessSwitchWords &accessSwitchWords(AccessSwitch which) { return kWords[static_cast<size_t>(which)]; }

bool accessSwitchReadsOn(AccessSwitch which, std::string_view storedValue, std::string_view key)
{
    const std::string plain = DECRYPT(trimBlanks(storedValue), key);
    return !std::string_view(plain).starts_with(accessSwitchWords(which).offWord);
}

bool accessSwitchReadsOn(AccessSwitch which, std::string_view storedValue)
{
    return accessSwitchReadsOn(which, storedValue, implementationSettings().cipherKey);
}

std::string accessSwitchStoredWord(AccessSwitch which, bool on, std::string_view key)
{
    const auto &w = accessSwitchWords(which);
    return ENCRYPT(on ? w.onWord : w.offWord, key);
}

std::string accessSwitchStoredWord(AccessSwitch which, bool on)
{
    return accessSwitchStoredWord(which, on, implementationSettings().cipherKey);
}

} // namespace core
