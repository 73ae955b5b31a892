/*
 * Sets out the wording interface through which composed phrases are obtained, one method per
 * phrase, with counts, flags and finished text passed in and a new string handed back. Every
 * phrase method but usage is pure virtual, so a concrete wording must override all of those before
 * it can be created. The usage method has a body of its own, which picks an English format by key
 * and fills it through PanelFormat::format. The methods are const and the class holds no data, so
 * no call order is needed here.
 */
#pragma once

#include "TorvelCore/Panel/PanelTerm.h"
#include "TorvelCore/Status/StatusBucket.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvel {

// A scoped enum declared without a type is int-sized and already complete, so usage can take a key
// by value without its header. The full definition must keep int as its underlying type.
enum class UsageCopyKey;

// Every phrase the core composes for the panel comes from one of these, so the core holds no
// language of its own. `EnglishPanelStrings` is the core's English; the app's localised wording
// answers the same requirements from its language tables. Integer arguments are written as plain
// decimal digits.
class PanelStrings {
public:
    // Virtual, so that deleting a concrete wording through a PanelStrings pointer runs its own
    // destructor.
    virtual ~PanelStrings() = default;

    // Panel and card phrases.
    virtual std::string needsYouPill(const std::string& count, bool plural) const = 0;
    // The count comes as a number and no plural flag is passed, so the implementation chooses the
    // plural form itself; needsYouPill gets its count as text and needs the flag.
    virtual std::string workingPill(std::int64_t count) const = 0;
    // The elapsed time is already worded by the caller; only the phrase around it depends on the
    // bucket.
    virtual std::string timeInBucket(StatusBucket bucket, const std::string& elapsed) const = 0;
    virtual std::string sessionAge(const std::string& state, const std::string& age) const = 0;
    virtual std::string collapseTerm(PanelTerm term, std::int64_t count) const = 0;
    virtual std::string collapsePresence(std::int64_t count) const = 0;
    virtual std::string sessionCount(std::int64_t count) const = 0;
    virtual std::string filterChipLabel(PanelTerm term) const = 0;
    virtual std::string doneChipLabel() const = 0;
    // Kept apart from doneChipLabel so that the spoken wording can differ from the visible one.
    virtual std::string doneChipSpokenLabel() const = 0;
    virtual std::string manualDoneHelp(bool isDone) const = 0;
    virtual std::string manualDoneSpoken(bool isDone) const = 0;
    virtual std::string manualDoneWaitingHelp() const = 0;
    virtual std::string coworkActiveChipLabel() const = 0;
    virtual std::string coworkActiveSpoken() const = 0;
    virtual std::string coworkModelSpoken(const std::string& model) const = 0;
    virtual std::string coworkToolSpoken(const std::string& tool) const = 0;
    virtual std::string coworkQuestionSpoken(const std::string& subject) const = 0;
    virtual std::string coworkUptimeTooltip(const std::string& duration) const = 0;
    virtual std::string coworkAccessFolderLabel() const = 0;
    virtual std::string meterFiveHourLabel() const = 0;
    virtual std::string meterWeekLabel() const = 0;
    virtual std::string subagentsTitle() const = 0;
    // Both counts have the same type, so swapping them still compiles: the total comes first, then
    // the active ones.
    virtual std::string subagentsSpoken(std::int64_t total, std::int64_t active) const = 0;
    virtual std::string noSubagentsLabel() const = 0;
    virtual std::string modelSpoken(const std::string& model) const = 0;
    // Takes the same flag as foldState; pass both the same value, or the action and the state will
    // contradict each other.
    virtual std::string foldAction(bool isCollapsed) const = 0;
    virtual std::string foldState(bool isCollapsed) const = 0;

    // Usage meter phrases.
    virtual std::string meterResets5h(const std::string& time) const = 0;
    virtual std::string meterResetsWeek(const std::string& time) const = 0;
    virtual std::string meterResetsShort(const std::string& time) const = 0;
    // The locale identifier that usage wording is formatted under ("en_US_POSIX").
    virtual std::string meterDateLocale() const = 0;
    // The key's English format filled with `arguments` in order; a localised wording looks the
    // key's raw value up in its own tables instead.
    virtual std::string usage(UsageCopyKey key, const std::vector<std::string>& arguments) const;
    virtual std::string meterSignedOut() const = 0;
    virtual std::string meterNoCache() const = 0;
    virtual std::string meterCodexNoCache() const = 0;
    // All five arguments are strings, so the compiler cannot catch a wrong order: label, input,
    // output, cache write, cache read. The figures arrive already formatted.
    virtual std::string meterTokenLine(const std::string& label, const std::string& input, const std::string& output,
                                       const std::string& cacheWrite, const std::string& cacheRead) const = 0;
    virtual std::string meterLabel5h() const = 0;
    virtual std::string meterLabelToday() const = 0;
    virtual std::string meterActivity(const std::string& activity) const = 0;
    virtual std::string meterDataAsOf(const std::string& age) const = 0;
    // The unit is fixed by the method called, so the caller converts and rounds the age before
    // choosing among minutes, hours and days.
    virtual std::string meterAgeMinutes(std::int64_t minutes) const = 0;
    virtual std::string meterAgeHours(std::int64_t hours) const = 0;
    virtual std::string meterAgeDays(std::int64_t days) const = 0;
    virtual std::string meterNoSignal() const = 0;

    // Jump failure sentences.
    virtual std::string jumpMultiplexerUnreachable(const std::string& detail) const = 0;
    virtual std::string jumpPaneNotFound(const std::string& paneID) const = 0;
    // A separate sentence for when there is no pane to name, so jumpPaneNotFound need not handle a
    // missing ID.
    virtual std::string jumpPaneNotFoundNoPane() const = 0;
    virtual std::string jumpCodexPaneUnproven() const = 0;
    virtual std::string jumpCodexPaneUnprovenNoHerdr() const = 0;
    // Pane ID first, then folder; both are strings, so a swap goes unnoticed. Without a folder,
    // use the variant below.
    virtual std::string jumpPaneHeldElsewhere(const std::string& paneID, const std::string& folder) const = 0;
    virtual std::string jumpPaneHeldElsewhereNoFolder(const std::string& paneID) const = 0;
    virtual std::string jumpNoForegroundClient() const = 0;
    virtual std::string jumpAutomationDenied(const std::string& target) const = 0;
    virtual std::string jumpAccessibilityDenied(const std::string& target) const = 0;
    virtual std::string jumpKittyRemoteControlDisabled() const = 0;
    virtual std::string jumpRemoteControlDisabled(const std::string& terminal) const = 0;
    virtual std::string jumpHelperNotFound(const std::string& command) const = 0;
    // The setting's state is chosen by method here, not by a flag, so callers must test it before
    // asking for the sentence.
    virtual std::string jumpSpaceSwitchBlockedSettingOff() const = 0;
    virtual std::string jumpSpaceSwitchBlockedSettingOn() const = 0;
    virtual std::string jumpTerminalRefusedNoReason() const = 0;
    // The code is passed as text, and the kind of failure is settled by which method is called,
    // not worked out from the code.
    virtual std::string jumpTerminalAutomationDenied(const std::string& code) const = 0;
    virtual std::string jumpTerminalNoSuchTab(const std::string& code) const = 0;
    virtual std::string jumpTerminalUnscriptableWindow(const std::string& code) const = 0;
    virtual std::string jumpTerminalNotRunning(const std::string& code) const = 0;
    virtual std::string jumpTerminalConnectionLost(const std::string& code) const = 0;
    virtual std::string jumpTerminalCommandNotUnderstood(const std::string& code) const = 0;
    virtual std::string jumpTerminalRejected(const std::string& code) const = 0;
};

} // namespace torvel
