#include "Torvel/Store/AppState.h"

namespace torvel {

void AppStateAppAskAutoOpen::autoOpenForAppAsk(const std::string& sessionId, PromptKind kind) {
    autoOpenForAppAsk(sessionId, kind, store().terminalFrontmostProbe);
}

void AppStateAppAskAutoOpen::autoOpenForAppAsk(const std::string& sessionId, PromptKind kind,
                                 const TerminalProbe& isTerminalFrontmost) {
    const auto card = store().sessionStore.find(sessionId);
    if (card == store().sessionStore.end() || card->second.status != AgentActivity::needsInput) return;
    const IslandSurface::Kind showing = store().surfaceValue.kind();
    if (showing == IslandSurface::Kind::approvalCard || showing == IslandSurface::Kind::questionCard) return;
    if (!store().mayOpenSurface(store().surfaceValue)) return;
    store().setActiveSessionId(sessionId);
    const bool opens = kind == PromptKind::question ? store().shouldAutoOpenQuestionSurface(sessionId)
                                                    : store().shouldAutoOpenPendingSurface(sessionId, isTerminalFrontmost);
    // Over the launch peek the list is opened again as the ask's own, so the peek no longer folds it.
    if (!opens || store().listHoldsAsksBack()) return;
    // The ask is answered in the app itself, so the panel opens on the list, not on an ask card.
    store().cancelCompletionQueue();
    store().openPromptSurface(IslandSurface::sessionList());
}

} // namespace torvel
