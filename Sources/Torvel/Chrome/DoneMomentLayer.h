#pragma once

#include "Torvel/Chrome/DoneMomentPartKind.h"
#include "TorvelCore/Status/Done/DoneMomentCurve.h"
#include "TorvelCore/Support/Time.h"

#include <optional>

namespace torvel {

// One light of a card's done moment over its two-second timeline. At rest the timeline stands at its
// end, so a card that was never triggered shows the settled state; each new token replays the moment
// from its start.
class DoneMomentLayer {
public:
    static constexpr double duration = DoneMomentCurve::duration;

    // `token` is the card's done-moment token as the layer first sees it: that value triggers nothing.
    explicit DoneMomentLayer(DoneMomentPartKind part, long long token) : partKind(part), lastToken(token) {}

    DoneMomentPartKind part() const { return partKind; }

    // A token that differs from the last one restarts the moment at `now`.
    void observeToken(long long token, TimePoint now);
    // The timeline's time at `now`, from 0 to the duration.
    double time(TimePoint now) const;
    // The time whose light is drawn: a preview stands at its own time (clamped to the timeline), without
    // animating.
    double timeToDraw(std::optional<double> preview, TimePoint now) const;
    // A preview always draws; otherwise only a live layer does. Switching `live` never restarts the
    // timeline.
    static bool drawsLight(bool live, std::optional<double> preview) { return preview.has_value() || live; }
    // This layer's light at a time of the timeline, from the done moment's curve.
    double intensity(double time) const;

private:
    DoneMomentPartKind partKind;
    long long lastToken;
    std::optional<TimePoint> startedAt;
};

} // namespace torvel
