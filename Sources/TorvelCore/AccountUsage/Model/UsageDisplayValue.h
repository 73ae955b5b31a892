#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace torvel {

// How usage figures are framed: the used percentage as read, or the percentage left.
enum class UsageDisplayValue { used, remaining };

constexpr std::string_view rawValue(UsageDisplayValue value) {
    switch (value) {
    case UsageDisplayValue::used: return "used";
    case UsageDisplayValue::remaining: return "remaining";
    }
    return "used";
}

template <>
inline std::optional<UsageDisplayValue> fromRaw<UsageDisplayValue>(std::string_view raw) {
    if (raw == "used") return UsageDisplayValue::used;
    if (raw == "remaining") return UsageDisplayValue::remaining;
    return std::nullopt;
}

// A used percentage's figure in the frame: unchanged for `used`; for `remaining` what is left,
// held to 0...100.
constexpr std::int64_t reading(UsageDisplayValue value, std::int64_t usedPercentage) {
    if (value == UsageDisplayValue::used) return usedPercentage;
    if (usedPercentage >= 100) return 0;
    if (usedPercentage <= 0) return 100;
    return 100 - usedPercentage;
}

} // namespace torvel
