#pragma once

#include "Torvel/Persistence/ModelReaders.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace torvel {

class StoreCards;

// The model backfill: a card that came without its model reads it from the agent's own files;
// it reads and writes only the cards.
class ModelBackfill {
public:
    static constexpr double modelReadRetrySeconds = 5;

    explicit ModelBackfill(StoreCards& cards) : cards(cards) {}

    void backfillModelIfNeeded(const std::string& sessionId);
    // The same of the store's own entry for the card. At a turn's end it reads even while a read
    // that found nothing waits to be tried again: the agent has just written the reply that names
    // its model.
    void backfillModelIfNeeded(const std::pair<const std::string, SessionSnapshot>& card, bool atTurnEnd = false);

    // Readers of the agents' own files, replaceable for tests.
    ModelReaders modelReaders = ModelReaders::live();
    // When a card's read that found nothing may be tried again; asked on every event of a card
    // without a model, and forgotten with the card.
    std::unordered_map<std::string, TimePoint> modelReadRetryAt;

private:
    StoreCards& cards;

    std::optional<std::string> readModelForSession(const std::string& sessionId, const SessionSnapshot& session) const;
};

} // namespace torvel
