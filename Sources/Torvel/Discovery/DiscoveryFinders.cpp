/*
 * Runs a whole discovery scan and supplies the process facts and settings that discovery works
 * from. One static table pairs each source name with its finder, and its order fixes both
 * sources() and the sequence in which finds are joined. runScan binds a process-table reader for
 * its whole length, runs the enabled finders, adds inherited environments, then reads the Codex
 * state and, if asked, the Cowork presence. The settings are not read during the scan: they have
 * to be in the request already.
 */
#include "Torvel/Discovery/DiscoveryFinders.h"

#include "Torvel/Codex/CodexDiscovery.h"
#include "Torvel/Codex/CodexStateReaders.h"
#include "Torvel/Discovery/InheritedEnvironments.h"
#include "Torvel/Jump/HostResolution.h"
#include "Torvel/Process/ProcessQueries.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Codex/CodexAppServerChildren.h"
#include "TorvelCore/Discovery/ClaudeDiscovery.h"
#include "TorvelCore/Discovery/ClineDiscovery.h"
#include "TorvelCore/Discovery/CopilotDiscovery.h"
#include "TorvelCore/Discovery/CoworkPresence.h"
#include "TorvelCore/Discovery/FileStoreDiscovery.h"
#include "TorvelCore/Discovery/KimiDiscovery.h"
#include "TorvelCore/Discovery/OpenCodeDiscovery.h"
#include "TorvelCore/Discovery/SystemCoworkVMProbe.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Process/ProcessSearch.h"
#include "TorvelCore/Process/ProcessTable.h"
#include "TorvelCore/Support/XDGBaseDirectory.h"

#include <cstdlib>
#include <functional>
#include <utility>

namespace torvel::DiscoveryFinders {

namespace {

using Pids = std::optional<std::vector<std::int32_t>>;
using Finder = std::function<std::vector<DiscoveredSession>(const Pids& candidatePids, const DiscoveryHost& host)>;

const std::vector<std::pair<std::string, Finder>>& finders() {
    // A new source needs a row here. sources() and enabledSources() are derived from this table,
    // so a name without a row is neither reported as enabled nor scanned.
    static const std::vector<std::pair<std::string, Finder>> table{
        {"claude",
         [](const Pids& candidatePids, const DiscoveryHost& host) {
             // This finder wants pids already narrowed to Claude plus the projects folder, so a
             // lambda adapts it to the common Finder signature.
             return ClaudeDiscovery::findActiveClaudeSessions(findClaudePids(candidatePids),
                                                              ClaudeConfigPaths::configDir() + "/projects", host);
         }},
        {"codex", CodexDiscovery::findActiveCodexSessions},
        {"gemini", FileStoreDiscovery::findActiveGeminiSessions},
        {"qoder", FileStoreDiscovery::findActiveQoderSessions},
        {"codebuddy", FileStoreDiscovery::findActiveCodeBuddySessions},
        {"droid", FileStoreDiscovery::findActiveFactorySessions},
        {"cursor", FileStoreDiscovery::findActiveCursorSessions},
        {"copilot", CopilotDiscovery::findActiveCopilotSessions},
        {"opencode", OpenCodeDiscovery::findActiveOpenCodeSessions},
        {"kimi", KimiDiscovery::findActiveKimiSessions},
        // The command-line agent by its processes; the editor extension, inside the editor, by its
        // latest task alone.
        {"cline",
         [](const Pids& candidatePids, const DiscoveryHost& host) {
             std::vector<DiscoveredSession> found =
                 ClineDiscovery::findActiveClineCLISessions(findClinePids(candidatePids), host);
             // The extension's finder takes no pids, so its finds do not depend on the candidate
             // list; they follow the command-line ones.
             for (DiscoveredSession& session : ClineDiscovery::findActiveClineSessions(host)) found.push_back(std::move(session));
             return found;
         }},
    };
    return table;
}

} // namespace

DiscoveryHost systemHost() {
    DiscoveryHost host;
    host.workingDirectory = ProcessSearch::getCwd;
    host.startTime = getProcessStartTime;
    // getenv returns null for an unset variable, and a string_view must not be built from null, so
    // that case becomes nullopt. A variable set to nothing is still passed on, as an empty view.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    host.configHome =
        XDGBaseDirectory::configHome(host.home, xdg ? std::optional<std::string_view>(xdg) : std::nullopt);
    return host;
}

CodexAppWitnessRules::ProcessFacts codexAppFacts() {
    CodexAppWitnessRules::ProcessFacts facts;
    // The reader is fetched at each call, so the answer comes from the table in force then, not
    // from the one in force when these facts were made.
    facts.executablePath = [](std::int32_t pid) { return ProcessTable::reader().executablePath(pid); };
    facts.liveParentPid = HostResolution::liveParentPID;
    facts.isOwnAppServerChild = CodexAppServerChildren::contains;
    facts.isLive = [](const ProcessIdentity& identity) { return isLiveProcess(identity); };
    return facts;
}

const std::vector<std::string>& sources() {
    // The list is built on first use. C++ guards the initialisation of a local static, so first
    // calls from several threads at once are fine.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [source, finder] : finders()) all.push_back(source);
        return all;
    }();
    return names;
}

namespace {

// The finders against the process table in force.
std::vector<DiscoveredSession> findDiscoveredSessionsInOneTable(const std::set<std::string>& enabledSources, const DiscoveryHost& host) {
    // A missing pid list stays nullopt and is not turned into an empty list, so a finder can tell
    // the two apart.
    const Pids candidatePids = ProcessTable::reader().allPids();
    std::vector<DiscoveredSession> found;
    for (const auto& [source, finder] : finders()) {
        // The loop follows the table, not the set. With claude, cline and codex enabled, the set
        // would give that alphabetical order, but the finds are joined as claude, codex, cline.
        if (!enabledSources.contains(source)) continue;
        std::vector<DiscoveredSession> finds = finder(candidatePids, host);
        found.insert(found.end(), std::make_move_iterator(finds.begin()), std::make_move_iterator(finds.end()));
    }
    return found;
}

} // namespace

std::vector<DiscoveredSession> findDiscoveredSessions(const std::set<std::string>& enabledSources,
                                                      const DiscoveryHost& host) {
    // The binding needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before the finders run.
    const ProcessTable::Binding oneTable(ProcessTable::reader().readingEachProcessOnce());
    return findDiscoveredSessionsInOneTable(enabledSources, host);
}

DiscoveryScanResult runScan(const ScanRequest& request) {
    const DiscoveryHost host = systemHost();
    // Bound here so that the environment walk and the later steps run under it as well as the
    // finders. For the same reason the scan calls the helper below and not findDiscoveredSessions,
    // which would bind a table of its own.
    const ProcessTable::Binding oneTable(ProcessTable::reader().readingEachProcessOnce());
    DiscoveryScanResult result;
    result.sessions = InheritedEnvironments::withInheritedEnvironments(
        findDiscoveredSessionsInOneTable(request.enabledSources, host), request.skipping, request.reAsking,
        InheritedEnvironments::inheritedEnvironmentWalkMisses(), InheritedEnvironments::systemWalkHost(), host.startTime);
    // The ancestry is read for the sessions just found, so this step has to follow the finders.
    result.codexAncestry =
        CodexStateReaders::codexAncestry(result.sessions, CodexStateReaders::codexStatePath(host.home.path));
    // The ids checked are those of the cards at the time of the request, not those of this scan's
    // finds. A thread that first turns up in this scan is not among them unless a card already
    // stood for it.
    result.codexArchivedThreads = CodexStateReaders::codexCatalogueArchivedThreads(
        request.catalogueThreadIds, CodexStateReaders::codexStatePath(host.home.path), WallClock::now());
    if (request.coworkEnabled) {
        std::vector<DiscoveredSession> presence =
            CoworkPresence::findActiveCoworkSessions(SystemCoworkVMProbe(host.configHome));
        // Only the first presence is kept, as there is a single placeholder. With Cowork off or
        // nothing found the field stays empty, which the landing treats as not seen.
        if (!presence.empty()) result.coworkPresence = std::move(presence.front());
    }
    return result;
}

std::set<std::string> enabledSources() {
    // One installer host serves the whole loop, so it is not built again for each source.
    const InstallerHost installer = InstallerHost::current(std::nullopt, {});
    std::set<std::string> enabled;
    for (const std::string& source : sources()) {
        if (ConfigInstaller::isEnabled(source, installer)) enabled.insert(source);
    }
    return enabled;
}

// Cowork has no row in the finder table, so enabledSources() does not list it and its switch is
// read separately.
bool coworkEnabled() { return ConfigInstaller::isEnabled("cowork", InstallerHost::current(std::nullopt, {})); }

} // namespace torvel::DiscoveryFinders
