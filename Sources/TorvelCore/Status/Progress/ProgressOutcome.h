/*
 * Converts child outcomes to and from their stored text, with the switch as the single source of
 * spellings for both directions.
 */
#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string_view>

namespace torvel {

// Where a child agent's work stands; stored as its case name.
enum class ProgressOutcome { running, completed, stopped, unknown };

// fromRaw searches only this list, so an outcome missing here could be written but not read back.
inline constexpr std::array<ProgressOutcome, 4> allProgressOutcomes{
    ProgressOutcome::running, ProgressOutcome::completed,
    ProgressOutcome::stopped, ProgressOutcome::unknown};

constexpr std::string_view rawValue(ProgressOutcome value) {
    switch (value) {
    case ProgressOutcome::running: return "running";
    case ProgressOutcome::completed: return "completed";
    case ProgressOutcome::stopped: return "stopped";
    case ProgressOutcome::unknown: return "unknown";
    }
    // Only a value outside the enumerators gets here.
    return "running";
}

template <>
inline std::optional<ProgressOutcome> fromRaw<ProgressOutcome>(std::string_view raw) {
    for (ProgressOutcome value : allProgressOutcomes) {
        if (rawValue(value) == raw) return value;
    }
    // Unrecognized text gives nothing, not the unknown outcome, which has its own spelling.
    return std::nullopt;
}

} // namespace torvel
