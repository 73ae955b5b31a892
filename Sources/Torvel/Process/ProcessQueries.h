#pragma once

#include "Torvel/Process/ProcessIds.h"
#include "TorvelCore/Process/ProcessIdentity.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace torvel {

// The agents' processes among the candidates, in candidate order; without candidates, among
// every pid of the process table in force (`ProcessTable::reader`). Any thread may ask.
// Claude Code: executables under ~/.local/share/claude/versions, less the app's own usage asks.
ProcessIds findClaudePids(const std::optional<ProcessIds>& candidatePids = std::nullopt);
// Codex: its standalone install, its desktop app, npm's package run by node (named by its script
// argument, or by the file that argument links to), or the native program that package starts;
// of a launcher and the child it starts, the child; never an app-server the app started itself.
ProcessIds findCodexPids(const std::optional<ProcessIds>& candidatePids = std::nullopt);
// Cline's command-line agent: its own program (never npm's launcher, which only starts it), less
// the hub it also runs, which serves every terminal and stands for none.
ProcessIds findClinePids(const std::optional<ProcessIds>& candidatePids = std::nullopt);
// The remembered process still runs: it answers signal 0, is not a zombie waiting to be reaped,
// and, when its start time was remembered, still has that start time (so a reused pid is not it).
bool isLiveProcess(const ProcessIdentity& identity);
// The kernel's start time of a pid in whole seconds; none below 1 or when it cannot be read.
std::optional<TimePoint> getProcessStartTime(std::int32_t pid);

// The parent from /proc; none when it cannot be read or is 0.
std::function<std::optional<std::int32_t>(std::int32_t pid)> defaultProcessParentOf();
// The executable path from the process table in force when asked.
std::function<std::optional<std::string>(std::int32_t pid)> defaultProcessExecutablePath();

} // namespace torvel
