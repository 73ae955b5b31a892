/*
 * Turns the loose JSON of a hook event into typed fields on a session's card. Small readers check
 * type and emptiness first and yield null or nothing for input they cannot use, so a bad or
 * missing member generally leaves the card's field as it was. On top of them sit two writers:
 * extractMetadata, where a new value usually replaces the old, and
 * fillMissingParentMetadataFromSubagentEvent, which mainly fills gaps. Both hand the event to
 * CodexTerminalRule midway, and the order of those calls and of the field writes decides which
 * value wins. The map forms look the card up and pass it on.
 */
#include "TorvelCore/Session/HookMetadata.h"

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

// The pointer refers to the map's own entry, so it holds only until that entry is erased. An
// unknown id gives null, and find, unlike operator[], adds no card.
SessionSnapshot* snapshotIn(SessionMap& into, const std::string& sessionId) {
    const auto found = into.find(sessionId);
    return found == into.end() ? nullptr : &found->second;
}

// A JSON string of length above zero, read in place; not trimmed.
const std::string* nonEmptyText(const HookEvent& event, std::string_view key) {
    const std::string* text = event.text(key);
    return text && !text->empty() ? text : nullptr;
}

// Writes only on a usable value: a missing or empty member keeps what an earlier event stored, so
// a payload cannot clear a field through this helper.
void takeNonEmptyText(std::optional<std::string>& field, const HookEvent& event, std::string_view key) {
    if (const std::string* text = event.text(key); text && !text->empty()) field = *text;
}

constexpr std::string_view cursorProjectsMarker = "/.cursor/projects/";

// The Cursor project folder a transcript lies in: everything up to the piece after "projects".
std::optional<std::string> cursorProjectFolder(std::string_view transcriptPath) {
    // The pieces up to and including "projects" are joined again and the next one is appended:
    // "/u/a/.cursor/projects/shop/chat/1.txt" gives "/u/a/.cursor/projects/shop". When "projects"
    // is the last piece there is no folder to name, hence nothing.
    const std::vector<std::string> pieces = Text::split(transcriptPath, '/', true);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i] != "projects") continue;
        if (i + 1 >= pieces.size()) return std::nullopt;
        const std::vector<std::string> head(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return "/" + Text::join(head, "/") + "/" + pieces[i + 1];
    }
    return std::nullopt;
}

// A missing folder and an unhelpful one count alike, so callers may overwrite either with a better
// find.
bool lacksHelpfulCwd(const SessionSnapshot& session) {
    return !session.cwd || SessionSnapshot::isUnhelpfulHookCwd(*session.cwd);
}

std::optional<std::string> normalizedSource(const std::string* raw) {
    return SessionSnapshot::normalizedSupportedSource(raw ? std::optional<std::string_view>(*raw) : std::nullopt);
}

constexpr std::string_view workspaceRootsKey = "workspace_roots";
constexpr std::string_view processIdKey = "_ppid";

// The whole list is checked although only its front is used: ["/a", 3] gives nothing. An empty
// first text also gives nothing; the search does not go on to the second element.
std::optional<std::string> firstWorkspaceRootIn(const JSON* roots) {
    if (!roots || !roots->is_array() || roots->empty()) return std::nullopt;
    for (const JSON& root : *roots) {
        if (!root.is_string()) return std::nullopt;
    }
    std::string first = roots->front().get<std::string>();
    if (first.empty()) return std::nullopt;
    return first;
}

// A larger number than the 32-bit field holds names no process, so it is ignored.
std::optional<std::int32_t> processIdIn(const JSON* value) {
    // The number is read as 64 bits and checked before the cast, so 2147483648 is refused rather
    // than wrapped to a negative pid. Zero and negative numbers are refused too.
    const std::optional<std::int64_t> number = JSONReading::integer(value);
    if (!number || *number < 1 || *number > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

} // namespace

std::optional<std::string> firstWorkspaceRoot(const JSON& payload) {
    return firstWorkspaceRootIn(JSONReading::member(payload, workspaceRootsKey));
}

std::optional<std::string> firstWorkspaceRoot(const HookEvent& event) {
    return firstWorkspaceRootIn(event.member(workspaceRootsKey));
}

std::optional<std::int32_t> hookProcessId(const JSON& payload) {
    return processIdIn(JSONReading::member(payload, processIdKey));
}

std::optional<std::int32_t> hookProcessId(const HookEvent& event) { return processIdIn(event.member(processIdKey)); }

// A plain string must not be blank. In an array, a block without a "type" counts as text, other
// types and blank texts are skipped, and the rest are joined with no separator: blocks "a", an
// image and "b" give "ab".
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

// A key whose value is blank or of the wrong shape does not end the search; the next key is tried.
std::optional<std::string> firstStringFromDict(const JSON& dict, HookTextKeys keys) {
    for (std::string_view key : keys) {
        if (std::optional<std::string> text = stringFromHookJSONValue(JSONReading::member(dict, key))) return text;
    }
    return std::nullopt;
}

// All keys are tried at the top level before any nested object is opened. With keys "prompt" and
// "message", a top-level "message" therefore beats a "prompt" inside "payload".
std::optional<std::string> firstStringFromEvent(const HookEvent& event, HookTextKeys keys, bool includeNested) {
    for (std::string_view key : keys) {
        if (std::optional<std::string> text = stringFromHookJSONValue(event.member(key))) return text;
    }
    if (!includeNested) return std::nullopt;
    for (std::string_view container : {std::string_view("payload"), std::string_view("data")}) {
        const JSON* nested = event.member(container);
        if (!nested || !nested->is_object()) continue;
        if (std::optional<std::string> text = firstStringFromDict(*nested, keys)) return text;
    }
    return std::nullopt;
}

// One value that is not text refuses the whole object instead of dropping that entry. An empty
// object yields an empty map, which is not the same as nothing.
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
        stringMapFromJSON(event.member("_captured_env"));
    // The fallback is for a "_captured_env" that is absent or malformed. An empty object there
    // still counts as a map, so "_env" is not consulted.
    if (!environment) environment = stringMapFromJSON(event.member("_env"));
    if (!environment) return std::nullopt;
    std::map<std::string, std::string> filtered = CapturedEnvironment::filter(*environment);
    if (filtered.empty()) return std::nullopt;
    return filtered;
}

void applyEnvMetadata(SessionMap& into, const std::string& sessionId, const std::map<std::string, std::string>& env) {
    if (SessionSnapshot* session = snapshotIn(into, sessionId)) session->fillTerminalFields(env);
}

// The event's own source decides whether this is a Claude event, and the card's source is asked
// only when the event names none. A missing or blank entry point leaves the stored one alone.
void applyEntrypoint(SessionSnapshot& session, const HookEvent& event) {
    const std::optional<std::string>& eventSource = event.supportedSource();
    if ((eventSource ? *eventSource : session.source) != "claude") return;
    const std::optional<std::map<std::string, std::string>> environment = capturedEnvironmentPayload(event);
    if (!environment) return;
    const auto found = environment->find("CLAUDE_CODE_ENTRYPOINT");
    if (found == environment->end()) return;
    std::string entrypoint = Text::trimmed(found->second);
    if (!entrypoint.empty()) session.entrypoint = std::move(entrypoint);
}

void extractMetadata(SessionMap& into, const std::string& sessionId, const HookEvent& event) {
    if (SessionSnapshot* session = snapshotIn(into, sessionId)) extractMetadata(*session, event);
}

void extractMetadata(SessionSnapshot& card, const HookEvent& event) {
    SessionSnapshot* session = &card;

    // The working folder: a helpful folder wins; a home-like folder is kept only when nothing
    // better is known.
    const std::string* cwdText = nonEmptyText(event, "cwd");
    const bool cwdTextHelpful = cwdText && !SessionSnapshot::isUnhelpfulHookCwd(*cwdText);
    if (cwdTextHelpful) session->cwd = *cwdText;
    // Nothing below changes the card's folder before it is asked again.
    const bool lacksHelpful = !cwdTextHelpful && lacksHelpfulCwd(*session);
    // Marks that a later fallback must not run. The order is workspace root, then Cursor
    // transcript, then the event's unhelpful folder.
    bool settled = false;
    if (lacksHelpful) {
        if (std::optional<std::string> root = firstWorkspaceRoot(event)) {
            session->cwd = std::move(root);
            settled = true;
        }
    }
    if (!settled && lacksHelpful) {
        const std::optional<std::string> transcript = event.string("transcript_path");
        if (transcript && Text::contains(*transcript, cursorProjectsMarker)) {
            if (std::optional<std::string> folder = cursorProjectFolder(*transcript)) session->cwd = std::move(folder);
            settled = true;
        }
    }
    // Reached with an unhelpful folder when neither fallback settled the matter. It is stored only
    // on a card with no folder at all, and a helpful folder in a later event replaces it.
    if (!settled && !session->cwd && cwdText) session->cwd = *cwdText;

    takeNonEmptyText(session->model, event, "model");
    // Unlike the fields around it, an empty text is stored here as well, so an event can blank the
    // mode.
    if (const std::string* mode = event.text("permission_mode")) session->permissionMode = *mode;
    takeNonEmptyText(session->transcriptPath, event, "transcript_path");
    // "unknown" carries no information, so it must not overwrite a terminal app learned earlier.
    if (const std::string* termApp = nonEmptyText(event, "_term_app"); termApp && *termApp != "unknown") {
        session->termApp = *termApp;
    }
    takeNonEmptyText(session->itermSessionId, event, "_iterm_session");
    takeNonEmptyText(session->ttyPath, event, "_tty");
    takeNonEmptyText(session->kittyWindowId, event, "_kitty_window");
    takeNonEmptyText(session->tmuxPane, event, "_tmux_pane");
    takeNonEmptyText(session->tmuxClientTty, event, "_tmux_client_tty");
    takeNonEmptyText(session->tmuxEnv, event, "_tmux");
    // The bundle id and the guess flag change together: once the event states the bundle, it no
    // longer counts as guessed from the process.
    if (const std::string* bundle = nonEmptyText(event, "_term_bundle")) {
        session->termBundleId = *bundle;
        session->codexAppBundleIsProcessGuess = false;
    }

    CodexTerminalRule::noteAppHookProvenance(event, card);

    // Runs after the dedicated keys above. The map fills only absent coordinates, so a value sent
    // under its own key wins over the same fact in "_env".
    if (std::optional<std::map<std::string, std::string>> env = stringMapFromJSON(event.member("_env"))) {
        session->fillTerminalFields(*env);
    }
    // The captured environment is replaced as a whole, not merged, and stays as it was when the
    // event brings none.
    if (std::optional<std::map<std::string, std::string>> captured = capturedEnvironmentPayload(event)) {
        session->capturedEnvironment = std::move(*captured);
    }
    if (const std::string* store = event.text("_claude_config_dir")) session->claudeStore = *store;

    // A local Codex terminal run is not followed through the process the bridge saw.
    if (!session->codexTerminalHook && !CodexTerminalRule::isLocalCodexTerminalHook(event)) {
        // The start time belongs to the stored pid. When the pid moves from 410 to 522 it is
        // dropped, so the new process is not paired with the old one's time; a repeat of 410 keeps
        // it.
        if (std::optional<std::int32_t> pid = hookProcessId(event); pid && session->cliPid != pid) {
            session->cliPid = pid;
            session->cliStartTime.reset();
        }
    }
    if (const std::optional<std::string>& source = event.supportedSource()) session->source = *source;

    CodexTerminalRule::noteHook(event, card);
    applyEntrypoint(card, event);

    // These keys come after the "_env" fill but overwrite, so here too the dedicated key has the
    // last word.
    takeNonEmptyText(session->cmuxSurfaceId, event, "_cmux_surface_id");
    takeNonEmptyText(session->cmuxWorkspaceId, event, "_cmux_workspace_id");
    takeNonEmptyText(session->zellijPaneId, event, "_zellij_pane_id");
    takeNonEmptyText(session->zellijSessionName, event, "_zellij_session_name");
    takeNonEmptyText(session->weztermPaneId, event, "_wezterm_pane");
    takeNonEmptyText(session->supersetWorkspaceId, event, "_superset_workspace_id");
    takeNonEmptyText(session->supersetPaneId, event, "_superset_pane_id");
    takeNonEmptyText(session->remoteHostId, event, "_remote_host_id");
    takeNonEmptyText(session->remoteHostName, event, "_remote_host_name");
    // Only a remote card keys its provider session by the id the agent sent.
    if (session->isRemote()) takeNonEmptyText(session->providerSessionId, event, "session_id");
    // A blank title is ignored, but a usable one is stored untrimmed.
    if (const std::string* title = event.text("session_title"); title && !Text::isBlank(*title)) {
        session->sessionTitle = *title;
    }

    CodexTerminalRule::noteDaemonReading(event, card);
}

void fillMissingParentMetadataFromSubagentEvent(SessionMap& into, const std::string& sessionId,
                                                const HookEvent& event) {
    if (SessionSnapshot* session = snapshotIn(into, sessionId)) {
        fillMissingParentMetadataFromSubagentEvent(*session, event);
    }
}

// A folded child may contribute just a missing transcript path; source, folder and process facts
// are taken from other subagent events only.
void fillMissingParentMetadataFromSubagentEvent(SessionSnapshot& card, const HookEvent& event) {
    SessionSnapshot* session = &card;
    const bool folded = StatusDriverRouting::isFoldedChild(event);

    if (!folded) {
        // A subagent may tell which agent really runs a card that only looked like Claude Code.
        if (session->source == "claude") {
            // Only a card marked "claude" can change its source here, so a card that already names
            // another agent is not switched by a subagent.
            std::optional<std::string> candidate = event.supportedSource();
            if (!candidate) candidate = normalizedSource(event.text("source"));
            if (candidate && *candidate != "claude") session->source = std::move(*candidate);
        }
        if (lacksHelpfulCwd(*session)) {
            // The same sources are tried as in extractMetadata, but an unhelpful folder from the
            // event is never stored, even when the parent has none.
            if (const std::string* cwdText = nonEmptyText(event, "cwd");
                cwdText && !SessionSnapshot::isUnhelpfulHookCwd(*cwdText)) {
                session->cwd = *cwdText;
            } else if (std::optional<std::string> root = firstWorkspaceRoot(event)) {
                session->cwd = std::move(root);
            } else if (const std::optional<std::string> transcript = event.string("transcript_path");
                       transcript && Text::contains(*transcript, cursorProjectsMarker)) {
                if (std::optional<std::string> folder = cursorProjectFolder(*transcript)) {
                    session->cwd = std::move(folder);
                }
            }
        }
    }
    if (!session->transcriptPath) takeNonEmptyText(session->transcriptPath, event, "transcript_path");
    if (folded) return;

    // A true result ends the step before any pid is taken from this event.
    if (CodexTerminalRule::noteHook(event, card)) return;
    // The first pid stays: a subagent's process must not replace the parent's. As no earlier pid
    // existed when one is written below, the start time is not reset there.
    if (session->codexTerminalHook || session->cliPid) return;
    if (std::optional<std::int32_t> pid = hookProcessId(event)) session->cliPid = pid;
}

} // namespace torvel
