/*
 * Checks how the wish for reduced motion is decided from four optional texts: a variable, GTK 4's
 * settings, GTK 3's settings and KDE's globals, in falling priority. reducesMotion takes the first
 * source that gives an answer, and the two parsers return an optional so that "says nothing" stays
 * distinct from "off". The parsers report whether animations are enabled, the opposite sense of
 * reducesMotion. The texts are passed in as strings, so the machine's own desktop settings play no
 * part.
 */
#include "TorvelCore/Presentation/MotionPreferenceRule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

using Sources = MotionPreferenceRule::Sources;

TEST(MotionPreferenceRule, theVariableWinsAndTheDesktopDecidesOtherwise) {
    const std::string gtkOff = "[Settings]\ngtk-enable-animations=false\n";
    // The spaces round the equals sign and the value 1 matter: if either were not understood, the
    // rows that pair this text with an "off" source would come out true.
    const std::string gtkOn = "[Settings]\ngtk-enable-animations = 1\n";
    const std::string kdeOff = "[General]\nfoo=1\n[KDE]\nAnimationDurationFactor=0\n";
    struct Case {
        Sources sources;
        bool reduces;
    };
    const std::vector<Case> cases{
        {{}, false},
        {{"1", {}, {}, {}}, true},
        {{" TRUE ", {}, {}, {}}, true},
        {{"0", gtkOff, {}, {}}, false},
        // A variable that says nothing leaves the choice to the desktop.
        {{"maybe", gtkOff, {}, {}}, true},
        {{"", {}, gtkOff, {}}, true},
        // GTK 4's file before GTK 3's, and GTK before KDE.
        {{{}, gtkOn, gtkOff, {}}, false},
        {{{}, "[Settings]\ngtk-theme-name=Adwaita\n", gtkOff, {}}, true},
        {{{}, {}, gtkOn, kdeOff}, false},
        {{{}, {}, {}, kdeOff}, true},
        {{{}, {}, {}, "[KDE]\nAnimationDurationFactor=0.5\n"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MotionPreferenceRule::reducesMotion(c.sources), c.reduces)
            << c.sources.variable.value_or("<none>") << " | " << c.sources.gtk4Settings.value_or("<none>") << " | "
            << c.sources.gtk3Settings.value_or("<none>") << " | " << c.sources.kdeGlobals.value_or("<none>");
    }
}

// nullopt lets the next source decide, so a commented, misplaced or unreadable key must not come
// back as false, which would switch animations off.
TEST(MotionPreferenceRule, readsOnlyTheNamedKeyOfItsOwnGroup) {
    struct Case {
        std::string text;
        std::optional<bool> enabled;
    };
    const std::vector<Case> cases{
        {"gtk-enable-animations=false\n", std::nullopt},  // outside any group
        {"[Other]\ngtk-enable-animations=false\n", std::nullopt},
        {"[Settings]\n# gtk-enable-animations=false\n", std::nullopt},
        {"[Settings]\ngtk-enable-animations-extra=false\n", std::nullopt},
        {"[Settings]\ngtk-enable-animations=sometimes\n", std::nullopt},
        {"[Settings]\r\ngtk-enable-animations=0\r\n", false},
        // The last value of the group counts, as the toolkit reads it.
        {"[Settings]\ngtk-enable-animations=0\n[Other]\n[Settings]\ngtk-enable-animations=true", true},
    };
    for (const Case& c : cases) EXPECT_EQ(MotionPreferenceRule::gtkAnimationsEnabled(c.text), c.enabled) << c.text;

    // KDE stores a factor, not a switch: 0 means no animation, 0.5 and 2 both leave it on, and a
    // word that is no number gives no answer.
    EXPECT_EQ(MotionPreferenceRule::kdeAnimationsEnabled("[KDE]\nAnimationDurationFactor=fast\n"), std::nullopt);
    EXPECT_EQ(MotionPreferenceRule::kdeAnimationsEnabled("[KDE]\nAnimationDurationFactor=2\n"), true);
}

} // namespace
} // namespace torvel
