#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// A random (version 4) identifier, written in upper case like the platform's UUID strings.
struct UUID {
    std::array<std::uint8_t, 16> bytes{};

    static UUID random();
    static std::optional<UUID> fromString(std::string_view text);
    std::string uuidString() const;

    auto operator<=>(const UUID&) const = default;
};

} // namespace torvel
