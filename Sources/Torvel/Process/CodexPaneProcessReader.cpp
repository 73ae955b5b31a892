/*
 * Turns a socket path into records of the processes whose environment names that same socket. read
 * hands the real readers from Facts::system to collect, which standardizes the path, orders the
 * candidate pids and lets record test them one by one. A pid that fails a test is left out without
 * stopping the rest. Process data is reached only through the functions in Facts, so collect works
 * the same over substitutes.
 */
#include "Torvel/Process/CodexPaneProcessReader.h"

#include "Torvel/Jump/HostResolution.h"
#include "TorvelCore/Codex/CodexAppServerChildren.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Process/ProcessSearch.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <algorithm>
#include <array>

namespace torvel::CodexPaneProcessReader {
namespace {

constexpr std::array<const char*, 5> kHerdrNames{"HERDR_ENV", "HERDR_PANE_ID", "HERDR_TAB_ID", "HERDR_WORKSPACE_ID",
                                                 "HERDR_SOCKET_PATH"};

// Copies just the listed variables, so the rest of a process's environment goes no further. An
// absent name is left out, while one set to an empty string is kept.
std::map<std::string, std::string> herdrOnly(const std::map<std::string, std::string>& environment) {
    std::map<std::string, std::string> kept;
    for (const char* name : kHerdrNames)
        if (const auto found = environment.find(name); found != environment.end()) kept.insert(*found);
    return kept;
}

std::string standardizedPath(const std::string& path) {
    return PathString::standardized(path, TorvelHome::current().path);
}

std::optional<std::string> value(const std::map<std::string, std::string>& environment, const std::string& name) {
    const auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
}

// Expects socket to be standardized already, since only the process's own socket path is
// standardized here before the two are compared.
std::optional<CodexPaneProof::Process> record(const Facts& facts, std::int32_t pid, const std::string& socket) {
    if (pid < 1) return std::nullopt;
    const auto identity = facts.readIdentity(pid);
    if (!identity || !CodexPaneProof::isInteractive(identity->executablePath, identity->arguments)) return std::nullopt;
    const auto cwd = facts.readCwd(pid);
    if (!cwd || !cwd->starts_with('/')) return std::nullopt;
    const auto environment = facts.readHerdrEnvironment(pid);
    if (!environment) return std::nullopt;
    // Filtered here as well, because Facts other than system() may hand over a whole environment.
    const auto herdr = herdrOnly(*environment);
    // An absent HERDR_ENV also compares unequal to "1", so it is rejected like a wrong value.
    if (herdr.empty() || value(herdr, "HERDR_ENV") != "1") return std::nullopt;
    const auto pane = value(herdr, "HERDR_PANE_ID");
    if (!pane || pane->empty()) return std::nullopt;
    const auto processSocket = value(herdr, "HERDR_SOCKET_PATH");
    if (!processSocket || !processSocket->starts_with('/') || standardizedPath(*processSocket) != socket)
        return std::nullopt;
    // A second read that fails gives an empty optional, which differs from the first and drops the
    // pid too. An exec keeps the pid and start time, so the path and arguments must be compared as
    // well to notice a program replaced in place.
    if (facts.readIdentity(pid) != identity || facts.readCwd(pid) != cwd) return std::nullopt;
    return CodexPaneProof::Process{pid, identity->executablePath, identity->arguments, identity->startedAt, *cwd, *pane};
}

} // namespace

Facts Facts::system() {
    Facts facts;
    facts.candidatePIDs = [] {
        std::vector<std::int32_t> pids;
        for (const HostResolution::ProcessEntry& entry : HostResolution::processSnapshot("codex"))
            if (!CodexAppServerChildren::contains(entry.pid)) pids.push_back(entry.pid);
        return pids;
    };
    facts.readIdentity = [](std::int32_t pid) -> std::optional<Identity> {
        if (pid <= 0) return std::nullopt;
        const ProcessReader reader;
        const auto started = reader.startTime(pid);
        if (!started) return std::nullopt;
        auto path = reader.executablePath(pid);
        if (!path) return std::nullopt;
        auto arguments = reader.arguments(pid);
        if (!arguments) return std::nullopt;
        // A pid reused while the facts were read has another start time.
        if (reader.startTime(pid) != started) return std::nullopt;
        return Identity{std::move(*path), std::move(*arguments), *started};
    };
    facts.readCwd = [](std::int32_t pid) { return ProcessSearch::getCwd(pid); };
    facts.readHerdrEnvironment = [](std::int32_t pid) -> std::optional<std::map<std::string, std::string>> {
        const auto environment = ProcessReader().environment(pid);
        if (!environment) return std::nullopt;
        return herdrOnly(*environment);
    };
    return facts;
}

std::vector<CodexPaneProof::Process> collect(const Facts& facts, const std::optional<std::string>& socketPath) {
    // An unset, empty or relative path ends here, before any process is listed.
    if (!socketPath || !socketPath->starts_with('/')) return {};
    const std::string socket = standardizedPath(*socketPath);
    std::vector<std::int32_t> pids = facts.candidatePIDs();
    // unique removes only neighbouring duplicates, so the sort must come first: 7, 3, 7 becomes 3,
    // 7, 7 and then 3, 7.
    std::sort(pids.begin(), pids.end());
    pids.erase(std::unique(pids.begin(), pids.end()), pids.end());
    std::vector<CodexPaneProof::Process> processes;
    for (const std::int32_t pid : pids)
        if (auto built = record(facts, pid, socket)) processes.push_back(std::move(*built));
    return processes;
}

std::vector<CodexPaneProof::Process> read(const std::optional<std::string>& socketPath) {
    return collect(Facts::system(), socketPath);
}

} // namespace torvel::CodexPaneProcessReader
