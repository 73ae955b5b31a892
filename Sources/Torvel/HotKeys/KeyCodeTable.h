#pragma once

#include <cstdint>
#include <optional>

namespace torvel {

// The one translation from the app's stored key bindings (virtual key codes and modifier flags)
// to X11: keysyms for the keys a binding can name, and the core modifier mask.
namespace KeyCodeTable {

// The keysym of a virtual key code: the named letters, digits, punctuation, Space and F1-F12,
// plus Return, Tab, Delete (BackSpace), Escape and the arrows. None for any other code.
std::optional<std::uint32_t> keysym(std::uint16_t keyCode);
// The reverse: the virtual key code whose key a keysym names, none outside the table.
std::optional<std::uint16_t> keyCode(std::uint32_t keysym);

// Command → Mod4 (Super), Control → Control, Option → Mod1 (Alt), Shift → Shift; other flags
// are dropped.
std::uint16_t x11Modifiers(std::uint64_t modifiers);

} // namespace KeyCodeTable
} // namespace torvel
