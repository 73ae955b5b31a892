/*
 * Finds running agent processes by their executable path, and tells whether a process recorded
 * earlier is still the same one. The three find functions take candidate pids or fall back to the
 * whole process table, match each path against known install layouts, then leave out helpers such
 * as the app's own children. Liveness rests on the pid together with its start time, because a pid
 * alone can be reused. The two default functions supply the parent and path lookups that
 * ProcessLookup starts with.
 */
#include "Torvel/Process/ProcessQueries.h"

#include "Torvel/Usage/ClaudeUsageAskChildren.h"
#include "TorvelCore/Cline/ClineProgram.h"
#include "TorvelCore/Codex/CodexAppServerChildren.h"
#include "TorvelCore/Discovery/CodexAppWitness.h"
#include "TorvelCore/Discovery/DiscoveryRules.h"
#include "TorvelCore/Process/ProcessSearch.h"
#include "TorvelCore/Process/ProcessTable.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <csignal>

namespace torvel {

namespace {

constexpr std::string_view claudeVersionsFolder = ".local/share/claude/versions";
constexpr std::string_view codexStandaloneExecutable = "/bin/codex";
constexpr std::string_view codexStandaloneReleases = "/.codex/packages/standalone/releases/";
// npm's package starts its native program from its own platform package
// (…/node_modules/@openai/codex-linux-x64/vendor/<target>/bin/codex), or older ones from its own vendor folder.
constexpr std::string_view codexNpmPackage = "/node_modules/@openai/codex";
constexpr std::string_view codexNpmVendor = "/vendor/";

const ProcessReader& systemProcesses() {
    // Created on first use and never deleted, so no destructor runs at exit while other code might
    // still hold the reference.
    static const ProcessReader* const reader = new ProcessReader();
    return *reader;
}

// No list means every pid in the table, but an empty list means no candidates at all and finds
// nothing.
ProcessIds candidatesOrAll(const std::optional<ProcessIds>& candidatePids) {
    return candidatePids ? *candidatePids : ProcessTable::reader().allPids();
}

// Tries the path layouts first and reads the arguments only for a node executable, whose path does
// not say which script it runs. A process whose path cannot be read is not counted.
bool isCodexProgram(std::int32_t pid, const ProcessTableReader& table) {
    const std::optional<std::string> path = table.executablePath(pid);
    if (!path) return false;
    const std::string standardized =
        Text::lowercased(PathString::standardized(*path, TorvelHome::current().path));
    // The end and the folder are tested separately because the release's own folder name lies
    // between them and varies.
    if (standardized.ends_with(codexStandaloneExecutable) &&
        standardized.find(codexStandaloneReleases) != std::string::npos) {
        return true;
    }
    // The package text has no closing slash, so it matches both the codex folder itself and
    // platform packages such as codex-linux-x64. The exact file name keeps out other programs
    // shipped in the same vendor folder.
    if (PathString::lastPathComponent(standardized) == "codex" && Text::contains(standardized, codexNpmPackage) &&
        Text::contains(standardized, codexNpmVendor)) {
        return true;
    }
    if (CodexAppWitnessRules::isCodexAppBundleExecutablePath(*path)) return true;
    if (!Text::lowercased(*path).ends_with("/node")) return false;
    static const std::vector<std::string> packageNames = {"@openai/codex", "openai-codex"};
    return ProcessSearch::argumentsHoldAny(pid, packageNames);
}

} // namespace

ProcessIds findClaudePids(const std::optional<ProcessIds>& candidatePids) {
    // Only executables inside the versions folder count, not one that merely shares its prefix.
    const std::string versions =
        PathString::appendingPathComponent(TorvelHome::current().path, claudeVersionsFolder) + "/";
    const ProcessTableReader& table = ProcessTable::reader();
    ProcessIds found;
    for (std::int32_t pid : candidatesOrAll(candidatePids)) {
        const std::optional<std::string> path = table.executablePath(pid);
        if (path && path->starts_with(versions)) found.push_back(pid);
    }
    return DiscoveryRules::excludingOwnUsageAsks(
        found, WallClock::now(), getProcessStartTime,
        [](std::int32_t pid, TimePoint now, const DiscoveryRules::StartTimeOf& startTimeOf) {
            return ClaudeUsageAskChildren::shared().contains(pid, now, startTimeOf);
        });
}

ProcessIds findCodexPids(const std::optional<ProcessIds>& candidatePids) {
    const ProcessTableReader& table = ProcessTable::reader();
    ProcessIds found;
    for (std::int32_t pid : candidatesOrAll(candidatePids)) {
        // The app's own children are ruled out first, which spares them the path and argument
        // reads.
        if (CodexAppServerChildren::contains(pid) || !isCodexProgram(pid, table)) continue;
        // Nor the native program that npm's launcher of one of the app's own app-servers started.
        if (const std::optional<std::int32_t> parent = table.parentPid(pid);
            parent && CodexAppServerChildren::contains(*parent)) {
            continue;
        }
        found.push_back(pid);
    }
    // Applied once the list is complete, after the app's own processes have been taken out.
    return ProcessSearch::withoutLaunchers(found);
}

ProcessIds findClinePids(const std::optional<ProcessIds>& candidatePids) {
    const ProcessTableReader& table = ProcessTable::reader();
    ProcessIds found;
    for (std::int32_t pid : candidatesOrAll(candidatePids)) {
        const std::optional<std::string> path = table.executablePath(pid);
        if (!path || !ClineProgram::isProgramPath(*path)) continue;
        const std::optional<std::vector<std::string>> arguments = table.arguments(pid);
        // Without readable arguments a hub daemon cannot be told apart, so such a process is left
        // out.
        if (arguments && !ClineProgram::isHubDaemon(*arguments)) found.push_back(pid);
    }
    return found;
}

bool isLiveProcess(const ProcessIdentity& identity) {
    // Signal 0 delivers nothing and only tests for the process. Pids below 1 must be stopped
    // before the call, since kill reads 0 as the caller's process group and negative numbers as
    // groups or, for -1, every process it may signal.
    if (identity.pid < 1 || ::kill(identity.pid, 0) != 0) return false;
    // A zombie answers signal 0 until its parent reaps it, yet its agent has ended.
    if (const std::optional<char> state = systemProcesses().state(identity.pid);
        state && ProcessReader::isEndedState(*state)) {
        return false;
    }
    // With no recorded start time the pid alone decides, so a reused pid would pass.
    if (!identity.startTime) return true;
    const std::optional<TimePoint> started = getProcessStartTime(identity.pid);
    // An unreadable start time counts as not live, because the identity can no longer be
    // confirmed.
    return started && *started == *identity.startTime;
}

std::optional<TimePoint> getProcessStartTime(std::int32_t pid) {
    if (pid < 1) return std::nullopt;
    return systemProcesses().startTime(pid);
}

std::function<std::optional<std::int32_t>(std::int32_t pid)> defaultProcessParentOf() {
    return [](std::int32_t pid) -> std::optional<std::int32_t> {
        const std::optional<std::int32_t> parent = systemProcesses().parentPID(pid);
        // Parent 0 stands for no parent, as for pid 1 on Linux, so a walk up the ancestors ends
        // here instead of going on to pid 0.
        if (!parent || *parent == 0) return std::nullopt;
        return parent;
    };
}

std::function<std::optional<std::string>(std::int32_t pid)> defaultProcessExecutablePath() {
    // The table's reader is asked for at each call, so the returned function holds no reference to
    // one.
    return [](std::int32_t pid) { return ProcessTable::reader().executablePath(pid); };
}

} // namespace torvel
