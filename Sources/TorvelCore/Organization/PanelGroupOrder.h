#pragma once

#include <string>
#include <vector>

namespace torvel {

// The user's order of the panel's group labels, first label first.
struct PanelGroupOrder {
    std::vector<std::string> labels;

    PanelGroupOrder() = default;
    // Keeps the first occurrence of each label and drops later repeats; no limit on the count.
    explicit PanelGroupOrder(std::vector<std::string> labels);

    bool operator==(const PanelGroupOrder&) const = default;
};

} // namespace torvel
