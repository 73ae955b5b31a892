#pragma once

#include <string>
#include <vector>

namespace torvel {

// The group a card was drawn in, and that group's card order to keep.
struct JustDonePlace {
    std::string group;
    std::vector<std::string> drawn;

    bool operator==(const JustDonePlace&) const = default;
};

} // namespace torvel
