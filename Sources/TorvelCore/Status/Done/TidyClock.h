#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/Done/TranscriptInteraction.h"
#include "TorvelCore/Support/Time.h"

#include <optional>

// Since when a resting card has shown no real life, for tidying it away and for telling a
// returning session.
namespace torvel::TidyClock {

// The newer of the card's stir, real interaction and limit stall, else its last activity; none for
// a card that works or needs the user.
std::optional<TimePoint> quietSince(const SessionSnapshot& session);
// Quiet for at least `forHours` hours (exactly that long counts); never for zero or fewer hours.
bool isQuiet(const SessionSnapshot& session, int forHours, TimePoint now);
// Moves a remembered interaction time forward by what a transcript read found; never backwards.
std::optional<TimePoint> advanced(std::optional<TimePoint> clock, const TranscriptInteraction::Newest& by);

} // namespace torvel::TidyClock
