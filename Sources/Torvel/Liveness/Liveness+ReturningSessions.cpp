/*
 * Stamps a returning Claude card with the time it came back and with the last real interaction in
 * its transcript, asking a memo for that answer and handing it the read to run.
 */
#include "Torvel/Liveness/Liveness.h"

#include "Torvel/Liveness/LivenessHost.h"
#include "Torvel/Liveness/LivenessSettings.h"
#include "Torvel/Store/StoreCards.h"
#include "TorvelCore/Liveness/TranscriptFacts.h"

#include <set>

namespace torvel {

void Liveness::stampReturningEvidence(const std::string& sessionId, const std::optional<std::string>& transcriptPath) {
    StoreCards& cards = host.cards();
    const SessionSnapshot* card = cards.card(sessionId);
    if (!card || card->source != "claude") return;
    const std::optional<std::string> path =
        transcriptPath && !transcriptPath->empty() ? transcriptPath : card->transcriptPath;
    if (!path || path->empty()) return;

    const TimePoint at = cards.now();
    const int hours = static_cast<int>(LivenessSettings::integer("returnWindowHours", 168));
    // A window below one hour gives no horizon, so the read gets no time limit; 168 hours puts the
    // horizon seven days before now.
    const std::optional<TimePoint> horizon =
        hours >= 1 ? std::optional<TimePoint>(at - std::chrono::hours(hours)) : std::nullopt;
    // Starts with the path being asked about, since it may come from the caller and stand on no
    // card yet; pruning by the cards alone would leave it out.
    std::set<std::string> keeping{*path};
    for (const auto& [id, session] : cards.sessionMap()) {
        if (session.transcriptPath) keeping.insert(*session.transcriptPath);
    }
    ReturningInteractionMemo& memo = live.returningInteractionMemo;
    memo.prune(keeping);
    const TranscriptInteraction::Newest newest =
        memo.answer(*path, TranscriptEvidence::transcriptFacts(*path), hours,
                    [&] { return TranscriptEvidence::readNewestRealInteraction(*path, horizon); });

    SessionSnapshot& stamped = *cards.writableSession(sessionId);
    stamped.reappearedAt = at;
    std::optional<TimePoint> interaction;
    if (const auto* found = std::get_if<TranscriptInteraction::Found>(&newest)) interaction = found->date;
    if (const auto* older = std::get_if<TranscriptInteraction::OlderThan>(&newest)) interaction = older->date;
    // An answer of neither kind leaves this empty, and the empty value replaces whatever time the
    // card held before.
    stamped.lastRealInteractionAt = interaction;
    // The card's age in its bucket runs from the last real interaction, never from its return.
    if (interaction && *interaction < stamped.enteredBucketAt) stamped.enteredBucketAt = *interaction;
    cards.touchSessions();
}

} // namespace torvel
