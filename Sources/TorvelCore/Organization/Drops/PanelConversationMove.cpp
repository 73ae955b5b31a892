/*
 * Applies a card move to a copy of the document: the old group's order loses the card, its home is
 * updated, and then the card enters the destination's order.
 */
#include "TorvelCore/Organization/Drops/PanelConversationMove.h"

#include "TorvelCore/Organization/Order/PanelCardOrder.h"

namespace torvel::PanelConversationMove {

OrganizationEnvelope apply(const ConversationMove& move, const OrganizationEnvelope& to) {
    if (!move.eligible || !move.retainedKeys.count(move.key) || !move.availableGroups.count(move.destination)) {
        return to;
    }
    OrganizationEnvelope result = to;
    PanelCardOrder order{to.cardOrder};
    if (move.source != move.destination) {
        order = order.removing(move.key, move.source);
        // A home equal to the automatic group is erased, not stored, so the card follows its
        // automatic group again.
        if (move.destination == move.automaticHome) {
            result.homes.erase(move.key);
        } else {
            result.homes[move.key] = move.destination;
        }
    }
    // This also runs within one group, where it is the whole move.
    order = move.seat ? order.moved(move.key, move.destination, *move.seat, move.drawnKeys, move.retainedKeys)
                      : order.appended(move.key, move.destination, move.retainedKeys);
    result.cardOrder = std::move(order.byGroup);
    return result;
}

} // namespace torvel::PanelConversationMove
