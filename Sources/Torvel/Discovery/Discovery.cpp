/*
 * Builds the scanner, the folder watch and the Cowork placeholder, and fills the service through
 * which the store reaches them. A scan passes through three stages: prepare copies settings and
 * card keys into a request, the closure it returns scans from that copy, and land applies the
 * result to the store. Until installSessionDiscovery has run, the pieces are null: the Cowork
 * calls and the teardown test for that, while the service callbacks installed here rely on the
 * pieces being there.
 */
#include "Torvel/Discovery/Discovery.h"

#include "Torvel/Discovery/DiscoveryFinders.h"
#include "Torvel/Discovery/DiscoveryFollowUps.h"
#include "Torvel/Discovery/DiscoveryComponentHost.h"
#include "Torvel/Discovery/DiscoveryMerge.h"
#include "Torvel/Discovery/DiscoveryWatchRoots.h"
#include "Torvel/Discovery/InheritedEnvironments.h"
#include "Torvel/Process/ProcessQueries.h"
#include "Torvel/Store/StoreCards.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Discovery/ClineDiscovery.h"
#include "TorvelCore/Discovery/CodexAppWitness.h"
#include "TorvelCore/Discovery/SystemCoworkVMProbe.h"
#include "TorvelCore/Support/FileWatch/InotifyFolderTreeWatcher.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <filesystem>
#include <set>
#include <system_error>

namespace torvel {

Discovery::Discovery(DiscoveryComponentHost& host) : host(host) {}

Discovery::~Discovery() = default;

void Discovery::integrateCoworkPresence(const std::optional<DiscoveredSession>& presence) {
    if (coworkPresence) coworkPresence->integrateCoworkPresence(presence);
}

void Discovery::refreshCoworkPresence() {
    if (coworkPresence) coworkPresence->refreshCoworkPresence();
}

void Discovery::integrateDiscovered(const std::vector<DiscoveredSession>& records, const CodexAncestry& codexAncestry) {
    // The merge host is made anew for each merge because it is bound to the ancestry passed in.
    // DiscoveryMerge works through a reference to it, so it has to stay alive until the merge
    // returns.
    const std::unique_ptr<DiscoveryMergeHost> mergeHost = host.mergeHost(codexAncestry);
    DiscoveryMerge(*mergeHost).integrateDiscovered(records);
}

void Discovery::installSessionDiscovery() {
    auto prepare = [this] {
        // Settings and cards are read here, on the main thread; the scan itself reads only the machine.
        DiscoveryFinders::ScanRequest request;
        request.enabledSources = DiscoveryFinders::enabledSources();
        request.coworkEnabled = DiscoveryFinders::coworkEnabled();
        request.catalogueThreadIds = host.followUps().codexCatalogueThreadIds();
        // Cards of other agents are skipped. A Codex card lands in reAsking if its environment is
        // a process guess, in skipping if it already has an environment or a terminal bundle, and
        // in neither set if it has none of these.
        for (const auto& [key, card] : host.cards().sessionMap()) {
            if (card.source != "codex") {
                request.skipping.insert(key);
            } else if (card.inheritedEnvironmentIsProcessGuess) {
                // The guess is tested before the filled fields. In the other order, a guess that
                // had filled inheritedEnvironment would put the card in skipping and would not be
                // walked again.
                request.reAsking.insert(key);
            } else if (!card.capturedEnvironment.empty() || card.termBundleId || !card.inheritedEnvironment.empty()) {
                request.skipping.insert(key);
            }
        }
        return [request = std::move(request)] { return DiscoveryFinders::runScan(request); };
    };
    auto land = [this](DiscoveryScanResult found) {
        // The merge goes first, so a card it makes for an archived thread is already in the map
        // when the withdrawal on the next line looks for it.
        integrateDiscovered(found.sessions, found.codexAncestry);
        host.followUps().withdrawCodexCardsArchivedInCatalogue(found.codexArchivedThreads);
        // An empty presence is passed on as well, since that is what takes the placeholder down
        // when the scan saw no Cowork.
        integrateCoworkPresence(found.coworkPresence);
        host.integrateClaudechatPresence();
        host.discoveryScanLanded();
    };
    discoveryScanner = std::make_unique<DiscoveryScanner>(prepare, land);
    coworkPresenceHost = host.coworkPresenceHost();
    std::shared_ptr<const CoworkVMProbe> vmProbe = host.coworkVMProbe();
    if (!vmProbe) vmProbe = std::make_shared<SystemCoworkVMProbe>(DiscoveryFinders::systemHost().configHome);
    // The card keeps a plain reference to the host object. The header declares that host before
    // the card, so the card is destroyed first and its reference stays valid in its destructor.
    coworkPresence = std::make_unique<CoworkPresenceCard>(*coworkPresenceHost, std::move(vmProbe));
    service.requestScan = [this] { discoveryScanner->requestDiscoveryScan(); };
    service.landsAtOnce = false;
    service.codexAppBundleGuessStillHolds = [](const SessionSnapshot& card,
                                               const std::optional<ProcessIdentity>& owningProcess) {
        return CodexAppWitnessRules::codexAppBundleGuessStillHolds(card, owningProcess, DiscoveryFinders::codexAppFacts());
    };
    service.codexAppBundleToStamp = [](const SessionSnapshot& card) {
        // The owner stays empty when the card has no pid. Otherwise the start time goes with the
        // pid, which lets a later process that reuses the number be told apart.
        std::optional<ProcessIdentity> owner;
        if (card.cliPid) owner = ProcessIdentity{*card.cliPid, card.cliStartTime};
        return CodexAppWitnessRules::codexAppBundleToStamp(card, owner, DiscoveryFinders::codexAppFacts());
    };
    service.walkedInheritedEnvironment = [](std::int32_t pid, std::optional<TimePoint> startTime, bool memoiseMiss) {
        return InheritedEnvironments::walkedInheritedEnvironment(pid, startTime, memoiseMiss,
                                                                 InheritedEnvironments::inheritedEnvironmentWalkMisses(),
                                                                 InheritedEnvironments::systemWalkHost());
    };
    // The caller hands in the outcome of a walk; no walk happens here. The owner comes from the
    // card's own pid, which may differ from walkedPid.
    service.applyInheritedEnvironment = [](SessionSnapshot& card, std::optional<std::int32_t> walkedPid,
                                           const std::optional<SessionDiscovery::Environment>& walked) {
        std::optional<ProcessIdentity> owner;
        if (card.cliPid) owner = ProcessIdentity{*card.cliPid, card.cliStartTime};
        return InheritedEnvironmentWalk::applyInheritedEnvironment(card, owner, torvel::isLiveProcess, walkedPid, walked);
    };

    ProjectsWatcher::Host watcherHost;
    watcherHost.requestScan = [this] { discoveryScanner->requestDiscoveryScan(); };
    watcherHost.refreshUsage = [this] { host.refreshLimitsIfDue(true); };
    watcherHost.now = [] { return WallClock::now(); };
    projectsWatcher = std::make_unique<ProjectsWatcher>(InotifyFolderTreeWatcher::make(), watcherHost);
    // The roots are worked out at each start, not at installation, so a source enabled in between
    // is taken into account.
    service.startProjectsWatcher = [this] { projectsWatcher->startProjectsWatcher(discoveryWatchRoots()); };
    service.tearDownProjectsWatcher = [this] { projectsWatcher->tearDownProjectsWatcher(); };
}

std::vector<std::string> Discovery::discoveryWatchRoots() {
    const auto exists = [](const std::string& folder) {
        // The error_code overload returns false instead of throwing, so a folder that is missing
        // or cannot be examined counts as absent.
        std::error_code error;
        return std::filesystem::is_directory(folder, error);
    };
    std::set<std::string> enabled = DiscoveryFinders::enabledSources();
    return DiscoveryWatchRoots::discoveryWatchRoots(
        TorvelHome::current().path, ClaudeConfigPaths::configDir(),
        ClineDiscovery::clineStorageRoot(DiscoveryFinders::systemHost()), ClaudeConfigPaths::allLiveConfigDirs(), enabled,
        exists);
}

void Discovery::tearDownSessionDiscovery() {
    QObject& context = host.context();
    if (QThread::currentThread() != context.thread()) {
        // Discovery's pieces live on the main thread: another thread only posts their end.
        QPointer<QObject> alive(&context);
        // The posted call enters this method again on the context's thread and then takes the
        // direct path below; the calling thread does not wait for it.
        QMetaObject::invokeMethod(
            &context, [this, alive] { if (alive) tearDownSessionDiscovery(); }, Qt::QueuedConnection);
        return;
    }
    // The watcher stops before the scanner is cancelled because its requestScan callback asks that
    // same scanner for new scans.
    if (projectsWatcher) projectsWatcher->tearDownProjectsWatcher();
    if (discoveryScanner) discoveryScanner->cancel();
    if (coworkPresence) coworkPresence->cancel();
}

} // namespace torvel
