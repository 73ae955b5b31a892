#pragma once

#include "Torvel/Claude/ClaudeAgentListCensusHost.h"
#include "Torvel/Claude/ClaudeAgentListProbe.h"
#include "Torvel/Usage/ClaudeUsageAskChildren.h"
#include "TorvelCore/Claude/ClaudeAgentList.h"
#include "TorvelCore/Jump/HerdrWitnessAgent.h"
#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Support/Time.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// When Claude Code's agent list is read, for which configuration folders (profiles), and what
// each answer does to the schedule. One flight at a time reads the due profiles off the main
// thread; every answer comes back to the main thread tagged with the flight's generation and is
// dropped when the generation has moved on.
class ClaudeAgentListCensus {
public:
    using Failure = ClaudeAgentListProbeResult::Failure;
    using Work = std::function<void()>;
    using Hop = std::function<void(Work)>;
    using SessionProcesses = std::map<std::string, std::set<std::int32_t>>;

    static constexpr double collapsedInterval = 120;
    static constexpr double openInterval = 30;
    static constexpr double busyRetry = 3;
    static constexpr double unavailableRetry = 900;
    static constexpr int maximumFailureCount = 5;
    static constexpr int flightsBeforeLanding = 3;

    // Main-thread state; only this class writes it, the store and its views read it.
    bool claudeAgentListActive = false;
    std::shared_ptr<std::atomic<bool>> claudeAgentListTask;   // the running flight's cancellation
    std::string claudeAgentListGeneration;
    std::vector<std::string> claudeAgentListKnownProfiles;
    std::set<std::string> claudeAgentListLiveProfiles;
    std::map<std::string, TimePoint> claudeAgentListLastRead;
    std::map<std::string, TimePoint> claudeAgentListRetryAfter;
    std::map<std::string, int> claudeAgentListFailures;
    std::map<std::string, std::set<Failure>> claudeAgentListLoggedFailures;
    std::set<std::string> claudeCensusUnansweredProfiles;
    int claudeCensusFinishedFlights = 0;
    bool claudeCensusFirstFlightLanded = false;
    std::map<std::string, SessionProcesses> claudeAgentListCensusProcesses;
    // What the integration of the lists keeps: the card keys each profile's last reads covered,
    // the profiles whose last read accounted for every record, the disagreements already logged.
    std::map<std::string, std::set<std::string>> claudeCensusListedKeys;
    std::set<std::string> claudeCensusIntegratedProfiles;
    std::set<std::string> claudeAgentListDisagreements;
    // The app's own usage asks run Claude Code too; their rows are none of the user's sessions.
    ClaudeUsageAskChildren* usageAskChildren = &ClaudeUsageAskChildren::shared();
    // The terminal, or the desktop app, a listed process runs in, when it still is that process.
    std::function<std::optional<ClaudeAgentList::TerminalWitness>(const ClaudeAgentList::Identity& identity)>
        claudeAgentListTerminalReader;
    std::function<std::optional<ClaudeAgentList::DesktopHost>(const ClaudeAgentList::Identity& identity)>
        claudeAgentListDesktopHostReader;
    // herdr's witness roster, as a list and by pane; a pane that names a session carries it.
    std::function<std::vector<HerdrWitnessAgent>()> herdrRoster;
    std::function<std::map<std::string, HerdrWitnessAgent>()> herdrRosterByPane;

    std::function<TimePoint()> claudeAgentListNow = [] { return WallClock::now(); };
    std::shared_ptr<const ClaudeAgentListProbe> claudeAgentListProbe;
    std::function<std::set<std::string>()> claudeAgentListLiveProfilesReader;
    // Where the flight's blocking reads run, and how its results reach the main thread.
    Hop runOffMainThread;
    Hop runOnMainThread;

    explicit ClaudeAgentListCensus(ClaudeAgentListCensusHost& host);
    ~ClaudeAgentListCensus();
    ClaudeAgentListCensus(const ClaudeAgentListCensus&) = delete;
    ClaudeAgentListCensus& operator=(const ClaudeAgentListCensus&) = delete;

    void startClaudeAgentListDiscovery();
    void refreshClaudeAgentListIfDue();
    void stopClaudeAgentListDiscovery();

    // The flight's main-thread landings; public so that a test can hand answers in by itself.
    std::vector<std::string> landClaudeAgentListLiveProfiles(const std::set<std::string>& liveProfiles,
                                                             const std::string& generation);
    // Whether the answer was taken (not dropped as stale, nor a cancellation).
    bool acceptClaudeAgentList(const ClaudeAgentListProbeResult& result, const std::string& profile,
                               const std::string& generation);

    bool isOwnChild(std::int32_t pid) const;

    static std::string failureWord(Failure failure);
    using LiveProcessReader = std::function<std::optional<ProcessIdentity>(std::int32_t pid)>;
    using ControllingTerminalReader = std::function<std::optional<std::string>(std::int32_t pid)>;
    using EnvironmentReader = std::function<std::optional<std::map<std::string, std::string>>(std::int32_t pid)>;
    // The terminal witness of a listed process, when the pid still is the listed process.
    static std::optional<ClaudeAgentList::TerminalWitness> liveClaudeAgentListTerminal(
        const ClaudeAgentList::Identity& identity, const LiveProcessReader& liveProcess = &ClaudeAgentListCensus::liveProcess,
        const ControllingTerminalReader& controllingTerminal = &ClaudeAgentListCensus::controllingTerminal,
        const EnvironmentReader& environment = &ClaudeAgentListCensus::environment);
    // The pid with its start time while it answers signal 0.
    static std::optional<ProcessIdentity> liveProcess(std::int32_t pid);
    // The device name of the process's controlling terminal, none without one.
    static std::optional<std::string> controllingTerminal(std::int32_t pid);
    static std::optional<std::map<std::string, std::string>> environment(std::int32_t pid);
    // The wait after `count` consecutive failures of this kind (busy and cancelled aside).
    static double backOff(Failure failure, int count);

private:
    struct Flight;

    void newGeneration();
    void cancelFlight();
    void keepOnlyProfiles(const std::vector<std::string>& profiles);
    bool isKnownProfile(const std::string& profile) const;
    void readNext(const std::shared_ptr<Flight>& flight);
    void endFlight(const std::shared_ptr<Flight>& flight);

    ClaudeAgentListCensusHost& host;
    std::shared_ptr<ClaudeAgentListCensus*> alive;
    Log nativeListLog{"claude-agent-list"};
};

} // namespace torvel
