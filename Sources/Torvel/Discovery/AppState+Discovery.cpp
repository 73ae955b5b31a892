/*
 * Connects the search for running agent sessions to the store. Installation builds a scanner from
 * two steps: one turns settings and cards into a self-contained request, the other merges what was
 * found and then updates the cards that depend on it. Two adapters let the merge and the Cowork
 * placeholder work on the store through their own narrow interfaces. Installation also fills the
 * store's discovery hooks, so scans asked for by the store and by the folder watcher go through
 * the same scanner.
 */
#include "Torvel/Store/AppState.h"

#include "Torvel/Persistence/SubagentFolding.h"
#include "Torvel/Transcripts/TranscriptTailer.h"

#include "Torvel/Codex/CodexSubsessionRouting.h"
#include "Torvel/Discovery/DiscoveryFinders.h"
#include "Torvel/Discovery/DiscoveryMerge.h"
#include "Torvel/Discovery/DiscoveryScanner.h"
#include "Torvel/Discovery/DiscoveryWatchRoots.h"
#include "Torvel/Discovery/InheritedEnvironments.h"
#include "Torvel/Persistence/SubagentFolding.h"
#include "Torvel/Store/Hosts/StoreSubagentFoldingHost.h"
#include "Torvel/Process/ProcessLookup.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Discovery/ClineDiscovery.h"
#include "TorvelCore/Discovery/CoworkPresence.h"
#include "TorvelCore/Discovery/SystemCoworkVMProbe.h"
#include "TorvelCore/Support/FileWatch/InotifyFolderTreeWatcher.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <csignal>
#include <filesystem>
#include <set>
#include <system_error>

namespace torvel {

namespace {

// The store as the merge sees it.
class StoreMergeHost final : public DiscoveryMergeHost {
public:
    // Store and ancestry are held by reference, so this host must not outlive the merge call that
    // supplied them.
    StoreMergeHost(AppState& store, const CodexAncestry& ancestry) : store(store), folding(store), ancestry(ancestry) {}

    const std::map<std::string, SessionSnapshot>& sessions() const override { return store.sessionMap(); }
    void storeSession(const std::string& sessionId, SessionSnapshot session) override {
        store.putSession(sessionId, std::move(session));
    }
    // The namespace prefix is needed: unqualified, the name would find this member and call itself
    // without end.
    bool isLiveProcess(const ProcessIdentity& identity) const override { return torvel::isLiveProcess(identity); }
    // Signal 0 delivers nothing and just tests whether the process can be signalled. Zero and
    // negative pids are refused first, because kill reads them as process groups.
    bool processExists(std::int32_t pid) const override { return pid > 0 && ::kill(pid, 0) == 0; }
    std::optional<TimePoint> processStartTime(std::int32_t pid) const override { return getProcessStartTime(pid); }
    bool discoveredIsCodexApp(std::int32_t pid, const std::string& sessionId) const override {
        return store.discoveredIsCodexApp(pid, sessionId);
    }
    bool stampCodexAppBundleFromOwningProcess(const std::string& sessionId,
                                              const std::optional<ProcessIdentity>& owningProcess) override {
        return store.stampCodexAppBundleFromOwningProcess(sessionId, owningProcess);
    }
    void stampCodexAppBundleOnNewCard(SessionSnapshot& on) const override {
        store.stampCodexAppBundleFromOwningProcess(on);
    }
    bool codexArchiveHoldsBack(const DiscoveredSession& record, const std::set<std::string>& rootsAtWork) override {
        return store.codexArchiveHoldsBack(record, rootsAtWork);
    }
    bool codexExecDiscoveredChildFolds(const DiscoveredSession& record) override {
        return store.codexExecChildren().codexExecDiscoveredChildFolds(record);
    }
    bool sweptSessionStaysAway(const DiscoveredSession& record) override {
        return store.liveness.sweptSessionRecordStands(record.sessionId);
    }
    std::optional<std::string> claudeAgentListDiscoveredKey(const DiscoveredSession& record) const override {
        return store.claudeAgentListDiscoveredKey(record);
    }
    bool claudeDiscoveredChildFolds(const DiscoveredSession& record) override {
        return store.claudeDiscoveredChildFolds(record);
    }
    bool routeDiscoveredSubsessionIfNeeded(const DiscoveredSession& record) override {
        return CodexSubsessionRouting::routeDiscoveredSubsessionIfNeeded(folding, record, ancestry);
    }
    std::optional<std::string> codexFoldTarget(const std::string& parentThreadId) override {
        // The ancestry held here is const and shared by the whole merge, so the routing call works
        // on its own copy, and anything noted in that copy ends with this call.
        CodexAncestry memo = ancestry;
        return CodexSubsessionRouting::codexFoldTarget(folding, parentThreadId, {}, memo);
    }
    std::optional<std::string> findSessionId(const std::string& providerSessionId) override {
        return store.findSessionId(providerSessionId);
    }
    void applyTurnStart(const std::string& sessionId) override { store.applyTurnStart(sessionId, true); }
    bool applySubsessionModesToKnownSessions() override {
        // The Codex result goes into a local first and the Cursor call stands on the left of the
        // "or", so both passes run. Written as `codex || ...`, a change in the Codex pass would
        // skip the Cursor pass.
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
        store.stampReturningEvidence(sessionId, std::nullopt);
    }
    const std::optional<std::string>& activeSessionId() const override { return store.activeSessionId(); }
    void setActiveSessionId(std::optional<std::string> sessionId) override {
        store.setActiveSessionId(std::move(sessionId));
    }
    void scheduleSave() override { store.scheduleSave(); }
    void refreshDerivedState() override { store.refreshDerivedState(now()); }
    // Time comes from the status engine's clock, so states derived during a merge are measured on
    // the same clock as the engine's own, even when that clock is not the wall clock.
    TimePoint now() const override { return store.statusEngine().clock()(); }

private:
    AppState& store;
    // Built once per host, so the routing calls of one merge share it.
    StoreSubagentFoldingHost folding;
    const CodexAncestry& ancestry;
};

// The store and settings as the Cowork placeholder sees them.
class StoreCoworkPresenceHost final : public CoworkPresenceHost {
public:
    explicit StoreCoworkPresenceHost(AppState& store) : store(store) {}

    bool coworkEnabled() const override { return DiscoveryFinders::coworkEnabled(); }
    int integrateCoworkAuditSessions(bool vmOpen) override { return store.integrateCoworkAuditSessions(vmOpen); }
    bool hasCard(const std::string& key) const override { return store.sessionMap().contains(key); }
    // The removal is recorded as an ended session, which is the reason the store is given when the
    // placeholder's card goes.
    void removeEndedSession(const std::string& key) override { store.removeSession(key, StatusRemovalReason::sessionEnded); }
    void integrateDiscovered(const std::vector<DiscoveredSession>& records) override { store.integrateDiscovered(records); }

private:
    AppState& store;
};

} // namespace

// Does nothing until installSessionDiscovery has made the presence card, so an earlier call is
// harmless and its record is not kept for later.
void AppStateDiscovery::integrateCoworkPresence(const std::optional<DiscoveredSession>& presence) {
    if (coworkPresence) coworkPresence->integrateCoworkPresence(presence);
}

void AppStateDiscovery::refreshCoworkPresence() {
    if (coworkPresence) coworkPresence->refreshCoworkPresence();
}

// Host and merge live for this one call, and the caller's ancestry has to stay valid until it
// returns. Changes reach the store through the host, so nothing is left to copy back.
void AppStateDiscovery::integrateDiscovered(const std::vector<DiscoveredSession>& records, const CodexAncestry& codexAncestry) {
    StoreMergeHost mergeHost(store(), codexAncestry);
    DiscoveryMerge(mergeHost).integrateDiscovered(records);
}

// The callbacks made here hold a bare `this`, so this object must stay alive for as long as the
// scanner, the watcher or the store's hooks can call them. The scanner, presence card and watcher
// are members for the same reason: the hooks reach them long after this method has returned.
void AppStateDiscovery::installSessionDiscovery() {
    auto prepare = [this] {
        // Settings and cards are read here, on the main thread; the scan itself reads only the machine.
        DiscoveryFinders::ScanRequest request;
        request.enabledSources = DiscoveryFinders::enabledSources();
        request.coworkEnabled = DiscoveryFinders::coworkEnabled();
        request.catalogueThreadIds = store().codexCatalogueThreadIds();
        for (const auto& [key, card] : store().sessionMap()) {
            // Sorts the cards by what is still to be learned about their environment. Cards from
            // other sources have nothing to ask and are skipped. A Codex card with no environment,
            // no terminal bundle and no guess lands in neither set.
            if (card.source != "codex") {
                request.skipping.insert(key);
            } else if (card.inheritedEnvironmentIsProcessGuess) {
                // Tested before the next branch on purpose: a guessed environment is usually not
                // empty, so that branch would put the card in `skipping` and the guess would never
                // be asked about again.
                request.reAsking.insert(key);
            } else if (!card.capturedEnvironment.empty() || card.termBundleId || !card.inheritedEnvironment.empty()) {
                // One known fact is enough: a Codex card with just a termBundleId is skipped
                // although both of its environments are empty.
                request.skipping.insert(key);
            }
        }
        // The request moves into the returned closure, so the scan owns its data and needs neither
        // the store nor this object. Cards that change after this point do not alter a scan
        // already prepared.
        return [request = std::move(request)] { return DiscoveryFinders::runScan(request); };
    };
    auto land = [this](DiscoveryScanResult found) {
        // Sessions are merged first, so a card this very scan has added can still be withdrawn by
        // the archive step that follows. The two presence updates then see the store after both.
        integrateDiscovered(found.sessions, found.codexAncestry);
        store().withdrawCodexCardsArchivedInCatalogue(found.codexArchivedThreads);
        integrateCoworkPresence(found.coworkPresence);
        store().integrateClaudechatPresence();
        // Comes last, so the store hears of the landing when all of the scan's changes are in
        // place.
        store().discoveryScanLanded();
    };
    discoveryScanner = std::make_unique<DiscoveryScanner>(prepare, land);
    // Made before the presence card, which is built on it, and kept in a member because a local
    // would be gone while the card is still in use.
    coworkPresenceHost = std::make_unique<StoreCoworkPresenceHost>(store());
    std::shared_ptr<const CoworkVMProbe> vmProbe = ClaudeApp::coworkVMProbe;
    // A probe already set on ClaudeApp wins; the system one is made when there is none.
    if (!vmProbe) vmProbe = std::make_shared<SystemCoworkVMProbe>(DiscoveryFinders::systemHost().configHome);
    coworkPresence = std::make_unique<CoworkPresenceCard>(*coworkPresenceHost, std::move(vmProbe));
    store().discovery.requestScan = [this] { discoveryScanner->requestDiscoveryScan(); };
    store().discovery.landsAtOnce = false;
    // The Codex app facts are fetched inside the callback, so a check uses the facts of that
    // moment and not those of installation. The stamping hook below does the same.
    store().discovery.codexAppBundleGuessStillHolds = [](const SessionSnapshot& card,
                                                 const std::optional<ProcessIdentity>& owningProcess) {
        return CodexAppWitnessRules::codexAppBundleGuessStillHolds(card, owningProcess, DiscoveryFinders::codexAppFacts());
    };
    store().discovery.codexAppBundleToStamp = [](const SessionSnapshot& card) {
        std::optional<ProcessIdentity> owner;
        // A card without a pid passes no owner at all, not an identity with a zero pid. The start
        // time goes along as the card has it, since a pid alone may have been reused by another
        // process.
        if (card.cliPid) owner = ProcessIdentity{*card.cliPid, card.cliStartTime};
        return CodexAppWitnessRules::codexAppBundleToStamp(card, owner, DiscoveryFinders::codexAppFacts());
    };
    store().discovery.walkedInheritedEnvironment = [](std::int32_t pid, std::optional<TimePoint> startTime, bool memoiseMiss) {
        return InheritedEnvironments::walkedInheritedEnvironment(pid, startTime, memoiseMiss,
                                                                 InheritedEnvironments::inheritedEnvironmentWalkMisses(),
                                                                 InheritedEnvironments::systemWalkHost());
    };
    // The caller supplies the walked pid and the environment found there; the card supplies its
    // own owner. Passing both, with the liveness check, lets the rule weigh the walk against the
    // process the card belongs to now.
    store().discovery.applyInheritedEnvironment = [](SessionSnapshot& card, std::optional<std::int32_t> walkedPid,
                                             const std::optional<SessionDiscovery::Environment>& walked) {
        std::optional<ProcessIdentity> owner;
        if (card.cliPid) owner = ProcessIdentity{*card.cliPid, card.cliStartTime};
        return InheritedEnvironmentWalk::applyInheritedEnvironment(card, owner, torvel::isLiveProcess, walkedPid, walked);
    };

    ProjectsWatcher::Host watcherHost;
    // Goes to the same scanner as the store's own requests, so there is one place where scans are
    // prepared and landed.
    watcherHost.requestScan = [this] { discoveryScanner->requestDiscoveryScan(); };
    watcherHost.refreshUsage = [this] { store().refreshLimitsIfDue(true); };
    watcherHost.now = [] { return WallClock::now(); };
    projectsWatcher = std::make_unique<ProjectsWatcher>(InotifyFolderTreeWatcher::make(), watcherHost);
    // The roots are worked out at every start, so a source enabled or a folder created since the
    // last start is picked up by stopping and starting the watcher.
    store().discovery.startProjectsWatcher = [this] { projectsWatcher->startProjectsWatcher(discoveryWatchRoots()); };
    store().discovery.tearDownProjectsWatcher = [this] { projectsWatcher->tearDownProjectsWatcher(); };
}

std::vector<std::string> AppStateDiscovery::discoveryWatchRoots() {
    // The error-code form keeps a missing or unreadable path from throwing: it counts as absent,
    // as does a plain file.
    const auto exists = [](const std::string& folder) {
        std::error_code error;
        return std::filesystem::is_directory(folder, error);
    };
    std::set<std::string> enabled = DiscoveryFinders::enabledSources();
    return DiscoveryWatchRoots::discoveryWatchRoots(
        TorvelHome::current().path, ClaudeConfigPaths::configDir(),
        ClineDiscovery::clineStorageRoot(DiscoveryFinders::systemHost()), ClaudeConfigPaths::allLiveConfigDirs(), enabled,
        exists);
}

} // namespace torvel
