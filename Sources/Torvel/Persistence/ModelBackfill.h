#pragma once

#include "Torvel/Persistence/ModelReaders.h"
#include "Torvel/Persistence/ModelSource.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace torvel {

class StoreCards;

// The model backfill: a card that came without its model reads it from the agent's own files, and
// at each turn's end its model follows the session's own files; it reads and writes only the cards.
class ModelBackfill {
public:
    static constexpr double modelReadRetrySeconds = 5;

    explicit ModelBackfill(StoreCards& cards) : cards(cards) {}

    void backfillModelIfNeeded(const std::string& sessionId);
    // The same of the store's own entry for the card. At a turn's end it reads even while a read
    // that found nothing waits to be tried again, and a card that has a model reads it again from
    // the session's own files: the agent has just written the turn, which names the model it used.
    void backfillModelIfNeeded(const std::pair<const std::string, SessionSnapshot>& card, bool atTurnEnd = false);

    // Whether the event ended its card's turn and named no model itself. What a hook names is the
    // agent's own word, so the files are read again only after an event that names none.
    static bool endsTurnWithoutModel(const HookEvent& event, const SessionSnapshot& card);

    // Readers of the agents' own files, replaceable for tests.
    ModelReaders modelReaders = ModelReaders::live();
    // When a card's read that found nothing may be tried again; asked on every event of a card
    // without a model, and forgotten with the card.
    std::unordered_map<std::string, TimePoint> modelReadRetryAt;

private:
    StoreCards& cards;

    // Where the card's model is read, in the order asked. An agent whose files name the model gets
    // its rows here, each a session file or a folder guess.
    std::vector<ModelSource> modelSources(const std::string& sessionId, const SessionSnapshot& session) const;
};

} // namespace torvel
