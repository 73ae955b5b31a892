#pragma once

#include "TorvelCore/Organization/Grouping/PanelGroupOrder.h"
#include "TorvelCore/Organization/Grouping/PanelPins.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace torvel::PanelGroupSeat {

// Where a group sits: pins first, then the user's order, then workspace groups before family
// groups, then by name.
struct Key {
    std::size_t pinIndex = 0;
    std::size_t orderIndex = 0;
    int familyFlag = 0;
    std::string name;

    bool operator<(const Key& other) const;
    bool operator==(const Key&) const = default;
};

Key key(std::string_view header, const PanelPins& pins, const PanelGroupOrder& order);

} // namespace torvel::PanelGroupSeat
