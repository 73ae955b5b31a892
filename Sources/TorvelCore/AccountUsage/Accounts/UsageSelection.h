#pragma once

#include "TorvelCore/AccountUsage/Model/UsageCandidate.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Which accounts the usage area shows, in the user's order, and which one heads it.
struct UsageSelection {
    bool initialized = false;
    // Each id at most once.
    std::vector<std::string> orderedIDs;
    // Need not be among `orderedIDs`.
    std::optional<std::string> mainID;

    bool operator==(const UsageSelection&) const = default;

    // Drops repeated ids (the first stays) and counts a non-empty list as initialised.
    static UsageSelection make(bool initialized, std::vector<std::string> orderedIDs,
                               std::optional<std::string> mainID);

    // The main account: the candidate of `mainID` when one is set (no fallback), else the first
    // ticked id that has a candidate.
    std::optional<UsageCandidate> main(const std::vector<UsageCandidate>& candidates) const;
    // The ticked accounts that have a candidate, in selection order; of repeated candidate ids the
    // earliest stands. `now` is not consulted.
    std::vector<UsageCandidate> visible(const std::vector<UsageCandidate>& candidates, TimePoint now) const;
    // Ticked ids without a candidate now.
    std::size_t retainedCount(const std::vector<UsageCandidate>& candidates) const;

    // The first pick: on a selection never initialised, ticks the recently read account closest to
    // a limit (ties: the smaller account key, then Claude before Codex) and marks it initialised.
    // Without a recent reading it waits for a later call; `mainID` is left alone.
    void initializeIfNeeded(const std::vector<UsageCandidate>& candidates, TimePoint now);
};

} // namespace torvel
