#pragma once

#include "TorvelCore/Jump/HerdrWorkspaceCensus.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// Session id to the label of the herdr workspace the card runs in, shared by its readers: the same
// value until the labels change, so a reader that holds it sees a change without a comparison.
using WorkspaceLabels = std::map<std::string, std::string>;
using SharedWorkspaceLabels = std::shared_ptr<const WorkspaceLabels>;

// Whether `next` holds other labels than `held`, which may be none.
inline bool workspaceLabelsDiffer(const SharedWorkspaceLabels& held, const SharedWorkspaceLabels& next) {
    return held != next && (!held || !next || *held != *next);
}

// What the panel organisation reads of herdr's workspace roster: the roster's revision, its last
// census and known labels, each card's workspace label, and the label fetch at launch.
struct HerdrWorkspaceFeed {
    std::function<std::uint64_t()> revision;
    std::function<std::optional<HerdrWorkspaceCensus>()> lastCensus;
    std::function<std::set<std::string>()> knownLabels;
    // Each card's workspace label; never none.
    std::function<SharedWorkspaceLabels()> sessionWorkspaceLabels;
    // Fetches the workspace labels; `done` runs on the main thread with whether the fetch worked.
    std::function<void(std::function<void(bool fetched)> done)> fetchLabels;

    // Until herdr's rosters exist: no workspace is known, and the fetch fails at once.
    static HerdrWorkspaceFeed standIn();
};

} // namespace torvel
