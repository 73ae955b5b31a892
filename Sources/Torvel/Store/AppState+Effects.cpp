/*
 * Carries out the side effects that the status driver is handed for a session, and answers whether
 * a card is hidden and what name it goes by. Each effect is dispatched on its payload type.
 * Sounds, completions and the active session are held back for hidden cards, with an exception for
 * permission sounds, while monitoring and removal go ahead regardless.
 */
#include "Torvel/Store/StoreCore.h"

#include "Torvel/ClaudeApp/AppSignals.h"
#include "Torvel/Store/Asks/ShownAsks.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/StoreServices.h"

#include <type_traits>

namespace torvel {

// The card exists and the panel hides it.
bool StoreCore::isHiddenCard(const std::string& sessionId) const {
    // An id without a card counts as not hidden, so effects for unknown sessions are not held back
    // by this check.
    const Sessions::value_type* card = cardEntry(sessionId);
    return card && isHiddenCard(sessionId, card->second);
}

bool StoreCore::isHiddenCard(const std::string& sessionId, const SessionSnapshot& card) const {
    return services().liveness.hidesSession(sessionStore, sessionId, card);
}

void AppStateStatusDriver::executeEffect(const SideEffect& effect, const std::string& sessionId) {
    StoreCore::ObservationBatch batch(store());
    // A return inside the visitor ends only this effect; the batch opened above still closes
    // normally.
    std::visit(
        [&](const auto& payload) {
            using Case = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Case, SideEffect::PlaySound>) {
                // The store's own sounds are played by the code that decides them.
                if (payload.eventName.starts_with("Torvel.")) return;
                // A card that needs a decision is heard even when the panel hides it.
                if (payload.eventName != "PermissionRequest" && store().isHiddenCard(sessionId)) return;
                store().services().soundPlayer.handleEvent(payload.eventName);
            } else if constexpr (std::is_same_v<Case, SideEffect::TryMonitorSession>) {
                driverMonitorSession(payload.sessionId);
            } else if constexpr (std::is_same_v<Case, SideEffect::StopMonitor>) {
                store().services().liveness.stopMonitor(payload.sessionId);
            } else if constexpr (std::is_same_v<Case, SideEffect::RemoveSession>) {
                store().removeSession(payload.sessionId, StatusRemovalReason::sessionDied);
            } else if constexpr (std::is_same_v<Case, SideEffect::EnqueueCompletion>) {
                // The card is judged as it stands when the effect runs: one that has gone, or
                // whose flare is suppressed without a clean end that earns a completion, queues
                // nothing.
                const StoreCore::Sessions::value_type* card = store().cardEntry(payload.sessionId);
                if (!card) return;
                const SessionSnapshot& session = card->second;
                const bool earned = (session.status == AgentActivity::finishedFlare && !session.flareSuppressed) ||
                                    AppSignals::turnStartlessCleanEndEarnsCompletion(session);
                if (!earned || store().isHiddenCard(payload.sessionId, session)) return;
                store().completions().enqueueCompletion(payload.sessionId);
            } else if constexpr (std::is_same_v<Case, SideEffect::SetActiveSession>) {
                // An effect without an id skips the hidden check and can clear the active session,
                // but it too must pass the surface check below.
                if (payload.sessionId && store().isHiddenCard(*payload.sessionId)) return;
                if (store().shownAsks().mayOpenSurface(store().surfaceValue)) store().setActiveSessionId(payload.sessionId);
            } else {
                store().sniffTranscriptTailForFailure(payload.sessionId);
            }
        },
        effect.payload);
}

std::optional<std::string> StoreCore::resolvedSessionName(const std::string& sessionId) const {
    const auto found = sessionStore.find(sessionId);
    if (found == sessionStore.end()) return std::nullopt;
    const SessionSnapshot& session = found->second;
    const SessionSnapshot::ResolvedCardTitle resolved = session.resolvedCardTitle(std::nullopt);
    // The title rests on the fallback when it comes from the folder rung and the folder yields no
    // label. Without a folder the result is then none; with a folder that has no label, the
    // resolved title is still returned.
    const bool onlyTheFallback =
        resolved.rung == SessionSnapshot::SessionTitleRung::cwdLeaf && !SessionSnapshot::projectFolderLabel(session.cwd);
    if (onlyTheFallback && !session.cwd) return std::nullopt;
    return resolved.title;
}

} // namespace torvel
