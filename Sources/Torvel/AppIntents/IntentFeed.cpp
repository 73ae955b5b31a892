/*
 * Builds the intents' view of the store in two steps: feedCards picks and keys the cards, then
 * rows, counts or sessionId work from that list. An id handed out by rows is found again by
 * sessionId only if both get the same secret, since it is computed from the card's storage key and
 * not kept anywhere here.
 */
#include "Torvel/AppIntents/IntentFeed.h"

#include "Torvel/Organization/PanelAffinityPasses.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/StoreCore.h"
#include "TorvelCore/Intents/IntentAgentLabel.h"
#include "TorvelCore/Intents/IntentFeedOrder.h"
#include "TorvelCore/Intents/IntentIdentity.h"
#include "TorvelCore/Organization/Grouping/PanelGroupDerivation.h"

namespace torvel::IntentFeed {

std::vector<IntentFeedCard> feedCards(const StoreCore& store, const IntentProcessProbe& processes) {
    const std::map<std::string, std::string> keys = store.panelAffinityPasses().panelConversationKeys();
    const std::set<std::string> hidden = store.cardIdSets().hiddenSessionIds();
    const PanelGroups groups = store.panelArrangement().panelGroups(hidden);
    return IntentFeedOrder::cards(
        IntentFeedOrder::feedIds(groups), store.sessionMap(),
        [&](const std::string& id, const SessionSnapshot&) {
            // The key comes from the affinity passes if they have one, else from the arrangement,
            // else from the card itself: id "a1" with neither gets "card:a1", so no card is left
            // without a key.
            const auto found = keys.find(id);
            if (found != keys.end()) return found->second;
            return store.panelArrangement().conversationKey(id).value_or("card:" + id);
        },
        processes);
}

std::vector<Row> rows(const StoreCore& store, const std::vector<IntentFeedCard>& cards, bool showsNames,
                      const IntentStrings& strings, const Bytes& secret) {
    std::vector<Row> rows;
    rows.reserve(cards.size());
    for (const IntentFeedCard& card : cards) {
        const SessionSnapshot& session = *card.session;
        Row row;
        row.sessionId = card.id;
        row.entityID = IntentIdentity::entityID(card.storageKey, secret);
        row.state = card.state;
        row.agent = IntentAgentLabel::label(session.source, showsNames, strings);
        row.since = plateArrivalReference(session);
        // While names are not shared both fields stay empty optionals, so a reader can tell a
        // withheld name from a blank one.
        if (showsNames) {
            row.name = store.resolvedSessionName(card.id);
            row.folder = SessionSnapshot::projectFolderLabel(session.cwd);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

IntentFeedModel::Counts counts(const std::vector<IntentFeedCard>& cards) {
    IntentFeedModel::Counts tally;
    for (const IntentFeedCard& card : cards) ++tally.counter(card.state);
    return tally;
}

std::optional<std::string> sessionId(std::string_view entityID, const std::vector<IntentFeedCard>& cards,
                                     const Bytes& secret) {
    // The id is not turned back into a key; each card's id is computed afresh and compared until
    // one matches exactly.
    for (const IntentFeedCard& card : cards) {
        if (IntentIdentity::entityID(card.storageKey, secret) == entityID) return card.id;
    }
    return std::nullopt;
}

} // namespace torvel::IntentFeed
