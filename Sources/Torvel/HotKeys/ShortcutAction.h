#pragma once

#include "Torvel/HotKeys/ShortcutBinding.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The actions offered on system-wide hot keys, in the order the settings list them.
enum class ShortcutAction { togglePanel, approve, approveAlways, deny, skipQuestion, jumpToTerminal, jumpToNextNeedsYou };

// Each action's binding and switch live in `SettingsStore::defaults()` under keys that are never
// registered: a key's absence means the user never recorded one, so the action's default holds.
namespace ShortcutActions {

inline constexpr std::array<ShortcutAction, 7> allCases{
    ShortcutAction::togglePanel,    ShortcutAction::approve,        ShortcutAction::approveAlways,
    ShortcutAction::deny,           ShortcutAction::skipQuestion,   ShortcutAction::jumpToTerminal,
    ShortcutAction::jumpToNextNeedsYou};

// The case name.
std::string_view rawValue(ShortcutAction action);
std::optional<ShortcutAction> fromRaw(std::string_view raw);

// The localisation key of the action's label: "shortcut_" followed by the raw value.
std::string labelKey(ShortcutAction action);

ShortcutBinding defaultBinding(ShortcutAction action);
bool isEnabledByDefault(ShortcutAction action);

// "shortcut_<action>_keyCode", "shortcut_<action>_modifiers" and "shortcut_<action>_enabled".
std::string keyCodeKey(ShortcutAction action);
std::string modifiersKey(ShortcutAction action);
std::string enabledKey(ShortcutAction action);

// The stored binding where one was recorded, else the default, with the low modifier bits cleared.
// A stored key code outside 0...65535 or negative modifiers cannot be a real key: the default
// stands in for that part.
ShortcutBinding binding(ShortcutAction action);
// The stored switch, else the action's default.
bool isEnabledByItsOwnSwitch(ShortcutAction action);

void setBinding(ShortcutAction action, std::uint16_t keyCode, std::uint32_t modifiers);
void setEnabled(ShortcutAction action, bool enabled);

} // namespace ShortcutActions

} // namespace torvel
