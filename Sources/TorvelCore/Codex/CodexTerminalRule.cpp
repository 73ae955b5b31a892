/*
 * Classifies a Codex hook by its provenance keys and records the verdict on the session card. The
 * tests are templates over a reader, so raw JSON and a parsed event pass through the same checks
 * in the same order. The note functions act on that verdict, and their map overloads do nothing
 * when the session id has no card. Terminal and daemon marks take precedence over the app mark,
 * whichever hook arrives first.
 */
#include "TorvelCore/Codex/CodexTerminalRule.h"

#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/JSONWriting.h"

#include <cstdint>

namespace torvel::CodexTerminalRule {

namespace {

// The provenance rules read a payload through one of these: the raw JSON, or a parsed event's key
// index and kept agent, so that the event's readers skip absent keys without a search.
struct PayloadReader {
    const JSON& payload;
    bool codexSource() const {
        const std::string* sent = text("_source");
        return sent && SessionSnapshot::normalizedSupportedSource(*sent) == "codex";
    }
    const JSON* member(std::string_view key) const { return JSONReading::member(payload, key); }
    const std::string* text(std::string_view key) const {
        const JSON* value = member(key);
        return value ? value->get_ptr<const std::string*>() : nullptr;
    }
};

struct EventReader {
    const HookEvent& event;
    bool codexSource() const { return event.supportedSource() == "codex"; }
    const JSON* member(std::string_view key) const { return event.member(key); }
    const std::string* text(std::string_view key) const { return event.text(key); }
};

template <typename Reader> bool appProvenance(const Reader& reader) {
    const std::string* host = reader.text(hookHostKey);
    if (!host || *host != "app") return false;
    const std::string* bundle = reader.text("_term_bundle");
    // A terminal's own bundle means a terminal started this Codex, whatever the host key says.
    if (bundle && !bundle->empty()) return *bundle == codexAppBundleId;
    // With no bundle, or an empty one, the host key alone decides, so "app" without a bundle
    // counts as the app.
    return true;
}

template <typename Reader> bool localTerminalHook(const Reader& reader) {
    if (!reader.codexSource()) return false;
    const std::string* remoteHost = reader.text("_remote_host_id");
    // A blank remote host id counts as local, the same as an absent one.
    if (remoteHost && !Text::isBlank(*remoteHost)) return false;
    return !appProvenance(reader);
}

template <typename Reader> std::optional<bool> daemonReadingOf(const Reader& reader) {
    if (!localTerminalHook(reader)) return std::nullopt;
    return JSONReading::boolean(reader.member(hookDaemonKey));
}

SessionSnapshot* snapshotIn(std::map<std::string, SessionSnapshot>& into, const std::string& sessionId) {
    const auto found = into.find(sessionId);
    return found == into.end() ? nullptr : &found->second;
}

} // namespace

bool hasAppProvenance(const JSON& payload) { return appProvenance(PayloadReader{payload}); }

bool isLocalCodexTerminalHook(const JSON& payload) { return localTerminalHook(PayloadReader{payload}); }

bool isLocalCodexTerminalHook(const HookEvent& event) { return localTerminalHook(EventReader{event}); }

std::optional<bool> daemonReading(const JSON& payload) { return daemonReadingOf(PayloadReader{payload}); }

bool noteHook(const HookEvent& event, SessionSnapshot& session) {
    if (!isLocalCodexTerminalHook(event)) return false;
    session.codexTerminalHook = true;
    session.codexAppHookProvenance = false;
    // The process fields go even when an earlier hook already marked the card, so a pid set in
    // between does not outlive the next terminal hook.
    session.cliPid.reset();
    session.cliStartTime.reset();
    return true;
}

bool noteHook(const HookEvent& event, std::map<std::string, SessionSnapshot>& into, const std::string& sessionId) {
    SessionSnapshot* session = snapshotIn(into, sessionId);
    return session && noteHook(event, *session);
}

void noteAppHookProvenance(const HookEvent& event, SessionSnapshot& session) {
    // The daemon reading is tested for presence, not value: a stored false also came from a local
    // terminal hook and keeps the app mark off.
    if (session.codexTerminalHook || session.codexDaemonHosted) return;
    const EventReader reader{event};
    if (!reader.codexSource() || !appProvenance(reader)) return;
    session.termBundleId = std::string(codexAppBundleId);
    session.codexAppBundleIsProcessGuess = false;
    session.codexAppHookProvenance = true;
}

void noteAppHookProvenance(const HookEvent& event, std::map<std::string, SessionSnapshot>& into,
                           const std::string& sessionId) {
    if (SessionSnapshot* session = snapshotIn(into, sessionId)) noteAppHookProvenance(event, *session);
}

bool noteDaemonReading(const HookEvent& event, SessionSnapshot& session) {
    const EventReader reader{event};
    if (!localTerminalHook(reader)) return false;
    // A hook without a usable flag leaves the stored reading alone, so a card once read as hosted
    // stays hosted until a hook says false.
    if (std::optional<bool> reading = JSONReading::boolean(reader.member(hookDaemonKey))) {
        session.codexDaemonHosted = reading;
    }
    // Coordinates a later hook brings back belong to the client, so they are dropped every time.
    if (session.codexDaemonHosted != true) return false;
    session.forgetTerminalIdentity();
    return true;
}

bool noteDaemonReading(const HookEvent& event, std::map<std::string, SessionSnapshot>& into,
                       const std::string& sessionId) {
    SessionSnapshot* session = snapshotIn(into, sessionId);
    return session && noteDaemonReading(event, *session);
}

HookEvent withHostDaemonReading(const HookEvent& event, const std::function<bool(std::int32_t)>& trackedHostIsDaemon) {
    // Presence is enough to stop here, so even a member that is not a boolean is left as it was
    // sent.
    if (!isLocalCodexTerminalHook(event) || event.member(hookDaemonKey)) return event;
    const std::optional<std::int64_t> ppid = JSONReading::integer(event.rawJSON, "_ppid");
    // The bounds come before the narrowing cast below: 0 and 2147483648 both return the event
    // unchanged, while 2147483647 still fits.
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
