/*
 * Writes a group move to the stored pins or group order, then reads the document back and builds a
 * receipt from the states before and after.
 */
#include "TorvelCore/List/Drag/GroupMoveStore.h"

#include "TorvelCore/Organization/Grouping/PanelGroupOrderStore.h"
#include "TorvelCore/Organization/Document/PanelOrganizationStore.h"
#include "TorvelCore/Organization/Grouping/PanelPinsStore.h"

namespace torvel::GroupMoveStore {

std::optional<ArrangeReceipt> apply(const GroupDragGeometry::GroupMove& move, const OrganizationEnvelope& before,
                                    UserDefaults& defaults) {
    if (move.pinned) {
        PanelPinsStore::moveWorkspace(move.label, move.seat, move.bandLabels, defaults);
    } else {
        PanelGroupOrderStore::save(PanelGroupOrderStore::load(defaults).moved(move.label, move.seat, move.bandLabels), defaults);
    }
    // This must follow the write, or the receipt would compare the old document with itself. For
    // the same reason the caller has to take `before` ahead of this call.
    const std::optional<OrganizationEnvelope> after = PanelOrganizationStore::load(defaults);
    if (!after) return std::nullopt;
    return ArrangeReceipt::capture(ArrangeSubject::group(move.label), std::nullopt, std::nullopt,
                                   {move.pinned ? ArrangeField::pinnedGroups() : ArrangeField::groups()}, before, *after);
}

} // namespace torvel::GroupMoveStore
