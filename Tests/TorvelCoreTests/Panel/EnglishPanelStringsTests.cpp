/*
 * Pins the exact English wording of the panel, one row per phrase. Each row holds a name, a lambda
 * that asks a PanelStrings for the phrase, and the text it must return; expectPhrases runs the
 * rows against an EnglishPanelStrings. Comparison is byte for byte, so a changed space, dash or
 * full stop fails, and a deliberate rewording has to be made here as well. The last test turns to
 * the raw names of PanelTerm, which must stay the same whatever the words on screen become.
 */
#include "TorvelCore/Panel/EnglishPanelStrings.h"
#include "TorvelCore/Panel/PanelTerm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace torvel;

namespace {

struct Phrase {
    std::string name;
    // Takes a PanelStrings reference rather than EnglishPanelStrings, so a phrase is reached the
    // way code holding only the general type would reach it.
    std::function<std::string(const PanelStrings&)> say;
    std::string expected;
};

// Uses EXPECT, not ASSERT, so that one wrong phrase does not hide the rows after it. A failure is
// reported at the line of this loop, whichever test called it, so the name is what leads back to
// the row; keep names distinct.
void expectPhrases(const std::vector<Phrase>& phrases) {
    const EnglishPanelStrings english;
    for (const Phrase& phrase : phrases) EXPECT_EQ(phrase.say(english), phrase.expected) << phrase.name;
}

} // namespace

// One term can have two words depending on the place: idle is open in a collapsed line but Resting
// on a filter chip. One flag can also get two answers: true means collapsed for both fold methods,
// yet foldAction names what can be done next, Expand, and foldState how things stand, collapsed.
TEST(EnglishPanelStrings, wordsPanelAndCardPhrases) {
    using S = const PanelStrings&;
    // needsYouPill gets its count as text, perhaps capped as in 9+, so the plural comes in as a
    // flag: false gives NEEDS, true gives NEED. sessionCount has the number itself, and only 1
    // takes the singular, so 0 and -1 read as plural. In the subagent phrase the noun follows the
    // total, not the active count: 1 and 0 give 1 subagent, 0 active.
    expectPhrases({
        {"pill one", [](S s) { return s.needsYouPill("1", false); }, "1 NEEDS YOU"},
        {"pill capped", [](S s) { return s.needsYouPill("9+", true); }, "9+ NEED YOU"},
        {"working pill", [](S s) { return s.workingPill(3); }, "3 working"},
        {"waiting", [](S s) { return s.timeInBucket(StatusBucket::needsYou, "5m"); }, "waiting 5m"},
        {"running", [](S s) { return s.timeInBucket(StatusBucket::running, "2.5h"); }, "running 2.5h"},
        {"resting", [](S s) { return s.timeInBucket(StatusBucket::idle, "1m"); }, "resting 1m"},
        {"age", [](S s) { return s.sessionAge("5m", "2h"); }, "in this state 5m · started 2h ago"},
        {"collapse working", [](S s) { return s.collapseTerm(PanelTerm::working, 2); }, "2 working"},
        {"collapse pending", [](S s) { return s.collapseTerm(PanelTerm::pending, 5); }, "5 pending"},
        {"collapse idle", [](S s) { return s.collapseTerm(PanelTerm::idle, 4); }, "4 open"},
        {"collapse done", [](S s) { return s.collapseTerm(PanelTerm::done, 1); }, "1 done"},
        {"collapse parked", [](S s) { return s.collapseTerm(PanelTerm::parked, 2); }, "2 priority"},
        {"collapse at limit", [](S s) { return s.collapseTerm(PanelTerm::atLimit, 1); }, "1 at limit"},
        {"presence", [](S s) { return s.collapsePresence(7); }, "7 open"},
        {"sessions 0", [](S s) { return s.sessionCount(0); }, "0 sessions"},
        {"sessions 1", [](S s) { return s.sessionCount(1); }, "1 session"},
        {"sessions 2", [](S s) { return s.sessionCount(2); }, "2 sessions"},
        {"sessions negative", [](S s) { return s.sessionCount(-1); }, "-1 sessions"},
        {"sessions large", [](S s) { return s.sessionCount(12345); }, "12345 sessions"},
        {"chip working", [](S s) { return s.filterChipLabel(PanelTerm::working); }, "Working"},
        {"chip pending", [](S s) { return s.filterChipLabel(PanelTerm::pending); }, "Pending"},
        {"chip idle", [](S s) { return s.filterChipLabel(PanelTerm::idle); }, "Resting"},
        {"chip done", [](S s) { return s.filterChipLabel(PanelTerm::done); }, "Done"},
        {"chip parked", [](S s) { return s.filterChipLabel(PanelTerm::parked); }, "Priority"},
        {"chip at limit", [](S s) { return s.filterChipLabel(PanelTerm::atLimit); }, "At limit"},
        {"done chip", [](S s) { return s.doneChipLabel(); }, "\u2713 done"},
        {"done chip spoken", [](S s) { return s.doneChipSpokenLabel(); }, "done"},
        {"manual done help set", [](S s) { return s.manualDoneHelp(true); }, "Marked done \u2014 click to undo"},
        {"manual done help clear", [](S s) { return s.manualDoneHelp(false); }, "Mark as done"},
        {"manual done spoken set", [](S s) { return s.manualDoneSpoken(true); }, "done, marked by you"},
        {"manual done spoken clear", [](S s) { return s.manualDoneSpoken(false); }, "mark as done"},
        {"manual done waiting", [](S s) { return s.manualDoneWaitingHelp(); }, "Available when the session rests"},
        {"cowork chip", [](S s) { return s.coworkActiveChipLabel(); }, "active"},
        {"cowork spoken", [](S s) { return s.coworkActiveSpoken(); }, "Cowork active"},
        {"cowork model", [](S s) { return s.coworkModelSpoken("opus"); }, "model opus"},
        {"cowork tool", [](S s) { return s.coworkToolSpoken("Bash"); }, "waiting on Bash"},
        {"cowork question", [](S s) { return s.coworkQuestionSpoken("the plan"); }, "asking you about the plan"},
        {"cowork uptime", [](S s) { return s.coworkUptimeTooltip("3m"); }, "Cowork open for 3m"},
        {"cowork folder", [](S s) { return s.coworkAccessFolderLabel(); }, "Open folder"},
        {"subagents title", [](S s) { return s.subagentsTitle(); }, "Subagents"},
        {"subagents one", [](S s) { return s.subagentsSpoken(1, 0); }, "1 subagent, 0 active"},
        {"subagents many", [](S s) { return s.subagentsSpoken(3, 2); }, "3 subagents, 2 active"},
        {"subagents none counted", [](S s) { return s.subagentsSpoken(0, 0); }, "0 subagents, 0 active"},
        {"no subagents", [](S s) { return s.noSubagentsLabel(); }, "No subagents"},
        {"model", [](S s) { return s.modelSpoken("gpt-5"); }, "model gpt-5"},
        {"fold action collapsed", [](S s) { return s.foldAction(true); }, "Expand"},
        {"fold action expanded", [](S s) { return s.foldAction(false); }, "Collapse"},
        {"fold state collapsed", [](S s) { return s.foldState(true); }, "collapsed"},
        {"fold state expanded", [](S s) { return s.foldState(false); }, "expanded"},
    });
}

// Ages here have a space before the unit, 3 h, unlike the 2.5h on a card. meterDataAsOf takes such
// a finished age as text and adds only the words around it, including ago, so the caller must not
// add that word itself.
TEST(EnglishPanelStrings, wordsMeterPhrases) {
    using S = const PanelStrings&;
    // Empty values get no special treatment: the token line keeps its labels and separators, down
    // to the trailing space. meterDateLocale is an identifier for date formatting, not words to
    // read, so it must not be reworded with the rest.
    expectPhrases({
        {"five hour label", [](S s) { return s.meterFiveHourLabel(); }, "5h"},
        {"label 5h", [](S s) { return s.meterLabel5h(); }, "5h"},
        {"week label", [](S s) { return s.meterWeekLabel(); }, "week"},
        {"resets 5h", [](S s) { return s.meterResets5h("14:00"); }, "5h resets 14:00"},
        {"resets week", [](S s) { return s.meterResetsWeek("Mon"); }, "wk resets Mon"},
        {"resets short", [](S s) { return s.meterResetsShort("9:30"); }, "resets 9:30"},
        {"locale", [](S s) { return s.meterDateLocale(); }, "en_US_POSIX"},
        {"codex no cache", [](S s) { return s.meterCodexNoCache(); }, "No Codex session has reported a limit yet."},
        {"token line", [](S s) { return s.meterTokenLine("Opus", "1k", "2k", "3k", "4k"); },
         "Opus: in 1k · out 2k · cache write 3k · cache read 4k"},
        {"token line empty", [](S s) { return s.meterTokenLine("", "", "", "", ""); },
         ": in  · out  · cache write  · cache read "},
        {"today", [](S s) { return s.meterLabelToday(); }, "Today"},
        {"activity", [](S s) { return s.meterActivity("busy"); }, "Activity: busy"},
        {"data as of", [](S s) { return s.meterDataAsOf("3 h"); },
         "Read 3 h ago \u2014 refreshes while a session for this account is active."},
        {"age minutes zero", [](S s) { return s.meterAgeMinutes(0); }, "0 m"},
        {"age hours", [](S s) { return s.meterAgeHours(3); }, "3 h"},
        {"age days", [](S s) { return s.meterAgeDays(2); }, "2 d"},
        {"no signal", [](S s) { return s.meterNoSignal(); }, "no signal"},
    });
    const EnglishPanelStrings english;
    // Only a fragment of these two texts is pinned. find returns npos when the fragment is absent,
    // so the rest of each text can change without failing here.
    EXPECT_NE(english.meterSignedOut().find("signed out \u2014 no account"), std::string::npos);
    EXPECT_NE(english.meterNoCache().find("account's dirs \u2014 no statusline"), std::string::npos);
}

TEST(EnglishPanelStrings, wordsJumpSentencesWithTheirValues) {
    using S = const PanelStrings&;
    // Values must come out as they went in: the pane %3 keeps its percent sign, and an error code
    // is passed as text. Some sentences use their value twice, as with Ghostty and tmux, so both
    // places have to be filled. An unknown folder has a phrase of its own, which drops the clause
    // instead of leaving a gap in it. The expected texts are split over adjacent literals, which
    // are joined with nothing between them, so the space at the end of a piece belongs to the
    // sentence.
    expectPhrases({
        {"multiplexer", [](S s) { return s.jumpMultiplexerUnreachable("timed out"); },
         "Could not reach the multiplexer (timed out). It may have exited, or it stopped responding."},
        {"pane not found", [](S s) { return s.jumpPaneNotFound("%3"); },
         "The multiplexer no longer tracks this session (last known pane %3). The pane was closed, or the agent "
         "exited."},
        {"held elsewhere", [](S s) { return s.jumpPaneHeldElsewhere("w1:2", "proj"); },
         "Pane w1:2 is held by another session, in the folder proj. Resume this session from its own folder to "
         "jump to it."},
        {"held elsewhere no folder", [](S s) { return s.jumpPaneHeldElsewhereNoFolder("w1:2"); },
         "Pane w1:2 is held by another session. Resume this session from its own folder to jump to it."},
        {"automation", [](S s) { return s.jumpAutomationDenied("Ghostty"); },
         "macOS blocked Skerrow from controlling Ghostty. Open Privacy & Security > Automation, find Skerrow, and "
         "turn on Ghostty."},
        {"accessibility", [](S s) { return s.jumpAccessibilityDenied("iTerm"); },
         "iTerm came forward but all its windows are minimised, and Skerrow cannot restore one. Open Privacy & "
         "Security > Accessibility and turn Skerrow on."},
        {"remote control", [](S s) { return s.jumpRemoteControlDisabled("WezTerm"); },
         "WezTerm is refusing remote control. Turn on its remote control option in its configuration, then restart "
         "it."},
        {"helper", [](S s) { return s.jumpHelperNotFound("tmux"); },
         "Could not find the tmux command. Skerrow looks in /opt/homebrew/bin, /usr/local/bin and /usr/bin; if "
         "tmux is installed elsewhere, link it into one of those."},
        {"space off", [](S s) { return s.jumpSpaceSwitchBlockedSettingOff(); },
         "The pane was focused, but macOS did not switch to its Space. Turn on \"When switching to an "
         "application, switch to a Space with open windows for the application\" in Desktop & Dock."},
        {"space on", [](S s) { return s.jumpSpaceSwitchBlockedSettingOn(); },
         "The pane was focused, but macOS did not switch to its Space in time \u2014 this usually means the Mac "
         "was busy. Skerrow retries once if you stay put; click the card to try again."},
        {"terminal automation", [](S s) { return s.jumpTerminalAutomationDenied("-1743"); },
         "macOS blocked Skerrow from controlling the terminal. Open Privacy & Security > Automation and turn "
         "Skerrow's entry on (AppleScript error -1743)."},
        {"terminal rejected", [](S s) { return s.jumpTerminalRejected("-2700"); },
         "The terminal rejected the command (AppleScript error -2700)."},
    });
}

// The word on screen and the raw value are checked side by side because they differ: parked reads
// as Priority, but its raw value is still parked. Using a label as the raw value would lose the
// term when it is read back.
TEST(EnglishPanelStrings, keepsTermWordsApartFromTheirStoredValues) {
    const EnglishPanelStrings english;
    EXPECT_EQ(english.filterChipLabel(PanelTerm::idle), "Resting");
    EXPECT_EQ(PanelTerms::rawValue(PanelTerm::idle), "idle");
    EXPECT_EQ(english.filterChipLabel(PanelTerm::parked), "Priority");
    EXPECT_EQ(PanelTerms::rawValue(PanelTerm::parked), "parked");

    // Matching is exact in case, spelling and spacing. The raw form is at_limit, so the
    // enumerator's own spelling atLimit gives no term, and neither does working with a trailing
    // space. Unknown text yields no value rather than a default term.
    const std::vector<std::pair<std::string, std::optional<PanelTerm>>> raws{
        {"working", PanelTerm::working}, {"pending", PanelTerm::pending}, {"idle", PanelTerm::idle},
        {"done", PanelTerm::done},       {"parked", PanelTerm::parked},   {"at_limit", PanelTerm::atLimit},
        {"atLimit", std::nullopt},       {"Working", std::nullopt},       {"", std::nullopt},
        {"working ", std::nullopt},
    };
    for (const auto& [raw, term] : raws) EXPECT_EQ(PanelTerms::fromRaw(raw), term) << raw;
    // Guards terms added later: one whose raw value fromRaw does not know, or that shares it with
    // another term, would not come back as itself.
    for (PanelTerm term : PanelTerms::allCases) EXPECT_EQ(PanelTerms::fromRaw(PanelTerms::rawValue(term)), term);
}
