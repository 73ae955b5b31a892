#pragma once

#include "TorvelCore/Cowork/CoworkCloudTask.h"

#include <cstdint>
#include <vector>

namespace torvel {

// The Cowork cloud tasks read out of the saved query cache.
struct CoworkCloudTaskList {
    bool isSaved = false;                // the cache holds at least one query of the task list
    std::vector<CoworkCloudTask> tasks;  // one per id, sorted by `sessionId`
    std::int64_t unrecognisedLists = 0;  // task list queries whose state or data had another shape
    std::int64_t rejectedRows = 0;       // rows that made no task

    bool operator==(const CoworkCloudTaskList&) const = default;
};

} // namespace torvel
