/*
 * Finds what launched a child process in two independent ways: from thread ids in its environment,
 * and by climbing its parent chain to the first process that CodexArgv accepts as a host. The
 * process table is reached only through the two callbacks, so the walk itself makes no system
 * calls.
 */
#include "TorvelCore/Codex/CodexExecLauncher.h"

#include "TorvelCore/Codex/CodexArgv.h"
#include "TorvelCore/Support/UUID.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <set>

namespace torvel::CodexExecLauncher {

namespace {

// Bounds the walk even when every parent is new.
constexpr int longestWalk = 64;

bool sameIgnoringCase(std::string_view one, std::string_view other) {
    return Text::lowercased(one) == Text::lowercased(other);
}

} // namespace

std::vector<std::string> launchingThreads(const std::map<std::string, std::string>& environment,
                                          const std::string& childThread) {
    std::vector<std::string> threads;
    for (const std::string_view key : {threadKey, sessionKey}) {
        const auto found = environment.find(std::string(key));
        if (found == environment.end()) continue;
        const std::string value = Text::trimmed(found->second);
        // A child that carries its own id in its environment must not be listed as its own
        // launcher.
        if (!UUID::fromString(value) || sameIgnoringCase(value, childThread)) continue;
        // Both variables often can hold one id; the second is then skipped, and the first keeps
        // its spelling.
        if (std::any_of(threads.begin(), threads.end(), [&](const std::string& t) { return sameIgnoringCase(t, value); })) {
            continue;
        }
        threads.push_back(value);
    }
    return threads;
}

// With 500 under 400 (an exec run) under 300 (a host), the walk from 500 passes 400 and returns
// 300. A process whose arguments can't be read is passed over too, without ending the walk.
std::optional<Host> firstCodexHost(std::int32_t from, const ParentOf& parentOf, const ArgumentsOf& arguments) {
    // Starting with `from` in the set ends a chain that leads back to it.
    std::set<std::int32_t> visited{from};
    std::optional<std::int32_t> pid = parentOf(from);
    for (int step = 0; step < longestWalk; ++step) {
        if (!pid || *pid <= 1 || visited.contains(*pid)) return std::nullopt;
        visited.insert(*pid);
        if (const std::optional<std::vector<std::string>> vector = arguments(*pid)) {
            if (CodexArgv::isCodexHost(*vector)) return Host{*pid, *vector};
        }
        pid = parentOf(*pid);
    }
    return std::nullopt;
}

bool chainReachesCodexHost(std::int32_t from, const ParentOf& parentOf, const ArgumentsOf& arguments) {
    return firstCodexHost(from, parentOf, arguments).has_value();
}

} // namespace torvel::CodexExecLauncher
