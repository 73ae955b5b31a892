/*
 * Turns the panel's states, counts and names into display text. Nearly all methods follow one
 * path: choose a key, by plural, flag or term where the wording differs, then look it up with
 * text() or fill it with formatted(). The language is either fixed in the object or, when none is
 * set, the app's current one at the moment of each call. No wording lives here, so a key changed
 * in this code must change in the language tables too.
 */
#include "Torvel/L10n/L10nPanelStrings.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"
#include "Torvel/L10n/L10n.h"

namespace torvel {

namespace {

// Plain decimal digits with no grouping: 12000 is written "12000" in every language.
std::string digits(std::int64_t value) { return std::to_string(value); }

// The key of a term in the "chip_" and "collapse_" families.
std::string_view termWord(PanelTerm term) { return PanelTerms::rawValue(term); }

} // namespace

// An unset `language` follows the user's choice, so the same object can answer differently after a
// language change. A set one pins the table and ignores that choice.
std::string L10nPanelStrings::text(std::string_view key) const {
    if (!language) return L10n::shared()[key];
    return L10n::text(key, *language);
}

// Arguments fill the placeholders by position, so their order in the callers below is a contract
// with every translation. For a key no table has, the format is the key itself, which has no
// placeholder, and the arguments do not appear.
std::string L10nPanelStrings::formatted(std::string_view key, const std::vector<std::string>& arguments) const {
    return L10n::format(text(key), arguments);
}

// The count arrives as finished text, so the plural cannot be worked out here; the caller must
// pass a flag that agrees with it.
std::string L10nPanelStrings::needsYouPill(const std::string& count, bool plural) const {
    return formatted(plural ? "pill_needs_you_many" : "pill_needs_you_one", {count});
}

// One key serves every count, 1 included, so the wording has to read well for singular and plural
// alike.
std::string L10nPanelStrings::workingPill(std::int64_t count) const {
    return formatted("pill_working", {digits(count)});
}

std::string L10nPanelStrings::timeInBucket(StatusBucket bucket, const std::string& elapsed) const {
    // Preset so that a value outside the three cases still has a valid key.
    std::string_view verbKey = "bucket_verb_idle";
    switch (bucket) {
    case StatusBucket::needsYou: verbKey = "bucket_verb_waiting"; break;
    case StatusBucket::running: verbKey = "bucket_verb_running"; break;
    case StatusBucket::idle: verbKey = "bucket_verb_idle"; break;
    }
    // Each language's format decides whether the verb or the elapsed time comes first.
    return formatted("time_in_bucket", {text(verbKey), elapsed});
}

std::string L10nPanelStrings::sessionAge(const std::string& state, const std::string& age) const {
    return formatted("session_age_tooltip", {state, age});
}

// The key is built from the term's raw value. A new term, or a changed raw value, therefore needs
// a matching "collapse_" key in the tables, and the compiler will not notice a missing one.
std::string L10nPanelStrings::collapseTerm(PanelTerm term, std::int64_t count) const {
    // A collapsed idle group reads as sessions that are open, not as resting ones.
    if (term == PanelTerm::idle) return collapsePresence(count);
    return formatted("collapse_" + std::string(termWord(term)), {digits(count)});
}

std::string L10nPanelStrings::collapsePresence(std::int64_t count) const {
    return formatted("collapse_presence", {digits(count)});
}

// Only exactly 1 takes the singular key; 0 reads as "many", like 2.
std::string L10nPanelStrings::sessionCount(std::int64_t count) const {
    return formatted(count == 1 ? "session_count_one" : "session_count_many", {digits(count)});
}

// Built like the collapse keys but with the "chip_" prefix, and idle has no exception here: it
// uses its own term's key.
std::string L10nPanelStrings::filterChipLabel(PanelTerm term) const {
    return text("chip_" + std::string(termWord(term)));
}

std::string L10nPanelStrings::doneChipLabel() const { return text("done_chip"); }
// The spoken label has a key of its own, so a screen reader can say something other than what the
// chip shows.
std::string L10nPanelStrings::doneChipSpokenLabel() const { return text("term_done"); }
// `isDone` is the state now, not the state a click would lead to.
std::string L10nPanelStrings::manualDoneHelp(bool isDone) const { return text(isDone ? "tick_marked" : "tick_mark"); }

std::string L10nPanelStrings::manualDoneSpoken(bool isDone) const {
    return text(isDone ? "tick_marked_spoken" : "tick_mark_spoken");
}

std::string L10nPanelStrings::manualDoneWaitingHelp() const { return text("manual_done_waiting"); }
std::string L10nPanelStrings::coworkActiveChipLabel() const { return text("cowork_active"); }
std::string L10nPanelStrings::coworkActiveSpoken() const { return text("cowork_active_spoken"); }

std::string L10nPanelStrings::coworkModelSpoken(const std::string& model) const {
    return formatted("cowork_model_spoken", {model});
}

std::string L10nPanelStrings::coworkToolSpoken(const std::string& tool) const {
    return formatted("cowork_tool_spoken", {tool});
}

std::string L10nPanelStrings::coworkQuestionSpoken(const std::string& subject) const {
    return formatted("cowork_question_spoken", {subject});
}

std::string L10nPanelStrings::coworkUptimeTooltip(const std::string& duration) const {
    return formatted("cowork_uptime_tooltip", {duration});
}

std::string L10nPanelStrings::coworkAccessFolderLabel() const { return text("cowork_access_folder"); }
std::string L10nPanelStrings::meterFiveHourLabel() const { return text("meter_five_hour"); }
std::string L10nPanelStrings::meterWeekLabel() const { return text("meter_week"); }
std::string L10nPanelStrings::subagentsTitle() const { return text("subagents_title"); }

// The plural follows the total alone. With 1 in total and 0 active the singular key is used and
// filled with "1" and "0"; the total is always the first argument.
std::string L10nPanelStrings::subagentsSpoken(std::int64_t total, std::int64_t active) const {
    return formatted(total == 1 ? "subagents_spoken_one" : "subagents_spoken_many", {digits(total), digits(active)});
}

std::string L10nPanelStrings::noSubagentsLabel() const { return text("subagents_none"); }
std::string L10nPanelStrings::modelSpoken(const std::string& model) const { return formatted("model_spoken", {model}); }
// Names what a click would do, so a collapsed group gets the "expand" key. foldState() takes the
// same flag but names the present state, and the two must not be swapped.
std::string L10nPanelStrings::foldAction(bool isCollapsed) const {
    return text(isCollapsed ? "fold_expand" : "fold_collapse");
}

std::string L10nPanelStrings::foldState(bool isCollapsed) const {
    return text(isCollapsed ? "fold_state_collapsed" : "fold_state_expanded");
}

// Usage meter phrases.

std::string L10nPanelStrings::meterResets5h(const std::string& time) const {
    return formatted("meter_resets_5h", {time});
}

std::string L10nPanelStrings::meterResetsWeek(const std::string& time) const {
    return formatted("meter_resets_week", {time});
}

std::string L10nPanelStrings::meterResetsShort(const std::string& time) const {
    return formatted("meter_resets_short", {time});
}

std::string L10nPanelStrings::meterDateLocale() const { return text("meter_date_locale"); }

// Arguments arrive as finished text, so the table's locale changes nothing in the filling.
std::string L10nPanelStrings::usage(UsageCopyKey key, const std::vector<std::string>& arguments) const {
    // The raw value of the key is the table key. The number and order of the arguments are up to
    // the caller: a missing one reads as empty text.
    return formatted(UsageCopyKeys::rawValue(key), arguments);
}

std::string L10nPanelStrings::meterSignedOut() const { return text("meter_signed_out"); }
std::string L10nPanelStrings::meterNoCache() const { return text("meter_no_cache"); }
std::string L10nPanelStrings::meterCodexNoCache() const { return text("meter_codex_no_cache"); }

// Five texts in a row of the same type: the compiler cannot catch two swapped arguments, and
// translations refer to them by this order, with the label as 1 and the cache read as 5.
std::string L10nPanelStrings::meterTokenLine(const std::string& label, const std::string& input,
                                             const std::string& output, const std::string& cacheWrite,
                                             const std::string& cacheRead) const {
    return formatted("meter_token_line", {label, input, output, cacheWrite, cacheRead});
}

std::string L10nPanelStrings::meterLabel5h() const { return text("meter_label_5h"); }
std::string L10nPanelStrings::meterLabelToday() const { return text("meter_label_today"); }

std::string L10nPanelStrings::meterActivity(const std::string& activity) const {
    return formatted("meter_activity", {activity});
}

std::string L10nPanelStrings::meterDataAsOf(const std::string& age) const {
    return formatted("meter_data_as_of", {age});
}

// No unit is converted in the three age methods. 90 minutes passed here reads as 90 minutes; the
// caller decides when to move on to hours or days.
std::string L10nPanelStrings::meterAgeMinutes(std::int64_t minutes) const {
    return formatted("meter_age_minutes", {digits(minutes)});
}

std::string L10nPanelStrings::meterAgeHours(std::int64_t hours) const {
    return formatted("meter_age_hours", {digits(hours)});
}

std::string L10nPanelStrings::meterAgeDays(std::int64_t days) const {
    return formatted("meter_age_days", {digits(days)});
}
std::string L10nPanelStrings::meterNoSignal() const { return text("meter_no_signal"); }

// Jump failure sentences. A sentence that names its one value twice gets it twice, so a
// translation may place both mentions as its grammar needs.

std::string L10nPanelStrings::jumpMultiplexerUnreachable(const std::string& detail) const {
    return formatted("jump_msg_multiplexer_unreachable", {detail});
}

std::string L10nPanelStrings::jumpPaneNotFound(const std::string& paneID) const {
    return formatted("jump_msg_pane_not_found", {paneID});
}

// A sentence of its own for when there is no pane to name, since filling the other one with empty
// text would leave a gap in it.
std::string L10nPanelStrings::jumpPaneNotFoundNoPane() const { return text("jump_msg_pane_not_found_nopane"); }
std::string L10nPanelStrings::jumpCodexPaneUnproven() const { return text("jump_msg_codex_pane_unproven"); }

std::string L10nPanelStrings::jumpCodexPaneUnprovenNoHerdr() const {
    return text("jump_msg_codex_pane_unproven_no_herdr");
}

// The pane is argument 1 and the folder argument 2. When the folder is unknown, the variant below
// avoids an empty mention.
std::string L10nPanelStrings::jumpPaneHeldElsewhere(const std::string& paneID, const std::string& folder) const {
    return formatted("jump_msg_pane_held_elsewhere", {paneID, folder});
}

std::string L10nPanelStrings::jumpPaneHeldElsewhereNoFolder(const std::string& paneID) const {
    return formatted("jump_msg_pane_held_elsewhere_nofolder", {paneID});
}

std::string L10nPanelStrings::jumpNoForegroundClient() const { return text("jump_msg_no_foreground_client"); }

std::string L10nPanelStrings::jumpAutomationDenied(const std::string& target) const {
    // Each "%@" takes the next argument, so with the value given once a second "%@" would read as
    // empty. Given twice, "%1$@" and "%2$@" also yield the same name.
    return formatted("jump_msg_automation_denied", {target, target});
}

std::string L10nPanelStrings::jumpAccessibilityDenied(const std::string& target) const {
    return formatted("jump_msg_accessibility_denied", {target, target});
}

std::string L10nPanelStrings::jumpKittyRemoteControlDisabled() const { return text("jump_msg_kitty_remote_control"); }

std::string L10nPanelStrings::jumpRemoteControlDisabled(const std::string& terminal) const {
    return formatted("jump_msg_remote_control_disabled", {terminal});
}

std::string L10nPanelStrings::jumpHelperNotFound(const std::string& command) const {
    // The command is doubled for the same reason as the target in the two denied sentences above.
    return formatted("jump_msg_helper_not_found", {command, command});
}

// The two space switch sentences differ by a setting that the caller has already read; no state is
// checked here.
std::string L10nPanelStrings::jumpSpaceSwitchBlockedSettingOff() const { return text("jump_msg_space_switch_off"); }
std::string L10nPanelStrings::jumpSpaceSwitchBlockedSettingOn() const { return text("jump_msg_space_switch_on"); }
std::string L10nPanelStrings::jumpTerminalRefusedNoReason() const { return text("jump_msg_terminal_no_reason"); }

// The code is text and goes into the sentence unchanged. Which of the terminal sentences fits a
// code is decided by the caller, not in these methods.
std::string L10nPanelStrings::jumpTerminalAutomationDenied(const std::string& code) const {
    return formatted("jump_msg_terminal_automation_denied", {code});
}

std::string L10nPanelStrings::jumpTerminalNoSuchTab(const std::string& code) const {
    return formatted("jump_msg_terminal_no_such_tab", {code});
}

std::string L10nPanelStrings::jumpTerminalUnscriptableWindow(const std::string& code) const {
    return formatted("jump_msg_terminal_unscriptable", {code});
}

std::string L10nPanelStrings::jumpTerminalNotRunning(const std::string& code) const {
    return formatted("jump_msg_terminal_not_running", {code});
}

std::string L10nPanelStrings::jumpTerminalConnectionLost(const std::string& code) const {
    return formatted("jump_msg_terminal_connection_lost", {code});
}

std::string L10nPanelStrings::jumpTerminalCommandNotUnderstood(const std::string& code) const {
    return formatted("jump_msg_terminal_not_understood", {code});
}

// Carries the code like its siblings, so the user can still see which one the terminal gave;
// jumpTerminalRefusedNoReason() is the form without any.
std::string L10nPanelStrings::jumpTerminalRejected(const std::string& code) const {
    return formatted("jump_msg_terminal_rejected", {code});
}

} // namespace torvel
