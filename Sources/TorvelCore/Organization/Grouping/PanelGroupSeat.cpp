/*
 * Builds the sort key that places a group header and defines how two such keys compare. `key`
 * looks the header up in the pinned labels and in the user's order, and `operator<` weighs the
 * results field by field.
 */
#include "TorvelCore/Organization/Grouping/PanelGroupSeat.h"

#include "TorvelCore/Organization/Document/OrganizationRank.h"
#include "TorvelCore/Organization/Document/OrganizationText.h"
#include "TorvelCore/Organization/Grouping/PanelFamily.h"

#include <algorithm>
#include <tuple>

namespace torvel::PanelGroupSeat {

namespace {

std::size_t indexIn(const std::vector<std::string>& list, std::string_view label) {
    const auto found = std::find(list.begin(), list.end(), label);
    return found == list.end() ? unranked : static_cast<std::size_t>(found - list.begin());
}

} // namespace

bool Key::operator<(const Key& other) const {
    // A header pinned at 0 sorts before one pinned at 1 whatever their order indexes are. The name
    // stays out of the tuples because it is compared by `OrganizationText::ascending`, not by the
    // string's own order, and it counts only when the other three fields tie.
    if (std::tie(pinIndex, orderIndex, familyFlag) != std::tie(other.pinIndex, other.orderIndex, other.familyFlag)) {
        return std::tie(pinIndex, orderIndex, familyFlag) < std::tie(other.pinIndex, other.orderIndex, other.familyFlag);
    }
    return OrganizationText::ascending(name, other.name);
}

Key key(std::string_view header, const PanelPins& pins, const PanelGroupOrder& order) {
    Key seat;
    seat.pinIndex = indexIn(pins.pinnedWorkspaces, header);
    seat.orderIndex = order.rank(header);
    seat.familyFlag = header.starts_with(PanelFamily::headerPrefix()) ? 1 : 0;
    if (seat.familyFlag == 1) {
        // A family header without a seat name is sorted by its full text.
        seat.name = PanelFamily::seatName(header).value_or(std::string(header));
    } else {
        seat.name = std::string(header);
    }
    return seat;
}

} // namespace torvel::PanelGroupSeat
