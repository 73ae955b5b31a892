/*
 * Builds the short texts and the overlay mark of a card. The clock captions share one starting
 * point, the caller's reference or else panelClockReference, and format spans with elapsedLabel.
 * Nothing here reads the system clock, so captions made with the same now agree with each other.
 */
#include "TorvelCore/Organization/Presentation/CardClockLabels.h"

#include "TorvelCore/Organization/Presentation/ElapsedLabel.h"
#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel {

std::string timeInBucketLabel(const SessionSnapshot& session, TimePoint now, const PanelStrings& strings,
                              std::optional<TimePoint> reference) {
    const TimePoint since = reference.value_or(panelClockReference(session));
    return strings.timeInBucket(bucket(session.status), elapsedLabel(since, now));
}

std::string timeInBucketAccessibilityLabel(const SessionSnapshot& session, TimePoint now, const PanelStrings& strings,
                                           std::optional<TimePoint> reference) {
    // The spoken label is the visible one, so a change to timeInBucketLabel reaches both.
    return timeInBucketLabel(session, now, strings, reference);
}

std::string sessionAgeTooltip(const SessionSnapshot& session, TimePoint now, const PanelStrings& strings,
                              std::optional<TimePoint> reference) {
    const TimePoint since = reference.value_or(panelClockReference(session));
    // The reference affects the first span only; the session's age runs from its start time.
    return strings.sessionAge(elapsedLabel(since, now), elapsedLabel(session.startTime, now));
}

std::optional<std::string> backgroundBadgeLabel(const SessionSnapshot& session, TimePoint now) {
    // This return also protects the dereference below, since min_element gives the end iterator
    // for an empty list.
    if (session.backgroundTasks.empty()) return std::nullopt;
    const auto oldest = std::min_element(session.backgroundTasks.begin(), session.backgroundTasks.end(),
                                         [](const auto& a, const auto& b) { return a.startedAt < b.startedAt; });
    std::string badge = "\u2699 bg " + elapsedLabel(oldest->startedAt, now);
    // The count covers all tasks, the oldest included: three tasks end in "×3", while a single one
    // shows its age alone.
    if (session.backgroundTasks.size() > 1) badge += " \u00D7" + std::to_string(session.backgroundTasks.size());
    return badge;
}

std::optional<std::string> needsYouPillLabel(int pinnedCount, const PanelStrings& strings) {
    if (pinnedCount < 1) return std::nullopt;
    if (pinnedCount == 1) return strings.needsYouPill("1", false);
    // The flag is false for one card and true for more. A count of 9 is still written as "9"; 10
    // is the first to become "9+".
    return strings.needsYouPill(pinnedCount >= 10 ? "9+" : std::to_string(pinnedCount), true);
}

std::optional<PanelOverlayGlyph> panelOverlayGlyph(const SessionSnapshot& session, bool sealed) {
    // The order of these tests is the priority: a failure hides an open prompt, and either hides
    // the seal.
    if (session.holdsUnseenFailure()) return PanelOverlayGlyph::failure;
    if (const auto kind = session.displayedPromptKind()) {
        // Any prompt kind other than permission is drawn as a question.
        return *kind == PromptKind::permission ? PanelOverlayGlyph::permission : PanelOverlayGlyph::question;
    }
    if (sealed) return PanelOverlayGlyph::seal;
    return std::nullopt;
}

std::string failureCardDetail(const FailureInfo& failure) {
    // The trimmed text only decides whether the hint is blank; the hint is appended with its own
    // spacing.
    if (failure.recoveryHint && !Text::trimmedSpacesAndTabs(*failure.recoveryHint).empty()) {
        return failure.reason + " \u2014 " + *failure.recoveryHint;
    }
    return failure.reason;
}

} // namespace torvel
