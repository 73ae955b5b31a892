#pragma once

#include "TorvelCore/Status/PromptKind.h"
#include "TorvelCore/Support/Time.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace torvel::ReactQueryNavigator {

// One conversation as the chat list query lists it.
struct ListRow {
    std::string id;  // never empty
    std::string name;
    bool isArchived = false;
    bool isTemporary = false;
    bool isRunning = false;
    std::optional<TimePoint> updatedAt;
    std::optional<TimePoint> settledAt;
    std::optional<TimePoint> startedAt;
    std::vector<std::string> linkedSessionIds;  // without repeats
    std::optional<PromptKind> awaitingInput;
    // The list query's fetch time in milliseconds since 1970, minus infinity without one.
    double snapshotAt = -std::numeric_limits<double>::infinity();

    bool operator==(const ListRow&) const = default;
};

} // namespace torvel::ReactQueryNavigator
