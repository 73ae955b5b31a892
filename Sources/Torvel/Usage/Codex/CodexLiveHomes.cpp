/*
 * Looks up the homes of running Codex processes by reading their environments. Its two queries
 * walk the same pids but treat gaps differently: inUse() gives a complete set or nothing, while
 * named() gives whatever could be read.
 */
#include "Torvel/Usage/Codex/CodexLiveHomes.h"

#include "Torvel/Process/ProcessQueries.h"
#include "TorvelCore/AccountUsage/Codex/CodexHomes.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace torvel {

namespace {

bool ownedByThisUser(std::int32_t pid) {
    struct stat info {};
    const std::string folder = "/proc/" + std::to_string(pid);
    // A process that has exited fails the stat and is left out.
    return ::stat(folder.c_str(), &info) == 0 && info.st_uid == ::geteuid();
}

} // namespace

CodexLiveHomes CodexLiveHomes::system() {
    return CodexLiveHomes{
        [] {
            std::vector<std::int32_t> pids = findCodexPids();
            std::erase_if(pids, [](std::int32_t pid) { return !ownedByThisUser(pid); });
            return pids;
        },
        [](std::int32_t pid) { return ProcessReader().environment(pid); },
        TorvelHome::current().path,
    };
}

std::optional<std::set<std::string>> CodexLiveHomes::inUse() const {
    std::set<std::string> homes;
    for (std::int32_t pid : codexPids()) {
        const std::optional<CodexHomes::Environment> environment = environmentOf(pid);
        // With three processes and one unreadable, the answer is none, not two homes. No process
        // at all gives an empty set instead.
        if (!environment) return std::nullopt;
        homes.insert(CodexHomes::key(CodexHomes::homeOf(*environment, homeDir), homeDir));
    }
    return homes;
}

std::vector<std::string> CodexLiveHomes::named() const {
    std::vector<std::string> homes;
    for (std::int32_t pid : codexPids()) {
        const std::optional<CodexHomes::Environment> environment = environmentOf(pid);
        if (!environment) continue;
        const auto set = environment->find("CODEX_HOME");
        // Left out, as this process names no home; inUse() counts its default one.
        if (set == environment->end()) continue;
        if (std::optional<std::string> home = ClaudeConfigPaths::normalized(set->second, homeDir)) {
            homes.push_back(std::move(*home));
        }
    }
    // Two processes sharing a home list it twice.
    return homes;
}

} // namespace torvel
