/*
 * Checks that each jump failure turns into the right sentence for the user. The tests build a
 * failure, pass it to `sentence` with the English strings and compare the result with the phrase
 * that should have been picked. Most expectations call the same string table, so they check the
 * choice of phrase and its arguments. A few literal checks pin down the wording itself.
 */
#include "TorvelCore/Jump/JumpFailureSentence.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace torvel;

namespace {

// Used both for the call under test and for the expected text, so rewording a phrase here does not
// break the table rows.
const EnglishPanelStrings english;

struct Case {
    std::string name;
    JumpFailure failure;
    std::string expected;
};

// Goes through all the rows even after a mismatch, and prints the row's name so that a failure can
// be found.
void expectSentences(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(sentence(c.failure, english), c.expected) << c.name;
}

} // namespace

TEST(JumpFailureSentence, picksThePhraseOfEachCase) {
    // An empty pane id takes a phrase without an argument, as there is nothing to name. The
    // one-character id marks the border: only emptiness counts, not a short length. The two
    // yes-or-no failures each split into two phrases by their flag.
    expectSentences({
        {"unreachable", JumpFailure::multiplexerUnreachable("socket refused"),
         english.jumpMultiplexerUnreachable("socket refused")},
        {"pane id", JumpFailure::paneNotFound("%7"), english.jumpPaneNotFound("%7")},
        {"one-character pane id", JumpFailure::paneNotFound("x"), english.jumpPaneNotFound("x")},
        {"no pane id", JumpFailure::paneNotFound(""), english.jumpPaneNotFoundNoPane()},
        {"codex in herdr", JumpFailure::codexPaneUnproven(true), english.jumpCodexPaneUnproven()},
        {"codex elsewhere", JumpFailure::codexPaneUnproven(false), english.jumpCodexPaneUnprovenNoHerdr()},
        {"automation", JumpFailure::automationDenied("Ghostty"), english.jumpAutomationDenied("Ghostty")},
        {"accessibility", JumpFailure::accessibilityDenied("iTerm"), english.jumpAccessibilityDenied("iTerm")},
        {"helper", JumpFailure::helperNotFound("tmux"), english.jumpHelperNotFound("tmux")},
        {"space setting off", JumpFailure::spaceSwitchBlocked(false), english.jumpSpaceSwitchBlockedSettingOff()},
        {"space setting on", JumpFailure::spaceSwitchBlocked(true), english.jumpSpaceSwitchBlockedSettingOn()},
        {"no client", JumpFailure::noForegroundClient(), english.jumpNoForegroundClient()},
    });
}

TEST(JumpFailureSentence, namesTheOtherSessionsFolderByItsLastComponent) {
    // "/Users/a/proj" and a bare "proj" both give "proj". A trailing slash must not leave an empty
    // name, so "/work/app/" gives "app". With no folder at all a separate phrase is used, which
    // names only the pane.
    expectSentences({
        {"full path", JumpFailure::paneHeldElsewhere("%3", "/Users/a/proj"),
         english.jumpPaneHeldElsewhere("%3", "proj")},
        {"trailing slash", JumpFailure::paneHeldElsewhere("%3", "/work/app/"),
         english.jumpPaneHeldElsewhere("%3", "app")},
        {"bare name", JumpFailure::paneHeldElsewhere("%3", "proj"), english.jumpPaneHeldElsewhere("%3", "proj")},
        {"no folder", JumpFailure::paneHeldElsewhere("%3", ""), english.jumpPaneHeldElsewhereNoFolder("%3")},
    });
    // Spelled out in full, since the rows above would still pass if the table put the pane and the
    // folder in the wrong places.
    EXPECT_EQ(sentence(JumpFailure::paneHeldElsewhere("%3", "/Users/a/proj"), english),
              "Pane %3 is held by another session, in the folder proj. Resume this session from its own folder to "
              "jump to it.");
}

TEST(JumpFailureSentence, givesKittyItsOwnSentenceInAnyLetterCase) {
    // The name is searched for "kitty" without regard to case, so "My KITTY build" matches too.
    // The letters must stand together: "kit ty" falls back to the general phrase with the name
    // filled in.
    expectSentences({
        {"kitty", JumpFailure::remoteControlDisabled("kitty"), english.jumpKittyRemoteControlDisabled()},
        {"Kitty", JumpFailure::remoteControlDisabled("Kitty"), english.jumpKittyRemoteControlDisabled()},
        {"inside a name", JumpFailure::remoteControlDisabled("My KITTY build"),
         english.jumpKittyRemoteControlDisabled()},
        {"WezTerm", JumpFailure::remoteControlDisabled("WezTerm"), english.jumpRemoteControlDisabled("WezTerm")},
        {"kit", JumpFailure::remoteControlDisabled("kit ty"), english.jumpRemoteControlDisabled("kit ty")},
    });
    // The app's name is expected at the very start, in the letter case it was given.
    EXPECT_TRUE(sentence(JumpFailure::remoteControlDisabled("WezTerm"), english).starts_with("WezTerm is refusing"));
}

TEST(JumpFailureSentence, wordsScriptErrorsByTheirNumber) {
    // Zero means that no reason is known and gets a phrase without a number. Six listed numbers
    // have phrases of their own, and all others share the general refusal. The sign matters, so
    // 1743 is not treated like -1743. The lowest 64-bit value has no positive counterpart, so
    // printing it by negating first would overflow.
    expectSentences({
        {"0", JumpFailure::terminalScriptingError(0), english.jumpTerminalRefusedNoReason()},
        {"-1743", JumpFailure::terminalScriptingError(-1743), english.jumpTerminalAutomationDenied("-1743")},
        {"-1728", JumpFailure::terminalScriptingError(-1728), english.jumpTerminalNoSuchTab("-1728")},
        {"-10000", JumpFailure::terminalScriptingError(-10000), english.jumpTerminalUnscriptableWindow("-10000")},
        {"-600", JumpFailure::terminalScriptingError(-600), english.jumpTerminalNotRunning("-600")},
        {"-609", JumpFailure::terminalScriptingError(-609), english.jumpTerminalConnectionLost("-609")},
        {"-1708", JumpFailure::terminalScriptingError(-1708), english.jumpTerminalCommandNotUnderstood("-1708")},
        {"-2700", JumpFailure::terminalScriptingError(-2700), english.jumpTerminalRejected("-2700")},
        {"-2741", JumpFailure::terminalScriptingError(-2741), english.jumpTerminalRejected("-2741")},
        {"positive twin of a listed number", JumpFailure::terminalScriptingError(1743),
         english.jumpTerminalRejected("1743")},
        {"lowest", JumpFailure::terminalScriptingError(std::numeric_limits<std::int64_t>::min()),
         english.jumpTerminalRejected("-9223372036854775808")},
    });
    // The literal ending shows that the number reaches the user with its minus sign.
    const std::string denied = sentence(JumpFailure::terminalScriptingError(-1743), english);
    EXPECT_TRUE(denied.ends_with("(AppleScript error -1743).")) << denied;
    // Showing "error 0" would tell the user nothing, so the digit must not appear anywhere in the
    // sentence.
    EXPECT_EQ(sentence(JumpFailure::terminalScriptingError(0), english).find('0'), std::string::npos);
}
