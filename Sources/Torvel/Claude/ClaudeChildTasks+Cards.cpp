/*
 * Handles child runs that already have a card or are about to get one.
 * foldRestoredClaudeChildCards walks the cards, asks claudePrintChildLink about each candidate's
 * process, and folds the card into its parent's or marks it as an orphan.
 * claudeDiscoveredChildFolds does the same for a session without a card, where true means that a
 * parent's card already covers it.
 */
#include "Torvel/Claude/ClaudeChildTasks.h"

#include "Torvel/Claude/ClaudeAgentListRules.h"
#include "Torvel/Claude/ClaudeChildTasksHost.h"
#include "Torvel/Done/Reminders.h"
#include "Torvel/Store/StoreCards.h"

#include <algorithm>

namespace torvel {

namespace {

constexpr const char* printChildType = "claude -p";

} // namespace

// ----- a child's card goes into its parent's

void ClaudeChildTasks::foldClaudeChildCard(const std::string& childKey, const std::string& parentKey,
                                   const std::string& agentType) {
    const auto child = host.cards().sessionMap().find(childKey);
    if (child == host.cards().sessionMap().end()) return;
    // The status is copied now because removing the card ends the entry that child points to.
    const AgentActivity status = child->second.status;
    host.reminders().transferReminder(childKey, parentKey);
    host.cards().removeSession(childKey, StatusRemovalReason::cardWithdrawn);
    // Only a child that was at work gets a row on the parent. For the others, moving the reminder
    // and removing the card is all.
    if (status != AgentActivity::working && status != AgentActivity::workingBackground) return;
    SessionSnapshot* parent = host.cards().writableSession(parentKey);
    if (!parent) return;
    // The child is at work, so its id must not stay among the closed subagents while it has a row.
    parent->closedSubagentIds.erase(childKey);
    if (!parent->subagents.contains(childKey)) {
        parent->subagents.insert_or_assign(childKey, SubagentState(childKey, agentType, host.cards().clock()));
    }
    host.cards().promptInput(StatusInput::childTaskWorked(childKey), parentKey);
}

std::optional<std::string> ClaudeChildTasks::childTaskWaitHintKey(const std::string& sessionId) const {
    const auto card = host.cards().sessionMap().find(sessionId);
    if (card == host.cards().sessionMap().end() || card->second.status != AgentActivity::needsInput) return std::nullopt;
    const auto& prompts = card->second.openPrompts;
    const bool onChild = std::any_of(prompts.begin(), prompts.end(),
                                     [](const OpenPrompt& prompt) { return prompt.origin == PromptOrigin::childTask; });
    return onChild ? std::optional<std::string>("claude_parked_job_hint") : std::nullopt;
}

// ----- restored and discovered children

bool ClaudeChildTasks::foldRestoredClaudeChildCards() {
    const std::set<std::string> pinned = host.pinnedSessionIds();
    bool changed = false;
    std::vector<std::string> keys;
    // Folding removes cards from the map, so the keys are copied first and each is looked up again
    // in the loop.
    for (const auto& [key, card] : host.cards().sessionMap()) keys.push_back(key);
    for (const std::string& key : keys) {
        const auto found = host.cards().sessionMap().find(key);
        if (found == host.cards().sessionMap().end()) continue;
        const SessionSnapshot& card = found->second;
        // A candidate is a local, open card that is not pinned, archived, parked or done, holds no
        // draft, and has a recorded pid and start time. Cards already marked as orphans are passed
        // over, so a second walk does not judge them again.
        if (card.source != "claude" || card.isRemote() || card.isTombstone || card.exitSealed || card.archived ||
            card.manuallyDone || card.parked || card.manualRestPhase || pinned.contains(key) ||
            card.claudeAgentListOnly || claudeOrphanChildTasks().contains(key) || host.holdsPromptDrafts(key) ||
            !card.cliPid || *card.cliPid < 2 || !card.cliStartTime) {
            continue;
        }
        const std::int32_t pid = *card.cliPid;
        // The pid may by now belong to another process, so the start time must match the card's
        // too. A dead pid gives no generation and fails the same comparison.
        if (host.processFacts().links.live(pid) != ClaudeChildLink::ProcessGeneration{pid, card.cliStartTime}) {
            continue;
        }
        const std::optional<std::string> profile = ClaudeAgentListRules::nativeListProfile(card.claudeStore);
        const ClaudePrintChildVerdict verdict = claudePrintChildLink(pid, nullptr, card.entrypoint);
        if (const auto* orphan = std::get_if<ClaudePrintChildVerdict::Orphan>(&verdict.value)) {
            markOrphanChildTask(key, orphan->parentSessionID);
            changed = true;
        } else if (const auto* linked = std::get_if<ClaudePrintChildVerdict::Linked>(&verdict.value)) {
            const std::optional<std::string> parentKey =
                claudeChildParentCard(linked->parent.sessionID, linked->parent.process, profile, nullptr);
            if (parentKey && *parentKey != key) {
                if (claudeChildCardIsAsking(key)) continue;   // folded once its ask is answered
                foldClaudeChildCard(key, *parentKey, printChildType);
            } else {
                // The parent process lives, but no single card stands for it or the one found is
                // this card, so the child keeps its card under an orphan mark.
                markOrphanChildTask(key, linked->parent.sessionID);
            }
            changed = true;
        }
    }
    return changed;
}

bool ClaudeChildTasks::claudeDiscoveredChildFolds(const DiscoveredSession& session) {
    if (session.source != "claude" || host.cards().sessionMap().contains(session.sessionId)) return false;
    // A remembered fold counts only while the parent's card exists; otherwise the process is asked
    // below.
    if (const auto fold = folds.claudeFoldedChildren.find(session.sessionId);
        fold != folds.claudeFoldedChildren.end() && host.cards().sessionMap().contains(fold->second.parentKey)) {
        return true;
    }
    if (!session.pid || *session.pid < 2) return false;
    const ClaudePrintChildVerdict verdict = claudePrintChildLink(*session.pid, nullptr, std::nullopt);
    if (const auto* linked = std::get_if<ClaudePrintChildVerdict::Linked>(&verdict.value)) {
        if (claudeChildParentCard(linked->parent.sessionID, linked->parent.process, std::nullopt, nullptr)) return true;
        // The mark may be set before the session has a card; orphanChildTaskIds leaves it out
        // until one exists.
        markOrphanChildTask(session.sessionId, linked->parent.sessionID);
    } else if (const auto* orphan = std::get_if<ClaudePrintChildVerdict::Orphan>(&verdict.value)) {
        markOrphanChildTask(session.sessionId, orphan->parentSessionID);
    }
    return false;
}

} // namespace torvel
