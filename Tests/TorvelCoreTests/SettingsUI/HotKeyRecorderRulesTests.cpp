/*
 * Decides whether a key press is recorded as a hot key, ignored or taken as a cancel, and which
 * modifier bits are stored with it.
 */
#include "TorvelCore/SettingsUI/HotKeyRecorderRules.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using namespace HotKeyRecorderRules;

TEST(HotKeyRecorderRules, needsAModifierBeyondShiftAndLetsEscapeCancelAlways) {
    constexpr std::uint64_t shift = 0x20000;
    struct Case {
        std::uint16_t keyCode;
        std::uint64_t flags;
        KeyOutcome outcome;
    };
    // Key code 0 is a valid key, recorded once control and option are held. Escape wins over the
    // modifiers: with command held it still cancels, while key 36 with the same flag is recorded.
    const Case cases[] = {
        {0, shift, KeyOutcome::ignore},
        {0, 0, KeyOutcome::ignore},
        {0, controlFlag | optionFlag, KeyOutcome::record},
        {36, commandFlag, KeyOutcome::record},
        {escapeKeyCode, commandFlag, KeyOutcome::cancel},
        {escapeKeyCode, 0, KeyOutcome::cancel},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.keyCode, c.flags), c.outcome) << c.keyCode << ' ' << c.flags;
    // Shift, Caps Lock and the device-dependent low bits: only the high flags are kept.
    EXPECT_EQ(storedModifiers(controlFlag | shift | 0x10000 | 0x1 | 0x100), controlFlag | shift | 0x10000);
}

} // namespace
} // namespace torvel
