#pragma once

#include "TorvelCore/Session/ChatMessage.h"
#include "TorvelCore/Status/Progress/ProgressOriginRecord.h"
#include "TorvelCore/Support/Time.h"
#include "TorvelCore/Transcripts/ConversationTurnStatus.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// One agent session a discovery scan found running; every finder makes them and the store's
// merge takes them.
struct DiscoveredSession {
    std::string sessionId;
    // Empty when the finder does not know it.
    std::string cwd;
    std::optional<std::string> tty;
    std::optional<std::string> model;
    // None for sessions found from files alone.
    std::optional<std::int32_t> pid;
    TimePoint modifiedAt{};
    std::vector<ChatMessage> recentMessages;
    std::string source;
    std::optional<std::string> transcriptPath;
    std::optional<std::string> parentSessionId;
    std::optional<std::string> subagentStatus;
    std::optional<std::string> agentType;
    std::optional<std::string> agentNickname;
    std::optional<std::string> entrypoint;
    std::optional<std::string> codexOriginator;
    std::optional<ConversationTurnStatus> turnStatus;
    std::vector<ProgressOriginRecord> progressRecords;
    std::optional<std::map<std::string, std::string>> inheritedEnvironment;
    std::optional<std::string> catalogueName;
    bool seedsTurnInProgress = false;
    // Only on a parent Codex card made because its sub-agent runs while the parent's own rollout
    // is older than the horizon: the running sub-agent's parent thread id.
    std::optional<std::string> catalogueParentFor;
    std::optional<std::string> codexRootThreadId;
};

} // namespace torvel
