#pragma once

#include "TorvelCore/Session/HookHost.h"
#include "TorvelCore/Process/AncestryEntry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Where the Codex process behind a hook runs, read from the hook's parent chain (nearest first):
// started by the desktop app from its bundle, hosted by the managed app-server daemon, or neither.
namespace CodexHookProvenance {

using Arguments = std::vector<std::string>;
// A process's argument vector, or none when it cannot be read.
using ArgumentReader = std::function<std::optional<Arguments>(std::int32_t pid)>;

// An executable inside the managed daemon's package ("packages/app-server-daemon").
bool isManagedDaemonPackage(std::string_view executablePath);

// The tracked process runs a Codex copied inside an app bundle, and a process further up the chain
// runs that bundle's own executable.
bool appRunsTrackedHost(std::int32_t trackedPID, const std::vector<AncestryEntry>& ancestry);

// `app` for a process the desktop app started that is not the managed daemon; `terminal` otherwise.
HookHost classify(std::int32_t trackedPID, const std::vector<AncestryEntry>& ancestry,
                  const std::optional<Arguments>& trackedArguments);

// The tracked process or one above it is the managed daemon, by its package or its arguments.
// Arguments are asked only of processes that run a "codex" executable.
bool isDaemonHosted(std::int32_t trackedPID, const std::vector<AncestryEntry>& ancestry,
                    const ArgumentReader& arguments);

} // namespace CodexHookProvenance

} // namespace torvel
