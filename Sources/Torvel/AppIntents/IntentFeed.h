#pragma once

#include "Torvel/AppIntents/IntentStrings.h"
#include "TorvelCore/Intents/IntentFeedCard.h"
#include "TorvelCore/Intents/IntentFeedModel.h"
#include "TorvelCore/Intents/IntentProcessProbe.h"
#include "TorvelCore/Intents/IntentSessionState.h"
#include "TorvelCore/Support/Bytes.h"
#include "TorvelCore/Support/Time.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

class StoreCore;

// The one view of the cards that the intents see: the cards the panel shows, one per
// conversation, in panel order, each under an opaque id. Main thread: it reads the live store.
namespace IntentFeed {

struct Row {
    std::string sessionId;
    std::string entityID;
    IntentSessionState state = IntentSessionState::pending;
    std::string agent;
    TimePoint since{};
    // Only while names are shared.
    std::optional<std::string> name;
    std::optional<std::string> folder;

    bool operator==(const Row&) const = default;
};

std::vector<IntentFeedCard> feedCards(const StoreCore& store,
                                      const IntentProcessProbe& processes = IntentProcessProbe::system());
// One row per card; `secret` is the per-install key (Intents/IntentKeyHolder).
std::vector<Row> rows(const StoreCore& store, const std::vector<IntentFeedCard>& cards, bool showsNames,
                      const IntentStrings& strings, const Bytes& secret);
IntentFeedModel::Counts counts(const std::vector<IntentFeedCard>& cards);
// The card whose id is `entityID`, exactly; none once the conversation has left the feed.
std::optional<std::string> sessionId(std::string_view entityID, const std::vector<IntentFeedCard>& cards,
                                     const Bytes& secret);

} // namespace IntentFeed

} // namespace torvel
