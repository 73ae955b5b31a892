/*
 * Sorts a key press into cancel, ignore or record, and cuts the flags of a combination down to the
 * 32 bits that are stored.
 */
#include "TorvelCore/SettingsUI/HotKeyRecorderRules.h"

namespace torvel::HotKeyRecorderRules {

KeyOutcome outcome(std::uint16_t keyCode, std::uint64_t modifierFlags) {
    // Tested before the modifiers: otherwise a bare Escape would be ignored and Ctrl+Escape
    // recorded.
    if (keyCode == escapeKeyCode) return KeyOutcome::cancel;
    if ((modifierFlags & (commandFlag | optionFlag | controlFlag)) == 0) return KeyOutcome::ignore;
    return KeyOutcome::record;
}

std::uint32_t storedModifiers(std::uint64_t modifierFlags) {
    // The mask keeps bits 16 to 31 only, so the narrowing cast loses nothing.
    return static_cast<std::uint32_t>(modifierFlags & deviceIndependentMask);
}

} // namespace torvel::HotKeyRecorderRules
