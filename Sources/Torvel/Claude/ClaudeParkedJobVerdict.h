#pragma once

#include <string>
#include <variant>

namespace torvel {

// What a background record of the agent list is to the panel: folded into its parent's card, a
// card of a parent that is gone, or a record like any other.
struct ClaudeParkedJobVerdict {
    struct Unlinked {
        bool operator==(const Unlinked&) const = default;
    };
    struct Orphan {
        std::string parentSessionID;
        bool operator==(const Orphan&) const = default;
    };
    struct Folded {
        bool operator==(const Folded&) const = default;
    };
    std::variant<Unlinked, Orphan, Folded> value = Unlinked{};

    bool operator==(const ClaudeParkedJobVerdict&) const = default;
};

} // namespace torvel
