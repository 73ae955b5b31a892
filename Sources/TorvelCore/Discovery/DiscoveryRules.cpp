#include "TorvelCore/Discovery/DiscoveryRules.h"

#include <filesystem>
#include <system_error>

namespace torvel::DiscoveryRules {

bool isWithinHorizon(TimePoint modified, TimePoint now, double horizon) {
    return secondsBetween(modified, now) <= horizon;
}

double horizonFor(std::optional<TimePoint> processStart) {
    return processStart ? horizonSeconds : unknownStartHorizonSeconds;
}

bool isSubagentWorktree(std::string_view cwd) {
    return cwd.find("/.claude/worktrees/agent-") != std::string_view::npos ||
           cwd.find("/.git/worktrees/agent-") != std::string_view::npos;
}

std::optional<std::string> usableWorkingDirectory(std::optional<std::string> cwd) {
    if (!cwd || cwd->empty() || isSubagentWorktree(*cwd)) return std::nullopt;
    return cwd;
}

bool transcriptPathsNameOneFile(const std::optional<std::string>& first, const std::string& second) {
    if (!first) return false;
    if (*first == second) return true;
    std::error_code error;
    // A path that cannot be examined names no file the other could share.
    return std::filesystem::equivalent(*first, second, error) && !error;
}

std::vector<std::int32_t> excludingOwnUsageAsks(const std::vector<std::int32_t>& pids, TimePoint now,
                                                const StartTimeOf& startTimeOf, const IsOwnUsageAsk& isOwnUsageAsk) {
    std::vector<std::int32_t> kept;
    for (std::int32_t pid : pids) {
        if (!isOwnUsageAsk(pid, now, startTimeOf)) kept.push_back(pid);
    }
    return kept;
}

} // namespace torvel::DiscoveryRules
