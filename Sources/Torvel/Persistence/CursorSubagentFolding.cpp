/*
 * Goes through the host's cards, works out for each Cursor card which conversation spawned it, and
 * moves what that card holds to the conversation's card. A closed or finished child is only
 * withdrawn, while a working one is withdrawn and then written as a row of its parent. Whatever is
 * filed under the child's key has to move before the card is withdrawn. Cards are handled as
 * copies, so a change counts only once it is stored, and a copy is read again after host calls
 * that work on the stored card.
 */
#include "Torvel/Persistence/CursorSubagentFolding.h"

#include "TorvelCore/Cursor/CursorSessionFolding.h"

namespace torvel::CursorSubagentFolding {

namespace {

// A source that does not normalize gives an empty optional, which equals neither name.
bool isCursor(const SessionSnapshot& card) {
    const std::optional<std::string> source = SessionSnapshot::normalizedSupportedSource(card.source);
    return source == "cursor" || source == "cursor-cli";
}

// A child waiting for the user is still in its turn, so it counts as working and keeps its row.
bool isWorking(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground ||
           status == AgentActivity::needsInput;
}

// The parent conversation's card, made from what the child knows of where it runs.
void createParent(SubagentFoldingHost& host, const SessionSnapshot& child, const std::string& parentKey,
                  const std::string& parentId, AgentActivity status, bool carriesAsks) {
    SessionSnapshot parent(child.startTime, host.clock());
    parent.source = child.source;
    parent.cwd = child.cwd;
    parent.model = child.model;
    parent.termApp = child.termApp;
    parent.termBundleId = child.termBundleId;
    parent.codexAppBundleIsProcessGuess = child.codexAppBundleIsProcessGuess;
    parent.transcriptPath = child.transcriptPath;
    parent.providerSessionId = parentId;
    parent.setStatus(status, host.clock()());
    // Set for a working child only: a closed one gets an idle parent without its prompts or
    // failure.
    if (carriesAsks) {
        parent.openPrompts = child.openPrompts;
        parent.failure = child.failure;
        parent.failureAcknowledged = child.failureAcknowledged;
    }
    // Written after setStatus, so the child's own time stands whatever the status change recorded.
    parent.lastActivity = child.lastActivity;
    host.storeCard(parentKey, parent);
    host.settleArchiveUndoWhenStale();
}

// Both transfers look things up by the child's key, so they run before the card under it goes.
void withdrawInto(SubagentFoldingHost& host, const std::string& key, const std::string& parentKey) {
    host.transferUnseenFailure(key, parentKey);
    host.transferReminder(key, parentKey);
    host.withdrawCard(key);
}

// The child's row in the parent, as the child stands now; the parent stirs unless it waits for
// the user, and becomes the active card.
void mergeWorkingChild(SubagentFoldingHost& host, const SessionSnapshot& child, const std::string& childId,
                       const std::string& parentKey) {
    std::optional<SessionSnapshot> parent = host.card(parentKey);
    if (!parent) return;
    if (parent->cliPid || parent->transcriptPath) {
        if (parent->transcriptPath) host.attachTranscriptTailerIfNeeded(parentKey);
        if (parent->cliPid) host.tryMonitorSession(parentKey);
        // The two calls above work on the stored card, so storing the older copy could undo what
        // they wrote.
        parent = host.card(parentKey);
        if (!parent) return;
    }
    const auto held = parent->subagents.find(childId);
    SubagentState row = held != parent->subagents.end() ? held->second
                                                        : SubagentState(childId, subagentType, host.clock());
    row.status = child.status;
    row.currentTool = child.currentTool;
    row.toolDescription = child.toolDescription;
    // Times only move forward: a row at 12:05 keeps it when the child says 12:03.
    if (child.lastActivity > row.lastActivity) {
        row.lastActivity = child.lastActivity;
        row.lastEventAt = child.lastActivity;
    }
    parent->subagents.insert_or_assign(childId, row);
    // Stored before applyTurnActivity, which takes only the key; the card is then read again so
    // the last store keeps its changes.
    host.storeCard(parentKey, *parent);

    if (parent->status != AgentActivity::needsInput) {
        host.applyTurnActivity(parentKey);
        parent = host.card(parentKey);
        if (!parent) return;
        if (!parent->currentTool) {
            parent->currentTool = "Agent";
            parent->toolDescription = subagentType;
        }
    }
    if (child.lastActivity > parent->lastActivity) parent->lastActivity = child.lastActivity;
    host.storeCard(parentKey, *parent);
    host.setActiveSessionId(parentKey);
}

} // namespace

bool applyToKnownSessions(SubagentFoldingHost& host) {
    bool result = false;
    // The child is still read after its card is withdrawn, so the entries walked here must outlive
    // that.
    for (const auto& [key, child] : host.sessionPairs()) {
        if (!isCursor(child)) continue;
        std::string childId = child.providerSessionId.value_or(key);
        std::optional<std::string> parentId = CursorSessionFolding::foldTarget(childId, child.transcriptPath);
        // The row and the closed ids go by whichever id found the parent, so childId follows the
        // match.
        if (!parentId && childId != key) {
            parentId = CursorSessionFolding::foldTarget(key, child.transcriptPath);
            if (parentId) childId = key;
        }
        if (!parentId) continue;

        std::string parentKey = *parentId;
        if (const std::optional<std::string> found = host.findSessionId(*parentId); found && *found != key) {
            parentKey = *found;
        }
        // A card that resolves to itself would be withdrawn into nothing.
        if (parentKey == key) continue;
        const std::optional<SessionSnapshot> parent = host.card(parentKey);
        // Held asks need a card to land on, so the child stays until its parent has one.
        if (host.holdsHeldAsks(key) && !parent) continue;

        const bool closed = child.closedSubagentIds.contains(childId) || child.closedSubagentIds.contains(key) ||
                            (parent && parent->closedSubagentIds.contains(childId));
        if (closed) {
            if (!parent) createParent(host, child, parentKey, *parentId, AgentActivity::idle, false);
            // On refusal the child's card stays, and a later call meets it again.
            if (!host.carryHeldAsksBeforeWithdrawal(key, parentKey, childId)) continue;
            // The closed test above also reads the parent's list, so the ids are passed on before
            // the child's card goes.
            host.promoteCursorClosedIds(parentKey, childId, key, child.closedSubagentIds);
            if (host.card(key)) {
                withdrawInto(host, key, parentKey);
                result = true;
            }
            continue;
        }
        if (!isWorking(child.status)) {
            if (host.card(key)) {
                withdrawInto(host, key, parentKey);
                result = true;
            }
            continue;
        }

        if (parent) {
            // Stored before the merge, which reads the parent anew and attaches a tailer only when
            // it has a transcript.
            if (!parent->transcriptPath && child.transcriptPath) {
                SessionSnapshot adopted = *parent;
                adopted.transcriptPath = child.transcriptPath;
                host.storeCard(parentKey, adopted);
            }
        } else {
            createParent(host, child, parentKey, *parentId, child.status, true);
        }
        if (host.card(key)) {
            if (!host.carryHeldAsksBeforeWithdrawal(key, parentKey, childId)) continue;
            withdrawInto(host, key, parentKey);
        }
        mergeWorkingChild(host, child, childId, parentKey);
        result = true;
    }
    if (result) (void)host.syncCodexSubagentsFromParentRollouts();
    return result;
}

} // namespace torvel::CursorSubagentFolding
