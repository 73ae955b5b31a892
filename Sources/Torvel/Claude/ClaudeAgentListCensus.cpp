/*
 * Schedules and runs the reads of Claude Code's agent list. A refresh works out which profiles are
 * due and starts a flight, which first gathers the live profiles and then reads the queued ones in
 * turn, hopping off the main thread for each read and back to land it. A landing hands the host
 * the records or a withdrawal and sets when that profile is next due. The schedule maps are
 * touched on the main thread alone, so they need no lock; background steps use what the flight
 * itself holds. Stopping, disabling or a changed profile list both renews the generation and
 * raises the cancellation flag.
 */
#include "Torvel/Claude/ClaudeAgentListCensus.h"

#include "Torvel/Process/ProcessQueries.h"
#include "TorvelCore/Claude/ClaudeAgentListTerminalWitnessRule.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Support/UUID.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <deque>

namespace torvel {

// Everything one flight needs, copied from the census at the start and kept alive by the hop
// closures. Background work therefore never reaches into the census, which may be destroyed while
// a read is still running.
struct ClaudeAgentListCensus::Flight {
    std::string generation;
    std::weak_ptr<ClaudeAgentListCensus*> census;
    std::shared_ptr<std::atomic<bool>> cancellation = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<const ClaudeAgentListProbe> probe;
    std::function<std::set<std::string>()> liveProfilesReader;
    Hop runOffMainThread;
    Hop runOnMainThread;
    std::deque<std::string> profiles;   // still to read, main thread only
    // `asked` counts the profiles taken off the queue, `answered` those whose result was accepted;
    // a stale or cancelled answer leaves them unequal.
    int asked = 0;
    int answered = 0;

    bool cancelled() const { return cancellation->load(); }
    // Null once the census is gone, since its `alive` pointer dies with it. Call it on the main
    // thread, and check the result before each use.
    ClaudeAgentListCensus* owner() const {
        const auto held = census.lock();
        return held ? *held : nullptr;
    }
};

// The host is only stored here, not called: ClaudeAgentListCards passes itself in while its own
// later members are still unbuilt.
ClaudeAgentListCensus::ClaudeAgentListCensus(ClaudeAgentListCensusHost& host)
    : claudeAgentListGeneration(UUID::random().uuidString()), host(host),
      alive(std::make_shared<ClaudeAgentListCensus*>(this)) {
    claudeAgentListTerminalReader = [](const ClaudeAgentList::Identity& identity) {
        return liveClaudeAgentListTerminal(identity);
    };
    // No desktop app hosts Claude Code sessions on Linux.
    claudeAgentListDesktopHostReader = [](const ClaudeAgentList::Identity&) {
        return std::optional<ClaudeAgentList::DesktopHost>();
    };
    // Without the store's herdr witness no pane carries a session.
    herdrRoster = [] { return std::vector<HerdrWitnessAgent>(); };
    herdrRosterByPane = [] { return std::map<std::string, HerdrWitnessAgent>(); };
}

bool ClaudeAgentListCensus::isOwnChild(std::int32_t pid) const {
    return usageAskChildren->contains(pid, claudeAgentListNow(), [](std::int32_t candidate) {
        const std::optional<ProcessIdentity> live = liveProcess(candidate);
        return live ? live->startTime : std::nullopt;
    });
}

// Both a pid and a start time are needed to tell the listed process from a later one. A process
// started at 10:00:00 and listed as started at 10:00:05 passes; if the pid now belongs to one
// started at 10:07, there is no witness.
std::optional<ClaudeAgentList::TerminalWitness> ClaudeAgentListCensus::liveClaudeAgentListTerminal(
    const ClaudeAgentList::Identity& identity, const LiveProcessReader& liveProcess,
    const ControllingTerminalReader& controllingTerminal, const EnvironmentReader& environment) {
    if (!identity.pid || !identity.startedAt) return std::nullopt;
    const std::optional<ProcessIdentity> live = liveProcess(*identity.pid);
    if (!live || !live->startTime) return std::nullopt;
    // A reused pid belongs to a process started after the listed one.
    if (live->pid != *identity.pid || *identity.startedAt < *live->startTime) return std::nullopt;
    return ClaudeAgentList::terminalWitness(live->pid, live->startTime, controllingTerminal(live->pid),
                                            environment(live->pid));
}

std::optional<ProcessIdentity> ClaudeAgentListCensus::liveProcess(std::int32_t pid) {
    // Signal 0 delivers nothing and only tests whether the pid can be signalled, so a process this
    // user may not signal also counts as not live. Zero and negative pids are refused first
    // because kill would take them as process groups.
    if (pid <= 0 || ::kill(pid, 0) != 0) return std::nullopt;
    return ProcessIdentity{pid, getProcessStartTime(pid)};
}

std::optional<std::string> ClaudeAgentListCensus::controllingTerminal(std::int32_t pid) {
    return ProcessReader().ttyPath(pid);
}

std::optional<std::map<std::string, std::string>> ClaudeAgentListCensus::environment(std::int32_t pid) {
    return ProcessReader().environment(pid);
}

// Raises the flag so that the flight can end early; hops that still arrive find no owner and
// return without touching this object.
ClaudeAgentListCensus::~ClaudeAgentListCensus() { cancelFlight(); }

std::string ClaudeAgentListCensus::failureWord(Failure failure) { return std::string(rawValue(failure)); }

// Counts 1 to 5 give 120, 240, 480, 900 and 900 seconds, the fourth being 960 before the cap. A
// count below 1 is treated as 1, and `unavailable` waits the full 900 from the first failure.
double ClaudeAgentListCensus::backOff(Failure failure, int count) {
    if (failure == Failure::unavailable) return unavailableRetry;
    return std::min(120.0 * std::pow(2.0, std::max(count, 1) - 1), 900.0);
}

void ClaudeAgentListCensus::newGeneration() { claudeAgentListGeneration = UUID::random().uuidString(); }

// Only raises the flag. `claudeAgentListTask` stays set until the flight reaches endFlight, so no
// second flight starts while a cancelled one is still winding down.
void ClaudeAgentListCensus::cancelFlight() {
    if (claudeAgentListTask) claudeAgentListTask->store(true);
}

// Forgets the schedule of profiles that have left the list, so one that returns later has no last
// read and is due at once.
void ClaudeAgentListCensus::keepOnlyProfiles(const std::vector<std::string>& profiles) {
    const std::set<std::string> kept(profiles.begin(), profiles.end());
    const auto prune = [&kept](auto& map) { std::erase_if(map, [&](const auto& entry) { return !kept.contains(entry.first); }); };
    prune(claudeAgentListLastRead);
    prune(claudeAgentListCensusProcesses);
    prune(claudeAgentListRetryAfter);
    std::erase_if(claudeCensusUnansweredProfiles, [&](const std::string& profile) { return !kept.contains(profile); });
}

bool ClaudeAgentListCensus::isKnownProfile(const std::string& profile) const {
    return std::find(claudeAgentListKnownProfiles.begin(), claudeAgentListKnownProfiles.end(), profile) !=
           claudeAgentListKnownProfiles.end();
}

void ClaudeAgentListCensus::startClaudeAgentListDiscovery() {
    claudeAgentListActive = true;
    refreshClaudeAgentListIfDue();
}

// The read times are kept, so a restart soon afterwards still waits out the interval for profiles
// already read.
void ClaudeAgentListCensus::stopClaudeAgentListDiscovery() {
    claudeAgentListActive = false;
    newGeneration();
    cancelFlight();
}

void ClaudeAgentListCensus::refreshClaudeAgentListIfDue() {
    if (!claudeAgentListActive) return;
    // Clearing the read and retry times makes every profile due as soon as the source is enabled
    // again, and its next snapshot counts as a first read.
    if (!host.claudeSourceEnabled()) {
        newGeneration();
        cancelFlight();
        claudeAgentListLastRead.clear();
        claudeAgentListCensusProcesses.clear();
        claudeAgentListRetryAfter.clear();
        claudeAgentListLiveProfiles.clear();
        host.withdrawEveryClaudeAgentListCard();
        return;
    }
    const std::vector<std::string> profiles = host.claudeAgentListProfiles();
    // The comparison includes order. Answers of the running flight belong to the old list and are
    // dropped; the new list is read by a later call, once that flight has ended.
    if (profiles != claudeAgentListKnownProfiles) {
        claudeAgentListKnownProfiles = profiles;
        newGeneration();
        cancelFlight();
        keepOnlyProfiles(profiles);
    }
    if (claudeAgentListTask) return;

    const TimePoint now = claudeAgentListNow();
    const double interval = host.islandIsCollapsed() ? collapsedInterval : openInterval;
    std::vector<std::string> due;
    for (const std::string& profile : profiles) {
        // A pending retry overrides the interval in both directions: a busy profile is due after 3
        // seconds even when collapsed, while one backing off for 900 is not due although its last
        // read is older than the interval.
        if (const auto retry = claudeAgentListRetryAfter.find(profile); retry != claudeAgentListRetryAfter.end()) {
            if (now >= retry->second) due.push_back(profile);
            continue;
        }
        const auto read = claudeAgentListLastRead.find(profile);
        if (read == claudeAgentListLastRead.end() || secondsBetween(read->second, now) >= interval) {
            due.push_back(profile);
        }
    }
    // With no probe set no flight starts; once there is one, both hops must be set too, as calling
    // an empty std::function throws.
    if (due.empty() || !claudeAgentListProbe) return;

    auto flight = std::make_shared<Flight>();
    flight->generation = claudeAgentListGeneration;
    flight->census = alive;
    flight->probe = claudeAgentListProbe;
    flight->liveProfilesReader = claudeAgentListLiveProfilesReader;
    flight->runOffMainThread = runOffMainThread;
    flight->runOnMainThread = runOnMainThread;
    flight->profiles.assign(due.begin(), due.end());
    // Marked before the first hop, so these profiles count as unanswered for the whole time the
    // flight is under way.
    claudeCensusUnansweredProfiles.insert(due.begin(), due.end());
    claudeAgentListTask = flight->cancellation;

    flight->runOffMainThread([flight] {
        const std::set<std::string> live =
            flight->liveProfilesReader ? flight->liveProfilesReader() : std::set<std::string>{};
        flight->runOnMainThread([flight, live] {
            ClaudeAgentListCensus* census = flight->owner();
            if (!census) return;
            // Profiles discovered by the live read join the end of this same flight instead of
            // waiting for the next refresh.
            for (std::string& profile : census->landClaudeAgentListLiveProfiles(live, flight->generation)) {
                flight->profiles.push_back(std::move(profile));
            }
            census->readNext(flight);
        });
    });
}

// Reads one profile and lets its landing call this again, so reads never overlap and the chain
// ends here when the queue is empty or the flight is cancelled.
void ClaudeAgentListCensus::readNext(const std::shared_ptr<Flight>& flight) {
    if (flight->cancelled() || flight->profiles.empty()) {
        endFlight(flight);
        return;
    }
    std::string profile = std::move(flight->profiles.front());
    flight->profiles.pop_front();
    ++flight->asked;
    flight->runOffMainThread([flight, profile = std::move(profile)] {
        // The probe receives the shared flag itself, so a cancellation raised on the main thread
        // is visible during the read.
        ClaudeAgentListProbeResult result = flight->probe->read(profile, flight->cancellation);
        flight->runOnMainThread([flight, profile, result = std::move(result)] {
            ClaudeAgentListCensus* census = flight->owner();
            if (!census) return;
            if (flight->cancelled()) {
                census->endFlight(flight);
                return;
            }
            if (census->acceptClaudeAgentList(result, profile, flight->generation)) ++flight->answered;
            census->readNext(flight);
        });
    });
}

void ClaudeAgentListCensus::endFlight(const std::shared_ptr<Flight>& flight) {
    // Frees the slot for the next flight, but only if it still belongs to this one.
    if (claudeAgentListTask == flight->cancellation) claudeAgentListTask.reset();
    // Cancelled flights count as well, so the third flight to end lands the census even if none of
    // them got an answer.
    ++claudeCensusFinishedFlights;
    // A flight that heard back from every profile it asked has landed, even when Claude Code is
    // absent and every answer was a failure: nothing later would tell the settle step more.
    const bool everyProfileAnswered = flight->asked > 0 && flight->answered == flight->asked && !flight->cancelled();
    if (claudeCensusFinishedFlights >= flightsBeforeLanding || everyProfileAnswered) {
        claudeCensusFirstFlightLanded = true;
    }
    host.claudeAgentListFlightEnded();
}

std::vector<std::string> ClaudeAgentListCensus::landClaudeAgentListLiveProfiles(
    const std::set<std::string>& liveProfiles, const std::string& generation) {
    if (!claudeAgentListActive || generation != claudeAgentListGeneration) return {};
    // Stored before the host is asked for its profiles, so that its list can take the live ones
    // into account.
    claudeAgentListLiveProfiles = liveProfiles;
    const std::vector<std::string> profiles = host.claudeAgentListProfiles();
    if (profiles == claudeAgentListKnownProfiles) return {};
    std::vector<std::string> newlyKnown;
    for (const std::string& profile : profiles) {
        if (!isKnownProfile(profile)) newlyKnown.push_back(profile);
    }
    // The generation stays as it is, so the running flight's answers remain valid. Going from {A}
    // to {A, B} returns B to be queued; going from {A, B} to {B} returns nothing, and a later
    // answer for A is refused as unknown.
    claudeAgentListKnownProfiles = profiles;
    keepOnlyProfiles(profiles);
    claudeCensusUnansweredProfiles.insert(newlyKnown.begin(), newlyKnown.end());
    return newlyKnown;
}

bool ClaudeAgentListCensus::acceptClaudeAgentList(const ClaudeAgentListProbeResult& result,
                                                  const std::string& profile, const std::string& generation) {
    // Checked again on landing, because the source or the profile list may have changed while the
    // read was running.
    if (!claudeAgentListActive || generation != claudeAgentListGeneration || !host.claudeSourceEnabled() ||
        !isKnownProfile(profile)) {
        return false;
    }
    const TimePoint now = claudeAgentListNow();
    if (const ClaudeAgentList::Snapshot* snapshot = result.snapshot()) {
        // Taken before the read time is written, which would otherwise make every read look like a
        // repeat.
        const bool firstRead = !claudeAgentListLastRead.contains(profile);
        claudeAgentListLastRead[profile] = now;
        claudeAgentListRetryAfter.erase(profile);
        claudeAgentListFailures.erase(profile);
        claudeAgentListLoggedFailures.erase(profile);
        host.integrateClaudeAgentList(*snapshot, profile, now, firstRead);
        claudeCensusFirstFlightLanded = true;
        claudeCensusUnansweredProfiles.erase(profile);
        return true;
    }
    const Failure failure = *result.failureKind();
    // A cancellation says nothing about the profile: its cards, retry time and unanswered mark all
    // stay.
    if (failure == Failure::cancelled) return false;
    host.withdrawClaudeAgentListObservations(profile, now);
    claudeCensusUnansweredProfiles.erase(profile);
    // Busy is a short wait rather than a failure, so it neither raises the failure count nor gets
    // logged.
    if (failure == Failure::busy) {
        claudeAgentListRetryAfter[profile] = addingSeconds(now, busyRetry);
        return true;
    }
    const auto previous = claudeAgentListFailures.find(profile);
    const int count = std::min((previous == claudeAgentListFailures.end() ? 0 : previous->second) + 1,
                               maximumFailureCount);
    claudeAgentListFailures[profile] = count;
    claudeAgentListRetryAfter[profile] = addingSeconds(now, backOff(failure, count));
    // Each kind of failure is logged once per profile until a successful read clears the set, so
    // three equal failures in a row give one line.
    if (claudeAgentListLoggedFailures[profile].insert(failure).second) {
        nativeListLog.info("Native census unavailable (" + failureWord(failure) +
                           "); withdrawing provisional needs and backing off");
    }
    return true;
}

} // namespace torvel
