/*
 * Decides for each hook event whether a `codex exec` child sent it and, if so, readdresses it to
 * the launcher's card. After identity checks the child's process is searched for a Claude parent
 * first, and only without one for a Codex session named in its environment. Both searches are
 * memoized by pid and reused only while that pid still names the same process generation. Every
 * fold is recorded, so that children of a folded child reach the same card and discovery can
 * recognise the thread.
 */
#include "Torvel/Codex/CodexExecChildren.h"

#include "Torvel/Claude/ClaudeChildTasks.h"
#include "TorvelCore/Claude/ClaudeChildLink.h"
#include "TorvelCore/Codex/CodexArgv.h"
#include "TorvelCore/Codex/CodexExecLauncher.h"
#include "TorvelCore/Codex/CodexTerminalRule+Card.h"
#include "TorvelCore/Codex/CodexTerminalRule.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

#include <algorithm>

namespace torvel {

namespace {

std::optional<std::string> nonEmptyText(const JSON& payload, const char* key) {
    const auto value = payload.find(key);
    if (value == payload.end() || !value->is_string()) return std::nullopt;
    std::string text = value->get<std::string>();
    if (text.empty()) return std::nullopt;
    return text;
}

// Keeps exactly the entries `stays` accepts; only a new entry joining a full map prunes.
template <typename Key, typename Value, typename Stays>
void pruneBeforeInsert(std::map<Key, Value>& map, const Key& key, const Stays& stays) {
    // The limit is soft: with 64 entries that all stay, nothing is erased, the insert makes 65,
    // and the next new key sweeps again.
    if (map.contains(key) || map.size() < CodexExecChildren::pruneAt) return;
    std::erase_if(map, [&](const auto& entry) { return !stays(entry.second); });
}

} // namespace

bool CodexExecChildren::stillRuns(const ClaudeChildLink::ProcessGeneration& process) const {
    // The system can give a pid to another process, so the whole generation is compared; a dead
    // pid gives none, which never matches.
    return host.processFacts().live(process.pid) == process;
}

// ----- one event

std::optional<HookEvent> CodexExecChildren::codexExecChildFoldedEvent(const HookEvent& event) {
    if (!CodexTerminalRule::isLocalCodexTerminalHook(event) || StatusDriverRouting::isFoldedChild(event)) {
        return std::nullopt;
    }
    if (!event.sessionId || event.sessionId->empty() || *event.sessionId == "default") return std::nullopt;
    const std::string childId = *event.sessionId;
    const std::optional<std::int32_t> pid = ClaudeChildTasks::claudeChildHookPid(event);
    if (!pid) return std::nullopt;

    const std::optional<std::string> own = host.findSessionId(childId);
    if (own) {
        if (!codexExecCardMayFold(*own)) return std::nullopt;
        // A card with an open ask is left in place for now. The mark keeps it eligible, because
        // codexExecCardMayFold could otherwise refuse it once codexTerminalHook is set, and a
        // later event tries again.
        if (host.childCardIsAsking(*own)) {
            codexExecCardsAwaitingCheck.insert(*own);
            return std::nullopt;
        }
    }

    std::string launcher;
    ClaudeChildLink::ProcessGeneration child;
    const ClaudePrintChildVerdict verdict = codexExecChildLink(*pid);
    if (const auto* linked = std::get_if<ClaudePrintChildVerdict::Linked>(&verdict.value)) {
        const std::optional<std::string> parent =
            host.claudeParentCard(linked->parent.sessionID, linked->parent.process);
        // A card must not fold onto itself, whether it is named by the child id or by its own key.
        // Such a child is treated as an orphan, like one whose parent has no card.
        if (!parent || *parent == childId || *parent == own) {
            markOrphan(childId, own, linked->parent.sessionID);
            return std::nullopt;
        }
        launcher = *parent;
        child = linked->parent.child;
    } else if (const auto* orphan = std::get_if<ClaudePrintChildVerdict::Orphan>(&verdict.value)) {
        markOrphan(childId, own, orphan->parentSessionID);
        return std::nullopt;
    } else {
        // Without a Claude link the Codex route is tried. It refuses a child that has a card, so
        // such a card ends its wait here.
        const auto found = codexExecLauncherCard(*pid, childId, own);
        if (!found) {
            if (own) codexExecCardsAwaitingCheck.erase(*own);
            return std::nullopt;
        }
        launcher = found->first;
        child = found->second;
    }

    // An internal thread of Codex's own is no child task of the user's session.
    if (const std::optional<std::string> rollout = nonEmptyText(event.rawJSON, "transcript_path");
        rollout && host.rolloutIsInternal(*rollout)) {
        return std::nullopt;
    }
    if (own) {
        codexExecCardsAwaitingCheck.erase(*own);
        host.foldChildCard(*own, launcher, agentType);
        host.markOrphanChildTask(*own, std::nullopt);
    }
    // The record is written for a child without a card too, since later lookups go by its thread
    // id.
    noteCodexExecFold(childId, launcher, child, event);
    return ClaudeChildTasks::foldedChildEvent(event, launcher, childId, agentType);
}

void CodexExecChildren::markOrphan(const std::string& childId, const std::optional<std::string>& own,
                                   const std::string& parentSessionID) {
    if (own) codexExecCardsAwaitingCheck.erase(*own);
    host.markOrphanChildTask(own ? *own : childId, parentSessionID);
}

bool CodexExecChildren::codexExecCardMayFold(const std::string& key) const {
    const SessionSnapshot* card = host.card(key);
    if (!card || card->source != "codex" || card->isRemote()) return false;
    if (card->isTombstone || card->exitSealed || card->archived || card->manuallyDone) return false;
    if (!CodexTerminalRule::isLocalCodexTerminalCard(*card, key)) return false;
    // A set codexTerminalHook bars folding, except for a marked orphan or a card passed over while
    // asking: those two may still find their launcher.
    return !card->codexTerminalHook || host.isOrphanChildTask(key) || codexExecCardsAwaitingCheck.contains(key);
}

// ----- the Claude launcher

ClaudePrintChildVerdict CodexExecChildren::codexExecChildLink(std::int32_t pid) {
    const ClaudeChildLink::ProcessFacts& facts = host.processFacts();
    const std::optional<ClaudeChildLink::ProcessGeneration> live = facts.live(pid);
    if (!live) {
        codexExecChildLinks.erase(pid);
        return {};
    }
    std::optional<ClaudeChildLink::Parent> link;
    if (const auto memo = codexExecChildLinks.find(pid); memo != codexExecChildLinks.end() && memo->second.child == *live) {
        link = memo->second.link;
    } else {
        link = ClaudeChildLink::codexExecParent(pid, facts);
        pruneBeforeInsert(codexExecChildLinks, pid, [&](const ClaudePrintChildLinkMemo& memo) { return stillRuns(memo.child); });
        // A search that found no parent is stored as well, so an unrelated process is not searched
        // again on each event.
        codexExecChildLinks.insert_or_assign(pid, ClaudePrintChildLinkMemo{*live, link});
    }
    if (!link) return {};
    // The link is memoized but the parent's life is not: the same entry gives Linked while the
    // parent runs and Orphan once it has exited or its pid has been reused.
    if (facts.live(link->process.pid) == link->process) return {ClaudePrintChildVerdict::Linked{*link}};
    return {ClaudePrintChildVerdict::Orphan{link->sessionID}};
}

// ----- the Codex launcher

CodexExecLauncherMemo CodexExecChildren::launcherMemo(std::int32_t pid, const ClaudeChildLink::ProcessGeneration& child,
                                                      const std::string& childId) const {
    const ClaudeChildLink::ProcessFacts& facts = host.processFacts();
    // Starts as the negative answer. The early returns below hand it back for storing, so a
    // process that is no exec run, or cannot be read, is not inspected again in this generation.
    CodexExecLauncherMemo memo{child, {}, std::nullopt};
    const std::optional<std::vector<std::string>> arguments = facts.arguments(pid);
    if (!arguments || !CodexArgv::isExec(*arguments)) return memo;
    const std::optional<std::map<std::string, std::string>> environment = facts.environment(pid);
    if (!environment) return memo;
    memo.threads = CodexExecLauncher::launchingThreads(*environment, childId);
    if (memo.threads.empty()) return memo;
    const std::optional<CodexExecLauncher::Host> codexHost = CodexExecLauncher::firstCodexHost(pid, facts);
    // Environment variables can outlive the process that set them, so thread ids count only with a
    // Codex host above the child.
    if (!codexHost) {
        memo.threads.clear();
        return memo;
    }
    memo.hostIsDaemon = CodexArgv::isManagedDaemon(codexHost->arguments);
    return memo;
}

// Pairs the launcher's card key with the child's live generation. Only the process inspection is
// memoized; the cards are looked up afresh on each call, because they come and go.
std::optional<std::pair<std::string, ClaudeChildLink::ProcessGeneration>>
CodexExecChildren::codexExecLauncherCard(std::int32_t pid, const std::string& childId,
                                         const std::optional<std::string>& own) {
    // A child that made a card of its own was started by hand, not from a Codex session's shell.
    if (own) return std::nullopt;
    const std::optional<ClaudeChildLink::ProcessGeneration> live = host.processFacts().live(pid);
    if (!live) {
        codexExecLaunchers.erase(pid);
        return std::nullopt;
    }
    auto memo = codexExecLaunchers.find(pid);
    if (memo == codexExecLaunchers.end() || memo->second.child != *live) {
        CodexExecLauncherMemo made = launcherMemo(pid, *live, childId);
        pruneBeforeInsert(codexExecLaunchers, pid, [&](const CodexExecLauncherMemo& kept) { return stillRuns(kept.child); });
        memo = codexExecLaunchers.insert_or_assign(pid, std::move(made)).first;
    }
    const CodexExecLauncherMemo found = memo->second;
    // This asks whether a host was found, not whether it is the daemon: a stored false passes and
    // is compared with the card below.
    if (!found.hostIsDaemon) return std::nullopt;

    for (const std::string& thread : found.threads) {
        std::optional<std::string> candidate;
        // A thread id may be a card key, the provider id of a card kept under another key, or a
        // folded child.
        if (host.card(thread)) {
            candidate = thread;
        } else if (std::optional<std::string> provider = host.findSessionId(thread)) {
            candidate = std::move(provider);
        } else if (const auto fold = codexExecFoldedThreads.find(thread);
                   fold != codexExecFoldedThreads.end() && host.card(fold->second.parentKey)) {
            // A launcher that is itself a folded exec child passes its children on.
            candidate = fold->second.parentKey;
        }
        if (!candidate || *candidate == childId) continue;
        const SessionSnapshot* card = host.card(*candidate);
        if (!card || card->source != "codex" || card->isRemote() || card->isTombstone || card->exitSealed) continue;
        if (!CodexTerminalRule::isLocalCodexTerminalCard(*card, *candidate) || card->isNativeAppMode()) continue;
        if (host.isOrphanChildTask(*candidate)) continue;
        // The card must be hosted as the child's host is: a stored false against a daemon-hosted
        // card moves on to the next thread.
        if (card->codexDaemonHosted != found.hostIsDaemon) continue;
        return std::make_pair(*candidate, *live);
    }
    return std::nullopt;
}

// ----- the record of folds

void CodexExecChildren::noteCodexExecFold(const std::string& childId, const std::string& onto,
                                          const ClaudeChildLink::ProcessGeneration& child, const HookEvent& event) {
    // Once a path has been seen the answer sticks: events with the path absent, present, absent
    // store true, false, false.
    bool ephemeral = !nonEmptyText(event.rawJSON, "transcript_path");
    if (const auto kept = codexExecFoldedThreads.find(childId); kept != codexExecFoldedThreads.end() && !kept->second.ephemeral) {
        ephemeral = false;
    }
    pruneBeforeInsert(codexExecFoldedThreads, childId,
                      [&](const CodexExecFold& fold) { return host.card(fold.parentKey) && stillRuns(fold.child); });
    codexExecFoldedThreads.insert_or_assign(childId, CodexExecFold{onto, ephemeral, child});
}

// A record alone is not enough. If the launcher's card has gone, or the child has gained a card,
// the answer is false and the thread is not treated as folded.
bool CodexExecChildren::codexExecDiscoveredChildFolds(const DiscoveredSession& session) {
    const auto fold = codexExecFoldedThreads.find(session.sessionId);
    if (fold == codexExecFoldedThreads.end()) return false;
    if (SessionSnapshot::normalizedSupportedSource(session.source) != "codex") return false;
    if (!host.card(fold->second.parentKey)) return false;
    return !host.findSessionId(session.sessionId);
}

} // namespace torvel
