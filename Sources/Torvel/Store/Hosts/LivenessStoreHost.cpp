/*
 * Opens the store to the liveness component, which judges whether sessions still run. It hands out
 * the neighbouring components liveness works with, such as heartbeat, archive and visibility, and
 * forwards resets, logging and saving to the store. It also answers questions about panel state
 * and the Claude census, and takes in the child process facts that liveness gathers. Sets of ids
 * come back as copies, while components and the tentative restores are live references.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/Claude/ClaudeAgentListCensus.h"
#include "Torvel/Liveness/LivenessHost.h"
#include "Torvel/Organization/PanelArrangement.h"
#include "Torvel/Organization/PanelOrganization.h"
#include "Torvel/Persistence/Restore.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/StoreServices.h"

namespace torvel {

namespace {

class LivenessStoreHost final : public StoreComponentHost<LivenessHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    const StatusEngine& engine() const override { return store.statusEngine(); }
    SessionLiveness& sessionLiveness() override { return store.services().liveness; }

    Heartbeat& heartbeat() override { return store.heartbeat(); }
    Archive& archive() override { return store.archive(); }
    ArchiveUndo& archiveUndo() override { return store.archiveUndo(); }
    Visibility& visibility() override { return store.visibility(); }
    HerdrWitness& herdrWitness() override { return store.herdrWitness(); }
    ProcessLookup& processLookup() override { return store.processLookup(); }

    void resetForProcessExit(const std::string& sessionId) override { store.resetForProcessExit(sessionId); }
    std::set<std::string> protectedAskPromptIds(const std::string& sessionId) override {
        return store.protectedAskPromptIds(sessionId);
    }
    void noteGroupCloseHostGone(const GroupCloseGuard::Host& gone) override { store.noteGroupCloseHostGone(gone); }
    void driverLog(const std::string& text, StatusDriverLogCategory category) override {
        store.driverLog(text, category);
    }
    DoneRecordLog* doneRecordLog() override { return store.doneRecordLog(); }

    std::set<std::string> hiddenSessionIds() const override { return store.cardIdSets().hiddenSessionIds(); }
    std::set<std::string> pinnedSessionIds() const override { return store.cardIdSets().pinnedSessionIds(); }
    std::map<std::string, std::string> panelPinKeys() const override {
        return store.panelArrangement().panelPinKeys();
    }
    // Nothing here pairs the two calls, so whoever holds the refresh must also release it,
    // including on early returns.
    void holdDerivedRefresh() override { store.holdDerivedRefresh(); }
    void releaseDerivedRefresh() override { store.releaseDerivedRefresh(); }
    void scheduleSave() override { store.scheduleSave(); }

    // A plain flag kept by the panel organization; reading it neither waits for discovery nor
    // starts it.
    bool launchDiscoveryLanded() const override { return store.panelOrganization().launchDiscoveryLanded; }
    bool claudeCensusFirstFlightLanded() const override { return store.claudeAgentListCards().claudeCensusFirstFlightLanded(); }
    bool claudeAgentListActive() const override { return store.claudeAgentListCards().claudeAgentListActive(); }
    bool claudeSourceIsEnabled() const override { return store.claudeAgentListCards().claudeSourceIsEnabled(); }
    // A profile that is not in the integrated set, including one never seen, gives false.
    bool claudeCensusIntegratesProfile(const std::string& profile) const override {
        return store.claudeAgentListCards().census().claudeCensusIntegratedProfiles.contains(profile);
    }
    // Searches the listed ids of each census in turn and stops at the first hit; which census held
    // the id is not reported. With one census listing s1 and another listing s2 and s3, asking for
    // s3 passes the first and returns true at the second, while s4 returns false. No census at all
    // also gives false.
    bool claudeCensusListsSession(const std::string& sessionId) const override {
        for (const auto& [censusKey, listed] : store.claudeAgentListCards().census().claudeCensusListedKeys) {
            if (listed.contains(sessionId)) return true;
        }
        return false;
    }
    // Replaces the earlier facts as a whole, so facts left out of the new value are lost and not
    // merged.
    void setClaudeChildProcessFacts(ClaudeChildProcessFacts facts) override {
        store.claudeAgentListCards().claudeChildProcessFacts = std::move(facts);
    }

    // The map itself and not a copy: an entry that liveness adds or erases here is changed for the
    // restore component too.
    std::map<std::string, TimePoint>& codexTentativeRestores() override { return store.restore().codexTentativeRestores; }
};

} // namespace

std::unique_ptr<LivenessHost> makeLivenessHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<LivenessStoreHost>(store, cards);
}

} // namespace torvel
