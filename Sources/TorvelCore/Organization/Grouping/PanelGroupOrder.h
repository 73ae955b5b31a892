#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// The user's order of the panel's group labels, first label first.
struct PanelGroupOrder {
    // The most labels a move keeps.
    static constexpr std::size_t capacity = 48;

    std::vector<std::string> labels;

    PanelGroupOrder() = default;
    // Keeps the first occurrence of each label and drops later repeats; no limit on the count.
    explicit PanelGroupOrder(std::vector<std::string> labels);

    static const PanelGroupOrder& none();

    // The index of the label's first occurrence; `unranked` when absent.
    std::size_t rank(std::string_view label) const;

    // The order with `label` moved to `index` among the drawn labels. Labels not drawn now stay
    // behind the drawn label they followed, so hidden groups keep their neighbours. Unchanged
    // when the label is not drawn.
    PanelGroupOrder moved(const std::string& label, long long index, const std::vector<std::string>& among) const;

    bool operator==(const PanelGroupOrder&) const = default;
};

} // namespace torvel
