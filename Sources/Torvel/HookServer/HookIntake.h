#pragma once

#include "Torvel/Codex/CodexRolloutMeta.h"
#include "Torvel/HookServer/DiagnosticHookEvent.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Status/Driver/ReplySlot.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

// What the hook server needs of the central store: the intake of events and asks, the withdrawal
// of asks whose client went away, and the lookups that fold and filter requests. Everything is
// called on the main thread.
class HookIntake {
public:
    virtual ~HookIntake() = default;

    // A routed plain hook event.
    virtual void handleEvent(const HookEvent& event) = 0;
    // Asks: the store answers at once through the slot or holds it until the ask is settled.
    virtual void handlePermissionRequest(const HookEvent& event, const std::string& promptId,
                                         ReplySlot continuation) = 0;
    virtual void handleQuestion(const HookEvent& event, const std::string& promptId, ReplySlot continuation) = 0;
    virtual void handleAskUserQuestion(const HookEvent& event, const std::string& promptId,
                                       ReplySlot continuation) = 0;

    // An "Always" the app keeps for the session of the event's card covers its call: it is
    // answered at once, with nothing held.
    virtual bool alwaysAllowedForSession(const HookEvent& event) = 0;
    // The key under which a held ask of the event is withdrawn ("default" when nothing better).
    virtual std::string peerDisconnectSessionId(const HookEvent& event) = 0;
    // The client of a held ask went away before its reply.
    virtual void handlePeerDisconnect(const std::string& sessionId, const std::string& promptId) = 0;
    // The clients of several held asks went away together (session id, prompt id each), in order.
    virtual void handlePeerDisconnects(const std::vector<std::pair<std::string, std::string>>& asks) {
        for (const auto& [sessionId, promptId] : asks) handlePeerDisconnect(sessionId, promptId);
    }

    // The diagnostic ring, oldest first; the server appends and trims it.
    virtual std::vector<DiagnosticHookEvent>& recentHookEvents() = 0;

    // Keys of the cards the store shows.
    virtual std::set<std::string> sessionKeys() const = 0;
    // The best card of an agent process, or none.
    virtual std::optional<std::string> findSessionId(const std::optional<std::string>& forSource, std::int64_t ppid,
                                                     const std::optional<std::string>& excluding,
                                                     bool requireActive) = 0;
    // The card that holds a provider's own session (thread) id, or none.
    virtual std::optional<std::string> findSessionIdForProvider(const std::string& providerSessionId) = 0;
    // The session facts at the head of a Codex rollout, or none when it cannot be read.
    virtual std::optional<CodexRolloutMeta> codexRolloutMeta(const std::string& path) = 0;
    // Whether the process is the managed Codex daemon.
    virtual bool isManagedCodexDaemon(std::int32_t pid) = 0;
    // A local Codex hook of this name arrived: evidence that Codex runs the app's hooks.
    virtual void noteCodexHookTraffic(const std::string& eventName) = 0;
};

} // namespace torvel
