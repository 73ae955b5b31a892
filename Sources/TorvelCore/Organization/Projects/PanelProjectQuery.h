#pragma once

#include <compare>
#include <string>

namespace torvel {

// One folder on one host whose project identity is read once and cached.
struct PanelProjectQuery {
    std::string host;
    std::string path;

    auto operator<=>(const PanelProjectQuery&) const = default;
};

} // namespace torvel
