#include "Torvel/List/SessionListKeys.h"

#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Store/AppState.h"

#include <utility>

namespace torvel {

namespace {

template <typename Value>
bool assignMoved(Value& held, Value next) {
    if (held == next) return false;
    held = std::move(next);
    return true;
}

SessionListView::ListCardKey cardKey(const AppState& store, const SessionListReads& reads, const std::string& id,
                                     const SessionSnapshot& session) {
    SessionListView::ListCardKey key = SessionListView::ListCardKey::of(id, session);
    key.pinKey = store.arrangement().pinKey(id);
    key.conversationKey = store.arrangement().conversationKey(id);
    if (reads.subagentRailMounts) key.subagentRailMounts = reads.subagentRailMounts(session);
    if (reads.subagentWordLines) key.subagentWordLines = reads.subagentWordLines(session);
    return key;
}

} // namespace

bool SessionListKeys::take(const AppState& store, const SessionListReads& reads) {
    bool moved = !std::exchange(taken, true);
    const AppState::Sessions& sessions = store.sessionMap();
    // Both maps are in id order: one walk finds the cards that came, went or moved.
    auto held = cards.begin();
    for (const auto& [id, session] : sessions) {
        while (held != cards.end() && held->first < id) {
            held = cards.erase(held);
            moved = true;
        }
        if (held == cards.end() || held->first != id) {
            held = cards.emplace_hint(held, id, Card{});
            held->second.revision = store.cardRevision(id) + 1;
            moved = true;
        }
        Card& card = held->second;
        if (const std::uint64_t revision = store.cardRevision(id); revision != card.revision) {
            card.revision = revision;
            moved = assignMoved(card.key, cardKey(store, reads, id, session)) || moved;
        }
        // The wells open and close without the card's revision.
        if (reads.wellReveal) moved = assignMoved(card.wellReveal, reads.wellReveal(id)) || moved;
        if (reads.settledWellReveal) moved = assignMoved(card.settledWellReveal, reads.settledWellReveal(id)) || moved;
        ++held;
    }
    if (held != cards.end()) {
        cards.erase(held, cards.end());
        moved = true;
    }
    // Visibility follows the clock too, and the sealed and pending phases their graces.
    std::set<std::string> nextSealed = store.sealedSessionIds();
    moved = assignMoved(pending, store.pendingSessionIds(nextSealed)) || moved;
    moved = assignMoved(sealed, std::move(nextSealed)) || moved;
    moved = assignMoved(hidden, store.hiddenSessionIds()) || moved;
    if (store.herdrWorkspaces.sessionWorkspaceLabels) {
        moved = assignMoved(workspaceLabels, store.herdrWorkspaces.sessionWorkspaceLabels()) || moved;
    }
    return moved;
}

void SessionListKeys::forget() {
    cards.clear();
    taken = false;
}

} // namespace torvel
