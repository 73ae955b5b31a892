/*
 * Supplies discovery with its access to the store in three layers. The main host serves the
 * component itself and creates two narrower hosts on request: one for merging discovered records
 * into cards, one for the Cowork placeholder. The merge host mostly forwards to the component that
 * owns each decision, such as follow-ups, child folding, liveness or restore, and adds the process
 * checks and the Codex ancestry of the current merge. The Cowork host sends its records back
 * through discovery's own integration call. All of them borrow the store, so none may outlive it.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Claude/ClaudeAgentListLinks.h"
#include "Torvel/Claude/ClaudeChildTasks.h"
#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/ClaudeApp/ClaudeStoreReads.h"
#include "Torvel/ClaudeApp/CoworkCards.h"
#include "Torvel/Codex/CodexExecChildren.h"
#include "Torvel/Codex/CodexSubsessionRouting.h"
#include "Torvel/Discovery/Discovery.h"
#include "Torvel/Discovery/DiscoveryComponentHost.h"
#include "Torvel/Discovery/DiscoveryFinders.h"
#include "Torvel/Discovery/DiscoveryFollowUps.h"
#include "Torvel/Liveness/Liveness.h"
#include "Torvel/Organization/PanelAffinityPasses.h"
#include "Torvel/Persistence/ProviderTitles.h"
#include "Torvel/Persistence/Restore.h"
#include "Torvel/Persistence/SubagentFolding.h"
#include "Torvel/Process/ProcessQueries.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/Hosts/StoreSubagentFoldingHost.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Transcripts/TranscriptTailer.h"
#include "Torvel/Usage/UsageUpkeep.h"

#include <csignal>

namespace torvel {

namespace {

// The store as the merge sees it.
class StoreMergeHost final : public DiscoveryMergeHost {
public:
    // The folding host is built on the same store, so routing decisions and direct card writes
    // work on the same cards.
    StoreMergeHost(StoreCore& store, const CodexAncestry& ancestry) : store(store), folding(store), ancestry(ancestry) {}

    // This is the store's own map and not a copy, so a caller walking it must allow for cards
    // being changed or removed by its other calls.
    const std::map<std::string, SessionSnapshot>& sessions() const override { return store.sessionMap(); }
    void storeSession(const std::string& sessionId, SessionSnapshot session) override {
        store.putSession(sessionId, std::move(session));
    }
    // The `torvel::` prefix is needed: without it the name would resolve to this method and the
    // call would recurse without end.
    bool isLiveProcess(const ProcessIdentity& identity) const override { return torvel::isLiveProcess(identity); }
    // Signal 0 delivers nothing and just tests whether the pid can be signalled. The `pid > 0`
    // guard matters because kill() reads 0 as the caller's own process group and negative values
    // as groups or broadcasts. For example, pid 0 would otherwise succeed and look like a running
    // session.
    bool processExists(std::int32_t pid) const override { return pid > 0 && ::kill(pid, 0) == 0; }
    std::optional<TimePoint> processStartTime(std::int32_t pid) const override { return getProcessStartTime(pid); }
    bool discoveredIsCodexApp(std::int32_t pid, const std::string& sessionId) const override {
        return store.discoveryFollowUps().discoveredIsCodexApp(pid, sessionId);
    }
    bool stampCodexAppBundleFromOwningProcess(const std::string& sessionId,
                                              const std::optional<ProcessIdentity>& owningProcess) override {
        return store.discoveryFollowUps().stampCodexAppBundleFromOwningProcess(sessionId, owningProcess);
    }
    // Works on the snapshot it is given and not on a session id, so a card can be stamped before
    // storeSession() puts it in the store. The variant above takes the id and goes through the
    // follow-ups instead.
    void stampCodexAppBundleOnNewCard(SessionSnapshot& on) const override {
        store.restore().stampCodexAppBundleFromOwningProcess(on);
    }
    bool codexArchiveHoldsBack(const DiscoveredSession& record, const std::set<std::string>& rootsAtWork) override {
        return store.discoveryFollowUps().codexArchiveHoldsBack(record, rootsAtWork);
    }
    bool codexExecDiscoveredChildFolds(const DiscoveredSession& record) override {
        return store.codexExecChildren().codexExecDiscoveredChildFolds(record);
    }
    // Decided by the session id alone; the rest of the record plays no part.
    bool sweptSessionStaysAway(const DiscoveredSession& record) override {
        return store.services().liveness.sweptSessionRecordStands(record.sessionId);
    }
    std::optional<std::string> claudeAgentListDiscoveredKey(const DiscoveredSession& record) const override {
        return store.claudeAgentListLinks().claudeAgentListDiscoveredKey(record);
    }
    bool claudeDiscoveredChildFolds(const DiscoveredSession& record) override {
        return store.claudeChildTasks().claudeDiscoveredChildFolds(record);
    }
    bool routeDiscoveredSubsessionIfNeeded(const DiscoveredSession& record) override {
        return CodexSubsessionRouting::routeDiscoveredSubsessionIfNeeded(folding, record, ancestry);
    }
    // The lookup takes a memo while the shared ancestry is const, so it works on a local copy.
    // Whatever is written to the memo is gone after the call and cannot affect later routing in
    // the same merge.
    std::optional<std::string> codexFoldTarget(const std::string& parentThreadId) override {
        CodexAncestry memo = ancestry;
        return CodexSubsessionRouting::codexFoldTarget(folding, parentThreadId, {}, memo);
    }
    std::optional<std::string> findSessionId(const std::string& providerSessionId) override {
        return store.findSessionId(providerSessionId);
    }
    void applyTurnStart(const std::string& sessionId) override { store.applyTurnStart(sessionId, true); }
    // Both passes have to run, so the Codex result is taken first and the Cursor call stands to
    // the left of `||`. If Codex returns true, writing `codex || cursor` would skip the Cursor
    // pass; in this order it still runs and the result is true. False means that neither pass
    // returned true.
    bool applySubsessionModesToKnownSessions() override {
        const bool codex = store.subagentFolding().applyCodexSubsessionModeToKnownSessions();
        return store.subagentFolding().applyCursorSubsessionModeToKnownSessions() || codex;
    }
    void attachTranscriptTailerIfNeeded(const std::string& sessionId) override {
        store.transcriptTailer().attachTranscriptTailerIfNeeded(sessionId);
    }
    void tryMonitorSession(const std::string& sessionId) override { store.driverMonitorSession(sessionId); }
    void refreshProviderTitle(const std::string& sessionId, const std::string& providerSessionId,
                              bool readNow) override {
        store.providerTitles().refresh(sessionId, providerSessionId, readNow);
    }
    void stampReturningEvidence(const std::string& sessionId) override {
        store.liveness().stampReturningEvidence(sessionId, std::nullopt);
    }
    const std::optional<std::string>& activeSessionId() const override { return store.activeSessionId(); }
    void setActiveSessionId(std::optional<std::string> sessionId) override {
        store.setActiveSessionId(std::move(sessionId));
    }
    void scheduleSave() override { store.scheduleSave(); }
    // Uses now() below, so the refresh runs on the status engine's clock, the same time source the
    // merge gets when it asks for the time.
    void refreshDerivedState() override { store.refreshDerivedState(now()); }
    TimePoint now() const override { return store.statusEngine().clock()(); }

private:
    StoreCore& store;
    StoreSubagentFoldingHost folding;
    // Borrowed, not copied: the caller of mergeHost() must keep the ancestry alive for as long as
    // it uses the host.
    const CodexAncestry& ancestry;
};

// The store and settings as the Cowork placeholder sees them.
class StoreCoworkPresenceHost final : public CoworkPresenceHost {
public:
    explicit StoreCoworkPresenceHost(StoreCore& store) : store(store) {}

    // Read from the discovery finders and not from the store, which is why no store call appears
    // here.
    bool coworkEnabled() const override { return DiscoveryFinders::coworkEnabled(); }
    int integrateCoworkAuditSessions(bool vmOpen) override { return store.claudeApp().cowork().integrateCoworkAuditSessions(vmOpen); }
    bool hasCard(const std::string& key) const override { return store.sessionMap().contains(key); }
    // The removal reason is fixed to an ended session, so this call is not suited to hiding or
    // archiving a card.
    void removeEndedSession(const std::string& key) override { store.removeSession(key, StatusRemovalReason::sessionEnded); }
    // Placeholder records enter through discovery's integration instead of being written to the
    // session map here, so they meet the same merge rules as other discovered records.
    void integrateDiscovered(const std::vector<DiscoveredSession>& records) override {
        store.discovery().integrateDiscovered(records);
    }

private:
    StoreCore& store;
};

// The nested hosts are made anew on each request and belong to the caller. They share no state
// with each other except through the store.
class DiscoveryStoreHost final : public StoreComponentHost<DiscoveryComponentHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    QObject& context() override { return store.context(); }
    // Ties the new host to the ancestry passed in, so a later merge with another ancestry needs a
    // host of its own.
    std::unique_ptr<DiscoveryMergeHost> mergeHost(const CodexAncestry& ancestry) override {
        return std::make_unique<StoreMergeHost>(store, ancestry);
    }
    std::unique_ptr<CoworkPresenceHost> coworkPresenceHost() override {
        return std::make_unique<StoreCoworkPresenceHost>(store);
    }
    // Shared ownership lets a caller go on using the probe it received even if the static one is
    // replaced meanwhile.
    std::shared_ptr<const CoworkVMProbe> coworkVMProbe() const override { return ClaudeApp::coworkVMProbe; }

    DiscoveryFollowUps& followUps() override { return store.discoveryFollowUps(); }
    void integrateClaudechatPresence() override { store.claudeApp().storeReads().integrateClaudechatPresence(); }
    void discoveryScanLanded() override { store.panelAffinityPasses().discoveryScanLanded(); }
    void refreshLimitsIfDue(bool force) override { store.usageUpkeep().refreshLimitsIfDue(force); }
};

} // namespace

std::unique_ptr<DiscoveryComponentHost> makeDiscoveryComponentHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<DiscoveryStoreHost>(store, cards);
}

} // namespace torvel
