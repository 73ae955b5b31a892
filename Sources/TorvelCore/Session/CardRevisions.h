#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

namespace torvel {

// A number per card that moves whenever the card may have changed, so a view of one card redraws
// only when its own card moved. A write to one card moves that card's number, as does a card that
// came; a write that may have touched any card (the set of cards among them) moves every number at
// once. Main thread only.
//
// A number moves when a card is handed out for writing, before the write. Until the writer is
// through (`settle`), such a card is in flight: it may still change under the number it has, so a
// reader asks it again at every look, and `settle` moves its number once more for those that
// looked while it was in flight.
class CardRevisions {
public:
    // How many of the latest one-card moves are remembered by name.
    static constexpr std::size_t recentCapacity = 64;

    std::uint64_t of(const std::string& sessionId) const {
        const auto found = perCard.find(sessionId);
        return found == perCard.end() || found->second < everyCard ? everyCard : found->second;
    }
    // Moves with every move of any number: a reader that saw it unchanged saw no card change.
    std::uint64_t latest() const { return latestValue; }
    void bump(const std::string& sessionId) {
        move(sessionId);
        if (!everyInFlight) inFlight.insert(sessionId);
    }
    // A new card: its number moves as a write's does, and the set of cards has changed.
    void came(const std::string& sessionId) {
        bump(sessionId);
        lastCame = latestValue;
    }
    void bumpAll() {
        moveAll();
        everyInFlight = true;
        inFlight.clear();
    }
    // Every writer handed a card is through.
    void settle() {
        if (everyInFlight) {
            moveAll();
        } else {
            for (const std::string& sessionId : inFlight) move(sessionId);
        }
        everyInFlight = false;
        inFlight.clear();
    }
    // The cards handed out for writing since the last settle; every card when `everyCardInFlight`.
    const std::set<std::string>& cardsInFlight() const { return inFlight; }
    bool everyCardInFlight() const { return everyInFlight; }

    // Hands `moved` the id of every card whose number moved after `since` (an id may come more than
    // once) and says true; says false and hands nothing when that is not known, as when every card
    // moved or more cards moved than are remembered, and unless `withNewCards`, when a card came.
    // Without `withNewCards`, the set of cards stood still in the first case.
    template <typename Moved>
    bool eachMovedSince(std::uint64_t since, Moved&& moved, bool withNewCards = false) const {
        if (since < recentFloor || since > latestValue) return false;
        if (!withNewCards && lastCame > since) return false;
        // The remembered moves are numbered one after another, so those after `since` are found by
        // their numbers: every reader looks on every event, and most find one or two.
        for (std::uint64_t revision = since + 1; revision <= latestValue; ++revision) moved(recentAt(revision));
        return true;
    }

private:
    void move(const std::string& sessionId) {
        perCard.insert_or_assign(sessionId, ++latestValue);
        // The slot's text keeps its room, so a remembered move copies the id without a new block.
        recentIds[latestValue % recentCapacity] = sessionId;
        if (latestValue - recentFloor > recentCapacity) recentFloor = latestValue - recentCapacity;
    }
    const std::string& recentAt(std::uint64_t revision) const { return recentIds[revision % recentCapacity]; }
    void moveAll() {
        everyCard = ++latestValue;
        // Every number now reads `everyCard`, so the per-card ones are no longer needed.
        perCard.clear();
        recentFloor = everyCard;
    }

    std::unordered_map<std::string, std::uint64_t> perCard;
    // The card of every one-card move after `recentFloor` (at most `recentCapacity` of them, each
    // move numbered one past the one before it), in the slot its number names.
    std::array<std::string, recentCapacity> recentIds;
    std::uint64_t recentFloor = 0;
    std::uint64_t everyCard = 0;
    std::uint64_t latestValue = 0;
    std::uint64_t lastCame = 0;
    std::set<std::string> inFlight;
    bool everyInFlight = false;
};

} // namespace torvel
