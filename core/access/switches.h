// The three access switches (login, permission control, action log) as stored in C000.DBF.
// Each field of the one row holds a switch word enciphered with ENCRYPT under the implementation's
// cipher key; the plain words never reach the table.
//   Reading rule: blanks are trimmed from both ends, the rest deciphered; the switch is off only
//   when the result begins with the field's off word (case-sensitive), on otherwise - a blank
//   field, a missing row and garbage all read as on.
//   Writing: the whole enciphered word for the chosen state; the engine pads the field.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace core {

enum class AccessSwitch { Login, PermissionControl, ActionLog };

struct AccessSwitchWords {
    AccessSwitch which;
    const char *field;   // field of C000.DBF
    const char *onWord;  // stored for on
    const char *offWord; // stored for off, and the prefix that reads as off
};

const std::array<AccessSwitchWords, 3> &accessSwitchWords();
const AccessSwitchWords &accessSwitchWords(AccessSwitch which);

// The reading rule on one field's raw value. The key defaults to the implementation's key.
bool accessSwitchReadsOn(AccessSwitch which, std::string_view storedValue, std::string_view key);
bool accessSwitchReadsOn(AccessSwitch which, std::string_view storedValue);

// The enciphered word stored for a state.
std::string accessSwitchStoredWord(AccessSwitch which, bool on, std::string_view key);
std::string accessSwitchStoredWord(AccessSwitch which, bool on);

} // namespace core
