/*
 * Turns the current usage inputs into the panel's presentation, or a hidden one when the panel is
 * collapsed or usage is switched off. Visible candidates become account rows, and the main account
 * goes through the same row builder, so both share one clock, value mode and time context. Notices
 * are added only when there are account rows, and the open details account is applied last, to the
 * finished presentation.
 */
#include "TorvelCore/UsagePanel/IslandUsagePresentation.h"

#include "TorvelCore/AccountUsage/Display/UsageCopyKey.h"

namespace torvel::IslandUsagePresentation {

UsagePanelPresentation make(const Inputs& inputs, const PanelStrings& strings) {
    if (!inputs.expanded) return UsagePanelPresentation::hidden();
    if (!inputs.showUsageStats) return UsagePanelPresentation::hidden();

    const UsageDisplayValue value = inputs.usageShowsUsed ? UsageDisplayValue::used : UsageDisplayValue::remaining;
    const auto row = [&](const UsageCandidate& candidate) {
        return UsagePanelPresentation::Row{candidate.id,
                                           AccountMeterDisplay::make(candidate.meter, inputs.now, strings, value, true,
                                                                     inputs.readingPending, inputs.timeContext)};
    };

    UsagePanelPresentation presentation;
    for (const UsageCandidate& candidate : inputs.selection.visible(inputs.candidates, inputs.now)) {
        presentation.accounts.push_back(row(candidate));
    }
    // Chosen from all candidates, independently of the visible rows, so it can be set even when
    // the account list is empty.
    if (const std::optional<UsageCandidate> main = inputs.selection.main(inputs.candidates)) presentation.main = row(*main);
    if (!presentation.accounts.empty()) {
        // A count of 0 leaves the line unset, 1 uses the singular text, and 3 fills "3" into the
        // plural one.
        const std::size_t retained = inputs.selection.retainedCount(inputs.candidates);
        if (retained == 1) {
            presentation.orphanLine = strings.usage(UsageCopyKey::um_orphan_one, {"1"});
        } else if (retained > 1) {
            presentation.orphanLine = strings.usage(UsageCopyKey::um_orphan_many, {std::to_string(retained)});
        }
        presentation.loginLines = inputs.loginNotices;
    }
    presentation.showsPicker = true;
    return presentation.hostingDetails(inputs.openDetailsAccount);
}

} // namespace torvel::IslandUsagePresentation
