/*
 * Turns raw facts about a process into a terminal witness, or none. The pid and terminal device
 * are checked first, then the environment is narrowed to the listed variables, and the result must
 * still hold one that places the process.
 */
#include "TorvelCore/Claude/ClaudeAgentListTerminalWitnessRule.h"

#include "TorvelCore/Process/TTYCapturePolicy.h"

#include <algorithm>

namespace torvel::ClaudeAgentList {

std::optional<TerminalWitness> terminalWitness(std::int32_t pid, std::optional<TimePoint> processStart,
                                               std::optional<std::string_view> ttyName,
                                               const std::optional<std::map<std::string, std::string>>& environment) {
    if (pid <= 0) return std::nullopt;
    std::optional<std::string> tty = TTYCapturePolicy::normalizedTTYPath(ttyName);
    if (!tty || !environment) return std::nullopt;

    std::map<std::string, std::string> kept;
    for (std::string_view key : terminalWitnessKeys) {
        const auto found = environment->find(std::string(key));
        // An empty variable counts as unset, so an empty TMUX_PANE places nothing.
        if (found != environment->end() && !found->second.empty()) kept.insert(*found);
    }
    // Asked of the kept variables: TMUX alone gives no witness, TMUX_PANE does.
    const bool placed = std::any_of(terminalIdentityKeys.begin(), terminalIdentityKeys.end(),
                                    [&](std::string_view key) { return kept.count(std::string(key)) != 0; });
    if (!placed) return std::nullopt;
    return TerminalWitness{pid, processStart, std::move(*tty), std::move(kept)};
}

} // namespace torvel::ClaudeAgentList
