#pragma once

#include "TorvelCore/Status/Done/DoneSourceCursor.h"
#include "TorvelCore/Status/Done/DoneWorkBoundary.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace torvel {

// A session's latest done decision and the agent activity seen after it: once work is done,
// new work the agent starts on its own refuses an automatic end until that work's own
// completion is seen. Maps below are keyed by domain (source, ":", origin epoch) unless noted.
struct DoneActivityFrontier {
    std::uint64_t decision = 0;                          // serial of the done decision
    std::optional<TimePoint> decisionAt;
    std::optional<std::string> clockDomain;              // "local" when record times match this machine's clock
    std::optional<std::map<std::string, DoneSourceCursor>> sourceCursors;  // keyed by source name
    std::optional<bool> requiresAttributedCompletion;
    std::optional<std::map<std::string, DoneWorkBoundary>> verifiedCompletion;
    std::map<std::string, std::uint64_t> seen;           // highest revision of new work taken
    std::map<std::string, DoneWorkBoundary> lastNewWork;
    std::optional<std::map<std::string, std::string>> causalHeads;

    DoneActivityFrontier() = default;
    // A new decision's frontier: no new work yet and every optional field absent.
    DoneActivityFrontier(std::uint64_t decision, std::map<std::string, std::uint64_t> seen);

    bool operator==(const DoneActivityFrontier&) const = default;

    // Whether the session may end on its own: always unless attribution is required, then
    // only when a verified completion matches its domain's latest new work exactly.
    bool permitsAutomaticEnd() const;

    // A human prompt took over the session: the attribution requirement drops.
    void beginHumanEpisode();

    JSON toJSON() const;
    // Nothing when "decision", "seen" or "lastNewWork" is missing, a nested boundary or cursor
    // does not read, or a present key has the wrong type.
    static std::optional<DoneActivityFrontier> fromJSON(const JSON& json);
};

} // namespace torvel
