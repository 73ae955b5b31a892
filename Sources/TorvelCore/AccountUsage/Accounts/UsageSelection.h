#pragma once

#include "TorvelCore/AccountUsage/Model/UsageCandidate.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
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

    // Ticking appends an id not yet ticked; unticking removes it and leaves `mainID` alone. Either
    // marks the selection initialised.
    void set(const std::string& id, bool selected);
    // The id need not be ticked; none clears the main account.
    void setMain(std::optional<std::string> id);
    // Unticks the ids and clears a main account among them; whether anything changed.
    bool forget(const std::set<std::string>& ids);
    // Unticks everything; the main account stays.
    void clear();
    // Re-keys ticks and main from old id to new; ticks that meet under one id keep the first
    // place. Whether anything changed.
    bool replace(const std::map<std::string, std::string>& mapping);
    // A login moved from one ticked account to another: tick the new one too.
    bool follow(const std::string& from, const std::string& to);

    // {"initialized", "orderedIDs", and "mainID" only when there is one}.
    JSON toJSON() const;
    // None when "initialized" or "orderedIDs" is missing or mistyped, or "mainID" is neither text
    // nor null; the value read is normalised as `make` does.
    static std::optional<UsageSelection> fromJSON(const JSON& json);
};

} // namespace torvel
