#pragma once

#include "TorvelCore/Intents/IntentFeedCard.h"
#include "TorvelCore/Intents/IntentProcessProbe.h"
#include "TorvelCore/Organization/Grouping/PanelGroups.h"
#include "TorvelCore/Session/SessionSnapshot.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Which cards the intents see and in which order: the panel's, one card per conversation.
namespace torvel::IntentFeedOrder {

// The needs-you plate, then every group in panel order.
std::vector<std::string> feedIds(const PanelGroups& groups);

// Whether a card still stands for a running conversation, when two cards share one.
bool isLive(const SessionSnapshot& session, const IntentProcessProbe& processes);

// The feed's cards over the candidate ids, in their order: ids without a session or a feed state
// are skipped, and of two cards of one conversation only one stays (the earlier, unless only the
// later is live), in its own place. `storageKey` names a card's conversation.
using StorageKey = std::function<std::string(const std::string& id, const SessionSnapshot& session)>;
std::vector<IntentFeedCard> cards(const std::vector<std::string>& candidateIds,
                                  const std::map<std::string, SessionSnapshot>& sessions, const StorageKey& storageKey,
                                  const IntentProcessProbe& processes);

} // namespace torvel::IntentFeedOrder
