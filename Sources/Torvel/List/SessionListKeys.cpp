/*
 * Keeps what the list last rebuilt from and, on each take, brings in the facts as they stand and
 * reports whether any differed. The cards come first, by their revisions, then the well openings,
 * the id sets and the workspace labels, all feeding one moved flag. A difference does not end a
 * take early, since the remaining facts must still be stored for the next comparison.
 */
#include "Torvel/List/SessionListKeys.h"

#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/StoreCards.h"

#include <utility>

namespace torvel {

namespace {

// Stores the next value only when it differs and says whether it did. Callers put this call left
// of `|| moved`, because the other way round a flag already true would skip the store.
template <typename Value>
bool assignMoved(Value& held, Value next) {
    if (held == next) return false;
    held = std::move(next);
    return true;
}

SessionListView::ListCardKey cardKey(const PanelArrangement& arrangement, const SessionListReads& reads,
                                     const std::string& id, const SessionSnapshot& session) {
    SessionListView::ListCardKey key = SessionListView::ListCardKey::of(id, session);
    key.pinKey = arrangement.pinKey(id);
    key.conversationKey = arrangement.conversationKey(id);
    if (reads.subagentRailMounts) key.subagentRailMounts = reads.subagentRailMounts(session);
    if (reads.subagentWordLines) key.subagentWordLines = reads.subagentWordLines(session);
    if (reads.subagentGridWraps) key.subagentGridWraps = reads.subagentGridWraps(session);
    return key;
}

} // namespace

bool SessionListKeys::take(const StoreReads& store, const SessionListReads& reads) {
    // True on the first take and after forget(), which also rules out the short path below, so all
    // cards are walked.
    bool moved = !std::exchange(taken, true);
    const StoreCards::Sessions& sessions = store.cards.sessionMap();
    const CardRevisions& revisions = store.cards.cardRevisions();
    const auto retake = [&](Card& card, const std::string& id, const SessionSnapshot& session) {
        const std::uint64_t revision = revisions.of(id);
        if (revision == card.revision) return;
        card.revision = revision;
        moved = assignMoved(card.key, cardKey(store.arrangement, reads, id, session)) || moved;
    };
    // With the set of cards standing still, only the cards that moved since the last take are
    // taken again.
    const std::optional<std::set<std::string>> movedCards = cursor.look(revisions);
    const bool onlyMoved = !moved && movedCards;
    if (onlyMoved) {
        for (const std::string& id : *movedCards) {
            const auto held = cards.find(id);
            const auto session = sessions.find(id);
            if (held != cards.end() && session != sessions.end()) retake(held->second, id, session->second);
        }
    }
    if (!onlyMoved) {
        // Both maps are in id order: one walk finds the cards that came, went or moved.
        auto held = cards.begin();
        for (const auto& [id, session] : sessions) {
            // Held a, b, d against sessions a, c, d: b is erased, c is inserted before d, and d
            // stays.
            while (held != cards.end() && held->first < id) {
                held = cards.erase(held);
                moved = true;
            }
            if (held == cards.end() || held->first != id) {
                held = cards.emplace_hint(held, id, Card{});
                // One off the true revision, so that retake sees a difference and builds the key:
                // at revision 4 the card starts with 5, and retake sets it to 4.
                held->second.revision = revisions.of(id) + 1;
                moved = true;
            }
            retake(held->second, id, session);
            ++held;
        }
        if (held != cards.end()) {
            cards.erase(held, cards.end());
            moved = true;
        }
    }
    // The wells open and close without the card's revision.
    for (auto& [id, card] : cards) {
        if (reads.wellReveal) moved = assignMoved(card.wellReveal, reads.wellReveal(id)) || moved;
        if (reads.settledWellReveal) moved = assignMoved(card.settledWellReveal, reads.settledWellReveal(id)) || moved;
    }
    // Visibility follows the clock too, and the sealed and pending phases their graces.
    std::set<std::string> nextSealed = store.cardSets.sealedSessionIds();
    // Pending is worked out from the new sealed set, so it must come before that set is moved
    // away.
    moved = assignMoved(pending, store.cardSets.pendingSessionIds(nextSealed)) || moved;
    moved = assignMoved(sealed, std::move(nextSealed)) || moved;
    moved = assignMoved(hidden, store.cardSets.hiddenSessionIds()) || moved;
    if (store.workspaces.sessionWorkspaceLabels) {
        SharedWorkspaceLabels labels = store.workspaces.sessionWorkspaceLabels();
        moved = workspaceLabelsDiffer(workspaceLabels, labels) || moved;
        workspaceLabels = std::move(labels);
    }
    return moved;
}

// The id sets may stay: the cleared flag alone makes the next take report a move, and that take
// reads them anew.
void SessionListKeys::forget() {
    cards.clear();
    cursor.forget();
    taken = false;
}

} // namespace torvel
