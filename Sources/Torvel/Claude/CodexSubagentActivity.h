#pragma once

#include "TorvelCore/Status/Done/DoneOriginRecord.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// One step of a Codex child thread as its parent's rollout records it.
struct CodexSubagentActivity {
    std::string threadId;
    std::string kind;   // "started", "interacted" or "completed"
    TimePoint at{};
    std::optional<std::string> itemID;
    std::optional<std::string> parentTurn;
    std::uint64_t recordEnd = 0;

    bool operator==(const CodexSubagentActivity&) const = default;

    // Only a child record with a time and a start, resumption or completion is a step.
    static std::optional<CodexSubagentActivity> of(const DoneOriginRecord& record);
};

} // namespace torvel
