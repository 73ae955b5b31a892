#include "Torvel/Store/AppState.h"

namespace torvel {

void AppState::autoOpenForAppAsk(const std::string& sessionId, PromptKind kind,
                                 const TerminalProbe& isTerminalFrontmost) {
    const auto card = sessionStore.find(sessionId);
    if (card == sessionStore.end() || card->second.status != AgentActivity::needsInput) return;
    const IslandSurface::Kind showing = surfaceValue.kind();
    if (showing == IslandSurface::Kind::approvalCard || showing == IslandSurface::Kind::questionCard) return;
    if (!mayOpenSurface(surfaceValue)) return;
    setActiveSessionId(sessionId);
    const bool opens = kind == PromptKind::question ? shouldAutoOpenQuestionSurface(sessionId)
                                                    : shouldAutoOpenPendingSurface(sessionId, isTerminalFrontmost);
    if (!opens || showing == IslandSurface::Kind::sessionList) return;
    // The ask is answered in the app itself, so the panel opens on the list, not on an ask card.
    cancelCompletionQueue();
    openPromptSurface(IslandSurface::sessionList());
}

} // namespace torvel
