#include "Torvel/Store/AppState.h"

#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Done/CardEngagement.h"

namespace torvel {

// A card's approval button, with the prompt id and the queue place its row was drawn with.
// Only the queue's head is answered from a card, so the store looks both up again: a press
// whose request was answered elsewhere, moved, or was drawn inert does nothing. "Always" needs
// a request that allows it. True when the press was handed to the driver.
bool AppStateCardActions::answerCardApproval(CardApprovalDecision decision, const std::string& promptId,
                                  std::size_t drawnQueueIndex) {
    if (drawnQueueIndex != 0 || store().permissionStore.empty()) return false;
    const PermissionRequest& head = store().permissionStore.front();
    if (head.promptId != promptId) return false;
    if (decision == CardApprovalDecision::always && !head.allowsPersistentApproval) return false;
    AppState::ObservationBatch batch(store());
    switch (decision) {
    case CardApprovalDecision::allowOnce: store().approvePermission(false, promptId); break;
    case CardApprovalDecision::always: store().approvePermission(true, promptId); break;
    case CardApprovalDecision::deny: store().denyPermission(promptId); break;
    }
    return true;
}

bool AppState::answerCardApproval(const QString& decision, const QString& promptId, int drawnQueueIndex) {
    if (drawnQueueIndex < 0) return false;
    std::optional<CardApprovalDecision> chosen;
    if (decision == QStringLiteral("allowOnce")) chosen = CardApprovalDecision::allowOnce;
    if (decision == QStringLiteral("always")) chosen = CardApprovalDecision::always;
    if (decision == QStringLiteral("deny")) chosen = CardApprovalDecision::deny;
    if (!chosen) return false;
    return answerCardApproval(*chosen, promptId.toStdString(), static_cast<std::size_t>(drawnQueueIndex));
}

// A tap on a card: withdraws an exit-sealed card, acknowledges the click, and jumps unless the
// card is a tombstone showing an unseen failure, which the click only acknowledges.
void AppStateCardActions::handleCardClick(const std::string& sessionId, const JumpPresenter& presenter) {
    const auto found = store().sessionStore.find(sessionId);
    if (found == store().sessionStore.end()) return;
    // The jump needs the card as it was tapped, whatever the acknowledgement changes.
    const SessionSnapshot session = found->second;
    AppState::ObservationBatch batch(store());
    if (session.exitSealed) {
        store().removeSession(sessionId, StatusRemovalReason::cardWithdrawn);
        return;
    }
    const bool unseen = session.isTombstone && session.holdsUnseenFailure();
    store().acknowledgeCardClick(sessionId);
    store().justDoneCards().justDoneCardOpened(sessionId);
    if (unseen || !presenter.jump || !store().canJumpFromNativeListCard(sessionId)) return;
    presenter.jump(session, sessionId, store());
}

bool AppStateCardActions::cardMenuOpen() const { return store().cardEngagement().cardMenuOpen(); }

} // namespace torvel
