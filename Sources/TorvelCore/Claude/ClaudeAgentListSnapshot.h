#pragma once

#include "TorvelCore/Claude/ClaudeAgentListBackgroundJobState.h"
#include "TorvelCore/Claude/ClaudeAgentListRecord.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel::ClaudeAgentList {

// One decoded agent list of one configuration folder.
struct Snapshot {
    std::vector<Record> records;  // in the list's order
    // Every element of the list became a record. When false the list may have left agents out,
    // so nothing missing from it is to be taken as gone.
    bool isComplete = true;

    bool operator==(const Snapshot&) const = default;

    using JobStateLookup = std::function<std::optional<BackgroundJobState>(const std::string& backgroundID)>;

    // The same list with dormant background jobs shown idle. The lookup reads a job's state file,
    // so it is asked only for waiting background jobs, once each, in list order.
    Snapshot restingDormantJobs(const JobStateLookup& lookup) const;
};

} // namespace torvel::ClaudeAgentList
