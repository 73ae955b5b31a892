#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Session/SessionSnapshot.h"
#include "TorvelCore/Support/JSON.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// Where a Codex card runs (a local terminal, the app-server daemon or the desktop app), read from
// the provenance keys that travel with every Codex hook, and the marks that leaves on the card.
namespace CodexTerminalRule {

inline constexpr std::string_view hookHostKey = "_codex_hook_host";
inline constexpr std::string_view hookDaemonKey = "_codex_hook_daemon";
inline constexpr std::string_view codexAppBundleId = "com.openai.codex";

// The hook's Codex process was started by the desktop app from its own bundle.
bool hasAppProvenance(const JSON& payload);

// A Codex hook from a terminal run on this machine: not relayed from a remote host and not the app's.
bool isLocalCodexTerminalHook(const JSON& payload);
// The same of a parsed event, read through its key index and its kept source.
bool isLocalCodexTerminalHook(const HookEvent& event);

// The daemon flag of a local terminal hook; nothing for any other payload or a non-flag value.
std::optional<bool> daemonReading(const JSON& payload);

// Marks the card as a local terminal card and drops its tracked process. True when it did.
bool noteHook(const HookEvent& event, SessionSnapshot& session);
bool noteHook(const HookEvent& event, std::map<std::string, SessionSnapshot>& into, const std::string& sessionId);

// Marks a card that no terminal hook or daemon reading has claimed as the desktop app's.
void noteAppHookProvenance(const HookEvent& event, SessionSnapshot& session);
void noteAppHookProvenance(const HookEvent& event, std::map<std::string, SessionSnapshot>& into,
                           const std::string& sessionId);

// Stores the hook's daemon reading; a daemon-hosted card forgets its terminal coordinates, which are
// the client's and not its own. True when the coordinates were forgotten.
bool noteDaemonReading(const HookEvent& event, SessionSnapshot& session);
bool noteDaemonReading(const HookEvent& event, std::map<std::string, SessionSnapshot>& into,
                       const std::string& sessionId);

// A local terminal hook that arrived without a daemon reading gets one from the app: the event
// parsed again with "_codex_hook_daemon" true when `trackedHostIsDaemon` holds for its "_ppid".
// A reading the bridge sent, true or false, is never replaced; every other event comes back as is.
HookEvent withHostDaemonReading(const HookEvent& event, const std::function<bool(std::int32_t)>& trackedHostIsDaemon);

} // namespace CodexTerminalRule

} // namespace torvel
