#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

// One entry of a session's background-work ledger, named by the tool call that launched it.
struct BackgroundTask {
    std::string toolUseId;
    std::optional<std::string> backgroundTaskId;  // the agent's own id, once learned
    std::string description;
    TimePoint startedAt{};
    bool mintedFromPromotionProse = false;  // made from the agent's prose that a call went to the background
    bool survivedRestatement = false;       // kept through a restatement of the ledger
    bool isMonitor = false;

    BackgroundTask(std::string toolUseId, std::optional<std::string> backgroundTaskId, std::string description,
                   TimePoint startedAt, bool mintedFromPromotionProse, bool survivedRestatement, bool isMonitor);
    // The agent's own id is not known yet.
    BackgroundTask(std::string toolUseId, std::string description, TimePoint startedAt,
                   bool mintedFromPromotionProse, bool survivedRestatement, bool isMonitor);

    bool operator==(const BackgroundTask&) const = default;

    // Keys "toolUseId", "description", "startedAt", "mintedFromPromotionProse",
    // "survivedRestatement" and "isMonitor", required; "backgroundTaskId" only when present.
    JSON toJSON() const;
    static std::optional<BackgroundTask> fromJSON(const JSON& json);
};

} // namespace torvel
