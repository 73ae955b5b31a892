#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Which session launched a `codex exec` child: the thread ids its environment inherited, and the
// first Codex process above it that is not itself an exec run.
namespace CodexExecLauncher {

inline constexpr std::string_view threadKey = "CODEX_THREAD_ID";
inline constexpr std::string_view sessionKey = "CODEX_SESSION_ID";

using ParentOf = std::function<std::optional<std::int32_t>(std::int32_t pid)>;
using ArgumentsOf = std::function<std::optional<std::vector<std::string>>(std::int32_t pid)>;

struct Host {
    std::int32_t pid = 0;
    std::vector<std::string> arguments;

    bool operator==(const Host&) const = default;
};

// The launcher's thread ids, "CODEX_THREAD_ID" first: trimmed UUIDs other than the child's own,
// without repeats (letter case ignored), each as written.
std::vector<std::string> launchingThreads(const std::map<std::string, std::string>& environment,
                                          const std::string& childThread);

// Walks at most 64 parents up from `from` (never `from` itself), stopping at process 1 or a loop.
std::optional<Host> firstCodexHost(std::int32_t from, const ParentOf& parentOf, const ArgumentsOf& arguments);
bool chainReachesCodexHost(std::int32_t from, const ParentOf& parentOf, const ArgumentsOf& arguments);

// The same over any bundle of process-table readers with `parentOf` and `arguments`.
template <typename Facts>
std::optional<Host> firstCodexHost(std::int32_t from, const Facts& facts) {
    return firstCodexHost(from, facts.parentOf, facts.arguments);
}
template <typename Facts>
bool chainReachesCodexHost(std::int32_t from, const Facts& facts) {
    return chainReachesCodexHost(from, facts.parentOf, facts.arguments);
}

} // namespace CodexExecLauncher

} // namespace torvel
