/*
 * Tells whether a quiet working card has finished its turn, from a finish time supplied by the
 * caller's callback or from silence alone. The card tests and the quiet time come first, so the
 * callback runs only for cards that pass them and have moved since their stored entry. Pruning
 * against the current cards keeps the map from growing.
 */
#include "TorvelCore/Liveness/NativeAppTurnEndMemo.h"

#include <algorithm>

namespace torvel {

void NativeAppTurnEndMemo::prune(const std::map<std::string, SessionSnapshot>& cards) {
    std::erase_if(entriesValue, [&](const auto& entry) { return !cards.contains(entry.first); });
}

std::optional<NativeAppTurnEndReading> NativeAppTurnEndMemo::reading(const std::string& sessionId,
                                                                     const SessionSnapshot& card, bool monitored,
                                                                     TimePoint now, const FinishedTurn& finishedTurn) {
    if (!monitored || !card.isNativeAppMode() || card.status != AgentActivity::working || card.currentTool ||
        card.toolDescription || card.source == "claude") {
        return std::nullopt;
    }
    const double quiet = secondsBetween(card.lastActivity, now);
    if (quiet < readAfterSeconds) return std::nullopt;
    std::optional<TimePoint> finishedAt;
    if (const auto found = entriesValue.find(sessionId);
        found != entriesValue.end() && found->second.lastActivity == card.lastActivity) {
        finishedAt = found->second.finishedAt;
    } else {
        finishedAt = finishedTurn(sessionId, card);
        // An empty answer is stored too, so the callback is not asked again until the last
        // activity changes.
        entriesValue[sessionId] = {card.lastActivity, finishedAt};
    }
    // With activity at 10.4 s and a finish stamped 10 s, 10 is past 9.4 and counts; a finish at 8
    // s belongs to an earlier turn.
    if (finishedAt && *finishedAt >= addingSeconds(card.lastActivity, -markerSlackSeconds)) {
        return NativeAppTurnEndReading::marker;
    }
    if (quiet > silenceSeconds) return NativeAppTurnEndReading::silence;
    return std::nullopt;
}

} // namespace torvel
