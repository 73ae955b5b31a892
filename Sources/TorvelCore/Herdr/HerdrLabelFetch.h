#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>

namespace torvel {

// One kind of herdr label request (workspaces or tabs) as the store paces it: a list a minute old
// is fetched again, one request at a time, and a failure holds the next one back 5 s, doubling up
// to a minute, until a success resets the wait.
struct HerdrLabelFetch {
    static constexpr double ttl = 60;

    bool inFlight = false;
    std::optional<TimePoint> retryAt;
    double backoff = 0;

    // Whether a request may start: the list is stale by the roster's clock (`rosterNow`), none is
    // running and no retry time lies after `now`. Whether herdr's socket resolves is the caller's.
    bool due(const std::optional<TimePoint>& loadedAt, TimePoint rosterNow, TimePoint now) const;
    void noteFailure(TimePoint now);
    void noteSuccess();

    bool operator==(const HerdrLabelFetch&) const = default;
};

} // namespace torvel
