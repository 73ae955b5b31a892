#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

// One cached "PreToolUse" hook event, kept under its tool-use id until its ask resolves or it
// ages out.
struct PreToolUseRecord {
    std::string sessionId;
    std::optional<std::string> toolName;
    std::optional<std::string> toolDescription;
    TimePoint receivedAt{};

    bool operator==(const PreToolUseRecord&) const = default;
};

} // namespace torvel
