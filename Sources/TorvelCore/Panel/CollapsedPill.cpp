/*
 * Chooses the text and tone of the closed panel's pill: pinned sessions come first, then active
 * ones, and with neither there is no text.
 */
#include "TorvelCore/Panel/CollapsedPill.h"

#include "TorvelCore/Organization/Presentation/ElapsedLabel.h"

#include <string>

namespace torvel {

PillDisplay collapsedPillDisplay(const SessionSummary& summary, std::int64_t pinnedCount,
                                 std::optional<TimePoint> oldestPinnedAt, TimePoint now,
                                 const PanelStrings& strings) {
    if (pinnedCount <= 0) {
        if (summary.activeSessionCount >= 1) {
            return {strings.workingPill(summary.activeSessionCount), PillTone::quiet};
        }
        return {std::nullopt, PillTone::quiet};
    }
    // Capped so the pill's width stays within its budget.
    const std::string count = pinnedCount >= 10 ? "9+" : std::to_string(pinnedCount);
    // The plural flag follows the real number, not the capped text: 1 is singular, while 12 shows
    // as "9+" and is plural.
    std::string text = strings.needsYouPill(count, pinnedCount != 1);
    if (oldestPinnedAt) text += " \u00B7 " + elapsedLabel(*oldestPinnedAt, now);
    return {text, PillTone::needsYou};
}

} // namespace torvel
