#pragma once

#include <optional>
#include <string>

namespace torvel {

// A herdr pane whose agent names no usable session, so no card joins it by id.
struct HerdrUnjoinableOccupant {
    std::string paneID;
    std::optional<std::string> cwd;
    std::optional<std::string> terminalTitleStripped;
    std::optional<std::string> agent;

    bool operator==(const HerdrUnjoinableOccupant&) const = default;
};

} // namespace torvel
