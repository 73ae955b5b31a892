#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <optional>
#include <string_view>

namespace torvel {

// Which of a meter's two rate windows a display is of.
enum class UsageWindowKind { fiveHour, week };

constexpr std::string_view rawValue(UsageWindowKind kind) {
    return kind == UsageWindowKind::week ? "week" : "fiveHour";
}

template <>
inline std::optional<UsageWindowKind> fromRaw<UsageWindowKind>(std::string_view raw) {
    if (raw == "fiveHour") return UsageWindowKind::fiveHour;
    if (raw == "week") return UsageWindowKind::week;
    return std::nullopt;
}

} // namespace torvel
