#pragma once

#include <cstdint>
#include <string>

namespace torvel {

struct KeyNames;

// A hot-key combination: a virtual key code and the device-independent modifier flags.
struct ShortcutBinding {
    // The modifier flags as the event system reports them.
    static constexpr std::uint32_t command = 0x100000;
    static constexpr std::uint32_t shift = 0x20000;
    static constexpr std::uint32_t option = 0x80000;
    static constexpr std::uint32_t control = 0x40000;
    // Only these bits describe the combination; the low bits tell which physical key was held.
    static constexpr std::uint32_t deviceIndependentMask = 0xFFFF0000;

    std::uint16_t keyCode = 0;
    std::uint32_t modifiers = 0;

    // The modifiers as Linux names them in the given language, in the order Ctrl, Alt, Shift, Super,
    // then the key's name: "Ctrl+Alt+I", "Strg+Alt+I". Every place that shows a shortcut takes its
    // text from here.
    std::string displayString(const KeyNames& names) const;

    // The name of a key code ("A", "1", "=", "Space", "F5"); "?" for a key without one.
    static std::string keyCodeToString(std::uint16_t keyCode);

    // The hot-key registration's own modifier bits for the command, shift, option and control flags;
    // other flags are ignored.
    static std::uint32_t carbonModifiers(std::uint32_t from);

    bool operator==(const ShortcutBinding&) const = default;
};

} // namespace torvel
