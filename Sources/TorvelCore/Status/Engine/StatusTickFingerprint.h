#pragma once

#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Status/AgentActivity.h"
#include "TorvelCore/Status/Engine/StatusSideState.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// What a clock tick may change on a card that the store must see. A tick whose fingerprint is
// unchanged writes nothing back, so a quiet tick never disturbs the store's observers.
struct StatusTickFingerprint {
    AgentActivity activity = AgentActivity::idle;
    std::int64_t subagentCount = 0;
    std::int64_t closedSubagentCount = 0;
    std::int64_t recordedDeathCount = 0;
    std::optional<std::string> failureReason;
    bool failureAcknowledged = false;
    StatusSideState sideState = StatusSideState::none;
    std::int64_t promptCount = 0;

    explicit StatusTickFingerprint(const SessionSnapshot& session)
        : activity(session.status),
          subagentCount(static_cast<std::int64_t>(session.subagents.size())),
          closedSubagentCount(static_cast<std::int64_t>(session.closedSubagentIds.size())),
          recordedDeathCount(static_cast<std::int64_t>(session.recordedSubagentDeaths.size())),
          failureReason(session.failure ? std::optional<std::string>(session.failure->reason) : std::nullopt),
          failureAcknowledged(session.failureAcknowledged),
          sideState(session.sideState),
          promptCount(static_cast<std::int64_t>(session.openPrompts.size())) {}

    bool operator==(const StatusTickFingerprint&) const = default;
};

} // namespace torvel
