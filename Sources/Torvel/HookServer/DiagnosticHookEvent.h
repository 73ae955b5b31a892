#pragma once

#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <vector>

namespace torvel {

// One received hook event as the diagnostics archive shows it. The hook server is the only
// writer; the store keeps the newest `maxRecentHookEvents`.
struct DiagnosticHookEvent {
    static constexpr std::size_t maxRecentHookEvents = 100;

    TimePoint timestamp{};
    std::optional<std::string> source;      // "_source" as sent, not normalised
    std::optional<std::string> sessionId;   // the parsed event's (remote events carry "remote:")
    std::string eventName;                  // as sent, not normalised
    std::optional<std::string> toolName;
    bool viaPlugin = false;
    std::vector<std::string> payloadKeys;   // top-level keys without a leading "_", sorted
    std::optional<std::string> promptPreview;

    bool operator==(const DiagnosticHookEvent&) const = default;
};

} // namespace torvel
