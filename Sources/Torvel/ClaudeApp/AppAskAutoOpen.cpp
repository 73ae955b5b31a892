#include "Torvel/ClaudeApp/AppAskAutoOpen.h"

#include "Torvel/ClaudeApp/AppAskAutoOpenHost.h"
#include "Torvel/Store/StoreCards.h"

namespace torvel {

void AppAskAutoOpen::autoOpenForAppAsk(const std::string& sessionId, PromptKind kind) {
    autoOpenForAppAsk(sessionId, kind, host.terminalFrontmostProbe());
}

void AppAskAutoOpen::autoOpenForAppAsk(const std::string& sessionId, PromptKind kind,
                                       const TerminalProbe& isTerminalFrontmost) {
    const StoreCards& cards = host.cards();
    const SessionSnapshot* card = cards.card(sessionId);
    if (!card || card->status != AgentActivity::needsInput) return;
    const IslandSurface::Kind showing = cards.surface().kind();
    if (showing == IslandSurface::Kind::approvalCard || showing == IslandSurface::Kind::questionCard) return;
    if (!host.mayOpenSurface(cards.surface())) return;
    host.setActiveSessionId(sessionId);
    const bool opens = kind == PromptKind::question ? host.shouldAutoOpenQuestionSurface(sessionId)
                                                    : host.shouldAutoOpenPendingSurface(sessionId, isTerminalFrontmost);
    // Over the launch peek the list is opened again as the ask's own, so the peek no longer folds it.
    if (!opens || host.listHoldsAsksBack()) return;
    // The ask is answered in the app itself, so the panel opens on the list, not on an ask card.
    host.cancelCompletionQueue();
    host.openPromptSurface(IslandSurface::sessionList());
}

} // namespace torvel
