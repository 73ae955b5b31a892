#include "Torvel/Store/Cards/CardActions.h"

#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/Store/Cards/CardActionsHost.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"

namespace torvel {

// A card's approval button, with the prompt id and the queue place its row was drawn with.
// Only the queue's head is answered from a card, so the store looks both up again: a press
// whose request was answered elsewhere, moved, or was drawn inert does nothing. "Always" needs
// a request that allows it. True when the press was handed to the driver.
bool CardActions::answerCardApproval(CardApprovalDecision decision, const std::string& promptId,
                                     std::size_t drawnQueueIndex) {
    const std::vector<PermissionRequest>& permissions = host.permissions();
    if (drawnQueueIndex != 0 || permissions.empty()) return false;
    const PermissionRequest& head = permissions.front();
    if (head.promptId != promptId) return false;
    if (decision == CardApprovalDecision::always && !head.allowsPersistentApproval) return false;
    StoreOperation operation(host.cards());
    switch (decision) {
    case CardApprovalDecision::allowOnce: host.approvePermission(false, promptId); break;
    case CardApprovalDecision::always: host.approvePermission(true, promptId); break;
    case CardApprovalDecision::deny: host.denyPermission(promptId); break;
    }
    return true;
}

// A tap on a card: withdraws an exit-sealed card, acknowledges the click, and jumps unless the
// card is a tombstone showing an unseen failure, which the click only acknowledges.
void CardActions::handleCardClick(const std::string& sessionId, const JumpPresenter& presenter) {
    StoreCards& cards = host.cards();
    const SessionSnapshot* found = cards.card(sessionId);
    if (!found) return;
    // The jump needs the card as it was tapped, whatever the acknowledgement changes.
    const SessionSnapshot session = *found;
    StoreOperation operation(cards);
    if (session.exitSealed) {
        cards.removeSession(sessionId, StatusRemovalReason::cardWithdrawn);
        return;
    }
    const bool unseen = session.isTombstone && session.holdsUnseenFailure();
    host.acknowledgeCardClick(sessionId);
    host.justDoneCardOpened(sessionId);
    if (unseen || !presenter.jump || !host.canJumpFromNativeListCard(sessionId)) return;
    host.jump(presenter, session, sessionId);
}

bool CardActions::cardMenuOpen() const { return host.anyCardMenuOpen(); }

} // namespace torvel
