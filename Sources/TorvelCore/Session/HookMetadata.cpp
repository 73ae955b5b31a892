#include "TorvelCore/Session/HookMetadata.h"
#include "TorvelCore/Support/JSONNonEmptyText.h"

#include "TorvelCore/Process/CapturedEnvironment.h"
#include "TorvelCore/Codex/CodexTerminalRule.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Text/Text.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace torvel {

namespace {

using SessionMap = std::map<std::string, SessionSnapshot>;

SessionSnapshot* snapshotIn(SessionMap& into, const std::string& sessionId) {
    const auto found = into.find(sessionId);
    return found == into.end() ? nullptr : &found->second;
}

// A JSON string of length above zero; not trimmed.
using JSONReading::nonEmptyText;

void takeNonEmptyText(std::optional<std::string>& field, const JSON& payload, std::string_view key) {
    if (std::optional<std::string> text = nonEmptyText(payload, key)) field = std::move(text);
}

constexpr std::string_view cursorProjectsMarker = "/.cursor/projects/";

// The Cursor project folder a transcript lies in: everything up to the piece after "projects".
std::optional<std::string> cursorProjectFolder(std::string_view transcriptPath) {
    const std::vector<std::string> pieces = Text::split(transcriptPath, '/', true);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i] != "projects") continue;
        if (i + 1 >= pieces.size()) return std::nullopt;
        const std::vector<std::string> head(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return "/" + Text::join(head, "/") + "/" + pieces[i + 1];
    }
    return std::nullopt;
}

bool lacksHelpfulCwd(const SessionSnapshot& session) {
    return !session.cwd || SessionSnapshot::isUnhelpfulHookCwd(*session.cwd);
}

std::optional<std::string> payloadSource(const JSON& payload, std::string_view key) {
    return SessionSnapshot::normalizedSupportedSource(JSONReading::string(payload, key));
}

} // namespace

std::optional<std::string> firstWorkspaceRoot(const JSON& payload) {
    const JSON* roots = JSONReading::member(payload, "workspace_roots");
    if (!roots || !roots->is_array() || roots->empty()) return std::nullopt;
    for (const JSON& root : *roots) {
        if (!root.is_string()) return std::nullopt;
    }
    std::string first = roots->front().get<std::string>();
    if (first.empty()) return std::nullopt;
    return first;
}

// A larger number than the 32-bit field holds names no process, so it is ignored.
std::optional<std::int32_t> hookProcessId(const JSON& payload) {
    const std::optional<std::int64_t> number = JSONReading::integer(payload, "_ppid");
    if (!number || *number < 1 || *number > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

std::optional<std::string> stringFromHookJSONValue(const JSON* value) {
    if (!value) return std::nullopt;
    if (value->is_string()) {
        std::string text = value->get<std::string>();
        if (Text::isBlank(text)) return std::nullopt;
        return text;
    }
    if (!value->is_array()) return std::nullopt;
    std::string joined;
    for (const JSON& block : *value) {
        if (!block.is_object()) continue;
        const std::optional<std::string> type = JSONReading::string(block, "type");
        if (type && *type != "text") continue;
        const std::optional<std::string> text = JSONReading::string(block, "text");
        if (text && !Text::isBlank(*text)) joined += *text;
    }
    if (joined.empty()) return std::nullopt;
    return joined;
}

std::optional<std::string> firstStringFromDict(const JSON& dict, HookTextKeys keys) {
    for (std::string_view key : keys) {
        if (std::optional<std::string> text = stringFromHookJSONValue(JSONReading::member(dict, key))) return text;
    }
    return std::nullopt;
}

std::optional<std::string> firstStringFromEvent(const HookEvent& event, HookTextKeys keys, bool includeNested) {
    if (std::optional<std::string> text = firstStringFromDict(event.rawJSON, keys)) return text;
    if (!includeNested) return std::nullopt;
    for (std::string_view container : {std::string_view("payload"), std::string_view("data")}) {
        const JSON* nested = JSONReading::member(event.rawJSON, container);
        if (!nested || !nested->is_object()) continue;
        if (std::optional<std::string> text = firstStringFromDict(*nested, keys)) return text;
    }
    return std::nullopt;
}

std::optional<std::map<std::string, std::string>> stringMapFromJSON(const JSON* value) {
    if (!value || !value->is_object()) return std::nullopt;
    std::map<std::string, std::string> map;
    for (const auto& [key, item] : value->items()) {
        if (!item.is_string()) return std::nullopt;
        map.emplace(key, item.get<std::string>());
    }
    return map;
}

std::optional<std::map<std::string, std::string>> capturedEnvironmentPayload(const HookEvent& event) {
    std::optional<std::map<std::string, std::string>> environment =
        stringMapFromJSON(JSONReading::member(event.rawJSON, "_captured_env"));
    if (!environment) environment = stringMapFromJSON(JSONReading::member(event.rawJSON, "_env"));
    if (!environment) return std::nullopt;
    std::map<std::string, std::string> filtered = CapturedEnvironment::filter(*environment);
    if (filtered.empty()) return std::nullopt;
    return filtered;
}

void applyEnvMetadata(SessionMap& into, const std::string& sessionId, const std::map<std::string, std::string>& env) {
    if (SessionSnapshot* session = snapshotIn(into, sessionId)) session->fillTerminalFields(env);
}

void applyEntrypoint(SessionMap& into, const std::string& sessionId, const HookEvent& event) {
    SessionSnapshot* session = snapshotIn(into, sessionId);
    if (!session) return;
    const std::string source = payloadSource(event.rawJSON, "_source").value_or(session->source);
    if (source != "claude") return;
    const std::optional<std::map<std::string, std::string>> environment = capturedEnvironmentPayload(event);
    if (!environment) return;
    const auto found = environment->find("CLAUDE_CODE_ENTRYPOINT");
    if (found == environment->end()) return;
    std::string entrypoint = Text::trimmed(found->second);
    if (!entrypoint.empty()) session->entrypoint = std::move(entrypoint);
}

void extractMetadata(SessionMap& into, const std::string& sessionId, const HookEvent& event) {
    const JSON& raw = event.rawJSON;
    SessionSnapshot* session = snapshotIn(into, sessionId);
    if (!session) return;

    // The working folder: a helpful folder wins; a home-like folder is kept only when nothing
    // better is known.
    const std::optional<std::string> cwdText = nonEmptyText(raw, "cwd");
    if (cwdText && !SessionSnapshot::isUnhelpfulHookCwd(*cwdText)) session->cwd = cwdText;
    bool settled = false;
    if (lacksHelpfulCwd(*session)) {
        if (std::optional<std::string> root = firstWorkspaceRoot(raw)) {
            session->cwd = std::move(root);
            settled = true;
        }
    }
    if (!settled && lacksHelpfulCwd(*session)) {
        const std::optional<std::string> transcript = JSONReading::string(raw, "transcript_path");
        if (transcript && Text::contains(*transcript, cursorProjectsMarker)) {
            if (std::optional<std::string> folder = cursorProjectFolder(*transcript)) session->cwd = std::move(folder);
            settled = true;
        }
    }
    if (!settled && !session->cwd && cwdText) session->cwd = cwdText;

    takeNonEmptyText(session->model, raw, "model");
    if (std::optional<std::string> mode = JSONReading::string(raw, "permission_mode")) session->permissionMode = mode;
    takeNonEmptyText(session->transcriptPath, raw, "transcript_path");
    if (std::optional<std::string> termApp = nonEmptyText(raw, "_term_app"); termApp && *termApp != "unknown") {
        session->termApp = std::move(termApp);
    }
    takeNonEmptyText(session->itermSessionId, raw, "_iterm_session");
    takeNonEmptyText(session->ttyPath, raw, "_tty");
    takeNonEmptyText(session->kittyWindowId, raw, "_kitty_window");
    takeNonEmptyText(session->tmuxPane, raw, "_tmux_pane");
    takeNonEmptyText(session->tmuxClientTty, raw, "_tmux_client_tty");
    takeNonEmptyText(session->tmuxEnv, raw, "_tmux");
    if (std::optional<std::string> bundle = nonEmptyText(raw, "_term_bundle")) {
        session->termBundleId = std::move(bundle);
        session->codexAppBundleIsProcessGuess = false;
    }

    CodexTerminalRule::noteAppHookProvenance(event, into, sessionId);
    session = snapshotIn(into, sessionId);
    if (!session) return;

    if (std::optional<std::map<std::string, std::string>> env = stringMapFromJSON(JSONReading::member(raw, "_env"))) {
        session->fillTerminalFields(*env);
    }
    if (std::optional<std::map<std::string, std::string>> captured = capturedEnvironmentPayload(event)) {
        session->capturedEnvironment = std::move(*captured);
    }
    if (std::optional<std::string> store = JSONReading::string(raw, "_claude_config_dir")) session->claudeStore = store;

    // A local Codex terminal run is not followed through the process the bridge saw.
    if (!session->codexTerminalHook && !CodexTerminalRule::isLocalCodexTerminalHook(raw)) {
        if (std::optional<std::int32_t> pid = hookProcessId(raw); pid && session->cliPid != pid) {
            session->cliPid = pid;
            session->cliStartTime.reset();
        }
    }
    if (std::optional<std::string> source = payloadSource(raw, "_source")) session->source = std::move(*source);

    CodexTerminalRule::noteHook(event, into, sessionId);
    applyEntrypoint(into, sessionId, event);
    session = snapshotIn(into, sessionId);
    if (!session) return;

    takeNonEmptyText(session->cmuxSurfaceId, raw, "_cmux_surface_id");
    takeNonEmptyText(session->cmuxWorkspaceId, raw, "_cmux_workspace_id");
    takeNonEmptyText(session->zellijPaneId, raw, "_zellij_pane_id");
    takeNonEmptyText(session->zellijSessionName, raw, "_zellij_session_name");
    takeNonEmptyText(session->weztermPaneId, raw, "_wezterm_pane");
    takeNonEmptyText(session->supersetWorkspaceId, raw, "_superset_workspace_id");
    takeNonEmptyText(session->supersetPaneId, raw, "_superset_pane_id");
    takeNonEmptyText(session->remoteHostId, raw, "_remote_host_id");
    takeNonEmptyText(session->remoteHostName, raw, "_remote_host_name");
    // Only a remote card keys its provider session by the id the agent sent.
    if (session->isRemote()) takeNonEmptyText(session->providerSessionId, raw, "session_id");
    if (std::optional<std::string> title = JSONReading::string(raw, "session_title"); title && !Text::isBlank(*title)) {
        session->sessionTitle = std::move(title);
    }

    CodexTerminalRule::noteDaemonReading(event, into, sessionId);
}

void fillMissingParentMetadataFromSubagentEvent(SessionMap& into, const std::string& sessionId,
                                                const HookEvent& event) {
    const JSON& raw = event.rawJSON;
    SessionSnapshot* session = snapshotIn(into, sessionId);
    if (!session) return;
    const bool folded = StatusDriverRouting::isFoldedChild(event);

    if (!folded) {
        // A subagent may tell which agent really runs a card that only looked like Claude Code.
        if (session->source == "claude") {
            std::optional<std::string> candidate = payloadSource(raw, "_source");
            if (!candidate) candidate = payloadSource(raw, "source");
            if (candidate && *candidate != "claude") session->source = std::move(*candidate);
        }
        if (lacksHelpfulCwd(*session)) {
            if (std::optional<std::string> cwdText = nonEmptyText(raw, "cwd");
                cwdText && !SessionSnapshot::isUnhelpfulHookCwd(*cwdText)) {
                session->cwd = std::move(cwdText);
            } else if (std::optional<std::string> root = firstWorkspaceRoot(raw)) {
                session->cwd = std::move(root);
            } else if (const std::optional<std::string> transcript = JSONReading::string(raw, "transcript_path");
                       transcript && Text::contains(*transcript, cursorProjectsMarker)) {
                if (std::optional<std::string> folder = cursorProjectFolder(*transcript)) {
                    session->cwd = std::move(folder);
                }
            }
        }
    }
    if (!session->transcriptPath) takeNonEmptyText(session->transcriptPath, raw, "transcript_path");
    if (folded) return;

    if (CodexTerminalRule::noteHook(event, into, sessionId)) return;
    session = snapshotIn(into, sessionId);
    if (!session || session->codexTerminalHook || session->cliPid) return;
    if (std::optional<std::int32_t> pid = hookProcessId(raw)) session->cliPid = pid;
}

} // namespace torvel
