/*
 * Works out which agent process ran a hook and which terminal it sits in, then adds both to the
 * payload. hookParentPID gives the pid to start from, readProcessContext walks up from it and
 * settles the agent and its tracked process, and writeProcessKeys and writeTerminalKeys turn the
 * result into keys. The ProcessContext is filled first and only read afterwards: it decides which
 * keys apply and feeds the terminal search. The lookups built by systemTerminalSources run only
 * when the terminal keys are written.
 */
#include "TorvelBridge/ContextCapture.h"

#include "TorvelCore/Cline/ClineProgram.h"
#include "TorvelCore/Process/CLIProcessResolver.h"
#include "TorvelCore/Process/CapturedEnvironment.h"
#include "TorvelCore/Codex/CodexTerminalRule.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Process/TTYCapturePolicy.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace torvel::ContextCapture {

namespace {

using Environment = std::map<std::string, std::string>;

// A variable's value, unchanged, when it exists and is not empty.
std::optional<std::string> variable(const Environment& environment, std::string_view name) {
    const auto found = environment.find(std::string(name));
    if (found == environment.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

// Returns whether the key was written, so that a caller can make dependent keys hang on it, as the
// tmux and Zellij pane keys do.
bool writeVariable(JSON& payload, std::string_view key, const Environment& environment, std::string_view name) {
    std::optional<std::string> value = variable(environment, name);
    if (!value) return false;
    payload[std::string(key)] = std::move(*value);
    return true;
}

// iTerm's id reads "w0t0p0:<uuid>"; the app wants the part after the first colon.
std::optional<std::string> itermSession(const Environment& environment) {
    std::optional<std::string> value = variable(environment, "ITERM_SESSION_ID");
    if (!value) return std::nullopt;
    // "w0t0p0:ABC" gives "ABC", and a value without a colon passes whole. A value that ends at its
    // first colon gives an empty text, which is still written.
    const std::size_t colon = value->find(':');
    return colon == std::string::npos ? *value : value->substr(colon + 1);
}

// "SUPERSET_PANE_ID" wins whenever it is set, even empty, over the terminal id.
std::optional<std::string> supersetPane(const Environment& environment) {
    // Looked up directly because variable() treats empty as missing. Here an empty pane id must
    // still block the fallback to the terminal id, and the key is then left out.
    const auto pane = environment.find("SUPERSET_PANE_ID");
    const std::string chosen =
        pane != environment.end() ? pane->second : variable(environment, "SUPERSET_TERMINAL_ID").value_or("");
    if (chosen.empty()) return std::nullopt;
    return chosen;
}

void writeTerminalIdentity(JSON& payload, const TerminalSources& sources) {
    const Environment& environment = sources.environment;
    writeVariable(payload, "_term_app", environment, "TERM_PROGRAM");
    writeVariable(payload, "_term_bundle", environment, "__CFBundleIdentifier");
    if (std::optional<std::string> session = itermSession(environment)) payload["_iterm_session"] = std::move(*session);
    writeVariable(payload, "_kitty_window", environment, "KITTY_WINDOW_ID");
    // A pane id outside tmux is a leftover of a shell that left it.
    if (writeVariable(payload, "_tmux", environment, "TMUX")) {
        if (std::optional<std::string> pane = variable(environment, "TMUX_PANE")) {
            payload["_tmux_pane"] = *pane;
            // This lookup starts a tmux process, so it is made only once both TMUX and a pane id
            // are known.
            if (std::optional<std::string> client = sources.tmuxClientTTY(*pane)) {
                payload["_tmux_client_tty"] = std::move(*client);
            }
        }
    }
    if (std::string tty = sources.terminalDevice(); !tty.empty()) payload["_tty"] = std::move(tty);
    writeVariable(payload, "_cmux_surface_id", environment, "CMUX_SURFACE_ID");
    writeVariable(payload, "_cmux_workspace_id", environment, "CMUX_WORKSPACE_ID");
    if (writeVariable(payload, "_zellij", environment, "ZELLIJ")) {
        writeVariable(payload, "_zellij_pane_id", environment, "ZELLIJ_PANE_ID");
        writeVariable(payload, "_zellij_session_name", environment, "ZELLIJ_SESSION_NAME");
    }
    writeVariable(payload, "_wezterm_pane", environment, "WEZTERM_PANE");
    writeVariable(payload, "_superset_workspace_id", environment, "SUPERSET_WORKSPACE_ID");
    if (std::optional<std::string> pane = supersetPane(environment)) payload["_superset_pane_id"] = std::move(*pane);
    if (const CapturedEnvironment::Environment captured = CapturedEnvironment::filter(environment); !captured.empty()) {
        payload["_captured_env"] = captured;
    }
}

// Reads the tracked process's arguments once: the host test needs them only when the app may have
// started it, and the daemon walk reuses them.
void resolveCodexProvenance(ProcessContext& context, const CodexHookProvenance::ArgumentReader& arguments) {
    const std::int32_t tracked = context.resolvedTrackedPID;
    std::optional<CodexHookProvenance::Arguments> trackedArguments;
    if (arguments && CodexHookProvenance::appRunsTrackedHost(tracked, context.ancestry)) {
        trackedArguments = arguments(tracked);
    }
    context.codexHookHost = CodexHookProvenance::classify(tracked, context.ancestry, trackedArguments);
    // Hands back the arguments already read for the tracked process and reads those of other
    // processes on demand. If the first read was skipped or failed, the tracked process is read
    // here too. It captures locals by reference, so it must not outlive this call.
    const CodexHookProvenance::ArgumentReader reader =
        [&](std::int32_t pid) -> std::optional<CodexHookProvenance::Arguments> {
        if (pid == tracked && trackedArguments) return trackedArguments;
        if (!arguments) return std::nullopt;
        return arguments(pid);
    };
    context.codexHookDaemonHosted = CodexHookProvenance::isDaemonHosted(tracked, context.ancestry, reader);
}

// The nearest process of the chain that is Cline's own program, unless that is its hub.
void resolveClineProgram(ProcessContext& context, const CodexHookProvenance::ArgumentReader& arguments) {
    // The first entry with a Cline program path ends the search, hub or not. Arguments kept from
    // the walk are preferred over a fresh read. If neither yields any, the process counts as the
    // program, not the hub. For a hub, clineProgramPID is left unset, which writeProcessKeys turns
    // into a "_ppid" of 0.
    for (const AncestryEntry& entry : context.ancestry) {
        if (!entry.executablePath || !ClineProgram::isProgramPath(*entry.executablePath)) continue;
        std::optional<std::vector<std::string>> words = entry.arguments;
        if (!words && arguments) words = arguments(entry.pid);
        context.clineHookHubHosted = words && ClineProgram::isHubDaemon(*words);
        if (!context.clineHookHubHosted) context.clineProgramPID = entry.pid;
        return;
    }
}

} // namespace

std::int32_t hookParentPID(const std::map<std::string, std::string>& environment, const BridgeCommandLine& commandLine,
                           std::int32_t ownParent) {
    if (commandLine.sourceTag != "cline") return ownParent;
    const auto named = environment.find(std::string(hookParentVariable));
    if (named == environment.end()) return ownParent;
    const std::string& text = named->second;
    std::int32_t pid = 0;
    // The whole text must be one positive number that fits 32 bits. "4242" gives 4242, while "4242
    // ", "+42", "0", an empty text and "99999999999" all fall back to the bridge's own parent.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (error != std::errc() || end != text.data() + text.size() || pid < 1) return ownParent;
    return pid;
}

ProcessContext resolveProcessContext(std::int32_t immediateParentPID, std::vector<AncestryEntry> ancestry,
                                     const BridgeCommandLine& commandLine,
                                     const CodexHookProvenance::ArgumentReader& arguments) {
    ProcessContext context;
    context.immediateParentPID = immediateParentPID;
    context.ancestry = std::move(ancestry);
    // The steps build on each other: an explicit "--source" beats inference from the chain, a
    // promoted variant beats both, and the tracked pid depends on the final source. The Codex step
    // below reads that pid, so it has to come last.
    context.inferredSource =
        commandLine.sourceTag ? commandLine.sourceTag : CLIProcessResolver::inferSource(context.ancestry);
    context.cliPromoted = CLIProcessResolver::cliVariantOverride(context.inferredSource, context.ancestry);
    context.effectiveSource = context.cliPromoted ? context.cliPromoted : context.inferredSource;
    context.resolvedTrackedPID =
        CLIProcessResolver::resolvedTrackedPID(immediateParentPID, context.effectiveSource, context.ancestry);
    if (context.effectiveSource == "codex") resolveCodexProvenance(context, arguments);
    if (context.effectiveSource == "cline") resolveClineProgram(context, arguments);
    return context;
}

ProcessContext readProcessContext(std::int32_t immediateParentPID, const BridgeCommandLine& commandLine,
                                  const ProcessReader& reader) {
    return resolveProcessContext(immediateParentPID, reader.ancestry(immediateParentPID, ancestryDepth), commandLine,
                                 [&reader](std::int32_t pid) { return reader.arguments(pid); });
}

void writeProcessKeys(JSON& payload, const ProcessContext& context, const BridgeCommandLine& commandLine) {
    if (context.effectiveSource) {
        payload["_source"] = *context.effectiveSource;
        // Without "--source" the hook is not one the app installed: an agent plugin runs the bridge.
        if (!commandLine.hasSourceOption) payload["_via_plugin"] = true;
    }
    // Provisional for a Cline hook, whose value is replaced at the end of this function. With a
    // tracked pid of 900 and a parent of 950, "_ppid" is 900 and "_hook_ppid" 950; when both are
    // equal, "_hook_ppid" is left out.
    payload["_ppid"] = context.resolvedTrackedPID;
    if (context.resolvedTrackedPID != context.immediateParentPID) payload["_hook_ppid"] = context.immediateParentPID;
    if (context.codexHookHost) {
        payload[std::string(CodexTerminalRule::hookHostKey)] = std::string(rawValue(*context.codexHookHost));
        payload[std::string(CodexTerminalRule::hookDaemonKey)] = context.codexHookDaemonHosted;
    }
    // Cline's hook scripts come and go per call: only its command-line program stands for the card.
    if (context.effectiveSource == "cline") payload["_ppid"] = context.clineProgramPID.value_or(0);
}

void writeTerminalKeys(JSON& payload, const TerminalSources& sources, const ProcessContext& context) {
    const Environment& environment = sources.environment;
    // A daemon's or hub's terminal is not where the card runs: its coordinates would mislead a jump.
    if (!context.codexHookDaemonHosted && !context.clineHookHubHosted) writeTerminalIdentity(payload, sources);
    // The app needs the configuration folder to find a Claude session's files; hooks of other
    // agents have none.
    if (!context.effectiveSource || context.effectiveSource == "claude") {
        // Unlike the other keys, this one is written even when the variable is unset, as an empty
        // text. An unknown agent gets it too, since it might be Claude.
        const auto folder = environment.find("CLAUDE_CONFIG_DIR");
        payload["_claude_config_dir"] = folder == environment.end() ? std::string() : folder->second;
    }
    // A folder the agent itself reported wins over the bridge's own.
    if (!payload.contains("cwd")) {
        if (std::optional<std::string> folder = sources.currentDirectory()) payload["cwd"] = std::move(*folder);
    }
}

std::string detectTTY(std::optional<std::uint32_t> ownTerminal, std::int32_t trackedPID,
                      const std::vector<AncestryEntry>& ancestry, const ProcessReader& reader) {
    // The cheapest and most direct answer comes first. A device number that does not lead to a
    // usable path is no failure: the search goes on with the agent's processes.
    if (ownTerminal) {
        const std::optional<std::string> device = reader.ttyPathForDevice(*ownTerminal);
        if (std::optional<std::string> path = TTYCapturePolicy::normalizedTTYPath(device)) return *path;
    }
    std::vector<std::int32_t> chain;
    chain.reserve(ancestry.size());
    for (const AncestryEntry& entry : ancestry) chain.push_back(entry.pid);
    for (std::int32_t pid : TTYCapturePolicy::orderedCandidates(trackedPID, chain)) {
        if (pid < 1) continue;
        // The chain's terminals came with the walk up it; only what the walk did not read is read.
        const auto entry = std::find_if(ancestry.begin(), ancestry.end(),
                                        [pid](const AncestryEntry& candidate) { return candidate.pid == pid; });
        const std::optional<std::string> device = entry != ancestry.end() && entry->terminalDevice
                                                      ? reader.ttyPathForDevice(*entry->terminalDevice)
                                                      : reader.ttyPath(pid);
        if (std::optional<std::string> path = TTYCapturePolicy::normalizedTTYPath(device)) return *path;
    }
    return std::string();
}

std::optional<std::uint32_t> controllingTerminal() {
    // O_NOCTTY keeps the open from acquiring a terminal, O_NONBLOCK keeps it from waiting, and
    // O_CLOEXEC keeps the descriptor out of programs started later, such as tmux. The open fails
    // when the process has no controlling terminal.
    const int descriptor = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    unsigned int device = 0;
    // The ioctl names the real terminal behind /dev/tty, where a stat of the path would give the
    // number of /dev/tty itself. For /dev/pts/3, major 136 and minor 3, it is 136 * 256 + 3 =
    // 34819.
    const bool known = ::ioctl(descriptor, TIOCGDEV, &device) == 0;
    ::close(descriptor);
    if (!known) return std::nullopt;
    return device;
}

const std::vector<std::string>& binaryFolders() {
    // Allocated once and never destroyed, so the returned reference stays valid even during
    // process exit.
    static const auto* folders = new std::vector<std::string>{"/usr/local/bin/", "/usr/bin/"};
    return *folders;
}

std::optional<std::string> findBinary(std::string_view name, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        // Plain joining, so a folder without its closing slash would give a wrong path. Earlier
        // folders win.
        std::string candidate = folder + std::string(name);
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> tmuxClientTTY(const std::string& pane, const CommandRunner& runner,
                                         const std::vector<std::string>& folders) {
    const std::optional<std::string> tmux = findBinary("tmux", folders);
    if (!tmux) return std::nullopt;
    CommandRequest request;
    request.executable = *tmux;
    // "-p" prints the answer to standard output instead of showing it in tmux's status line.
    request.arguments = {"display-message", "-p", "-t", pane, "-F", "#{client_tty}"};
    request.timeLimit = tmuxTimeLimitSeconds;
    request.terminationGrace = 0.25;
    request.outputLimit = 4096;
    const CommandResult result = runner.run(request);
    // A cut-off path could name another terminal, so truncated output is dropped whole. The text
    // becomes a JSON string in the payload, hence the UTF-8 check.
    if (!result.succeeded() || result.standardOutputTruncated || !Text::isValidUTF8(result.standardOutput)) {
        return std::nullopt;
    }
    // Removes the line break tmux prints after the answer. When no client is attached only that
    // break is left, and the result is none rather than an empty text.
    std::string trimmed = Text::trimmed(result.standardOutput);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

TerminalSources systemTerminalSources(std::map<std::string, std::string> environment, const ProcessContext& context,
                                      const ProcessReader& reader, const CommandRunner& runner) {
    TerminalSources sources;
    sources.environment = std::move(environment);
    sources.currentDirectory = [] {
        char folder[PATH_MAX];
        // Fails when the folder has been removed or its path does not fit the buffer; "cwd" is
        // then left out.
        if (!::getcwd(folder, sizeof folder)) return std::optional<std::string>();
        return std::optional<std::string>(folder);
    };
    // Deferred because the search may read several processes: for a daemon-hosted or hub-hosted
    // hook, writeTerminalKeys never calls it.
    sources.terminalDevice = [&context, &reader] {
        return detectTTY(controllingTerminal(), context.resolvedTrackedPID, context.ancestry, reader);
    };
    sources.tmuxClientTTY = [&runner](const std::string& pane) { return tmuxClientTTY(pane, runner, binaryFolders()); };
    return sources;
}

} // namespace torvel::ContextCapture
