#pragma once

#include "TorvelCore/Session/HookHost.h"
#include "TorvelCore/Process/AncestryEntry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

// Who ran the hook: the bridge's parent chain and the agent process found on it.
struct ProcessContext {
    std::int32_t immediateParentPID = 0;
    std::vector<AncestryEntry> ancestry;   // nearest first, the immediate parent included
    std::optional<std::string> inferredSource;   // the command line's source, else the chain's agent
    std::optional<std::string> cliPromoted;      // the command-line variant of an IDE agent
    std::optional<std::string> effectiveSource;
    std::int32_t resolvedTrackedPID = 0;         // the process the card tracks
    // Codex hooks only: who started the tracked process, and whether the managed daemon hosts it.
    // A daemon-hosted hook comes through a terminal client whose coordinates are not the card's.
    std::optional<HookHost> codexHookHost;
    bool codexHookDaemonHosted = false;
    // Cline hooks only: its command-line program that ran the hook and stands for the session; none
    // under the editor, and none under the program's hub, which runs the sessions of every terminal
    // that found it and whose terminal is none of theirs.
    std::optional<std::int32_t> clineProgramPID;
    bool clineHookHubHosted = false;

    bool operator==(const ProcessContext&) const = default;
};

} // namespace torvel
