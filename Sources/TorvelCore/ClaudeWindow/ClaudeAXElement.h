#pragma once

#include <cstdint>

namespace torvel {

// One user-interface element of the Claude app: an opaque handle that only the accessibility
// service that gave it can read, compare (`sameElement`) or act on.
struct ClaudeAXElement {
    std::uint64_t ref = 0;

    bool operator==(const ClaudeAXElement&) const = default;
};

} // namespace torvel
