#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// One reading of what an agent's terminal pane shows. Never stored.
struct WitnessSample {
    enum class PaneStatus { idle, working, blocked, done, unknown };

    PaneStatus status = PaneStatus::unknown;
    bool isStandIn = false;     // a substitute for a pane reading, such as the agent's own idle notice
    bool markerBacked = false;  // the substitute is backed by a marker

    bool operator==(const WitnessSample&) const = default;
};

inline constexpr std::array<WitnessSample::PaneStatus, 5> allPaneStatuses{
    WitnessSample::PaneStatus::idle, WitnessSample::PaneStatus::working, WitnessSample::PaneStatus::blocked,
    WitnessSample::PaneStatus::done, WitnessSample::PaneStatus::unknown};

constexpr std::string_view rawValue(WitnessSample::PaneStatus status) {
    switch (status) {
    case WitnessSample::PaneStatus::idle: return "idle";
    case WitnessSample::PaneStatus::working: return "working";
    case WitnessSample::PaneStatus::blocked: return "blocked";
    case WitnessSample::PaneStatus::done: return "done";
    case WitnessSample::PaneStatus::unknown: return "unknown";
    }
    return "unknown";
}

template <>
inline std::optional<WitnessSample::PaneStatus> fromRaw<WitnessSample::PaneStatus>(std::string_view raw) {
    for (WitnessSample::PaneStatus status : allPaneStatuses) {
        if (rawValue(status) == raw) return status;
    }
    return std::nullopt;
}

} // namespace torvel
