/*
 * Checks how a shortcut is read from the settings, shown as text and turned into Carbon modifier
 * bits. The settings tests keep a TemporarySettings for their whole run, write raw values through
 * it or use the setters of ShortcutActions, and read the result back. Key, modifiers and switch of
 * an action are stored as three separate values, so each can fall back to its default alone. The
 * other tests are tables of inputs and expected results and touch no settings.
 */
#include "Torvel/HotKeys/KeyNames.h"
#include "Torvel/HotKeys/ShortcutAction.h"
#include "Torvel/HotKeys/ShortcutBinding.h"
#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

using namespace torvel;
using torvel::testing::TemporarySettings;

namespace {
// Passed explicitly, so the expected texts don't depend on the language of the machine.
const KeyNames& english = KeyNames::of("en");
}

// Three actions share Shift+Super+A by default. All three are switched off, so they don't compete
// for the key until the user turns them on.
TEST(ShortcutBinding, defaultsGiveEachActionItsKeyAndSwitch) {
    TemporarySettings settings;
    struct Case {
        ShortcutAction action;
        std::string display;
        bool enabled;
    };
    const std::vector<Case> cases{
        {ShortcutAction::togglePanel, "Ctrl+Alt+I", true},   {ShortcutAction::approve, "Ctrl+Alt+Y", true},
        {ShortcutAction::approveAlways, "Shift+Super+A", false}, {ShortcutAction::deny, "Ctrl+Alt+N", true},
        {ShortcutAction::skipQuestion, "Shift+Super+A", false}, {ShortcutAction::jumpToTerminal, "Ctrl+Alt+T", true},
        {ShortcutAction::jumpToNextNeedsYou, "Shift+Super+A", false},
    };
    // Makes a newly added action fail here until it gets a row.
    ASSERT_EQ(cases.size(), ShortcutActions::allCases.size());
    for (const Case& c : cases) {
        EXPECT_EQ(ShortcutActions::binding(c.action).displayString(english), c.display) << ShortcutActions::rawValue(c.action);
        EXPECT_EQ(ShortcutActions::isEnabledByItsOwnSwitch(c.action), c.enabled) << ShortcutActions::rawValue(c.action);
    }
    // Reading a default must not write it to the settings.
    EXPECT_TRUE(settings.stored().empty());
}

TEST(ShortcutBinding, storedValuesOverrideTheDefaults) {
    TemporarySettings settings;
    settings.defaults->set(false, "shortcut_togglePanel_enabled");
    settings.defaults->set(true, "shortcut_skipQuestion_enabled");
    EXPECT_FALSE(ShortcutActions::isEnabledByItsOwnSwitch(ShortcutAction::togglePanel));
    EXPECT_TRUE(ShortcutActions::isEnabledByItsOwnSwitch(ShortcutAction::skipQuestion));
    // Switching an action on leaves its binding at the default.
    EXPECT_EQ(ShortcutActions::binding(ShortcutAction::skipQuestion).displayString(english), "Shift+Super+A");

    // A recorded key alone keeps the default modifiers, and the other way round.
    settings.defaults->set(45, "shortcut_approve_keyCode");
    // Key 45 is N, so approve goes from Ctrl+Alt+Y to Ctrl+Alt+N. Deny keeps its N and gets Super
    // alone.
    settings.defaults->set(ShortcutBinding::command, "shortcut_deny_modifiers");
    EXPECT_EQ(ShortcutActions::binding(ShortcutAction::approve).displayString(english), "Ctrl+Alt+N");
    EXPECT_EQ(ShortcutActions::binding(ShortcutAction::deny).displayString(english), "Super+N");

    // Control is 0x40000 and Shift 0x20000, so 0x60000 is stored. The key goes under a name of its
    // own, and both are read back together.
    ShortcutActions::setBinding(ShortcutAction::jumpToTerminal, 122, ShortcutBinding::control | ShortcutBinding::shift);
    ShortcutActions::setEnabled(ShortcutAction::jumpToNextNeedsYou, true);
    EXPECT_EQ(settings.stored().at("shortcut_jumpToTerminal_keyCode"), UserDefaults::Value(122));
    EXPECT_EQ(settings.stored().at("shortcut_jumpToTerminal_modifiers"), UserDefaults::Value(0x60000));
    EXPECT_EQ(settings.stored().at("shortcut_jumpToNextNeedsYou_enabled"), UserDefaults::Value(true));
    EXPECT_EQ(ShortcutActions::binding(ShortcutAction::jumpToTerminal), (ShortcutBinding{122, 0x60000}));
}

TEST(ShortcutBinding, storedModifiersLoseDeviceBitsAndImpossibleValuesFallBack) {
    TemporarySettings settings;
    struct Case {
        // Both are 64 bits wide so that the table can hold values too large for a binding, such as
        // 70000 or 0x1'0010'0000.
        std::int64_t keyCode;
        std::int64_t modifiers;
        ShortcutBinding binding;
    };
    const ShortcutBinding toggleDefault = ShortcutActions::defaultBinding(ShortcutAction::togglePanel);
    // 0x1FF has no modifier flag in it and leaves 0, which counts as a value and brings back no
    // default. 70000 and -1 don't fit a 16-bit key code, so the default key returns while the
    // stored modifiers stay. Negative modifiers fall back in the same way. 65535 is the highest
    // key code that is kept, and 0x1'0010'0000 loses its high bit and becomes 0x100000.
    const std::vector<Case> cases{
        // Control + Option with the left-hand device bits.
        {34, 0xC0000 | 0x0101, {34, 0xC0000}},
        {34, 0x1FF, {34, 0}},
        {70000, 0x100000, {toggleDefault.keyCode, 0x100000}},
        {-1, 0x100000, {toggleDefault.keyCode, 0x100000}},
        {16, -1, {16, toggleDefault.modifiers}},
        {65535, 0x1'0010'0000, {65535, 0x100000}},
    };
    for (const Case& c : cases) {
        // Each pass overwrites both values, so nothing of the previous row is left.
        settings.defaults->set(c.keyCode, "shortcut_togglePanel_keyCode");
        settings.defaults->set(c.modifiers, "shortcut_togglePanel_modifiers");
        EXPECT_EQ(ShortcutActions::binding(ShortcutAction::togglePanel), c.binding) << c.keyCode << " " << c.modifiers;
    }
}

TEST(ShortcutBinding, namesSixtyKeysAndShowsTheRestAsQuestionMark) {
    int named = 0;
    // The counter is an int because a 16-bit one would wrap from 65535 to 0 and the loop would
    // never end.
    for (int code = 0; code <= 0xFFFF; ++code) {
        if (ShortcutBinding::keyCodeToString(static_cast<std::uint16_t>(code)) != "?") ++named;
    }
    EXPECT_EQ(named, 60);

    struct Case {
        std::uint16_t code;
        std::string name;
    };
    // The codes follow no alphabet or number order: 22 is "6" and 23 is "5". Codes between named
    // ones, such as 10, can have no name.
    const std::vector<Case> cases{
        {0, "A"},  {9, "V"},  {10, "?"},     {11, "B"},  {22, "6"},  {23, "5"},   {24, "="}, {27, "-"},
        {30, "]"}, {33, "["}, {36, "?"},     {39, "'"},  {41, ";"},  {42, "\\"},  {43, ","}, {44, "/"},
        {47, "."}, {48, "?"}, {49, "Space"}, {50, "`"},  {53, "?"},  {96, "F5"},  {99, "F3"}, {103, "F11"},
        {109, "F10"}, {111, "F12"}, {118, "F4"}, {120, "F2"}, {122, "F1"}, {123, "?"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortcutBinding::keyCodeToString(c.code), c.name) << c.code;

}

TEST(ShortcutBinding, displayStringNamesTheModifiersAsLinuxDoesInOneOrder) {
    using B = ShortcutBinding;
    struct Case {
        B binding;
        std::string display;
    };
    // The text has a fixed order, so it doesn't matter how the flags were combined. A key without
    // a name still shows its modifiers, and a key without modifiers gets no leading plus sign.
    const std::vector<Case> cases{
        {{45, B::control | B::option}, "Ctrl+Alt+N"},
        {{16, B::option | B::control}, "Ctrl+Alt+Y"},
        {{0, B::command}, "Super+A"},
        {{0, B::shift | B::command}, "Shift+Super+A"},
        {{49, B::command | B::shift | B::option | B::control}, "Ctrl+Alt+Shift+Super+Space"},
        {{36, B::control | B::option}, "Ctrl+Alt+?"},
        // Device bits and unknown flags name nothing.
        {{34, B::control | 0x0101 | 0x10000}, "Ctrl+I"},
        {{122, 0}, "F1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.binding.displayString(english), c.display) << c.display;
}

TEST(ShortcutBinding, displayStringNamesTheKeysAsEachLanguageDoes) {
    using B = ShortcutBinding;
    // All four modifiers and Space, so that one text shows each word a language may translate.
    const B everything{49, B::command | B::shift | B::option | B::control};
    const std::vector<std::pair<std::string, std::string>> cases{
        {"en", "Ctrl+Alt+Shift+Super+Space"},     {"de", "Strg+Alt+Umschalt+Super+Leertaste"},
        {"fr", "Ctrl+Alt+Maj+Super+Espace"},      {"es", "Ctrl+Alt+Mayús+Super+Espacio"},
        {"tr", "Ctrl+Alt+Shift+Super+Boşluk"},    {"ja", "Ctrl+Alt+Shift+Super+スペース"},
        {"no-such-language", "Ctrl+Alt+Shift+Super+Space"},
    };
    for (const auto& [language, display] : cases) EXPECT_EQ(everything.displayString(KeyNames::of(language)), display) << language;
    // Letter keys keep their name; only the modifier word changes.
    EXPECT_EQ(B({34, B::control | B::option}).displayString(KeyNames::of("de")), "Strg+Alt+I");
}

TEST(ShortcutBinding, carbonModifiersMapEachFlagAndIgnoreOthers) {
    struct Case {
        std::uint32_t flags;
        std::uint32_t carbon;
    };
    // Each flag is mapped by itself and the results are joined: Control gives 0x1000 and Option
    // 0x800, together 0x1800. In the row with foreign bits just Command and Shift count, 0x100 |
    // 0x200 = 0x300.
    const std::vector<Case> cases{
        {ShortcutBinding::command, 0x100},
        {ShortcutBinding::shift, 0x200},
        {ShortcutBinding::option, 0x800},
        {ShortcutBinding::control, 0x1000},
        {ShortcutBinding::control | ShortcutBinding::option, 0x1800},
        {ShortcutBinding::command | ShortcutBinding::shift | 0x10000 | 0x800000 | 0xFF, 0x300},
        {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortcutBinding::carbonModifiers(c.flags), c.carbon) << std::hex << c.flags;
}
