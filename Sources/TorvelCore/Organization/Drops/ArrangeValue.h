#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace torvel {

// The value of one arrange field: a card's home, or a list (none when the map has no entry).
struct ArrangeValue {
    struct Home {
        std::optional<std::string> group;
        bool operator==(const Home&) const = default;
    };
    struct List {
        std::optional<std::vector<std::string>> items;
        bool operator==(const List&) const = default;
    };

    std::variant<Home, List> value;

    static ArrangeValue home(std::optional<std::string> group) { return {Home{std::move(group)}}; }
    static ArrangeValue list(std::optional<std::vector<std::string>> items) { return {List{std::move(items)}}; }

    bool operator==(const ArrangeValue&) const = default;
};

} // namespace torvel
