/*
 * Converts progress fact kinds to and from their stored text. Writing goes through a switch and
 * reading searches the array with that same switch, so the two directions share one set of
 * spellings.
 */
#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// What a fact about a child agent says happened; stored as its case name.
enum class ProgressFactKind { started, resumed, completed, stopped, unconfirmed, reaped };

// A new enumerator must be added here as well as to the switch, since fromRaw finds only listed
// kinds.
inline constexpr std::array<ProgressFactKind, 6> allProgressFactKinds{
    ProgressFactKind::started, ProgressFactKind::resumed, ProgressFactKind::completed,
    ProgressFactKind::stopped, ProgressFactKind::unconfirmed, ProgressFactKind::reaped};

constexpr std::string_view rawValue(ProgressFactKind value) {
    switch (value) {
    case ProgressFactKind::started: return "started";
    case ProgressFactKind::resumed: return "resumed";
    case ProgressFactKind::completed: return "completed";
    case ProgressFactKind::stopped: return "stopped";
    case ProgressFactKind::unconfirmed: return "unconfirmed";
    case ProgressFactKind::reaped: return "reaped";
    }
    // Reached only by a value outside the enumerators, such as a bad cast.
    return "started";
}

template <>
inline std::optional<ProgressFactKind> fromRaw<ProgressFactKind>(std::string_view raw) {
    for (ProgressFactKind value : allProgressFactKinds) {
        if (rawValue(value) == raw) return value;
    }
    // Text matching no case name exactly, including different capitals, gives nothing.
    return std::nullopt;
}

} // namespace torvel
