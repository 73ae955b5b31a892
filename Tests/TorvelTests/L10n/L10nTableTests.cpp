/*
 * Checks the compiled language tables as data, mostly without going through the panel. The
 * function placeholders reduces a format text to the set of arguments it reads, which makes an
 * English text comparable with a translation that orders its words differently. The English table
 * is the reference throughout: it is checked on its own first, then its keys and placeholders are
 * the measure for the other languages. The last test compares finished sentences from the English
 * table with the core's built-in English. Nothing here changes the app's language, so no settings
 * fixture is needed.
 */
#include "TorvelTests/L10n/LinuxWordedSentences.h"
#include "Torvel/L10n/L10n.h"
#include "Torvel/L10n/L10nPanelStrings.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"
#include "TorvelCore/Panel/EnglishPanelStrings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {
namespace {

// Pairs a table with its language code. The code serves only to name the language in failure
// messages, and the span refers to the table without copying it.
struct LanguageEntries {
    std::string_view code;
    std::span<const L10n::Entry> entries;
};

// Every table but English, as compiled (German without the English pairs laid under it).
std::vector<LanguageEntries> translations() {
    // A language is covered by the translation test only if it is listed here. English is left out
    // because it is what the others are measured against.
    return {
        {"zh", L10n::chineseSimplifiedEntries()}, {"zh-Hant", L10n::chineseTraditionalEntries()},
        {"de", L10n::germanEntries()},            {"ja", L10n::japaneseEntries()},
        {"ko", L10n::koreanEntries()},            {"tr", L10n::turkishEntries()},
        {"es", L10n::spanishEntries()},           {"fr", L10n::frenchEntries()},
    };
}

// The arguments a format reads, as the formatter fills them: "%@" takes the next sequential
// argument, "%N$@" argument N, "%%" is a literal percent sign. Any other "%" sequence is kept as
// written, so it is listed as itself and never matches a placeholder.
std::multiset<std::string> placeholders(std::string_view format) {
    // A multiset, because a sentence may use one argument twice and the number of uses has to
    // match as well.
    std::multiset<std::string> found;
    // Counts only the plain "%@" forms. A numbered placeholder does not move it, so "%2$@ %@"
    // reads argument 2 and then argument 1.
    std::size_t sequential = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // A percent sign at the very end has nothing to pair with, so "100%" gives "%". This check
        // also keeps the next read inside the text.
        if (i + 1 >= format.size()) {
            found.insert("%");
            continue;
        }
        const char next = format[i + 1];
        // Recorded too, so a translation that drops a literal percent sign differs from English.
        // The extra step skips the second sign, which would otherwise be taken as the start of a
        // new placeholder.
        if (next == '%') {
            found.insert("%%");
            ++i;
        } else if (next == '@') {
            // Written in the same form as a numbered placeholder, so "%@ and %@" equals "%1$@ and
            // %2$@". The counter is raised first because arguments are numbered from 1.
            found.insert("argument " + std::to_string(++sequential));
            ++i;
        } else {
            // Moves j past at most three digits. In "%12$@" with i at 0 it stops at 3, on the
            // dollar sign.
            std::size_t j = i + 1;
            while (j < format.size() && j < i + 4 && format[j] >= '0' && format[j] <= '9') ++j;
            // Needs at least one digit, no leading zero, and "$@" directly behind the digits.
            // "%0$@" and "%1000$@" therefore fall through and are listed as unknown text, the
            // second because its fourth digit stands where the dollar sign is expected.
            if (j > i + 1 && j + 1 < format.size() && format[j] == '$' && format[j + 1] == '@' && format[i + 1] != '0') {
                found.insert("argument " + std::string(format.substr(i + 1, j - i - 1)));
                // Stops on the "@", since the loop itself adds one more. For "%12$@" the stored
                // number is 12 and i becomes 4.
                i = j + 1;
            } else {
                // Gathers the letters, digits and dollar signs that follow, so "%lld items" is
                // reported as "%lld". The cast matters because isalnum is undefined for negative
                // values, which bytes of non-English text can be where char is signed.
                std::size_t end = i + 1;
                while (end < format.size() && (std::isalnum(static_cast<unsigned char>(format[end])) || format[end] == '$')) ++end;
                found.insert(std::string(format.substr(i, end - i)));
                // Makes up for the loop's own increment. If nothing was gathered, as in "% off",
                // end is i + 1, so i stays put and the scan goes on with the next character.
                i = end - 1;
            }
        }
    }
    return found;
}

// Gives "{argument 1, argument 2}" for two items and "{}" for none. The items come out in text
// order, whatever their order in the sentence, so two descriptions are easy to compare by eye.
std::string describe(const std::multiset<std::string>& set) {
    std::string text = "{";
    // The text is longer than its opening brace only after an item has been added, which keeps a
    // comma from leading the list.
    for (const std::string& item : set) text += (text.size() > 1 ? ", " : "") + item;
    return text + "}";
}

// The map holds views into the entries and no copies, so it can be used only as long as the table
// exists.
std::map<std::string_view, std::string_view> englishByKey() {
    std::map<std::string_view, std::string_view> english;
    // emplace keeps the first text if a key is repeated and says nothing about it. Repeats are
    // caught by the test that walks the entries directly.
    for (const L10n::Entry& entry : L10n::englishEntries()) english.emplace(entry.key, entry.text);
    return english;
}

TEST(L10nTable, placeholderReadingFollowsTheFormatter) {
    // Covers each branch of the reader. The third case shows that order does not matter, the
    // fourth that repeats are kept, and the cases with "%d", "%lld" and a closing "%" that
    // unsupported sequences come back as written.
    const std::vector<std::pair<std::string, std::multiset<std::string>>> cases{
        {"%@ session", {"argument 1"}},
        {"%@ and %@", {"argument 1", "argument 2"}},
        {"%2$@ %1$@", {"argument 1", "argument 2"}},
        {"%1$@ subagents · %2$@/%1$@ completed", {"argument 1", "argument 1", "argument 2"}},
        {"%1$@: %2$@%% used.", {"argument 1", "argument 2", "%%"}},
        {"Not on this Mac (%d)", {"%d"}},
        {"%lld items", {"%lld"}},
        {"no placeholders", {}},
        {"100%", {"%"}},
    };
    for (const auto& [format, expected] : cases) EXPECT_EQ(placeholders(format), expected) << format;
}

TEST(L10nTable, englishHoldsEveryKeyOnceWithTextTheFormatterUnderstands) {
    const std::span<const L10n::Entry> entries = L10n::englishEntries();
    // An exact count, so adding or removing an English key means changing this number as well.
    EXPECT_EQ(entries.size(), 992u);
    std::set<std::string_view> keys;
    for (const L10n::Entry& entry : entries) {
        EXPECT_FALSE(entry.key.empty());
        // insert reports false in second when the key was already there, which is how a repeat is
        // noticed.
        EXPECT_TRUE(keys.insert(entry.key).second) << "repeated key " << entry.key;
        EXPECT_FALSE(entry.text.empty()) << "empty text for " << entry.key;
        for (const std::string& placeholder : placeholders(entry.text)) {
            // Only a literal percent sign and real arguments are allowed. Something like "%d"
            // would reach the reader of the sentence unchanged instead of being replaced by a
            // value.
            EXPECT_TRUE(placeholder == "%%" || placeholder.starts_with("argument "))
                << entry.key << " holds \"" << placeholder << "\", which the formatter leaves as written";
        }
    }
    // The English table from strings() must be as large as the compiled list, so no entry is lost
    // or added between the two.
    EXPECT_EQ(L10n::strings().at(L10n::english).size(), entries.size());
}

TEST(L10nTable, translationsUseEnglishKeysAndTheSamePlaceholders) {
    const auto english = englishByKey();
    for (const auto& [code, entries] : translations()) {
        // Walks the translation's entries and not the English keys, so a key that a language
        // leaves out is no failure. Only keys unknown to English, empty texts and differing
        // placeholders are.
        for (const L10n::Entry& entry : entries) {
            const auto found = english.find(entry.key);
            if (found == english.end()) {
                ADD_FAILURE() << code << ": key " << entry.key << " is not an English key";
                // Records the failure and moves on, as there is no English text to compare with.
                // Further problems in any language are still reported in the same run.
                continue;
            }
            EXPECT_FALSE(entry.text.empty()) << code << ": empty text for " << entry.key;
            const auto expected = placeholders(found->second);
            const auto actual = placeholders(entry.text);
            // Compares what is read, not where. If English has "%@ of %@", then "%2$@: %1$@"
            // passes, while a text with only "%1$@" fails for want of argument 2. Using argument 1
            // once more than English does fails too.
            EXPECT_EQ(actual, expected) << code << ": " << entry.key << " has placeholders " << describe(actual)
                                        << " where English has " << describe(expected);
        }
    }
}

// Every English key ending in "_one" or "_many" counts as half of a plural pair, so a new key with
// such an ending needs its partner, or an entry among the borrowed ones.
TEST(L10nTable, pluralKeysComeInPairs) {
    // The counts answer words two or more agents with the shortcut's input text.
    const std::map<std::string_view, std::string_view> borrowedPartners{
        {"intents_count_needs_you_one", "run_shortcut_input_many"}};
    const auto english = englishByKey();
    std::size_t pairs = 0;
    for (const auto& [key, text] : english) {
        // Cuts the four characters of "_one" and adds "_many", so session_count_one asks for
        // session_count_many. A borrowed partner replaces this derived name altogether.
        if (key.ends_with("_one")) {
            const auto borrowed = borrowedPartners.find(key);
            const std::string partner = borrowed != borrowedPartners.end()
                                            ? std::string(borrowed->second)
                                            : std::string(key.substr(0, key.size() - 4)) + "_many";
            EXPECT_TRUE(english.contains(partner)) << key << " has no " << partner;
            ++pairs;
        } else if (key.ends_with("_many")) {
            // The opposite direction, with five characters cut. It has no exceptions, so a "_many"
            // key that another key borrows, such as run_shortcut_input_many, still needs its own
            // "_one".
            const std::string partner = std::string(key.substr(0, key.size() - 5)) + "_one";
            EXPECT_TRUE(english.contains(partner)) << key << " has no " << partner;
        }
    }
    // Without a single "_one" key the checks in that branch would never run, and the test would
    // pass having proved nothing about them.
    EXPECT_GT(pairs, 0u);
}

TEST(L10nTable, panelWordingKeysExistInEnglish) {
    // Kept by hand, so a new panel key has to be added here to be checked. There is no collapse
    // key for idle, because idle groups are worded with collapse_presence. A key missing from the
    // table matters because the lookup then shows the key itself as the text.
    const std::vector<std::string_view> keys{
        "pill_needs_you_one", "pill_needs_you_many", "pill_working", "time_in_bucket", "bucket_verb_waiting",
        "bucket_verb_running", "bucket_verb_idle", "session_age_tooltip", "collapse_presence", "collapse_working",
        "collapse_pending", "collapse_done", "collapse_parked", "collapse_at_limit", "session_count_one",
        "session_count_many", "chip_working", "chip_pending", "chip_idle", "chip_done", "chip_parked",
        "chip_at_limit", "done_chip", "term_done", "tick_marked", "tick_mark", "tick_marked_spoken",
        "tick_mark_spoken", "manual_done_waiting", "cowork_active", "cowork_active_spoken", "cowork_model_spoken",
        "cowork_tool_spoken", "cowork_question_spoken", "cowork_uptime_tooltip", "cowork_access_folder",
        "meter_five_hour", "meter_week", "subagents_title", "subagents_spoken_one", "subagents_spoken_many",
        "subagents_none", "model_spoken", "fold_expand", "fold_collapse", "fold_state_collapsed",
        "fold_state_expanded", "meter_resets_5h", "meter_resets_week", "meter_resets_short", "meter_date_locale",
        "meter_signed_out", "meter_no_cache", "meter_codex_no_cache", "meter_token_line", "meter_label_5h",
        "meter_label_today", "meter_activity", "meter_data_as_of", "meter_age_minutes", "meter_age_hours",
        "meter_age_days", "meter_no_signal", "jump_msg_multiplexer_unreachable", "jump_msg_pane_not_found",
        "jump_msg_pane_not_found_nopane", "jump_msg_codex_pane_unproven", "jump_msg_codex_pane_unproven_no_herdr",
        "jump_msg_pane_held_elsewhere", "jump_msg_pane_held_elsewhere_nofolder", "jump_msg_no_foreground_client",
        "jump_msg_automation_denied", "jump_msg_accessibility_denied", "jump_msg_kitty_remote_control",
        "jump_msg_remote_control_disabled", "jump_msg_helper_not_found", "jump_msg_space_switch_off",
        "jump_msg_space_switch_on", "jump_msg_terminal_no_reason", "jump_msg_terminal_automation_denied",
        "jump_msg_terminal_no_such_tab", "jump_msg_terminal_unscriptable", "jump_msg_terminal_not_running",
        "jump_msg_terminal_connection_lost", "jump_msg_terminal_not_understood", "jump_msg_terminal_rejected",
    };
    const auto english = englishByKey();
    for (std::string_view key : keys) EXPECT_TRUE(english.contains(key)) << key;
    // Usage keys need no list: the raw value of each case is its key in the table, so a new case
    // without an English text fails here.
    for (UsageCopyKey key : UsageCopyKeys::allCases) {
        EXPECT_TRUE(english.contains(UsageCopyKeys::rawValue(key))) << UsageCopyKeys::rawValue(key);
    }
}

// The English table must word the panel exactly as the core's own English defaults do, or the
// panel would change its words when it switches from the defaults to the tables.
TEST(L10nTable, englishTableWordsThePanelLikeTheCoreDefaults) {
    using Requirement = std::function<std::string(const PanelStrings&)>;
    // Each label is both the failure message and the name looked up in linuxWorded. A label for a
    // sentence worded specially for this platform must therefore match that set exactly, or the
    // sentence is held against the core English after all. Methods that choose between texts
    // appear once per choice, such as foldAction with true and with false.
    const std::vector<std::pair<std::string, Requirement>> requirements{
        {"needsYouPill one", [](const PanelStrings& s) { return s.needsYouPill("1", false); }},
        {"needsYouPill many", [](const PanelStrings& s) { return s.needsYouPill("9+", true); }},
        {"workingPill", [](const PanelStrings& s) { return s.workingPill(3); }},
        {"timeInBucket needsYou", [](const PanelStrings& s) { return s.timeInBucket(StatusBucket::needsYou, "5m"); }},
        {"timeInBucket running", [](const PanelStrings& s) { return s.timeInBucket(StatusBucket::running, "2.5h"); }},
        {"timeInBucket idle", [](const PanelStrings& s) { return s.timeInBucket(StatusBucket::idle, "1m"); }},
        {"sessionAge", [](const PanelStrings& s) { return s.sessionAge("5m", "2h"); }},
        {"collapseTerm working", [](const PanelStrings& s) { return s.collapseTerm(PanelTerm::working, 2); }},
        {"collapseTerm pending", [](const PanelStrings& s) { return s.collapseTerm(PanelTerm::pending, 2); }},
        {"collapseTerm idle", [](const PanelStrings& s) { return s.collapseTerm(PanelTerm::idle, 4); }},
        {"collapseTerm done", [](const PanelStrings& s) { return s.collapseTerm(PanelTerm::done, 1); }},
        {"collapseTerm parked", [](const PanelStrings& s) { return s.collapseTerm(PanelTerm::parked, 2); }},
        {"collapseTerm atLimit", [](const PanelStrings& s) { return s.collapseTerm(PanelTerm::atLimit, 1); }},
        {"collapsePresence", [](const PanelStrings& s) { return s.collapsePresence(7); }},
        {"sessionCount 0", [](const PanelStrings& s) { return s.sessionCount(0); }},
        {"sessionCount 1", [](const PanelStrings& s) { return s.sessionCount(1); }},
        {"sessionCount 2", [](const PanelStrings& s) { return s.sessionCount(2); }},
        {"filterChipLabel working", [](const PanelStrings& s) { return s.filterChipLabel(PanelTerm::working); }},
        {"filterChipLabel pending", [](const PanelStrings& s) { return s.filterChipLabel(PanelTerm::pending); }},
        {"filterChipLabel idle", [](const PanelStrings& s) { return s.filterChipLabel(PanelTerm::idle); }},
        {"filterChipLabel done", [](const PanelStrings& s) { return s.filterChipLabel(PanelTerm::done); }},
        {"filterChipLabel parked", [](const PanelStrings& s) { return s.filterChipLabel(PanelTerm::parked); }},
        {"filterChipLabel atLimit", [](const PanelStrings& s) { return s.filterChipLabel(PanelTerm::atLimit); }},
        {"doneChipLabel", [](const PanelStrings& s) { return s.doneChipLabel(); }},
        {"doneChipSpokenLabel", [](const PanelStrings& s) { return s.doneChipSpokenLabel(); }},
        {"manualDoneHelp done", [](const PanelStrings& s) { return s.manualDoneHelp(true); }},
        {"manualDoneHelp not done", [](const PanelStrings& s) { return s.manualDoneHelp(false); }},
        {"manualDoneSpoken done", [](const PanelStrings& s) { return s.manualDoneSpoken(true); }},
        {"manualDoneSpoken not done", [](const PanelStrings& s) { return s.manualDoneSpoken(false); }},
        {"manualDoneWaitingHelp", [](const PanelStrings& s) { return s.manualDoneWaitingHelp(); }},
        {"coworkActiveChipLabel", [](const PanelStrings& s) { return s.coworkActiveChipLabel(); }},
        {"coworkActiveSpoken", [](const PanelStrings& s) { return s.coworkActiveSpoken(); }},
        {"coworkModelSpoken", [](const PanelStrings& s) { return s.coworkModelSpoken("opus"); }},
        {"coworkToolSpoken", [](const PanelStrings& s) { return s.coworkToolSpoken("Bash"); }},
        {"coworkQuestionSpoken", [](const PanelStrings& s) { return s.coworkQuestionSpoken("the plan"); }},
        {"coworkUptimeTooltip", [](const PanelStrings& s) { return s.coworkUptimeTooltip("3m"); }},
        {"coworkAccessFolderLabel", [](const PanelStrings& s) { return s.coworkAccessFolderLabel(); }},
        {"meterFiveHourLabel", [](const PanelStrings& s) { return s.meterFiveHourLabel(); }},
        {"meterWeekLabel", [](const PanelStrings& s) { return s.meterWeekLabel(); }},
        {"subagentsTitle", [](const PanelStrings& s) { return s.subagentsTitle(); }},
        {"subagentsSpoken one", [](const PanelStrings& s) { return s.subagentsSpoken(1, 0); }},
        {"subagentsSpoken many", [](const PanelStrings& s) { return s.subagentsSpoken(3, 2); }},
        {"noSubagentsLabel", [](const PanelStrings& s) { return s.noSubagentsLabel(); }},
        {"modelSpoken", [](const PanelStrings& s) { return s.modelSpoken("sonnet"); }},
        {"foldAction collapsed", [](const PanelStrings& s) { return s.foldAction(true); }},
        {"foldAction expanded", [](const PanelStrings& s) { return s.foldAction(false); }},
        {"foldState collapsed", [](const PanelStrings& s) { return s.foldState(true); }},
        {"foldState expanded", [](const PanelStrings& s) { return s.foldState(false); }},
        {"meterResets5h", [](const PanelStrings& s) { return s.meterResets5h("14:00"); }},
        {"meterResetsWeek", [](const PanelStrings& s) { return s.meterResetsWeek("Mon"); }},
        {"meterResetsShort", [](const PanelStrings& s) { return s.meterResetsShort("in 2h"); }},
        {"meterDateLocale", [](const PanelStrings& s) { return s.meterDateLocale(); }},
        {"meterSignedOut", [](const PanelStrings& s) { return s.meterSignedOut(); }},
        {"meterNoCache", [](const PanelStrings& s) { return s.meterNoCache(); }},
        {"meterCodexNoCache", [](const PanelStrings& s) { return s.meterCodexNoCache(); }},
        {"meterTokenLine", [](const PanelStrings& s) { return s.meterTokenLine("5h", "1", "2", "3", "4"); }},
        {"meterLabel5h", [](const PanelStrings& s) { return s.meterLabel5h(); }},
        {"meterLabelToday", [](const PanelStrings& s) { return s.meterLabelToday(); }},
        {"meterActivity", [](const PanelStrings& s) { return s.meterActivity("busy"); }},
        {"meterDataAsOf", [](const PanelStrings& s) { return s.meterDataAsOf("4 m"); }},
        {"meterAgeMinutes", [](const PanelStrings& s) { return s.meterAgeMinutes(45); }},
        {"meterAgeHours", [](const PanelStrings& s) { return s.meterAgeHours(3); }},
        {"meterAgeDays", [](const PanelStrings& s) { return s.meterAgeDays(2); }},
        {"meterNoSignal", [](const PanelStrings& s) { return s.meterNoSignal(); }},
        {"jumpMultiplexerUnreachable", [](const PanelStrings& s) { return s.jumpMultiplexerUnreachable("timeout"); }},
        {"jumpPaneNotFound", [](const PanelStrings& s) { return s.jumpPaneNotFound("%3"); }},
        {"jumpPaneNotFoundNoPane", [](const PanelStrings& s) { return s.jumpPaneNotFoundNoPane(); }},
        {"jumpCodexPaneUnproven", [](const PanelStrings& s) { return s.jumpCodexPaneUnproven(); }},
        {"jumpCodexPaneUnprovenNoHerdr", [](const PanelStrings& s) { return s.jumpCodexPaneUnprovenNoHerdr(); }},
        {"jumpPaneHeldElsewhere", [](const PanelStrings& s) { return s.jumpPaneHeldElsewhere("%3", "/src/a"); }},
        {"jumpPaneHeldElsewhereNoFolder", [](const PanelStrings& s) { return s.jumpPaneHeldElsewhereNoFolder("%3"); }},
        {"jumpNoForegroundClient", [](const PanelStrings& s) { return s.jumpNoForegroundClient(); }},
        {"jumpAutomationDenied", [](const PanelStrings& s) { return s.jumpAutomationDenied("Terminal"); }},
        {"jumpAccessibilityDenied", [](const PanelStrings& s) { return s.jumpAccessibilityDenied("Terminal"); }},
        {"jumpKittyRemoteControlDisabled", [](const PanelStrings& s) { return s.jumpKittyRemoteControlDisabled(); }},
        {"jumpRemoteControlDisabled", [](const PanelStrings& s) { return s.jumpRemoteControlDisabled("WezTerm"); }},
        {"jumpHelperNotFound", [](const PanelStrings& s) { return s.jumpHelperNotFound("tmux"); }},
        {"jumpSpaceSwitchBlockedSettingOff", [](const PanelStrings& s) { return s.jumpSpaceSwitchBlockedSettingOff(); }},
        {"jumpSpaceSwitchBlockedSettingOn", [](const PanelStrings& s) { return s.jumpSpaceSwitchBlockedSettingOn(); }},
        {"jumpTerminalRefusedNoReason", [](const PanelStrings& s) { return s.jumpTerminalRefusedNoReason(); }},
        {"jumpTerminalAutomationDenied", [](const PanelStrings& s) { return s.jumpTerminalAutomationDenied("-1743"); }},
        {"jumpTerminalNoSuchTab", [](const PanelStrings& s) { return s.jumpTerminalNoSuchTab("-1728"); }},
        {"jumpTerminalUnscriptableWindow", [](const PanelStrings& s) { return s.jumpTerminalUnscriptableWindow("-10006"); }},
        {"jumpTerminalNotRunning", [](const PanelStrings& s) { return s.jumpTerminalNotRunning("-600"); }},
        {"jumpTerminalConnectionLost", [](const PanelStrings& s) { return s.jumpTerminalConnectionLost("-609"); }},
        {"jumpTerminalCommandNotUnderstood", [](const PanelStrings& s) { return s.jumpTerminalCommandNotUnderstood("-1708"); }},
        {"jumpTerminalRejected", [](const PanelStrings& s) { return s.jumpTerminalRejected("-10000"); }},
    };
    const EnglishPanelStrings defaults;
    // Given its language explicitly, so the result does not depend on what the app's language
    // happens to be when the test runs.
    const L10nPanelStrings tables(std::string(L10n::english));
    for (const auto& [name, requirement] : requirements) {
        // What the tables word for this platform is LinuxWording's, tested there.
        if (testing::linuxWorded().contains(name)) continue;
        // Both objects are asked through the common base type with the same values. The
        // expectation is not fatal, so one run lists every sentence that differs.
        EXPECT_EQ(requirement(tables), requirement(defaults)) << name;
    }

    // All five values differ, so a text that takes them in another order gives a different
    // sentence.
    const std::vector<std::string> arguments{"A", "42", "B", "C", "D"};
    for (UsageCopyKey key : UsageCopyKeys::allCases) {
        // Unlike the loop above, this one skips nothing: each usage text has to match the core
        // English word for word.
        EXPECT_EQ(tables.usage(key, arguments), defaults.usage(key, arguments)) << UsageCopyKeys::rawValue(key);
    }
}

} // namespace
} // namespace torvel
