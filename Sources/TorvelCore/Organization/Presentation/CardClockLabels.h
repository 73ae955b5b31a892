#pragma once

#include "TorvelCore/Organization/Presentation/PanelOverlayGlyph.h"
#include "TorvelCore/Panel/PanelStrings.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/FailureInfo.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

// The small texts and marks of a card: its clock and age captions, the background badge, the
// needs-you pill and the overlay glyph. Time always comes in as an argument.
namespace torvel {

// The time in the card's status bucket, from `reference` (else `panelClockReference`) to now.
std::string timeInBucketLabel(const SessionSnapshot& session, TimePoint now, const PanelStrings& strings,
                              std::optional<TimePoint> reference = std::nullopt);
std::string timeInBucketAccessibilityLabel(const SessionSnapshot& session, TimePoint now, const PanelStrings& strings,
                                           std::optional<TimePoint> reference = std::nullopt);
// The time in the state and the session's age.
std::string sessionAgeTooltip(const SessionSnapshot& session, TimePoint now, const PanelStrings& strings,
                              std::optional<TimePoint> reference = std::nullopt);

// "⚙ bg " and the age of the oldest background task, " ×" and the count for several.
std::optional<std::string> backgroundBadgeLabel(const SessionSnapshot& session, TimePoint now);

// None below one card; "9+" from ten on.
std::optional<std::string> needsYouPillLabel(int pinnedCount, const PanelStrings& strings);

// An unseen failure, else the open ask's kind, else the seal of a sealed card.
std::optional<PanelOverlayGlyph> panelOverlayGlyph(const SessionSnapshot& session, bool sealed = false);

// The reason, and " — " with the recovery hint when it says something.
std::string failureCardDetail(const FailureInfo& failure);

} // namespace torvel
