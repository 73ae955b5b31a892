#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <optional>
#include <string_view>

namespace torvel {

// Whether an install showed no trace of an earlier run when its origin was first recorded.
enum class UsageStatisticsOrigin { new_, existing };

constexpr std::string_view rawValue(UsageStatisticsOrigin origin) {
    return origin == UsageStatisticsOrigin::new_ ? "new" : "existing";
}

template <>
inline std::optional<UsageStatisticsOrigin> fromRaw<UsageStatisticsOrigin>(std::string_view raw) {
    if (raw == "new") return UsageStatisticsOrigin::new_;
    if (raw == "existing") return UsageStatisticsOrigin::existing;
    return std::nullopt;
}

} // namespace torvel
