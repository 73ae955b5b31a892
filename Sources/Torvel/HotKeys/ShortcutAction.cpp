/*
 * Ties each hot-key action to its stored name, its default binding and switch, and what the user
 * has recorded over them. Settings keys are built from the action's raw name, and reads start from
 * the default and lay stored values over it. Nothing is cached here: each read asks the settings
 * store again, so a write needs no further step to be seen by the next read.
 */
#include "Torvel/HotKeys/ShortcutAction.h"

#include "TorvelCore/Settings/SettingsStore.h"

#include <limits>

namespace torvel::ShortcutActions {

namespace {

constexpr std::uint16_t keyA = 0;
constexpr std::uint16_t keyY = 16;
constexpr std::uint16_t keyT = 17;
constexpr std::uint16_t keyI = 34;
constexpr std::uint16_t keyN = 45;

constexpr std::uint32_t controlOption = ShortcutBinding::control | ShortcutBinding::option;
// A placeholder for the actions that are off until the user records a key of their own.
constexpr std::uint32_t commandShift = ShortcutBinding::command | ShortcutBinding::shift;

// For togglePanel and "_enabled" this gives "shortcut_togglePanel_enabled".
std::string storageKey(ShortcutAction action, std::string_view suffix) {
    return "shortcut_" + std::string(rawValue(action)) + std::string(suffix);
}

} // namespace

// These strings are part of the settings keys and the label keys. Changing one leaves bindings
// already stored under the old name unread and needs the label's key changed too.
std::string_view rawValue(ShortcutAction action) {
    switch (action) {
    case ShortcutAction::togglePanel: return "togglePanel";
    case ShortcutAction::approve: return "approve";
    case ShortcutAction::approveAlways: return "approveAlways";
    case ShortcutAction::deny: return "deny";
    case ShortcutAction::skipQuestion: return "skipQuestion";
    case ShortcutAction::jumpToTerminal: return "jumpToTerminal";
    case ShortcutAction::jumpToNextNeedsYou: return "jumpToNextNeedsYou";
    }
    // The switch names every case and has no default, so only a value outside the enum gets here.
    return "togglePanel";
}

// Searches allCases, so a new action must be added there as well as to the switch in rawValue. The
// match is exact and case-sensitive.
std::optional<ShortcutAction> fromRaw(std::string_view raw) {
    for (ShortcutAction action : allCases) {
        if (rawValue(action) == raw) return action;
    }
    return std::nullopt;
}

std::string labelKey(ShortcutAction action) { return storageKey(action, ""); }

ShortcutBinding defaultBinding(ShortcutAction action) {
    switch (action) {
    case ShortcutAction::togglePanel: return {keyI, controlOption};
    case ShortcutAction::approve: return {keyY, controlOption};
    case ShortcutAction::deny: return {keyN, controlOption};
    case ShortcutAction::jumpToTerminal: return {keyT, controlOption};
    // These three share one placeholder combination, and isEnabledByDefault turns off the same
    // three. Keep both switches in step: an action that is on by default needs a combination of
    // its own.
    case ShortcutAction::approveAlways:
    case ShortcutAction::skipQuestion:
    case ShortcutAction::jumpToNextNeedsYou: return {keyA, commandShift};
    }
    return {keyA, commandShift};
}

bool isEnabledByDefault(ShortcutAction action) {
    switch (action) {
    case ShortcutAction::togglePanel:
    case ShortcutAction::approve:
    case ShortcutAction::deny:
    case ShortcutAction::jumpToTerminal: return true;
    case ShortcutAction::approveAlways:
    case ShortcutAction::skipQuestion:
    case ShortcutAction::jumpToNextNeedsYou: return false;
    }
    return false;
}

std::string keyCodeKey(ShortcutAction action) { return storageKey(action, "_keyCode"); }
std::string modifiersKey(ShortcutAction action) { return storageKey(action, "_modifiers"); }
std::string enabledKey(ShortcutAction action) { return storageKey(action, "_enabled"); }

ShortcutBinding binding(ShortcutAction action) {
    const auto defaults = SettingsStore::defaults();
    // The key code and the modifiers are laid over the default separately, so one missing or
    // rejected part does not discard the other.
    ShortcutBinding result = defaultBinding(action);
    if (defaults->objectForKey(keyCodeKey(action))) {
        const std::int64_t stored = defaults->integerForKey(keyCodeKey(action));
        // The range is checked before narrowing, because a stored 65536 would otherwise wrap to 0,
        // the code of the A key.
        if (stored >= 0 && stored <= std::numeric_limits<std::uint16_t>::max()) {
            result.keyCode = static_cast<std::uint16_t>(stored);
        }
    }
    if (defaults->objectForKey(modifiersKey(action))) {
        const std::int64_t stored = defaults->integerForKey(modifiersKey(action));
        // The mask drops the low bits: a stored 0xC0101 becomes 0xC0000, which is control and
        // option.
        if (stored >= 0) result.modifiers = static_cast<std::uint32_t>(stored & ShortcutBinding::deviceIndependentMask);
    }
    return result;
}

bool isEnabledByItsOwnSwitch(ShortcutAction action) {
    const auto defaults = SettingsStore::defaults();
    // Absence has to be tested first, since a plain bool cannot tell a switch turned off from one
    // never stored.
    if (!defaults->objectForKey(enabledKey(action))) return isEnabledByDefault(action);
    return defaults->boolForKey(enabledKey(action));
}

// The modifiers are stored as given, and binding() masks them on reading. The enabled key is left
// untouched, so recording a combination does not switch the action on.
void setBinding(ShortcutAction action, std::uint16_t keyCode, std::uint32_t modifiers) {
    const auto defaults = SettingsStore::defaults();
    defaults->set(static_cast<std::int64_t>(keyCode), keyCodeKey(action));
    defaults->set(static_cast<std::int64_t>(modifiers), modifiersKey(action));
}

void setEnabled(ShortcutAction action, bool enabled) { SettingsStore::defaults()->set(enabled, enabledKey(action)); }

} // namespace torvel::ShortcutActions
