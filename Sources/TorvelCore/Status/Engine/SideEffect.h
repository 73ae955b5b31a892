#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace torvel {

// One thing the status engine asks the app to do. The engine hands these back as an ordered
// list; the app carries them out in that order and nobody deduplicates them.
struct SideEffect {
    struct PlaySound {
        std::string eventName;
        bool operator==(const PlaySound&) const = default;
    };
    struct TryMonitorSession {
        std::string sessionId;
        bool operator==(const TryMonitorSession&) const = default;
    };
    struct StopMonitor {
        std::string sessionId;
        bool operator==(const StopMonitor&) const = default;
    };
    struct RemoveSession {
        std::string sessionId;
        bool operator==(const RemoveSession&) const = default;
    };
    struct EnqueueCompletion {
        std::string sessionId;
        bool operator==(const EnqueueCompletion&) const = default;
    };
    // No session clears the active session.
    struct SetActiveSession {
        std::optional<std::string> sessionId;
        bool operator==(const SetActiveSession&) const = default;
    };
    struct SniffTranscriptTail {
        std::string sessionId;
        bool operator==(const SniffTranscriptTail&) const = default;
    };

    using Payload = std::variant<PlaySound, TryMonitorSession, StopMonitor, RemoveSession, EnqueueCompletion,
                                 SetActiveSession, SniffTranscriptTail>;

    Payload payload;

    static SideEffect playSound(std::string eventName) { return {PlaySound{std::move(eventName)}}; }
    static SideEffect tryMonitorSession(std::string sessionId) { return {TryMonitorSession{std::move(sessionId)}}; }
    static SideEffect stopMonitor(std::string sessionId) { return {StopMonitor{std::move(sessionId)}}; }
    static SideEffect removeSession(std::string sessionId) { return {RemoveSession{std::move(sessionId)}}; }
    static SideEffect enqueueCompletion(std::string sessionId) { return {EnqueueCompletion{std::move(sessionId)}}; }
    static SideEffect setActiveSession(std::optional<std::string> sessionId) {
        return {SetActiveSession{std::move(sessionId)}};
    }
    static SideEffect sniffTranscriptTail(std::string sessionId) {
        return {SniffTranscriptTail{std::move(sessionId)}};
    }

    // The payload when the effect is of that case, else null.
    template <typename Case>
    const Case* as() const {
        return std::get_if<Case>(&payload);
    }

    // Same case and equal payloads.
    bool operator==(const SideEffect&) const = default;
};

} // namespace torvel
