#pragma once

#include "Torvel/AppIntents/AgentSessionEntity.h"
#include "Torvel/AppIntents/AppIntentsHost.h"
#include "Torvel/AppIntents/IntentAnswerError.h"
#include "Torvel/AppIntents/IntentJumpDoor.h"
#include "Torvel/AppIntents/IntentKeyHolder.h"
#include "TorvelCore/Intents/IntentCountsAnswer.h"
#include "TorvelCore/Intents/IntentSessionState.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace torvel {

// What the intents do, whoever asks (the D-Bus service, `Torvel intents`): each reads the store
// the host hands out, the feed and the names setting afresh, in the system's language, and
// answers once through its callback on the main thread.
class IntentRuns {
public:
    template <typename Value>
    using Answer = std::variant<Value, IntentAnswerError>;
    using Entities = std::vector<AgentSessionEntity>;

    IntentRuns(AppIntentsHost& host, IntentKeyHolder& keys, IntentJumpDoor::Services door = {});

    static constexpr std::string_view showsNamesKey = "appIntentsShowsNames";

    void counts(IntentSessionState state, std::function<void(Answer<IntentCountsAnswer>)> done);
    // The feed's sessions; with needsYou asked, the rung reminders too.
    void sessions(std::optional<IntentSessionState> state, std::function<void(Answer<Entities>)> done);
    // One entity per id, in the order given; an id no card has is the ended placeholder.
    void entities(const std::vector<std::string>& ids, std::function<void(Answer<Entities>)> done);
    void suggestedEntities(std::function<void(Answer<Entities>)> done);
    void goTo(const std::string& entityID, std::function<void(std::optional<IntentAnswerError>)> done);
    // A sentence to say, or none after going to a session.
    void goToNextNeedsYou(std::function<void(Answer<std::optional<std::string>>)> done);

private:
    // The store, or the not-ready answer.
    void withStore(std::function<void(AppState& store)> work, std::function<void(IntentAnswerError)> failed);
    // The feed's rows, with the key read only when there is a card.
    void withRows(AppState& store, std::function<void(std::vector<IntentFeed::Row>)> done);

    AppIntentsHost& host;
    IntentKeyHolder& keys;
    IntentJumpDoor::Services door;
};

} // namespace torvel
