/*
 * Stands in for the store behind the hook server in tests. What the server reports is appended to
 * public vectors in order of arrival, and its lookups are answered from public tables that a test
 * fills beforehand, a missing key reading as none. An ask keeps its reply slot in `asks`, so its
 * reply stays open until the test sends one. Nothing is locked, so the server's calls and the
 * test's reads belong on one thread.
 */
#pragma once

#include "Torvel/HookServer/HookIntake.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel::testing {

// A store double for the hook server: records what reaches it and holds every ask's slot so a
// test can answer it later. Lookups answer from the tables a test fills in.
class RecordingHookIntake : public HookIntake {
public:
    // The slot is moved in, so the entry owns it: a test answers through the entry and must keep
    // it until then.
    struct HeldAsk {
        enum class Kind { permission, question, askUserQuestion };
        Kind kind = Kind::permission;
        HookEvent event;
        std::string promptId;
        ReplySlot slot;
    };
    struct Disconnect {
        std::string sessionId;
        std::string promptId;
        bool operator==(const Disconnect&) const = default;
    };

    std::vector<HookEvent> events;
    std::vector<HeldAsk> asks;
    std::vector<Disconnect> disconnects;
    std::vector<std::string> codexTraffic;
    std::vector<DiagnosticHookEvent> ring;

    // Filled in by tests.
    std::set<std::string> keys;
    std::optional<std::string> peerKey;  // none: the event's own session id, else "default"
    // Keyed by the parent process id alone.
    std::map<std::int64_t, std::string> cardOfProcess;
    std::map<std::string, std::string> cardOfProvider;
    std::map<std::string, CodexRolloutMeta> rollouts;
    std::set<std::int32_t> daemonPids;
    // Tools an "Always" the store keeps covers, in every session.
    std::set<std::string> alwaysAllowedTools;
    // Set to answer every permission at once with this body instead of holding it.
    std::optional<std::string> answerPermissionsWith;

    void handleEvent(const HookEvent& event) override { events.push_back(event); }
    void handlePermissionRequest(const HookEvent& event, const std::string& promptId, ReplySlot slot) override {
        // The preset body applies to permissions only; the two question handlers hold their asks
        // even when it is set. A permission answered here leaves no entry in `asks`.
        if (answerPermissionsWith) {
            slot.send(*answerPermissionsWith);
            return;
        }
        asks.push_back({HeldAsk::Kind::permission, event, promptId, std::move(slot)});
    }
    void handleQuestion(const HookEvent& event, const std::string& promptId, ReplySlot slot) override {
        asks.push_back({HeldAsk::Kind::question, event, promptId, std::move(slot)});
    }
    void handleAskUserQuestion(const HookEvent& event, const std::string& promptId, ReplySlot slot) override {
        asks.push_back({HeldAsk::Kind::askUserQuestion, event, promptId, std::move(slot)});
    }
    bool alwaysAllowedForSession(const HookEvent& event) override {
        // An event that names no tool is never covered, whatever the set holds.
        return event.toolName && alwaysAllowedTools.contains(*event.toolName);
    }
    std::string peerDisconnectSessionId(const HookEvent& event) override {
        if (peerKey) return *peerKey;
        return event.sessionId.value_or("default");
    }
    void handlePeerDisconnect(const std::string& sessionId, const std::string& promptId) override {
        disconnects.push_back({sessionId, promptId});
    }
    // Handed out by reference, so what the caller writes lands in `ring` itself, where a test can
    // read it.
    std::vector<DiagnosticHookEvent>& recentHookEvents() override { return ring; }
    std::set<std::string> sessionKeys() const override { return keys; }
    // Only `ppid` decides the answer. The source, the excluded card and the activity flag are
    // ignored, so a test about those has to override this and look at the arguments.
    std::optional<std::string> findSessionId(const std::optional<std::string>&, std::int64_t ppid,
                                             const std::optional<std::string>&, bool) override {
        auto found = cardOfProcess.find(ppid);
        if (found == cardOfProcess.end()) return std::nullopt;
        return found->second;
    }
    std::optional<std::string> findSessionIdForProvider(const std::string& providerSessionId) override {
        auto found = cardOfProvider.find(providerSessionId);
        if (found == cardOfProvider.end()) return std::nullopt;
        return found->second;
    }
    std::optional<CodexRolloutMeta> codexRolloutMeta(const std::string& path) override {
        auto found = rollouts.find(path);
        if (found == rollouts.end()) return std::nullopt;
        return found->second;
    }
    bool isManagedCodexDaemon(std::int32_t pid) override { return daemonPids.count(pid) > 0; }
    void noteCodexHookTraffic(const std::string& eventName) override { codexTraffic.push_back(eventName); }
};

} // namespace torvel::testing
