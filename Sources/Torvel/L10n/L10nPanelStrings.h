/*
 * Supplies sentences and labels through the core's PanelStrings interface, so a caller that holds
 * only the base type gets wording in the language this object is set to. Counts, flags and enums
 * arrive raw, which leaves the choice of wording to the override, while durations, names and error
 * codes arrive as finished text. The overrides are const and return their own std::string, so a
 * result stays usable after this object is gone. The only state they share is the language field,
 * and two private helpers take a table key, one of them with arguments to fill in.
 */
#pragma once

#include "TorvelCore/Panel/PanelStrings.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvel {

// The core's panel wording answered from the app's language tables, so cards, pills, meters and
// jump sentences follow the user's language.
class L10nPanelStrings final : public PanelStrings {
public:
    // No language follows the app's own choice (`L10n::shared()`); a code reads that language's
    // table, falling back to English and then to the key.
    explicit L10nPanelStrings(std::optional<std::string> language = std::nullopt) : language(std::move(language)) {}

    // The count is finished text here, so it can't tell singular from plural and the caller passes
    // that choice separately. The two must agree: "1" goes with false, "3" with true.
    std::string needsYouPill(const std::string& count, bool plural) const override;
    // Takes the number itself, unlike the pill above, so no plural flag is needed beside it.
    std::string workingPill(std::int64_t count) const override;
    std::string timeInBucket(StatusBucket bucket, const std::string& elapsed) const override;
    // Both parameters are strings, so swapped arguments still compile: the state comes first, then
    // the age.
    std::string sessionAge(const std::string& state, const std::string& age) const override;
    std::string collapseTerm(PanelTerm term, std::int64_t count) const override;
    std::string collapsePresence(std::int64_t count) const override;
    std::string sessionCount(std::int64_t count) const override;
    std::string filterChipLabel(PanelTerm term) const override;
    std::string doneChipLabel() const override;
    std::string doneChipSpokenLabel() const override;
    std::string manualDoneHelp(bool isDone) const override;
    std::string manualDoneSpoken(bool isDone) const override;
    std::string manualDoneWaitingHelp() const override;
    std::string coworkActiveChipLabel() const override;
    std::string coworkActiveSpoken() const override;
    std::string coworkModelSpoken(const std::string& model) const override;
    std::string coworkToolSpoken(const std::string& tool) const override;
    std::string coworkQuestionSpoken(const std::string& subject) const override;
    std::string coworkUptimeTooltip(const std::string& duration) const override;
    std::string coworkAccessFolderLabel() const override;
    std::string meterFiveHourLabel() const override;
    std::string meterWeekLabel() const override;
    std::string subagentsTitle() const override;
    // Two integers of the same type: the total comes first and the active ones second, and the
    // compiler won't notice a swap.
    std::string subagentsSpoken(std::int64_t total, std::int64_t active) const override;
    std::string noSubagentsLabel() const override;
    std::string modelSpoken(const std::string& model) const override;
    std::string foldAction(bool isCollapsed) const override;
    std::string foldState(bool isCollapsed) const override;
    std::string meterResets5h(const std::string& time) const override;
    std::string meterResetsWeek(const std::string& time) const override;
    std::string meterResetsShort(const std::string& time) const override;
    std::string meterDateLocale() const override;
    // The key's raw value looked up in the tables, filled with `arguments` in order.
    std::string usage(UsageCopyKey key, const std::vector<std::string>& arguments) const override;
    std::string meterSignedOut() const override;
    std::string meterNoCache() const override;
    std::string meterCodexNoCache() const override;
    // Five strings in a row, so only their order tells them apart: label, input, output, cache
    // write, cache read. The figures must be formatted before the call, because no number reaches
    // this method.
    std::string meterTokenLine(const std::string& label, const std::string& input, const std::string& output,
                               const std::string& cacheWrite, const std::string& cacheRead) const override;
    std::string meterLabel5h() const override;
    std::string meterLabelToday() const override;
    std::string meterActivity(const std::string& activity) const override;
    std::string meterDataAsOf(const std::string& age) const override;
    // The caller picks the unit by picking one of these three methods and passes a whole count of
    // that unit. An age of 120 minutes can go in here as 120 or below as 2 hours; the signatures
    // don't convert between them.
    std::string meterAgeMinutes(std::int64_t minutes) const override;
    std::string meterAgeHours(std::int64_t hours) const override;
    std::string meterAgeDays(std::int64_t days) const override;
    std::string meterNoSignal() const override;
    std::string jumpMultiplexerUnreachable(const std::string& detail) const override;
    // A pane id is expected here. The case without one has its own method below, so callers
    // needn't pass an empty string to mean a missing id.
    std::string jumpPaneNotFound(const std::string& paneID) const override;
    std::string jumpPaneNotFoundNoPane() const override;
    std::string jumpCodexPaneUnproven() const override;
    std::string jumpCodexPaneUnprovenNoHerdr() const override;
    // The pane id comes before the folder. When no folder is known, the next method takes the pane
    // id alone.
    std::string jumpPaneHeldElsewhere(const std::string& paneID, const std::string& folder) const override;
    std::string jumpPaneHeldElsewhereNoFolder(const std::string& paneID) const override;
    std::string jumpNoForegroundClient() const override;
    std::string jumpAutomationDenied(const std::string& target) const override;
    std::string jumpAccessibilityDenied(const std::string& target) const override;
    std::string jumpKittyRemoteControlDisabled() const override;
    std::string jumpRemoteControlDisabled(const std::string& terminal) const override;
    std::string jumpHelperNotFound(const std::string& command) const override;
    std::string jumpSpaceSwitchBlockedSettingOff() const override;
    std::string jumpSpaceSwitchBlockedSettingOn() const override;
    std::string jumpTerminalRefusedNoReason() const override;
    // The code is passed as text in this group, so a numeric error has to be converted by the
    // caller.
    std::string jumpTerminalAutomationDenied(const std::string& code) const override;
    std::string jumpTerminalNoSuchTab(const std::string& code) const override;
    std::string jumpTerminalUnscriptableWindow(const std::string& code) const override;
    std::string jumpTerminalNotRunning(const std::string& code) const override;
    std::string jumpTerminalConnectionLost(const std::string& code) const override;
    std::string jumpTerminalCommandNotUnderstood(const std::string& code) const override;
    std::string jumpTerminalRejected(const std::string& code) const override;

    // Public and not const, so it can be reassigned after construction. An empty string is not the
    // same as no value: it counts as a chosen language, and only std::nullopt means the app's own
    // choice.
    std::optional<std::string> language;

private:
    // The key is a view that owns nothing, so the characters behind it must stay alive until the
    // call returns.
    std::string text(std::string_view key) const;
    // Arguments are strings already, so counts have to be turned into text before they get here.
    std::string formatted(std::string_view key, const std::vector<std::string>& arguments) const;
};

} // namespace torvel
