#pragma once

#include "Torvel/Claude/ClaudeChildFolds.h"
#include "Torvel/Claude/ClaudePrintChildVerdict.h"
#include "Torvel/Codex/CodexExecChildrenHost.h"
#include "Torvel/Codex/CodexExecFold.h"
#include "Torvel/Codex/CodexExecLauncherMemo.h"
#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Session/HookEvent.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace torvel {

// `codex exec` runs started from an agent session's shell: their hook events go to the card of
// the session that launched them, as a child task, instead of making cards of their own. The
// process tree is walked once per child process generation. In memory only; main thread only.
class CodexExecChildren {
public:
    static constexpr const char* agentType = "codex exec";
    // A memo map is pruned only when a new entry would join this many.
    static constexpr std::size_t pruneAt = 64;

    explicit CodexExecChildren(CodexExecChildrenHost& host) : host(host) {}

    // The event re-addressed to its launcher's card, or none when it is no folded child's.
    std::optional<HookEvent> codexExecChildFoldedEvent(const HookEvent& event);
    bool codexExecCardMayFold(const std::string& key) const;
    ClaudePrintChildVerdict codexExecChildLink(std::int32_t pid);
    std::optional<std::pair<std::string, ClaudeChildLink::ProcessGeneration>>
    codexExecLauncherCard(std::int32_t pid, const std::string& childId, const std::optional<std::string>& own);
    void noteCodexExecFold(const std::string& childId, const std::string& onto,
                           const ClaudeChildLink::ProcessGeneration& child, const HookEvent& event);
    // A discovered thread folded onto a card that still stands, and without a card of its own.
    bool codexExecDiscoveredChildFolds(const DiscoveredSession& session);
    // The child's asks went home to it: its events are its own again.
    void forgetFold(const std::string& childId) { codexExecFoldedThreads.erase(childId); }

    std::map<std::int32_t, ClaudePrintChildLinkMemo> codexExecChildLinks;
    std::map<std::int32_t, CodexExecLauncherMemo> codexExecLaunchers;
    std::map<std::string, CodexExecFold> codexExecFoldedThreads;
    std::set<std::string> codexExecCardsAwaitingCheck;

private:
    bool stillRuns(const ClaudeChildLink::ProcessGeneration& process) const;
    void markOrphan(const std::string& childId, const std::optional<std::string>& own, const std::string& parentSessionID);
    CodexExecLauncherMemo launcherMemo(std::int32_t pid, const ClaudeChildLink::ProcessGeneration& child,
                                       const std::string& childId) const;

    CodexExecChildrenHost& host;
};

} // namespace torvel
