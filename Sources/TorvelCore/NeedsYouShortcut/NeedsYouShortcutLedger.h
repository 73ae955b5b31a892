#pragma once

#include "TorvelCore/NeedsYouShortcut/NeedsYouCard.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace torvel {

// Decides when the user's needs-you shortcut runs: every needs-you occasion (a token) starts
// it at most once; occasions already there at start or marked standing never start it; those
// reported while a run is in flight run after it. No clock and no I/O: the store drives it.
class NeedsYouShortcutLedger {
public:
    enum class State {
        waiting,   // seen, not yet reported
        pending,   // reported while a run was in flight
        notified,  // the action was started for its card
        held,      // never to be reported
    };

    // Entries above this are trimmed, oldest first, sparing the tokens of cards needing the user.
    static constexpr std::size_t capacity = 256;

    std::size_t count() const { return entries.size(); }
    // Moves with every standing mark, lifted mark and alias: an `observe` over the same cards
    // with it unchanged reports what the last one did.
    std::uint64_t marks() const { return markCount; }
    std::optional<State> state(const std::string& token) const;

    // Holds the card's new tokens at the next `observe` only.
    void markStanding(const std::string& card);
    // Holds the card's new tokens until an `observe` in which the card needs the user.
    void markStandingUntilNeedsYou(const std::string& card);
    // Lifts the mark of `markStandingUntilNeedsYou` only.
    void clearStanding(const std::string& card);

    // When `newToken` is first seen it takes `olderToken`'s state, as the same occasion.
    void alias(const std::string& newToken, const std::string& olderToken);

    // The keys of cards with a token still waiting to be reported. `seeding` holds every new
    // token, while the saved cards are being restored.
    std::set<std::string> observe(const std::vector<NeedsYouCard>& cards, bool seeding);

    // Settles the waiting tokens of the reported cards that still need the user; the cards to
    // run the action for now, sorted.
    std::vector<std::string> confirm(const std::set<std::string>& reported, const std::vector<NeedsYouCard>& cards,
                                     bool allowed, bool runInFlight);

    // After a run: the cards whose pending tokens run next, sorted and each once.
    std::vector<std::string> takePending(const std::vector<NeedsYouCard>& cards, bool allowed);

private:
    struct Entry {
        std::string card;
        State state = State::waiting;
    };

    void enter(const std::string& token, const std::string& card, State state);
    void remove(const std::string& token);
    void trim(const std::set<std::string>& open);

    std::unordered_map<std::string, Entry> entries;
    std::vector<std::string> order;  // oldest first
    std::set<std::string> seenCards;  // never shrinks
    std::set<std::string> inNeedsYou;  // as of the last `observe`
    std::set<std::string> standingOnce;
    std::set<std::string> standingUntilNeedsYou;
    std::unordered_map<std::string, std::string> aliases;  // new token -> the older token it continues
    std::uint64_t markCount = 0;
};

} // namespace torvel
