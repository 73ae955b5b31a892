#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// The rest phase a user gives a finished card by hand; stored as its case name.
enum class SessionRestPhase { pending, dormant };

inline constexpr std::array<SessionRestPhase, 2> allSessionRestPhases{SessionRestPhase::pending,
                                                                       SessionRestPhase::dormant};

constexpr std::string_view rawValue(SessionRestPhase phase) {
    switch (phase) {
    case SessionRestPhase::pending: return "pending";
    case SessionRestPhase::dormant: return "dormant";
    }
    return "pending";
}

template <>
inline std::optional<SessionRestPhase> fromRaw<SessionRestPhase>(std::string_view raw) {
    for (SessionRestPhase phase : allSessionRestPhases) {
        if (rawValue(phase) == raw) return phase;
    }
    return std::nullopt;
}

} // namespace torvel
