#pragma once

#include <cstdint>

// What a key press does while a hot-key combination is being recorded.
namespace torvel::HotKeyRecorderRules {

inline constexpr std::uint16_t escapeKeyCode = 53;
inline constexpr std::uint64_t commandFlag = 0x100000;
inline constexpr std::uint64_t optionFlag = 0x80000;
inline constexpr std::uint64_t controlFlag = 0x40000;
inline constexpr std::uint64_t deviceIndependentMask = 0xFFFF0000;

enum class KeyOutcome { cancel, ignore, record };

// Escape cancels whatever modifiers come with it; a key without Super, Alt or Ctrl is ignored;
// anything else is recorded.
KeyOutcome outcome(std::uint16_t keyCode, std::uint64_t modifierFlags);
// The flags a recorded combination keeps.
std::uint32_t storedModifiers(std::uint64_t modifierFlags);

} // namespace torvel::HotKeyRecorderRules
