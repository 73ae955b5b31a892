#pragma once

#include "TorvelBridge/BridgeCommandLine.h"
#include "TorvelCore/Codex/CodexHookProvenance.h"
#include "TorvelBridge/ProcessContext.h"
#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelBridge/TerminalSources.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The keys the bridge adds to a hook payload, all beginning with "_": which agent sent it, which
// process a card tracks, and where its terminal, tab or multiplexer pane is. Every step is
// best-effort: what cannot be found is left out, never written as null.
namespace torvel::ContextCapture {

inline constexpr std::size_t ancestryDepth = 6;

// tmux is asked once per event inside tmux; a hung server must not eat the run's whole budget.
inline constexpr double tmuxTimeLimitSeconds = 1.0;

// Cline runs its hook scripts per event, and each hands the event to the bridge in the background
// and returns, so the bridge's own parent may be gone by the time it looks: the script names the
// process that ran the hook in this variable.
inline constexpr std::string_view hookParentVariable = "TORVEL_HOOK_PARENT_PID";

// The process that ran the hook: for a Cline hook the one its script named, when that is a
// process id; otherwise, and for every other agent, `ownParent`.
std::int32_t hookParentPID(const std::map<std::string, std::string>& environment, const BridgeCommandLine& commandLine,
                           std::int32_t ownParent);

// Resolves the agent from the command line and the parent chain. Arguments are read only for a
// Codex hook, to tell the desktop app's and the daemon's processes apart, and for a Cline hook's
// program, to tell its hub apart.
ProcessContext resolveProcessContext(std::int32_t immediateParentPID, std::vector<AncestryEntry> ancestry,
                                     const BridgeCommandLine& commandLine,
                                     const CodexHookProvenance::ArgumentReader& arguments);

// `resolveProcessContext` over the chain the reader finds from `immediateParentPID`.
ProcessContext readProcessContext(std::int32_t immediateParentPID, const BridgeCommandLine& commandLine,
                                  const ProcessReader& reader);

// "_source", "_via_plugin", "_ppid", "_hook_ppid", and for Codex "_codex_hook_host" and
// "_codex_hook_daemon".
void writeProcessKeys(JSON& payload, const ProcessContext& context, const BridgeCommandLine& commandLine);

// The terminal keys from "_term_app" to "_captured_env" (none for a daemon-hosted Codex hook), then
// "_claude_config_dir" and "cwd".
void writeTerminalKeys(JSON& payload, const TerminalSources& sources, const ProcessContext& context);

// The agent's terminal: the bridge's own controlling terminal (its device number, none without
// one), else the first one found on the tracked process and then the chain. The chain's entries
// carry the terminals the walk read, so only processes whose terminal the walk left unread are
// read here. The empty text when there is none.
std::string detectTTY(std::optional<std::uint32_t> ownTerminal, std::int32_t trackedPID,
                      const std::vector<AncestryEntry>& ancestry, const ProcessReader& reader);

// The device number of the bridge's controlling terminal, as a stat line of /proc gives it; none
// without one. Asked of /dev/tty: that costs less than a /proc read on every hook event.
std::optional<std::uint32_t> controllingTerminal();

// Where a tool is looked for: fixed folders only, never the agent's PATH.
const std::vector<std::string>& binaryFolders();

// The first of `folders` (each ending in "/") followed by `name` that this user may execute.
std::optional<std::string> findBinary(std::string_view name, const std::vector<std::string>& folders);

// tmux's "display-message" for the pane's client tty, trimmed; none when tmux is missing, fails,
// runs past its time limit or prints nothing usable.
std::optional<std::string> tmuxClientTTY(const std::string& pane, const CommandRunner& runner,
                                         const std::vector<std::string>& folders);

// The live sources for this process: its environment, working folder, terminal and tmux. The
// lookups refer to `context`, `reader` and `runner`, which must outlive the sources.
TerminalSources systemTerminalSources(std::map<std::string, std::string> environment, const ProcessContext& context,
                                      const ProcessReader& reader, const CommandRunner& runner);

} // namespace torvel::ContextCapture
