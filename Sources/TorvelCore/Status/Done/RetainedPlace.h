#pragma once

#include "TorvelCore/Organization/Tabs/PanelTab.h"

#include <set>
#include <string>
#include <variant>

namespace torvel {

// Where an engaged card was mounted when the engagement began, and the tabs it belonged to.
struct RetainedPlace {
    struct Group {
        std::string header;
        int row = 0;   // index in the group's drawn list
        int seat = 0;  // the group's index among the groups; the largest int when it was not drawn
        bool operator==(const Group&) const = default;
    };
    struct Plate {
        int row = 0;
        bool operator==(const Plate&) const = default;
    };
    struct Block {
        bool operator==(const Block&) const = default;
    };
    using Mount = std::variant<Group, Plate, Block>;

    Mount mount = Block{};
    std::set<PanelTab> tabs;

    bool operator==(const RetainedPlace&) const = default;
};

} // namespace torvel
