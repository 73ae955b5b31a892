/*
 * Supplies the English wording of the panel: counts, states, chip labels, spoken labels, usage
 * meter lines and the sentences shown when a jump to a session fails. Every method builds its text
 * from its arguments alone and keeps no state. Names, times and error codes arrive as finished
 * text and are inserted unchanged, so formatting them is up to the caller. Numbers that arrive as
 * integers go through one small helper.
 */
#include "TorvelCore/Panel/EnglishPanelStrings.h"

namespace torvel {

namespace {

// Plain decimal digits without group separators, so 1200 gives "1200".
std::string digits(std::int64_t value) { return std::to_string(value); }

} // namespace

// The count is text because it may be capped, so it cannot decide the verb and the flag does: "1
// NEEDS YOU", but "9+ NEED YOU".
std::string EnglishPanelStrings::needsYouPill(const std::string& count, bool plural) const {
    return count + (plural ? " NEED YOU" : " NEEDS YOU");
}

std::string EnglishPanelStrings::workingPill(std::int64_t count) const { return digits(count) + " working"; }

std::string EnglishPanelStrings::timeInBucket(StatusBucket bucket, const std::string& elapsed) const {
    switch (bucket) {
    case StatusBucket::needsYou: return "waiting " + elapsed;
    case StatusBucket::running: return "running " + elapsed;
    case StatusBucket::idle: return "resting " + elapsed;
    }
    // Reached only by a value outside the listed buckets, which then reads like idle. With no
    // default case, compilers can warn when a new bucket is not handled.
    return "resting " + elapsed;
}

// The state time comes first and the age second; both are strings, so swapped arguments would
// still compile. "5m" and "2h" give "in this state 5m · started 2h ago".
std::string EnglishPanelStrings::sessionAge(const std::string& state, const std::string& age) const {
    return "in this state " + state + " · started " + age + " ago";
}

std::string EnglishPanelStrings::collapseTerm(PanelTerm term, std::int64_t count) const {
    // Each word carries its own leading space, because it is joined straight to the digits. The
    // first value also serves a term that no case matches.
    const char* word = " working";
    switch (term) {
    case PanelTerm::working: word = " working"; break;
    case PanelTerm::pending: word = " pending"; break;
    // Idle reads "open" in a count, so 4 gives "4 open", while filterChipLabel calls the same term
    // "Resting".
    case PanelTerm::idle: word = " open"; break;
    case PanelTerm::done: word = " done"; break;
    // The parked term is shown to the user as priority, here and on the filter chip.
    case PanelTerm::parked: word = " priority"; break;
    case PanelTerm::atLimit: word = " at limit"; break;
    }
    return digits(count) + word;
}

// Gives the same words as collapseTerm does for idle, so the two cannot be told apart by their
// text.
std::string EnglishPanelStrings::collapsePresence(std::int64_t count) const { return digits(count) + " open"; }

std::string EnglishPanelStrings::sessionCount(std::int64_t count) const {
    // Only exactly 1 is singular; 0 gives "0 sessions".
    return digits(count) + (count == 1 ? " session" : " sessions");
}

std::string EnglishPanelStrings::filterChipLabel(PanelTerm term) const {
    switch (term) {
    case PanelTerm::working: return "Working";
    case PanelTerm::pending: return "Pending";
    case PanelTerm::idle: return "Resting";
    case PanelTerm::done: return "Done";
    case PanelTerm::parked: return "Priority";
    case PanelTerm::atLimit: return "At limit";
    }
    // An unlisted term falls back to "Working", matching the fallback in collapseTerm.
    return "Working";
}

std::string EnglishPanelStrings::doneChipLabel() const { return "✓ done"; }
// The spoken form leaves out the check mark, which a screen reader might read aloud as a symbol.
std::string EnglishPanelStrings::doneChipSpokenLabel() const { return "done"; }

std::string EnglishPanelStrings::manualDoneHelp(bool isDone) const {
    // Once done, the text gives the state and how to undo it; before that, it gives only the
    // action.
    return isDone ? "Marked done — click to undo" : "Mark as done";
}

// Has the same two cases as manualDoneHelp, but does not mention clicking, as it is meant to be
// heard.
std::string EnglishPanelStrings::manualDoneSpoken(bool isDone) const {
    return isDone ? "done, marked by you" : "mark as done";
}

std::string EnglishPanelStrings::manualDoneWaitingHelp() const { return "Available when the session rests"; }
std::string EnglishPanelStrings::coworkActiveChipLabel() const { return "active"; }
std::string EnglishPanelStrings::coworkActiveSpoken() const { return "Cowork active"; }
std::string EnglishPanelStrings::coworkModelSpoken(const std::string& model) const { return "model " + model; }
std::string EnglishPanelStrings::coworkToolSpoken(const std::string& tool) const { return "waiting on " + tool; }

// The subject ends the phrase, so it has to read well after "about".
std::string EnglishPanelStrings::coworkQuestionSpoken(const std::string& subject) const {
    return "asking you about " + subject;
}

std::string EnglishPanelStrings::coworkUptimeTooltip(const std::string& duration) const {
    return "Cowork open for " + duration;
}

std::string EnglishPanelStrings::coworkAccessFolderLabel() const { return "Open folder"; }
std::string EnglishPanelStrings::meterFiveHourLabel() const { return "5h"; }
std::string EnglishPanelStrings::meterWeekLabel() const { return "week"; }
std::string EnglishPanelStrings::subagentsTitle() const { return "Subagents"; }

// The total alone decides the plural, and the active count has no noun of its own: 1 and 0 give "1
// subagent, 0 active", 3 and 1 give "3 subagents, 1 active".
std::string EnglishPanelStrings::subagentsSpoken(std::int64_t total, std::int64_t active) const {
    return digits(total) + (total == 1 ? " subagent, " : " subagents, ") + digits(active) + " active";
}

std::string EnglishPanelStrings::noSubagentsLabel() const { return "No subagents"; }
std::string EnglishPanelStrings::modelSpoken(const std::string& model) const { return "model " + model; }
// Names what a click would do, so it is the opposite of foldState: a collapsed group has the
// action "Expand" and the state "collapsed".
std::string EnglishPanelStrings::foldAction(bool isCollapsed) const { return isCollapsed ? "Expand" : "Collapse"; }
std::string EnglishPanelStrings::foldState(bool isCollapsed) const { return isCollapsed ? "collapsed" : "expanded"; }

// Usage meter phrases.

std::string EnglishPanelStrings::meterResets5h(const std::string& time) const { return "5h resets " + time; }
// Shortens the week to "wk", unlike meterWeekLabel, which spells it out.
std::string EnglishPanelStrings::meterResetsWeek(const std::string& time) const { return "wk resets " + time; }
std::string EnglishPanelStrings::meterResetsShort(const std::string& time) const { return "resets " + time; }
// A locale identifier, not text to show. This locale has fixed date conventions that do not follow
// the user's regional settings.
std::string EnglishPanelStrings::meterDateLocale() const { return "en_US_POSIX"; }

std::string EnglishPanelStrings::meterSignedOut() const {
    // Adjacent literals are joined into one string, so the space before the closing quote is what
    // keeps the words apart. The other long sentences here rely on the same thing.
    return "This dir is signed out — no account is logged in to it, so the rate-limit numbers cached here belong "
           "to the account that left and are not shown.";
}

// Gives both possible causes, since the method receives nothing that could tell them apart.
std::string EnglishPanelStrings::meterNoCache() const {
    return "No rate-limit cache found for this account's dirs — no statusline consumer is wired, or no session "
           "has run for this account yet.";
}

std::string EnglishPanelStrings::meterCodexNoCache() const { return "No Codex session has reported a limit yet."; }

// All five arguments are strings, so the compiler cannot catch a wrong order. "Today", "1k", "2k",
// "3k" and "4k" give "Today: in 1k · out 2k · cache write 3k · cache read 4k".
std::string EnglishPanelStrings::meterTokenLine(const std::string& label, const std::string& input,
                                                const std::string& output, const std::string& cacheWrite,
                                                const std::string& cacheRead) const {
    return label + ": in " + input + " · out " + output + " · cache write " + cacheWrite + " · cache read " +
           cacheRead;
}

std::string EnglishPanelStrings::meterLabel5h() const { return "5h"; }
std::string EnglishPanelStrings::meterLabelToday() const { return "Today"; }
std::string EnglishPanelStrings::meterActivity(const std::string& activity) const { return "Activity: " + activity; }

// Adds "ago" itself, so the age must come without it: "5 m" gives "Read 5 m ago".
std::string EnglishPanelStrings::meterDataAsOf(const std::string& age) const {
    return "Read " + age + " ago — refreshes while a session for this account is active.";
}

// Only adds the unit and converts nothing, so 90 minutes stay "90 m"; the choice between minutes,
// hours and days is made by the caller.
std::string EnglishPanelStrings::meterAgeMinutes(std::int64_t minutes) const { return digits(minutes) + " m"; }
std::string EnglishPanelStrings::meterAgeHours(std::int64_t hours) const { return digits(hours) + " h"; }
std::string EnglishPanelStrings::meterAgeDays(std::int64_t days) const { return digits(days) + " d"; }
std::string EnglishPanelStrings::meterNoSignal() const { return "no signal"; }

// Jump failure sentences.

std::string EnglishPanelStrings::jumpMultiplexerUnreachable(const std::string& detail) const {
    // The detail sits inside parentheses in mid-sentence, so it should not end with a full stop.
    return "Could not reach the multiplexer (" + detail + "). It may have exited, or it stopped responding.";
}

std::string EnglishPanelStrings::jumpPaneNotFound(const std::string& paneID) const {
    return "The multiplexer no longer tracks this session (last known pane " + paneID +
           "). The pane was closed, or the agent exited.";
}

// Separate wording for when no pane is known, as an empty id would leave a gap in the parentheses
// of jumpPaneNotFound.
std::string EnglishPanelStrings::jumpPaneNotFoundNoPane() const {
    return "The multiplexer no longer tracks this session. The pane was closed, or the agent exited.";
}

std::string EnglishPanelStrings::jumpCodexPaneUnproven() const {
    return "Couldn't jump to this chat. Find it in herdr.";
}

// Differs from jumpCodexPaneUnproven only in where it sends the user to look.
std::string EnglishPanelStrings::jumpCodexPaneUnprovenNoHerdr() const {
    return "Couldn't jump to this chat. Find it in your terminal.";
}

// The folder is that of the session now holding the pane, not that of the session the user wanted.
std::string EnglishPanelStrings::jumpPaneHeldElsewhere(const std::string& paneID, const std::string& folder) const {
    return "Pane " + paneID + " is held by another session, in the folder " + folder +
           ". Resume this session from its own folder to jump to it.";
}

// Drops the folder clause but keeps the advice, which does not depend on knowing the folder.
std::string EnglishPanelStrings::jumpPaneHeldElsewhereNoFolder(const std::string& paneID) const {
    return "Pane " + paneID + " is held by another session. Resume this session from its own folder to jump to it.";
}

std::string EnglishPanelStrings::jumpNoForegroundClient() const {
    return "No window is attached to this session. It is running detached or over a remote connection, so there "
           "is nothing to bring forward.";
}

// The target appears twice, as the controlled app and as the switch to turn on, so it should be
// the name the user sees in the Automation list.
std::string EnglishPanelStrings::jumpAutomationDenied(const std::string& target) const {
    return "macOS blocked Skerrow from controlling " + target +
           ". Open Privacy & Security > Automation, find Skerrow, and turn on " + target + ".";
}

// Points to Accessibility, not Automation: the app did come forward, and what is missing is the
// right to restore a window.
std::string EnglishPanelStrings::jumpAccessibilityDenied(const std::string& target) const {
    return target +
           " came forward but all its windows are minimised, and Skerrow cannot restore one. Open Privacy & "
           "Security > Accessibility and turn Skerrow on.";
}

std::string EnglishPanelStrings::jumpKittyRemoteControlDisabled() const {
    return "kitty is refusing remote control. Set allow_remote_control yes in kitty.conf, then restart kitty.";
}

// The general form of the message above: it names no setting or file, because those differ between
// terminals.
std::string EnglishPanelStrings::jumpRemoteControlDisabled(const std::string& terminal) const {
    return terminal +
           " is refusing remote control. Turn on its remote control option in its configuration, then restart it.";
}

// The folders are written out in the text, so they must be kept in step with the places that are
// really searched.
std::string EnglishPanelStrings::jumpHelperNotFound(const std::string& command) const {
    return "Could not find the " + command +
           " command. Skerrow looks in /opt/homebrew/bin, /usr/local/bin and /usr/bin; if " + command +
           " is installed elsewhere, link it into one of those.";
}

// The quoted words are the label of a macOS setting, so they must match it exactly for the user to
// find it.
std::string EnglishPanelStrings::jumpSpaceSwitchBlockedSettingOff() const {
    return "The pane was focused, but macOS did not switch to its Space. Turn on \"When switching to an "
           "application, switch to a Space with open windows for the application\" in Desktop & Dock.";
}

// Used when that setting is already on, so it blames a delay. The single retry it promises is not
// done here and must stay true elsewhere.
std::string EnglishPanelStrings::jumpSpaceSwitchBlockedSettingOn() const {
    return "The pane was focused, but macOS did not switch to its Space in time — this usually means the Mac was "
           "busy. Skerrow retries once if you stay put; click the card to try again.";
}

// For a refusal without an error code; jumpTerminalRejected is the wording that has one.
std::string EnglishPanelStrings::jumpTerminalRefusedNoReason() const {
    return "The terminal rejected the command and gave no reason.";
}

// The code is inserted as given, including any minus sign, and only ends the message as a detail;
// choosing the sentence that fits it is left to the caller.
std::string EnglishPanelStrings::jumpTerminalAutomationDenied(const std::string& code) const {
    return "macOS blocked Skerrow from controlling the terminal. Open Privacy & Security > Automation and turn "
           "Skerrow's entry on (AppleScript error " +
           code + ").";
}

std::string EnglishPanelStrings::jumpTerminalNoSuchTab(const std::string& code) const {
    return "The terminal has no window or tab matching this session (AppleScript error " + code + ").";
}

// Blames the state of one window, so the user need not suspect the whole terminal.
std::string EnglishPanelStrings::jumpTerminalUnscriptableWindow(const std::string& code) const {
    return "The terminal refused the command; one of its windows is in a state it cannot script (AppleScript "
           "error " +
           code + ").";
}

std::string EnglishPanelStrings::jumpTerminalNotRunning(const std::string& code) const {
    return "The terminal is not running (AppleScript error " + code + ").";
}

std::string EnglishPanelStrings::jumpTerminalConnectionLost(const std::string& code) const {
    return "The connection to the terminal was lost (AppleScript error " + code + ").";
}

std::string EnglishPanelStrings::jumpTerminalCommandNotUnderstood(const std::string& code) const {
    return "The terminal does not understand this command (AppleScript error " + code + ").";
}

// The least specific of the messages with a code: it gives no cause, so the code is the only clue
// the user gets.
std::string EnglishPanelStrings::jumpTerminalRejected(const std::string& code) const {
    return "The terminal rejected the command (AppleScript error " + code + ").";
}

} // namespace torvel
