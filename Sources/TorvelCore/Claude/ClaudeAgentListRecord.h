#pragma once

#include "TorvelCore/Claude/ClaudeAgentList.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvel::ClaudeAgentList {

// One usable entry of Claude Code's agent list.
struct Record {
    std::optional<std::string> sessionID;     // "sessionId"
    std::optional<std::string> backgroundID;  // "id"
    std::optional<std::int32_t> pid;
    std::optional<std::string> cwd;
    std::optional<TimePoint> startedAt;
    std::optional<std::string> name;          // cleaned for display
    std::optional<std::string> kind;          // "background" for a background job
    Activity activity = Activity::unknown;
    bool processWaiting = false;              // "status" is "waiting", whatever the kind

    bool operator==(const Record&) const = default;

    // A session id, a background id, or a pid together with its start time.
    bool hasIdentity() const;

    // A fixed-length key naming this entry under one configuration folder: "claude-list:" and the
    // SHA-256 of the profile, a NUL and the entry's own key, in lower-case hex. The session id
    // wins over the background id, both over the process; none without any of them.
    std::optional<std::string> identity(std::string_view profile) const;

    Identity identifiers(std::string profile) const;
};

} // namespace torvel::ClaudeAgentList
