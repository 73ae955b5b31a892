#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <optional>
#include <string_view>

namespace torvel {

// The agent family a usage meter belongs to.
enum class MeterProvider { claude, codex };

constexpr std::string_view rawValue(MeterProvider provider) {
    return provider == MeterProvider::codex ? "codex" : "claude";
}

template <>
inline std::optional<MeterProvider> fromRaw<MeterProvider>(std::string_view raw) {
    if (raw == "claude") return MeterProvider::claude;
    if (raw == "codex") return MeterProvider::codex;
    return std::nullopt;
}

// The agent source whose icon stands for the family.
constexpr std::string_view iconSource(MeterProvider provider) {
    return provider == MeterProvider::codex ? "codex" : "claude";
}

} // namespace torvel
