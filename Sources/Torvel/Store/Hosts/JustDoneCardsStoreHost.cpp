/*
 * Supplies the just-done cards with what they need to know about the panel: card engagement,
 * hidden ids, the groups that can be drawn and whether a card is presented as done. Changes travel
 * the other way as a store announcement.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/Completion/JustDoneCardsHost.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/StoreCore.h"

namespace torvel {

namespace {

class JustDoneCardsStoreHost final : public StoreComponentHost<JustDoneCardsHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    CardEngagement& cardEngagement() override { return store.cardEngagement(); }
    std::set<std::string> hiddenSessionIds() override { return store.cardIdSets().hiddenSessionIds(); }
    // Lays out the store's current cards with the caller's hidden set and keeps just the groups
    // from the result. Passing the set in lets the caller use one set for the layout and its own
    // checks.
    std::vector<PanelGroup> drawableGroups(const std::set<std::string>& hidden) override {
        return store.panelArrangement().panelGroups(store.sessionMap(), hidden).groups;
    }
    bool isPresentedDone(const SessionSnapshot& session) override { return store.cardIdSets().isPresentedDone(session); }
    QObject* timerContext() override { return &store.context(); }
    void justDoneChanged() override { store.announce(StoreChange::justDone); }
};

} // namespace

std::unique_ptr<JustDoneCardsHost> makeJustDoneCardsHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<JustDoneCardsStoreHost>(store, cards);
}

} // namespace torvel
