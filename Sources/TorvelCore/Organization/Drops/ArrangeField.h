#pragma once

#include <compare>
#include <string>

namespace torvel {

// One field of the organisation document that an arrange receipt can hold.
struct ArrangeField {
    enum class Kind { home, cardOrder, groups, pinnedGroups };

    Kind kind = Kind::groups;
    // The card key of a `home`, the group label of a `cardOrder`; empty otherwise.
    std::string name;

    static ArrangeField home(std::string key) { return {Kind::home, std::move(key)}; }
    static ArrangeField cardOrder(std::string group) { return {Kind::cardOrder, std::move(group)}; }
    static ArrangeField groups() { return {Kind::groups, {}}; }
    static ArrangeField pinnedGroups() { return {Kind::pinnedGroups, {}}; }

    auto operator<=>(const ArrangeField&) const = default;
};

} // namespace torvel
