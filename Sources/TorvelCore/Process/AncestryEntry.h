#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

// One process of a parent chain: its id, when it can be read its executable's path, and the
// controlling terminal's device number as the kernel encodes it (0 for none) when the walk read
// it, so that a terminal lookup along the chain need not read the process again.
struct AncestryEntry {
    std::int32_t pid = 0;
    std::optional<std::string> executablePath;
    std::optional<std::uint32_t> terminalDevice = std::nullopt;

    bool operator==(const AncestryEntry&) const = default;
};

} // namespace torvel
