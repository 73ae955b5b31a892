/*
 * Turns a process table and a window list into the one process that owns the terminal's window,
 * then activates that window and polls until it is frontmost and not minimised. raiseHerdrHost
 * drives it: it takes one snapshot, picks the herdr clients from it, may put the agent ahead of
 * them, and follows parent links up to a window owner. Desktop, clock, sleep and snapshot come in
 * through RaiseFacts. Nothing is kept between calls, and the calling thread is blocked while the
 * poll lasts.
 */
#include "Torvel/Jump/HostResolution.h"

#include "Torvel/Jump/TerminalIdentity.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Settings/SettingsStore.h"

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <map>
#include <thread>

namespace torvel::HostResolution {
namespace {

// None when the process has already exited or its comm file gives no line.
std::optional<std::string> shortCommandName(std::int32_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!in || !std::getline(in, name)) return std::nullopt;
    return name;
}

// Processes can exit between the listing and the reads, so one whose name or parent is no longer
// readable is left out and the rest are still returned. The name filter comes first, so parent,
// path and start time are looked up only for the processes it keeps.
std::vector<ProcessEntry> snapshotWhere(const std::function<bool(const std::string& comm)>& keep) {
    const ProcessReader reader;
    std::vector<ProcessEntry> entries;
    for (const std::int32_t pid : reader.allPIDs()) {
        if (pid <= 0) continue;
        const auto comm = shortCommandName(pid);
        if (!comm || !keep(*comm)) continue;
        const auto parent = reader.parentPID(pid);
        if (!parent) continue;
        ProcessEntry entry;
        entry.pid = pid;
        entry.parentPID = *parent;
        // herdrClientPIDs compares only the file name, so a bare short name such as "herdr" still
        // matches there.
        entry.executablePath = reader.executablePath(pid).value_or(*comm);
        // An unreadable start time stays 0, which sorts the process as the oldest.
        if (const auto start = reader.startTime(pid))
            entry.startTime = std::chrono::duration<double>(start->time_since_epoch()).count();
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The names go into the log line of a raise; the return after the switch only serves a value
// outside the enumerators.
const char* caseName(RaiseResult result) {
    switch (result) {
    case RaiseResult::raised: return "raised";
    case RaiseResult::neverBecameFrontmost: return "neverBecameFrontmost";
    case RaiseResult::frontmostButInvisible: return "frontmostButInvisible(accessibilityTrusted: true)";
    }
    return "raised";
}

} // namespace

std::vector<ProcessEntry> processSnapshot() {
    return snapshotWhere([](const std::string&) { return true; });
}

// rfind from position 0 can match only at the start, so "her" keeps "herdr" but not "a-herdr", and
// an empty prefix keeps every process that can be read.
std::vector<ProcessEntry> processSnapshot(const std::string& commPrefix) {
    return snapshotWhere([&commPrefix](const std::string& comm) { return comm.rfind(commPrefix, 0) == 0; });
}

// Asks the system at the time of the call, unlike the parents stored in a snapshot, which may be
// out of date.
std::optional<std::int32_t> liveParentPID(std::int32_t pid) {
    if (pid < 1) return std::nullopt;
    return ProcessReader().parentPID(pid);
}

// The file name must be exactly "herdr": "/usr/bin/herdr" counts, "/usr/bin/herdr-x" does not.
std::vector<std::int32_t> herdrClientPIDs(const std::vector<ProcessEntry>& snapshot, bool daemonIsDetached) {
    std::vector<ProcessEntry> clients;
    for (const ProcessEntry& entry : snapshot) {
        if (std::filesystem::path(entry.executablePath).filename().string() != "herdr") continue;
        // When the daemon is not detached, a parent of 0 or 1 does not rule a process out.
        if (daemonIsDetached && entry.parentPID <= 1) continue;
        clients.push_back(entry);
    }
    // The pid breaks ties, so the order does not depend on how the processes were listed: start
    // times 5, 3, 3 for pids 10, 12, 11 give 11, 12, 10.
    std::stable_sort(clients.begin(), clients.end(), [](const ProcessEntry& a, const ProcessEntry& b) {
        if (a.startTime != b.startTime) return a.startTime < b.startTime;
        return a.pid < b.pid;
    });
    std::vector<std::int32_t> pids;
    for (const ProcessEntry& entry : clients) pids.push_back(entry.pid);
    return pids;
}

// Adds the agent as a further starting point for the walk, unless the daemon is detached, the pid
// is missing or at most 1, or it is a client already. Agent 40 with clients 50 and 60 gives 40,
// 50, 60; agent 50 leaves 50, 60.
std::vector<std::int32_t> hostWalkCandidates(const std::vector<std::int32_t>& clientPIDs,
                                             std::optional<std::int32_t> agentPID, bool daemonIsDetached) {
    if (daemonIsDetached || !agentPID || *agentPID <= 1 ||
        std::find(clientPIDs.begin(), clientPIDs.end(), *agentPID) != clientPIDs.end())
        return clientPIDs;
    std::vector<std::int32_t> candidates{*agentPID};
    candidates.insert(candidates.end(), clientPIDs.begin(), clientPIDs.end());
    return candidates;
}

// Climbs from each candidate, itself included, to its nearest window owner. A candidate that
// reaches none is ignored and does not spoil the others' answer. With owners 7 and 9, the chains
// 50 to 20 to 7 and 60 to 7 give 7; if 60 led to 9 instead, there would be two hosts and the
// answer would be none.
std::optional<std::int32_t> guiApplication(const std::vector<std::int32_t>& clientPIDs,
                                           const std::set<std::int32_t>& windowOwners,
                                           const std::function<std::optional<std::int32_t>(std::int32_t)>& parentOf) {
    std::vector<std::int32_t> found;
    for (const std::int32_t client : clientPIDs) {
        std::set<std::int32_t> seen;
        std::int32_t current = client;
        // At most 32 processes are looked at for each candidate, which bounds the calls to
        // `parentOf`.
        for (int looked = 0; looked < 32; ++looked) {
            // Parents are read one process at a time, so a reused pid could close the links into a
            // loop; a pid met twice ends the climb.
            if (!seen.insert(current).second) break;
            if (windowOwners.count(current)) {
                // Several clients may sit in one terminal, so an owner is stored once and the size
                // check below counts distinct hosts.
                if (std::find(found.begin(), found.end(), current) == found.end()) found.push_back(current);
                break;
            }
            const auto parent = parentOf(current);
            if (!parent || *parent <= 1) break;
            current = *parent;
        }
    }
    if (found.size() != 1) return std::nullopt;
    return found.front();
}

// One window that is not hidden settles the answer at once. Hidden ones only separate offScreen
// from noWindows, so the whole list is read before either of those is returned.
WindowVisibility windowVisibility(std::int32_t pid, const std::vector<DesktopWindow>& windows) {
    bool owns = false;
    for (const DesktopWindow& window : windows) {
        if (window.pid != pid) continue;
        if (!window.hidden) return WindowVisibility::onScreen;
        owns = true;
    }
    return owns ? WindowVisibility::offScreen : WindowVisibility::noWindows;
}

// The setting may be held as a bool, an integer or a double, and a number counts as on unless it
// is zero. A missing value or one of another type also counts as on.
bool spacesSwitchOnActivateEnabled() {
    const auto value = SettingsStore::defaults()->objectForKey("AppleSpacesSwitchOnActivate");
    if (!value) return true;
    if (const auto* flag = value->as<bool>()) return *flag;
    if (const auto* integer = value->as<std::int64_t>()) return *integer != 0;
    if (const auto* number = value->as<double>()) return *number != 0;
    return true;
}

RaiseFacts RaiseFacts::system(std::shared_ptr<Desktop> desktop) {
    RaiseFacts facts;
    facts.desktop = std::move(desktop);
    facts.snapshot = [] { return processSnapshot(); };
    // A steady clock, so a change of the system time neither shortens nor stretches the deadlines.
    facts.now = [] { return std::chrono::steady_clock::now(); };
    facts.sleep = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
    return facts;
}

// Finds the host and its window before activating anything, so a missing or ambiguous host fails
// at once and leaves the desktop as it was.
JumpOutcome raiseHerdrHost(bool daemonIsDetached, std::optional<std::int32_t> agentPID, const RaiseFacts& facts) {
    if (!facts.desktop || !facts.desktop->isAvailable()) return JumpOutcome::succeeded("herdr");
    const std::vector<ProcessEntry> snapshot = facts.snapshot();
    // The walk uses parents from the same snapshot as the clients, so both describe one reading of
    // the process table. A pid that is not in it ends the climb.
    std::map<std::int32_t, std::int32_t> parents;
    for (const ProcessEntry& entry : snapshot) parents[entry.pid] = entry.parentPID;
    const auto parentOf = [&parents](std::int32_t pid) -> std::optional<std::int32_t> {
        const auto found = parents.find(pid);
        if (found == parents.end()) return std::nullopt;
        return found->second;
    };
    const std::vector<DesktopWindow> windows = facts.desktop->windows();
    std::set<std::int32_t> owners;
    // A window that names no process cannot be matched to an ancestor and is passed over.
    for (const DesktopWindow& window : windows)
        if (window.pid) owners.insert(*window.pid);
    const auto host = guiApplication(
        hostWalkCandidates(herdrClientPIDs(snapshot, daemonIsDetached), agentPID, daemonIsDetached), owners, parentOf);
    if (!host) return JumpOutcome::failed(JumpFailure::noForegroundClient());
    const auto window = TerminalIdentity::preferredWindow(windows, *host, std::nullopt);
    if (!window) return JumpOutcome::failed(JumpFailure::noForegroundClient());

    const auto started = facts.now();
    // Both deadlines count from the same start: the first request has 500 ms, and the second
    // request and the visibility check share what is left of the 1000 ms.
    const auto overall = started + std::chrono::milliseconds(1000);
    const auto firstWait = started + std::chrono::milliseconds(500);
    // The active window is checked before the clock, so a host already in front succeeds without a
    // sleep. Each sleep is 20 ms or the time left if that is shorter: with 5 ms to go it sleeps 5
    // ms.
    const auto waitUntilFrontmost = [&](std::chrono::steady_clock::time_point deadline) {
        while (true) {
            if (facts.desktop->activeWindowPid() == *host) return true;
            const auto now = facts.now();
            if (now >= deadline) return false;
            facts.sleep(std::min(0.02, std::chrono::duration<double>(deadline - now).count()));
        }
    };
    facts.desktop->activate(window->id);
    bool frontmost = waitUntilFrontmost(firstWait);
    if (!frontmost) {
        // A window manager that dropped the first request may take a second one.
        facts.desktop->activate(window->id);
        frontmost = waitUntilFrontmost(overall);
    }
    RaiseResult result = RaiseResult::neverBecameFrontmost;
    if (frontmost) {
        // Being frontmost is not enough, since every window of the host may still be minimised;
        // this result stands until the loop sees otherwise.
        result = RaiseResult::frontmostButInvisible;
        while (true) {
            // Only offScreen keeps the loop waiting. The check comes before the deadline, so it is
            // made at least once even when the host came forward at the last moment.
            if (windowVisibility(*host, facts.desktop->windows()) != WindowVisibility::offScreen) {
                result = RaiseResult::raised;
                break;
            }
            const auto now = facts.now();
            if (now >= overall) break;
            facts.sleep(std::min(0.02, std::chrono::duration<double>(overall - now).count()));
        }
    }
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.2fs", std::chrono::duration<double>(facts.now() - started).count());
    Log("Jump").info("raise host=" + (window->windowClass.empty() ? std::string("the terminal") : window->windowClass) +
                          " result=" + caseName(result) + " elapsed=" + elapsed);
    // Both other results end in the same failure; only the log line tells them apart.
    if (result == RaiseResult::raised) return JumpOutcome::succeeded("herdr");
    // Windows here need no Accessibility grant to be restored, so an unseen window is a blocked switch.
    return JumpOutcome::failed(JumpFailure::spaceSwitchBlocked(spacesSwitchOnActivateEnabled()));
}

} // namespace torvel::HostResolution
