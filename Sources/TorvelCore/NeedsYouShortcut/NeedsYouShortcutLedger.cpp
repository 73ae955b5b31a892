/*
 * Follows needs-you tokens from first sight to a settled state. observe enters new tokens and
 * returns the cards that have a waiting one; confirm then settles the waiting tokens of the cards
 * it is told about as notified, pending or held; takePending later settles what was left pending.
 * The entries map and the order list must name the same tokens, so tokens are added and dropped
 * only through enter and remove. A notified or held token starts nothing again for as long as its
 * entry lasts.
 */
#include "TorvelCore/NeedsYouShortcut/NeedsYouShortcutLedger.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace torvel {

namespace {

constexpr std::string_view barePrefix = "bare:";
constexpr std::string_view failurePrefix = "failure:";

// Tokens that stand for the needs-you state itself rather than for one ask; they end with it.
constexpr std::array<std::string_view, 7> syntheticPrefixes{
    "legacy:", "notification:", "elicitation:", "witness:", "child-task:", "claudechat-store:", "bare:",
};

// The failure prefix is not in the list, so a failure token outlives the needs-you state, and the
// same seal coming back finds its settled entry.
bool isSynthetic(std::string_view token) {
    return std::any_of(syntheticPrefixes.begin(), syntheticPrefixes.end(),
                       [&](std::string_view prefix) { return token.starts_with(prefix); });
}

bool holdsToken(const NeedsYouCard& card, const std::string& token) {
    const std::vector<std::string> tokens = card.tokens();
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

} // namespace

std::optional<NeedsYouShortcutLedger::State> NeedsYouShortcutLedger::state(const std::string& token) const {
    const auto found = entries.find(token);
    if (found == entries.end()) return std::nullopt;
    return found->second.state;
}

void NeedsYouShortcutLedger::markStanding(const std::string& card) {
    standingOnce.insert(card);
    ++markCount;
}

void NeedsYouShortcutLedger::markStandingUntilNeedsYou(const std::string& card) {
    standingUntilNeedsYou.insert(card);
    ++markCount;
}

void NeedsYouShortcutLedger::clearStanding(const std::string& card) {
    standingUntilNeedsYou.erase(card);
    ++markCount;
}

void NeedsYouShortcutLedger::alias(const std::string& newToken, const std::string& olderToken) {
    aliases[newToken] = olderToken;
    ++markCount;
}

std::set<std::string> NeedsYouShortcutLedger::observe(const std::vector<NeedsYouCard>& cards, bool seeding) {
    std::set<std::string> waitingCards;
    std::set<std::string> needingNow;
    for (const NeedsYouCard& card : cards) {
        // Recorded before the needsYou check, so a card first seen idle is no longer new when a
        // failure is pinned to it later, and that failure can wait.
        const bool firstSight = seenCards.insert(card.key).second;
        if (!card.needsYou) continue;
        needingNow.insert(card.key);
        // inNeedsYou still holds the previous observe's cards here. A second prompt that joins a
        // card already needing the user is therefore held: the user was already called to that
        // card.
        const bool quiet = inNeedsYou.contains(card.key) || seeding || standingOnce.contains(card.key) ||
                           standingUntilNeedsYou.contains(card.key);
        for (const std::string& token : card.tokens()) {
            if (auto known = entries.find(token); known != entries.end()) {
                // The token keeps its state when it turns up on another card; only the owner
                // changes, which confirm compares with the card's key.
                known->second.card = card.key;
            } else {
                std::optional<State> continued;
                if (const auto aliased = aliases.find(token); aliased != aliases.end()) {
                    const std::string older = aliased->second;
                    // An alias is used up at the token's first sight, even when the older token
                    // has no entry; the usual rules then decide.
                    aliases.erase(aliased);
                    if (const auto olderEntry = entries.find(older); olderEntry != entries.end()) {
                        continued = olderEntry->second.state;
                    }
                }
                // A continued state wins over every reason to hold. If the older token was
                // notified, the new one enters as notified; if it was waiting, the new one waits
                // even on a quiet card.
                State fresh = State::waiting;
                if (continued) {
                    fresh = *continued;
                } else if (quiet || token.starts_with(barePrefix)) {
                    fresh = State::held;
                } else if (token.starts_with(failurePrefix) && firstSight) {
                    // A failure already pinned when the card is first seen predates this run.
                    fresh = State::held;
                }
                enter(token, card.key, fresh);
            }
            if (entries.at(token).state == State::waiting) waitingCards.insert(card.key);
        }
        // Erased only after the loop, so that every token the card brings in this pass is held by
        // the mark.
        standingUntilNeedsYou.erase(card.key);
    }

    // A card that left the list counts as ended too, since needingNow lacks it. Its prompt and
    // failure tokens stay behind, so only synthetic ones can count as new the next time.
    for (const std::string& key : inNeedsYou) {
        if (needingNow.contains(key)) continue;
        // Collected first, because remove erases from the map being walked.
        std::vector<std::string> ended;
        for (const auto& [token, entry] : entries) {
            if (entry.card == key && isSynthetic(token)) ended.push_back(token);
        }
        for (const std::string& token : ended) remove(token);
    }

    // Replaced only now: the checks above need the previous set to tell new needs from continuing
    // ones.
    inNeedsYou = std::move(needingNow);
    standingOnce.clear();

    std::set<std::string> open;
    for (const NeedsYouCard& card : cards) {
        if (!card.needsYou) continue;
        for (std::string& token : card.tokens()) open.insert(std::move(token));
    }
    trim(open);
    return waitingCards;
}

std::vector<std::string> NeedsYouShortcutLedger::confirm(const std::set<std::string>& reported,
                                                         const std::vector<NeedsYouCard>& cards, bool allowed,
                                                         bool runInFlight) {
    // Not being allowed outweighs a run in flight: the tokens are then held and will not run after
    // it. When allowed, they become pending during a run and notified otherwise.
    const State settled = !allowed ? State::held : runInFlight ? State::pending : State::notified;
    std::vector<std::string> runNow;
    for (const NeedsYouCard& card : cards) {
        if (!card.needsYou || !reported.contains(card.key)) continue;
        bool settledAny = false;
        for (const std::string& token : card.tokens()) {
            const auto found = entries.find(token);
            if (found == entries.end() || found->second.card != card.key || found->second.state != State::waiting) {
                continue;
            }
            found->second.state = settled;
            settledAny = true;
        }
        // Pending cards are not returned here; takePending hands them out once the run is over.
        if (settledAny && settled == State::notified) runNow.push_back(card.key);
    }

    if (!reported.empty()) {
        // A reported occasion that is gone by now must not start the action later.
        const auto snapshot = entries;
        // The loop walks a copy, since remove erases from entries while the token reference must
        // stay valid through both of its erasures.
        for (const auto& item : snapshot) {
            const std::string& token = item.first;
            const auto& entry = item.second;
            if (entry.state != State::waiting || !reported.contains(entry.card)) continue;
            const bool stillOpen = std::any_of(cards.begin(), cards.end(), [&](const NeedsYouCard& card) {
                return card.key == entry.card && card.needsYou && holdsToken(card, token);
            });
            if (!stillOpen) remove(token);
        }
    }

    std::sort(runNow.begin(), runNow.end());
    return runNow;
}

// The state changes at the first card that holds the token, so the same token on a later card does
// not start a second run.
std::vector<std::string> NeedsYouShortcutLedger::takePending(const std::vector<NeedsYouCard>& cards, bool allowed) {
    const State settled = allowed ? State::notified : State::held;
    std::set<std::string> runNext;
    for (const NeedsYouCard& card : cards) {
        if (!card.needsYou) continue;
        for (const std::string& token : card.tokens()) {
            const auto found = entries.find(token);
            if (found == entries.end() || found->second.state != State::pending) continue;
            found->second.state = settled;
            if (allowed) runNext.insert(card.key);
        }
    }

    std::vector<std::string> stillPending;
    for (const auto& [token, entry] : entries) {
        if (entry.state == State::pending) stillPending.push_back(token);
    }
    // What is still pending belongs to no card that needs the user now. Dropping it leaves no
    // pending token behind after this call.
    for (const std::string& token : stillPending) remove(token);

    return {runNext.begin(), runNext.end()};
}

void NeedsYouShortcutLedger::enter(const std::string& token, const std::string& card, State state) {
    entries[token] = Entry{card, state};
    // observe calls this only for a token without an entry; a known one would be listed twice in
    // order.
    order.push_back(token);
}

void NeedsYouShortcutLedger::remove(const std::string& token) {
    entries.erase(token);
    std::erase(order, token);
}

void NeedsYouShortcutLedger::trim(const std::set<std::string>& open) {
    if (entries.size() <= capacity) return;
    // A copy, because remove edits order during the walk. With 260 entries whose oldest three are
    // open, the next four that are not open go. If open tokens alone exceed the capacity, the
    // ledger stays above it.
    const std::vector<std::string> oldestFirst = order;
    for (const std::string& token : oldestFirst) {
        if (entries.size() <= capacity) break;
        if (!open.contains(token)) remove(token);
    }
}

} // namespace torvel
