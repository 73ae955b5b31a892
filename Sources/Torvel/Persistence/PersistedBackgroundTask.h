#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

// One saved entry of a card's background-work ledger: only what names the task and its age.
struct PersistedBackgroundTask {
    std::string toolUseId;                        // the tool call that started the task
    std::optional<std::string> backgroundTaskId;  // the task's own id; the writer saves only tasks that have one
    TimePoint startedAt{};
    bool isMonitor = false;                       // written only when true

    bool operator==(const PersistedBackgroundTask&) const = default;

    // "toolUseId" and "startedAt" required; "backgroundTaskId" when present; "isMonitor" only as true.
    JSON toJSON() const;
    static std::optional<PersistedBackgroundTask> fromJSON(const JSON& json);
};

} // namespace torvel
