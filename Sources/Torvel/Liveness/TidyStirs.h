#pragma once

#include "Torvel/Liveness/TidyStirsHost.h"
#include "TorvelCore/Liveness/TidyCensusDoorMemo.h"

#include <optional>
#include <set>
#include <string>

namespace torvel {

// The stirs that restart a resting card's quiet time besides what the status engine sees: a card
// coming back into view, an unpin, a restored card's rollout file, and the transcript of a card
// known only from Claude Code's agent list. Main thread only.
class TidyStirs {
public:
    explicit TidyStirs(TidyStirsHost host) : host(std::move(host)) {}

    // The first noting after launch only remembers what is hidden.
    void noteTidyVisibility(const std::set<std::string>& hidden);
    void stampTidyStirOnUnpin(const std::string& pinKey, TimePoint now);
    void recordCensusStirIfCensusOnly(const std::string& sessionId);
    // Not for Claude Code cards, whose transcripts also change for reasons no person caused.
    void stampRestoredRolloutStir(const std::string& sessionId);
    void applyTidyCensusDoor(SessionSnapshot& card, TimePoint now);

    const TidyCensusDoorMemo& doorMemo() const { return tidyCensusDoorMemo; }

private:
    void stir(SessionSnapshot& card, TimePoint at);

    TidyStirsHost host;
    std::optional<std::set<std::string>> tidyPreviousHiddenIds;
    TidyCensusDoorMemo tidyCensusDoorMemo;
};

} // namespace torvel
