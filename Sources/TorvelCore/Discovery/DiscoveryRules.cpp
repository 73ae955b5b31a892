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

} // namespace torvel::DiscoveryRules
