#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// A phrase that announces an id in an agent's prose: `lead` (letters compared without regard to
// case), white space, then an id of ASCII letters, digits, "_" and "-", optionally followed by
// `closing`. Matched by hand rather than with a regular expression so that a long run of white
// space or id characters in a tool's output costs linear time and no stack.
struct ProseIdPattern {
    std::string_view lead;
    bool spaceRequired = false;  // at least one white space character after `lead`
    std::optional<char32_t> closing;

    // The id of the first place in `text` where the whole pattern matches.
    std::optional<std::string> firstId(std::string_view text) const;
};

} // namespace torvel
