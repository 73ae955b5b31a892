#include "TorvelCore/Discovery/DiscoveryRules.h"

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

} // namespace torvel::DiscoveryRules
