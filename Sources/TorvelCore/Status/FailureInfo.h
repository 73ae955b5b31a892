#pragma once

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>

namespace torvel {

// A failure pinned on a card.
struct FailureInfo {
    std::string reason;                       // what failed, for people
    std::optional<std::string> recoveryHint;  // what the user can do about it
    TimePoint occurredAt{};

    bool operator==(const FailureInfo&) const = default;

    // Keys "reason" and "occurredAt", required; "recoveryHint" only when present.
    JSON toJSON() const;
    static std::optional<FailureInfo> fromJSON(const JSON& json);
};

} // namespace torvel
