/*
 * Gathers what the visibility rules need to decide which cards show: pinned and hidden ids, panel
 * groups and homes, Herdr rosters and labels, Claude app state and swept sessions. It only reads,
 * and each answer comes from the component that holds it. Some answers are references into that
 * component and others are separate values, so a caller that needs a lasting snapshot must copy
 * the referenced ones.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/ClaudeApp/ClaudeStoreReads.h"
#include "Torvel/ClaudeApp/ClaudechatCards.h"
#include "Torvel/Herdr/HerdrRosters.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Liveness/StoreLiveness.h"
#include "Torvel/Liveness/SweptSessionBook.h"
#include "Torvel/Liveness/VisibilityHost.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Organization/PanelOrganization.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/StoreCore.h"

namespace torvel {

namespace {

class VisibilityStoreHost final : public StoreComponentHost<VisibilityHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    std::set<std::string> pinnedSessionIds() const override { return store.cardIdSets().pinnedSessionIds(); }
    std::set<std::string> hiddenSessionIds() const override { return store.cardIdSets().hiddenSessionIds(); }
    // The hidden ids come from the caller, not from hiddenSessionIds, so the grouping follows the
    // set passed in.
    PanelGroups panelGroups(const std::set<std::string>& hidden) const override {
        return store.panelArrangement().panelGroups(hidden);
    }
    const PanelCardHomes& cardHomes() const override { return store.panelArrangement().cardHomes(); }
    std::map<std::string, std::string> panelConversationKeys() const override {
        return store.panelAffinityPasses().panelConversationKeys();
    }
    std::map<std::string, HerdrWitnessAgent> rosterRowsBySession() const override {
        return store.livenessPieces().rosterRowsBySession();
    }
    const std::map<std::string, std::string>& sessionWorkspaceLabels() const override {
        return *store.panelOrganization().herdrWorkspaces.sessionWorkspaceLabels();
    }
    std::function<std::optional<std::string>(const std::string& label)> workspaceIdForLabel() override {
        // Without rosters the result is an empty function, which callers must test for, since
        // calling it would throw std::bad_function_call.
        if (!store.herdrWitness().herdrRosters) return nullptr;
        // Captures this and goes to the rosters afresh on each call. The function must therefore
        // not outlive the host, and the rosters must still be there when it is called.
        return [this](const std::string& label) { return store.herdrWitness().herdrRosters->workspaceRoster.workspaceID(label); };
    }
    bool claudeStoreSignedOut() const override { return store.claudeApp().storeReads().claudeStoreSignedOut; }
    const std::map<std::string, PromptKind>& claudechatKnownNotShown() const override {
        return store.claudeApp().claudechat().claudechatKnownNotShown;
    }
    std::vector<std::pair<std::string, SweptSession>> standingSweptSessions() const override {
        return store.livenessPieces().swept->standingSweptSessions();
    }
};

} // namespace

std::unique_ptr<VisibilityHost> makeVisibilityHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<VisibilityStoreHost>(store, cards);
}

} // namespace torvel
