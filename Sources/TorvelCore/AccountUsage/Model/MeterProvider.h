#pragma once

#include <string_view>

namespace torvel {

// The agent family a usage meter belongs to.
enum class MeterProvider { claude, codex };

// The agent source whose icon stands for the family.
constexpr std::string_view iconSource(MeterProvider provider) {
    return provider == MeterProvider::codex ? "codex" : "claude";
}

} // namespace torvel
