#include "TorvelCore/Codex/CodexTerminalRule.h"

#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/JSONWriting.h"

#include <cstdint>

namespace torvel::CodexTerminalRule {

namespace {

// Asked several times of every hook event: the source is read in place.
bool hasCodexSource(const JSON& payload) {
    const JSON* source = JSONReading::member(payload, "_source");
    if (!source || !source->is_string()) return false;
    return SessionSnapshot::normalizedSupportedSource(source->get_ref<const std::string&>()) == "codex";
}

SessionSnapshot* snapshotIn(std::map<std::string, SessionSnapshot>& into, const std::string& sessionId) {
    const auto found = into.find(sessionId);
    return found == into.end() ? nullptr : &found->second;
}

} // namespace

bool hasAppProvenance(const JSON& payload) {
    if (JSONReading::string(payload, hookHostKey) != std::optional<std::string>("app")) return false;
    const std::optional<std::string> bundle = JSONReading::string(payload, "_term_bundle");
    // A terminal's own bundle means a terminal started this Codex, whatever the host key says.
    if (bundle && !bundle->empty()) return *bundle == codexAppBundleId;
    return true;
}

bool isLocalCodexTerminalHook(const JSON& payload) {
    if (!hasCodexSource(payload)) return false;
    const std::optional<std::string> remoteHost = JSONReading::string(payload, "_remote_host_id");
    if (remoteHost && !Text::isBlank(*remoteHost)) return false;
    return !hasAppProvenance(payload);
}

std::optional<bool> daemonReading(const JSON& payload) {
    if (!isLocalCodexTerminalHook(payload)) return std::nullopt;
    return JSONReading::boolean(payload, hookDaemonKey);
}

bool noteHook(const HookEvent& event, std::map<std::string, SessionSnapshot>& into, const std::string& sessionId) {
    SessionSnapshot* session = snapshotIn(into, sessionId);
    if (!session || !isLocalCodexTerminalHook(event.rawJSON)) return false;
    session->codexTerminalHook = true;
    session->codexAppHookProvenance = false;
    session->cliPid.reset();
    session->cliStartTime.reset();
    return true;
}

void noteAppHookProvenance(const HookEvent& event, std::map<std::string, SessionSnapshot>& into,
                           const std::string& sessionId) {
    SessionSnapshot* session = snapshotIn(into, sessionId);
    if (!session || session->codexTerminalHook || session->codexDaemonHosted) return;
    if (!hasCodexSource(event.rawJSON) || !hasAppProvenance(event.rawJSON)) return;
    session->termBundleId = std::string(codexAppBundleId);
    session->codexAppBundleIsProcessGuess = false;
    session->codexAppHookProvenance = true;
}

bool noteDaemonReading(const HookEvent& event, std::map<std::string, SessionSnapshot>& into,
                       const std::string& sessionId) {
    SessionSnapshot* session = snapshotIn(into, sessionId);
    if (!session || !isLocalCodexTerminalHook(event.rawJSON)) return false;
    if (std::optional<bool> reading = daemonReading(event.rawJSON)) session->codexDaemonHosted = reading;
    // Coordinates a later hook brings back belong to the client, so they are dropped every time.
    if (session->codexDaemonHosted != true) return false;
    session->forgetTerminalIdentity();
    return true;
}

HookEvent withHostDaemonReading(const HookEvent& event, const std::function<bool(std::int32_t)>& trackedHostIsDaemon) {
    if (!isLocalCodexTerminalHook(event.rawJSON) || JSONReading::member(event.rawJSON, hookDaemonKey)) return event;
    const std::optional<std::int64_t> ppid = JSONReading::integer(event.rawJSON, "_ppid");
    if (!ppid || *ppid < 1 || *ppid > INT32_MAX) return event;
    if (!trackedHostIsDaemon || !trackedHostIsDaemon(static_cast<std::int32_t>(*ppid))) return event;
    JSON payload = event.rawJSON;
    payload[std::string(hookDaemonKey)] = true;
    const std::optional<std::string> bytes = JSONWriting::write(payload);
    if (!bytes) return event;
    std::optional<HookEvent> read = HookEvent::make(*bytes);
    return read ? *read : event;
}

} // namespace torvel::CodexTerminalRule
