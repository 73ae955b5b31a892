/*
 * Puts one list of sample calls to different PanelStrings implementations and compares what they
 * say. The list in requirements feeds answers, which turns an implementation into a vector of
 * texts, so a whole language can be compared in one assertion. Some tests compare an object that
 * follows the app's language with one fixed to a language, others compare the tables with their
 * raw entries or with the core's English. They share the process-wide localiser, so the fixture
 * saves its language before each test and restores it afterwards.
 */
#include "TorvelTests/L10n/LinuxWordedSentences.h"
#include "Torvel/L10n/L10nPanelStrings.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"
#include "Torvel/L10n/L10n.h"
#include "TorvelCore/Jump/JumpOutcome.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include "Support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace torvel {
namespace {

// One sample call with a label. The label appears in failure messages and is also looked up in
// linuxWorded, so renaming an entry can change whether it is compared with the core English.
struct Requirement {
    std::string name;
    // Takes the base interface, so the same call can be put to the table-backed strings and to
    // EnglishPanelStrings.
    std::function<std::string(const PanelStrings&)> say;
};

// Every requirement, each branch once, with sample values.
const std::vector<Requirement>& requirements() {
    using S = const PanelStrings&;
    // Built on the first call and then reused, so the order is the same for each implementation
    // asked. Several samples sit on a boundary, such as session counts 0, 1 and 2, and some pane
    // names are "%3", so values that contain a percent sign are passed in as well.
    static const std::vector<Requirement> list{
        {"needsYouPill one", [](S s) { return s.needsYouPill("1", false); }},
        {"needsYouPill many", [](S s) { return s.needsYouPill("9+", true); }},
        {"workingPill", [](S s) { return s.workingPill(3); }},
        {"timeInBucket needsYou", [](S s) { return s.timeInBucket(StatusBucket::needsYou, "5m"); }},
        {"timeInBucket running", [](S s) { return s.timeInBucket(StatusBucket::running, "2.5h"); }},
        {"timeInBucket idle", [](S s) { return s.timeInBucket(StatusBucket::idle, "1m"); }},
        {"sessionAge", [](S s) { return s.sessionAge("5m", "2h"); }},
        {"collapseTerm working", [](S s) { return s.collapseTerm(PanelTerm::working, 2); }},
        {"collapseTerm pending", [](S s) { return s.collapseTerm(PanelTerm::pending, 2); }},
        {"collapseTerm idle", [](S s) { return s.collapseTerm(PanelTerm::idle, 3); }},
        {"collapseTerm done", [](S s) { return s.collapseTerm(PanelTerm::done, 1); }},
        {"collapseTerm parked", [](S s) { return s.collapseTerm(PanelTerm::parked, 2); }},
        {"collapseTerm atLimit", [](S s) { return s.collapseTerm(PanelTerm::atLimit, 1); }},
        {"collapsePresence", [](S s) { return s.collapsePresence(4); }},
        {"sessionCount 0", [](S s) { return s.sessionCount(0); }},
        {"sessionCount 1", [](S s) { return s.sessionCount(1); }},
        {"sessionCount 2", [](S s) { return s.sessionCount(2); }},
        {"filterChipLabel working", [](S s) { return s.filterChipLabel(PanelTerm::working); }},
        {"filterChipLabel pending", [](S s) { return s.filterChipLabel(PanelTerm::pending); }},
        {"filterChipLabel idle", [](S s) { return s.filterChipLabel(PanelTerm::idle); }},
        {"filterChipLabel done", [](S s) { return s.filterChipLabel(PanelTerm::done); }},
        {"filterChipLabel parked", [](S s) { return s.filterChipLabel(PanelTerm::parked); }},
        {"filterChipLabel atLimit", [](S s) { return s.filterChipLabel(PanelTerm::atLimit); }},
        {"doneChipLabel", [](S s) { return s.doneChipLabel(); }},
        {"doneChipSpokenLabel", [](S s) { return s.doneChipSpokenLabel(); }},
        {"manualDoneHelp set", [](S s) { return s.manualDoneHelp(true); }},
        {"manualDoneHelp clear", [](S s) { return s.manualDoneHelp(false); }},
        {"manualDoneSpoken set", [](S s) { return s.manualDoneSpoken(true); }},
        {"manualDoneSpoken clear", [](S s) { return s.manualDoneSpoken(false); }},
        {"manualDoneWaitingHelp", [](S s) { return s.manualDoneWaitingHelp(); }},
        {"coworkActiveChipLabel", [](S s) { return s.coworkActiveChipLabel(); }},
        {"coworkActiveSpoken", [](S s) { return s.coworkActiveSpoken(); }},
        {"coworkModelSpoken", [](S s) { return s.coworkModelSpoken("opus"); }},
        {"coworkToolSpoken", [](S s) { return s.coworkToolSpoken("Bash"); }},
        {"coworkQuestionSpoken", [](S s) { return s.coworkQuestionSpoken("the plan"); }},
        {"coworkUptimeTooltip", [](S s) { return s.coworkUptimeTooltip("3m"); }},
        {"coworkAccessFolderLabel", [](S s) { return s.coworkAccessFolderLabel(); }},
        {"meterFiveHourLabel", [](S s) { return s.meterFiveHourLabel(); }},
        {"meterWeekLabel", [](S s) { return s.meterWeekLabel(); }},
        {"subagentsTitle", [](S s) { return s.subagentsTitle(); }},
        {"subagentsSpoken one", [](S s) { return s.subagentsSpoken(1, 0); }},
        {"subagentsSpoken many", [](S s) { return s.subagentsSpoken(3, 2); }},
        {"noSubagentsLabel", [](S s) { return s.noSubagentsLabel(); }},
        {"modelSpoken", [](S s) { return s.modelSpoken("gpt-5"); }},
        {"foldAction set", [](S s) { return s.foldAction(true); }},
        {"foldAction clear", [](S s) { return s.foldAction(false); }},
        {"foldState set", [](S s) { return s.foldState(true); }},
        {"foldState clear", [](S s) { return s.foldState(false); }},
        {"meterResets5h", [](S s) { return s.meterResets5h("14:00"); }},
        {"meterResetsWeek", [](S s) { return s.meterResetsWeek("Mon"); }},
        {"meterResetsShort", [](S s) { return s.meterResetsShort("9:30"); }},
        {"meterDateLocale", [](S s) { return s.meterDateLocale(); }},
        {"usage um_nav", [](S s) { return s.usage(UsageCopyKey::um_nav, {}); }},
        {"usage um_window_help", [](S s) { return s.usage(UsageCopyKey::um_window_help, {"A", "4", "B", "C"}); }},
        {"meterSignedOut", [](S s) { return s.meterSignedOut(); }},
        {"meterNoCache", [](S s) { return s.meterNoCache(); }},
        {"meterCodexNoCache", [](S s) { return s.meterCodexNoCache(); }},
        {"meterTokenLine", [](S s) { return s.meterTokenLine("Opus", "1k", "2k", "3k", "4k"); }},
        {"meterLabel5h", [](S s) { return s.meterLabel5h(); }},
        {"meterLabelToday", [](S s) { return s.meterLabelToday(); }},
        {"meterActivity", [](S s) { return s.meterActivity("busy"); }},
        {"meterDataAsOf", [](S s) { return s.meterDataAsOf("3 h"); }},
        {"meterAgeMinutes", [](S s) { return s.meterAgeMinutes(0); }},
        {"meterAgeHours", [](S s) { return s.meterAgeHours(3); }},
        {"meterAgeDays", [](S s) { return s.meterAgeDays(2); }},
        {"meterNoSignal", [](S s) { return s.meterNoSignal(); }},
        {"jumpMultiplexerUnreachable", [](S s) { return s.jumpMultiplexerUnreachable("timed out"); }},
        {"jumpPaneNotFound", [](S s) { return s.jumpPaneNotFound("%3"); }},
        {"jumpPaneNotFoundNoPane", [](S s) { return s.jumpPaneNotFoundNoPane(); }},
        {"jumpCodexPaneUnproven", [](S s) { return s.jumpCodexPaneUnproven(); }},
        {"jumpCodexPaneUnprovenNoHerdr", [](S s) { return s.jumpCodexPaneUnprovenNoHerdr(); }},
        {"jumpPaneHeldElsewhere", [](S s) { return s.jumpPaneHeldElsewhere("%3", "proj"); }},
        {"jumpPaneHeldElsewhereNoFolder", [](S s) { return s.jumpPaneHeldElsewhereNoFolder("%3"); }},
        {"jumpNoForegroundClient", [](S s) { return s.jumpNoForegroundClient(); }},
        {"jumpAutomationDenied", [](S s) { return s.jumpAutomationDenied("Ghostty"); }},
        {"jumpAccessibilityDenied", [](S s) { return s.jumpAccessibilityDenied("iTerm"); }},
        {"jumpKittyRemoteControlDisabled", [](S s) { return s.jumpKittyRemoteControlDisabled(); }},
        {"jumpRemoteControlDisabled", [](S s) { return s.jumpRemoteControlDisabled("WezTerm"); }},
        {"jumpHelperNotFound", [](S s) { return s.jumpHelperNotFound("tmux"); }},
        {"jumpSpaceSwitchBlockedSettingOff", [](S s) { return s.jumpSpaceSwitchBlockedSettingOff(); }},
        {"jumpSpaceSwitchBlockedSettingOn", [](S s) { return s.jumpSpaceSwitchBlockedSettingOn(); }},
        {"jumpTerminalRefusedNoReason", [](S s) { return s.jumpTerminalRefusedNoReason(); }},
        {"jumpTerminalAutomationDenied", [](S s) { return s.jumpTerminalAutomationDenied("-1743"); }},
        {"jumpTerminalNoSuchTab", [](S s) { return s.jumpTerminalNoSuchTab("-1728"); }},
        {"jumpTerminalUnscriptableWindow", [](S s) { return s.jumpTerminalUnscriptableWindow("-10000"); }},
        {"jumpTerminalNotRunning", [](S s) { return s.jumpTerminalNotRunning("-600"); }},
        {"jumpTerminalConnectionLost", [](S s) { return s.jumpTerminalConnectionLost("-609"); }},
        {"jumpTerminalCommandNotUnderstood", [](S s) { return s.jumpTerminalCommandNotUnderstood("-1708"); }},
        {"jumpTerminalRejected", [](S s) { return s.jumpTerminalRejected("-2700"); }},
    };
    return list;
}

// Position n of the result belongs to entry n of requirements(), so two results can be compared
// element by element. A mismatch shows up as an index into that list, not as a label.
std::vector<std::string> answers(const PanelStrings& strings) {
    std::vector<std::string> all;
    for (const Requirement& requirement : requirements()) all.push_back(requirement.say(strings));
    return all;
}

// Counts matches that do not overlap: "aa" is found twice in "aaaa", at 0 and at 2. The needle
// must not be empty, because the search would then never move forward.
std::size_t occurrences(const std::string& text, const std::string& needle) {
    std::size_t count = 0;
    // Resumes behind the whole match, not one character further, which is what keeps matches from
    // overlapping.
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

// The shared localiser stores its language in the user defaults, so every test here writes to a
// temporary settings file and puts the app's language back afterwards.
class L10nPanelStrings : public ::testing::Test {
protected:
    // The settings member is constructed before SetUp runs, so the temporary file is already in
    // place when the language is read.
    void SetUp() override {
        savedLanguage = L10n::shared().language();
    }
    // Runs before the members are destroyed, so restoring the language happens while the temporary
    // settings still exist.
    void TearDown() override {
        L10n::shared().setLanguage(savedLanguage);
    }
    // The full name tells the project's own testing namespace apart from the ::testing of
    // GoogleTest.
    torvel::testing::TemporarySettings settings;
    std::string savedLanguage;
};

TEST_F(L10nPanelStrings, withoutALanguageFollowsTheAppsLanguage) {
    // The torvel:: prefix is needed: inside this unnamed namespace the plain name means the
    // fixture class above. The object is made before the loop, so it has to look up the app's
    // language at each call and not keep the one it saw when it was built.
    const torvel::L10nPanelStrings following;
    for (const char* language : {"de", "ja", "en"}) {
        L10n::shared().setLanguage(language);
        // Compares every sample, so a single method that ignored the language switch would fail
        // here. The right-hand object is fixed to the language by its constructor argument.
        EXPECT_EQ(answers(following), answers(torvel::L10nPanelStrings(std::string(language)))) << language;
    }
}

TEST_F(L10nPanelStrings, aGivenLanguageWinsOverTheAppsLanguage) {
    // The app's language differs from the object's, so an answer taken from the wrong one would
    // come out in French.
    L10n::shared().setLanguage("fr");
    const torvel::L10nPanelStrings german(std::string("de"));
    // Expected texts are read from the German table instead of being spelled out, so a reworded
    // translation does not break this test.
    EXPECT_EQ(german.filterChipLabel(PanelTerm::idle), L10n::text("chip_idle", "de"));
    // The method takes a number while the formatter takes texts, so 3 has to arrive as "3".
    EXPECT_EQ(german.workingPill(3), L10n::format(L10n::text("pill_working", "de"), {"3"}));
    EXPECT_EQ(german.meterDateLocale(), L10n::text("meter_date_locale", "de"));

    L10n::shared().setLanguage("de");
    // Collected as finished texts while the app is still in German. Asking the following object
    // after the next switch would give French answers.
    const std::vector<std::string> followingGerman = answers(torvel::L10nPanelStrings());
    L10n::shared().setLanguage("fr");
    // The fixed object was built while the app was in French and is asked while it is in French
    // again, yet must match what a following object said under German.
    EXPECT_EQ(answers(german), followingGerman);
}

TEST_F(L10nPanelStrings, aLanguageWithoutATableAnswersInEnglish) {
    // The app is put into German so that the two possible fallbacks can be told apart: falling
    // back to the app's language would give German texts, while the test demands English ones.
    L10n::shared().setLanguage("de");
    EXPECT_EQ(answers(torvel::L10nPanelStrings(std::string("pt"))),
              answers(torvel::L10nPanelStrings(std::string("en"))));
    EXPECT_EQ(answers(torvel::L10nPanelStrings(std::string(""))), answers(torvel::L10nPanelStrings(std::string("en"))));
}

TEST_F(L10nPanelStrings, takesTheSingularTextOnlyForExactlyOne) {
    struct Case {
        // Signed, so that a negative count can be tried too.
        std::int64_t count;
        std::string key;
    };
    for (const char* language : {"en", "de", "ja"}) {
        const torvel::L10nPanelStrings strings{std::string(language)};
        // Zero and minus one take the plural text like two does, so the rule is "equal to one" and
        // not "at most one".
        for (const Case& c : std::vector<Case>{{0, "session_count_many"},
                                               {1, "session_count_one"},
                                               {2, "session_count_many"},
                                               {-1, "session_count_many"}}) {
            // The count is filled in as text for both forms, so the expected value for 1 is the
            // singular entry formatted with "1".
            EXPECT_EQ(strings.sessionCount(c.count),
                      L10n::format(L10n::text(c.key, language), {std::to_string(c.count)}))
                << language << " " << c.count;
        }
        EXPECT_EQ(strings.subagentsSpoken(1, 1),
                  L10n::format(L10n::text("subagents_spoken_one", language), {"1", "1"}));
        // Zero subagents read as the plural, in line with zero sessions above.
        EXPECT_EQ(strings.subagentsSpoken(0, 0),
                  L10n::format(L10n::text("subagents_spoken_many", language), {"0", "0"}));
        // The caller's flag decides the pill's phrase, not the count text.
        EXPECT_EQ(strings.needsYouPill("1", true), L10n::format(L10n::text("pill_needs_you_many", language), {"1"}));
        // The count comes in as display text, which can be "9+" as in the list above, so the
        // choice of phrase needs its own flag.
        EXPECT_EQ(strings.needsYouPill("3", false), L10n::format(L10n::text("pill_needs_you_one", language), {"3"}));
    }
}

TEST_F(L10nPanelStrings, collapsedIdleGroupsReadAsOpen) {
    const torvel::L10nPanelStrings strings{std::string("en")};
    // Idle has no collapse wording of its own: three idle sessions must read exactly like
    // collapsePresence(3). The two terms checked next have their own table entries.
    EXPECT_EQ(strings.collapseTerm(PanelTerm::idle, 3), strings.collapsePresence(3));
    EXPECT_EQ(strings.collapseTerm(PanelTerm::parked, 2), L10n::format(L10n::text("collapse_parked", "en"), {"2"}));
    EXPECT_EQ(strings.collapseTerm(PanelTerm::atLimit, 1), L10n::format(L10n::text("collapse_at_limit", "en"), {"1"}));
}

// The checks below read the English table's own texts.

TEST_F(L10nPanelStrings, namesTheOneValueTwiceWhereTheSentenceDoes) {
    // Fixed to English because the expected words below are written out and would not hold in
    // another language.
    const torvel::L10nPanelStrings strings{std::string("en")};
    // The method gets the name once but the sentence shows it twice, so a placeholder that was
    // dropped or left unfilled would bring the count below two.
    EXPECT_EQ(occurrences(strings.jumpAutomationDenied("Ghostty"), "Ghostty"), 2u);
    EXPECT_EQ(occurrences(strings.jumpHelperNotFound("tmux"), "tmux"), 2u);
    EXPECT_EQ(occurrences(strings.jumpAccessibilityDenied("iTerm"), "iTerm"), 2u);
    // Literal texts pin down the wording itself, where the singular test above only checks which
    // entry was picked.
    EXPECT_EQ(strings.sessionCount(0), "0 sessions");
    EXPECT_EQ(strings.sessionCount(1), "1 session");
    EXPECT_EQ(strings.timeInBucket(StatusBucket::idle, "5m"), "resting 5m");
}

TEST_F(L10nPanelStrings, englishTableSaysWhatTheCoreEnglishSays) {
    const torvel::L10nPanelStrings tables{std::string("en")};
    // The reference implementation, whose wording the English table has to match.
    const EnglishPanelStrings core;
    for (const Requirement& requirement : requirements()) {
        // What the tables word for this platform is LinuxWording's, tested there.
        if (testing::linuxWorded().contains(requirement.name)) continue;
        // Both sides get identical sample values from the same entry, so a difference can only
        // come from the wording or from how the values are placed.
        EXPECT_EQ(requirement.say(tables), requirement.say(core)) << requirement.name;
    }
    // Usage texts are walked by key, so a key added to allCases is compared without a new entry in
    // the list above.
    for (UsageCopyKey key : UsageCopyKeys::allCases) {
        // Every marker is different, so two swapped arguments change the result. With equal values
        // a swap would go unnoticed.
        const std::vector<std::string> values{"<1>", "<2>", "<3>", "<4>", "<5>", "<6>"};
        EXPECT_EQ(tables.usage(key, values), core.usage(key, values)) << UsageCopyKeys::rawValue(key);
    }
}

TEST_F(L10nPanelStrings, wordsJumpFailuresInTheCardsLanguageWithThisPlatformsFolders) {
    // The test leaves the app's language alone, so the German sentences must come from the object
    // handed to userMessage.
    const torvel::L10nPanelStrings german(std::string("de"));
    // The failure is given the full path /home/a/proj, but the sentence names only its last part,
    // proj.
    EXPECT_EQ(JumpFailure::paneHeldElsewhere("p2", "/home/a/proj").userMessage(german),
              "Pane p2 gehört zu einer anderen Sitzung, im Ordner proj. Setze diese Sitzung aus ihrem eigenen Ordner fort, "
              "um zu ihr zu springen.");
    // Goes through JumpOutcome, so it also checks that the outcome passes on its failure's
    // message. The command name is filled in twice, and the folders named are ones used on Linux.
    EXPECT_EQ(JumpOutcome::failed(JumpFailure::helperNotFound("kitty")).userMessage(german),
              "Der Befehl kitty wurde nicht gefunden. Skerrow sucht in /usr/local/bin, /usr/bin, ~/.local/bin und "
              "/snap/bin; wenn kitty anderswo installiert ist, verlinke ihn in einen dieser Ordner.");
}

} // namespace
} // namespace torvel
