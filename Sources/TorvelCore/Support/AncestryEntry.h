#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// One process of a parent chain: its id and, when it can be read, its executable's path.
struct AncestryEntry {
    std::int32_t pid = 0;
    std::optional<std::string> executablePath;

    bool operator==(const AncestryEntry&) const = default;
};

} // namespace torvel
