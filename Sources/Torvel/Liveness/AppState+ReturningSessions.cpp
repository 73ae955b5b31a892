/*
 * Stamps a returning Claude card with the time of its return and the date of the newest real
 * interaction in its transcript. A memo held in `storeLiveness` answers for the path, and is
 * handed a transcript read to call; the card is then changed in place and the sessions topic
 * touched last.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Liveness/LivenessSettings.h"
#include "TorvelCore/Liveness/TranscriptFacts.h"

namespace torvel {

void AppStateLiveness::stampReturningEvidence(const std::string& sessionId, const std::optional<std::string>& transcriptPath) {
    const auto card = store().sessionStore.find(sessionId);
    if (card == store().sessionStore.end() || card->second.source != "claude") return;
    // A path passed by the caller wins unless it is empty; then the card's own is used.
    const std::optional<std::string> path =
        transcriptPath && !transcriptPath->empty() ? transcriptPath : card->second.transcriptPath;
    if (!path || path->empty()) return;

    const TimePoint at = store().now();
    const int hours = static_cast<int>(LivenessSettings::integer("returnWindowHours", 168));
    // With 168 hours the horizon lies seven days before `at`; below 1 hour there is none.
    const std::optional<TimePoint> horizon =
        hours >= 1 ? std::optional<TimePoint>(at - std::chrono::hours(hours)) : std::nullopt;
    // The path in question is kept even when no card carries it, so the prune cannot drop its
    // entry just before it is asked for.
    std::set<std::string> keeping{*path};
    for (const auto& [id, session] : store().sessionStore) {
        if (session.transcriptPath) keeping.insert(*session.transcriptPath);
    }
    ReturningInteractionMemo& memo = storeLiveness->returningInteractionMemo;
    memo.prune(keeping);
    const TranscriptInteraction::Newest newest =
        memo.answer(*path, TranscriptEvidence::transcriptFacts(*path), hours,
                    [&] { return TranscriptEvidence::readNewestRealInteraction(*path, horizon); });

    SessionSnapshot& stamped = card->second;
    stamped.reappearedAt = at;
    // Any other answer leaves this empty, which also clears an earlier date on the card.
    std::optional<TimePoint> interaction;
    if (const auto* found = std::get_if<TranscriptInteraction::Found>(&newest)) interaction = found->date;
    if (const auto* older = std::get_if<TranscriptInteraction::OlderThan>(&newest)) interaction = older->date;
    stamped.lastRealInteractionAt = interaction;
    // The card's age in its bucket runs from the last real interaction, never from its return.
    if (interaction && *interaction < stamped.enteredBucketAt) stamped.enteredBucketAt = *interaction;
    store().touch(AppState::touchedSessions);
}

} // namespace torvel
