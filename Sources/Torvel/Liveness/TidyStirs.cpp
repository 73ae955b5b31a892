/*
 * Moves a card's last stir time, either directly to a given moment or forward from what its
 * transcript shows. Returning to view and unpinning stamp the moment itself; the rollout and
 * agent-list paths let TidyClock weigh the file's evidence against the time already held. Stirs
 * recorded in the user defaults are read back by session id in the agent-list path. That path
 * edits the caller's card and does not notify the host, unlike the other stamps.
 */
#include "Torvel/Liveness/TidyStirs.h"

#include "TorvelCore/Liveness/AutoArchiveCensusStirs.h"
#include "TorvelCore/Status/Done/TidyClock.h"

#include <algorithm>
#include <utility>

namespace torvel {

void TidyStirs::stir(SessionSnapshot& card, TimePoint at) {
    card.lastStirAt = at;
    host.changed();
    // Comes after the assignment so the card handed over already carries the new time.
    AutoArchiveCensusStirs::recordIfCensusOnly(card, host.defaults());
}

void TidyStirs::noteTidyVisibility(const std::set<std::string>& hidden) {
    // The new set is stored before the early return, giving the next call its baseline. From {a,
    // b} to {b, c}, only a is stirred: b is still hidden and c has just become so.
    std::optional<std::set<std::string>> previous = std::exchange(tidyPreviousHiddenIds, hidden);
    if (!previous) return;
    std::optional<TimePoint> now;
    for (const std::string& id : *previous) {
        if (hidden.contains(id)) continue;
        SessionSnapshot* card = host.writableCard(id);
        if (!card) continue;
        // The clock is read at most once, so cards that return together share one time.
        if (!now) now = host.clock();
        stir(*card, *now);
    }
}

void TidyStirs::stampTidyStirOnUnpin(const std::string& pinKey, TimePoint now) {
    for (const auto& [id, key] : host.pinKeys()) {
        // Several cards can wear the same pin key, so the loop goes on after a match.
        if (key != pinKey) continue;
        if (SessionSnapshot* card = host.writableCard(id)) stir(*card, now);
    }
}

void TidyStirs::recordCensusStirIfCensusOnly(const std::string& sessionId) {
    if (const SessionSnapshot* card = host.card(sessionId)) {
        AutoArchiveCensusStirs::recordIfCensusOnly(*card, host.defaults());
    }
}

void TidyStirs::stampRestoredRolloutStir(const std::string& sessionId) {
    const SessionSnapshot* card = host.card(sessionId);
    if (!card || card->source == "claude" || !card->transcriptPath || card->transcriptPath->empty()) return;
    const std::optional<TimePoint> modified = host.rolloutModifiedAt(*card->transcriptPath);
    if (!modified) return;
    const std::optional<TimePoint> advanced = TidyClock::advanced(card->lastStirAt, TranscriptInteraction::Found{*modified});
    // An unchanged time returns early, so the host is not told of a change that did not happen.
    if (advanced == card->lastStirAt) return;
    host.writableCard(sessionId)->lastStirAt = advanced;
    host.changed();
}

void TidyStirs::applyTidyCensusDoor(SessionSnapshot& card, TimePoint now) {
    if (!card.claudeAgentListOnly || card.claudeAgentListBackground || !card.claudeAgentListIdentity) return;
    const std::int64_t hours = host.autoArchiveAfterHours();
    // Zero or fewer hours ends the work before any transcript is looked up.
    if (hours <= 0) return;
    const std::optional<std::string> sessionId =
        card.providerSessionId ? card.providerSessionId : card.claudeAgentListIdentity->sessionID;
    if (!sessionId || !TidyNames::isTidyTranscriptName(*sessionId)) return;

    TranscriptInteraction::Newest newest = TranscriptInteraction::Unknown{};
    const TidyCensusTranscriptSeams& seams = host.transcripts;
    if (const std::optional<std::string> path = tidyCensusDoorMemo.resolvedPath(
            card.claudeAgentListIdentity->profile, *sessionId, card.cwd, seams)) {
        // The horizon lies the archive period back: with 24 hours, exactly one day before now.
        const std::optional<TimePoint> horizon = now - std::chrono::hours(hours);
        newest = tidyCensusDoorMemo.interactions.answer(*path, seams.facts(*path), static_cast<int>(hours),
                                                         [&] { return seams.newest(*path, horizon); });
    }
    std::optional<TimePoint> base = card.lastStirAt;
    const AutoArchiveCensusStirs::Stirs remembered = AutoArchiveCensusStirs::load(host.defaults());
    if (const auto stored = remembered.find(*sessionId); stored != remembered.end()) {
        // The later time wins: a card stirred at 09:00 with a stored stir at 11:00 starts from
        // 11:00, and a card without a time takes the stored one.
        base = base ? std::max(*base, stored->second) : stored->second;
    }
    const std::optional<TimePoint> advanced = TidyClock::advanced(base, newest);
    if (advanced != card.lastStirAt) card.lastStirAt = advanced;
}

} // namespace torvel
