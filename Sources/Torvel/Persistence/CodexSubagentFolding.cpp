/*
 * Folds the cards of Codex helper threads into rows on their parent's card and withdraws the cards
 * of internal threads. A pass classifies the listed cards, removes the internal ones, collects the
 * helpers that are due to go, then handles each helper in turn: what its card holds moves to the
 * target, the card goes, and its row is written or, for a closed helper, erased. Every step can
 * change stored cards, so the code asks the host for them again instead of relying on the list.
 */
#include "Torvel/Persistence/CodexSubagentFolding.h"

#include "TorvelCore/Status/Progress/ProgressChildKey.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::CodexSubagentFolding {

namespace {

bool isFoldableCodex(const SessionSnapshot& card) {
    return SessionSnapshot::normalizedSupportedSource(card.source) == "codex" && !card.archived && !card.manuallyDone;
}

// Waiting for input counts as working here, which lets a helper's row keep that status.
bool isWorking(AgentActivity status) {
    return status == AgentActivity::working || status == AgentActivity::workingBackground ||
           status == AgentActivity::needsInput;
}

// The card's key stands in for the thread id when the provider gave none.
std::string threadIdOf(const std::string& key, const SessionSnapshot& card) {
    return card.providerSessionId.value_or(key);
}

// Both members hold card keys, which can differ from thread ids.
struct Classification {
    std::map<std::string, CodexSubagentMetadata> subagentCards;
    std::vector<std::string> internalCards;
};

// The rollout names the thread's kind; where it leaves the question open the spawn edge in the
// state database decides.
Classification classify(SubagentFoldingHost& host, const SubagentFoldingHost::Pairs& pairs,
                        SubagentFoldingHost::MetadataMemo& memo) {
    Classification found;
    for (const auto& [key, card] : pairs) {
        if (!isFoldableCodex(card)) continue;
        const std::string threadId = threadIdOf(key, card);
        std::optional<CodexSubagentMetadata> metadata;
        bool decided = false;
        if (card.transcriptPath) {
            if (const std::optional<CodexRolloutMeta> meta = host.codexRolloutMeta(*card.transcriptPath)) {
                if (const CodexSubagentMetadata* helper = meta->kind.helperMetadata()) {
                    metadata = *helper;
                    decided = true;
                } else if (std::holds_alternative<CodexThreadKind::Internal>(meta->kind.value)) {
                    found.internalCards.push_back(key);
                    // The empty entry records that this thread was looked at and has no helper
                    // metadata.
                    memo.insert_or_assign(threadId, std::nullopt);
                    continue;
                }
            }
        }
        if (!decided) metadata = host.codexSubagentMetadataFromState(threadId);
        memo.insert_or_assign(threadId, metadata);
        // A thread named as its own parent stays an ordinary card, since it would have to fold
        // into itself.
        if (metadata && metadata->parentThreadId != threadId) found.subagentCards.emplace(key, *metadata);
    }
    return found;
}

// Holds references into the loop of applyToKnownSessions, so it must not outlive the iteration
// that made it.
struct Fold {
    const std::string& key;
    const SessionSnapshot& child;   // as it stood when the pass began
    const std::string& threadId;
    const CodexSubagentMetadata& metadata;
    const std::string& target;
    const SessionSnapshot& parent;  // the target as it stood before this fold
    TimePoint now;
};

// After alreadyGone the row is still written or erased; only stays ends the fold early.
enum class Withdrawal { withdrawn, alreadyGone, stays };

// Hands what the helper's card holds to the target and withdraws it. The card stays while it
// shows a Codex app ask or its held asks cannot go along.
Withdrawal withdrawHelper(SubagentFoldingHost& host, const Fold& fold, bool parentAtRest) {
    if (!host.card(fold.key)) return Withdrawal::alreadyGone;
    if (host.showsCodexAppAsk(fold.key)) return Withdrawal::stays;
    // This handover can refuse, so it comes before the failure, progress and reminder are moved; a
    // card that stays keeps those.
    if (!host.carryHeldAsksBeforeWithdrawal(fold.key, fold.target, std::nullopt)) return Withdrawal::stays;
    // A parent at rest is not handed the failure; it is acknowledged on the helper instead.
    if (parentAtRest) host.acknowledgeFailureBeforeHiding(fold.key);
    else host.transferUnseenFailure(fold.key, fold.target);
    // Read again because the calls above may have changed or removed the card. The result is a
    // copy, so its rows can still be handed up after the withdrawal.
    const std::optional<SessionSnapshot> helper = host.card(fold.key);
    if (!helper) return Withdrawal::withdrawn;
    if (std::optional<SessionSnapshot> target = host.card(fold.target)) {
        target->mergeSubagentProgress(helper->subagentProgress);
        host.storeCard(fold.target, *target);
    }
    host.transferReminder(fold.key, fold.target);
    host.withdrawCard(fold.key);
    host.handUpHeldRows(helper->subagents, fold.target, fold.parent, fold.now);
    return Withdrawal::withdrawn;
}

// A helper whose spawn edge is closed leaves no row, and its progress stops counting as running.
bool forgetClosedHelper(SubagentFoldingHost& host, const Fold& fold) {
    std::optional<SessionSnapshot> target = host.card(fold.target);
    if (!target) return false;
    bool changed = false;
    if (target->subagentProgress) {
        const SubagentProgress before = *target->subagentProgress;
        // Compared with a copy taken before, so a helper that was already forgotten causes no
        // store and reports no change.
        target->subagentProgress->noteUnconfirmed(ProgressChildKey{"codex", fold.threadId, fold.threadId});
        changed = !(before == *target->subagentProgress);
    }
    if (target->subagents.erase(fold.threadId) > 0) changed = true;
    if (changed) host.storeCard(fold.target, *target);
    return changed;
}

void writeHelperRow(SubagentFoldingHost& host, const Fold& fold, bool parentAtRest) {
    const CodexSubagentMetadata& metadata = fold.metadata;
    const std::string label = metadata.agentType.value_or(metadata.agentNickname.value_or("Agent"));
    // Asked of the parent as it was before the fold, because withdrawHelper has already handed
    // rows to the target.
    const bool isNew = !fold.parent.subagents.contains(fold.threadId);
    std::optional<SessionSnapshot> target = host.card(fold.target);
    if (!target) return;
    const auto held = target->subagents.find(fold.threadId);
    // A row already there is continued, so the new label applies only to a first one.
    SubagentState row = held != target->subagents.end() ? held->second : SubagentState(fold.threadId, label, host.clock());
    const bool live = host.codexHelperIsLive(fold.child.lastActivity, fold.parent, fold.now);
    if (live) {
        // A live helper whose own card looks idle is still shown as working, while needsInput and
        // workingBackground pass through unchanged.
        row.status = isWorking(fold.child.status) ? fold.child.status : AgentActivity::working;
        row.currentTool = fold.child.currentTool;
    } else {
        row.status = AgentActivity::idle;
        row.currentTool.reset();
    }
    row.toolDescription = fold.child.toolDescription ? fold.child.toolDescription : metadata.agentNickname;
    // The row's times only move forward: a row last touched at 12:05 ignores a card last active at
    // 12:03.
    if (fold.child.lastActivity > row.lastEventAt) {
        row.lastActivity = fold.child.lastActivity;
        row.lastEventAt = fold.child.lastActivity;
    }
    target->subagents.insert_or_assign(fold.threadId, row);
    host.storeCard(fold.target, *target);
    // A parent at rest shows the row but is not stirred by it.
    if (parentAtRest) return;

    bool stirred = isNew;
    // A target waiting for input is left in that status, so the helper's activity does not cover
    // the question.
    if (live && target->status != AgentActivity::needsInput) {
        host.applyTurnActivity(fold.target);
        // applyTurnActivity works on the stored card, which is why the row was stored first.
        // Writing back the copy from before the call would undo its changes.
        target = host.card(fold.target);
        if (!target) return;
        target->currentTool = "Agent";
        target->toolDescription = metadata.agentNickname.value_or(label);
        host.storeCard(fold.target, *target);
        // The status from before the fold counts, as the call above may have changed the current
        // one. Waking a finished or idle parent stirs it even when the row is not new.
        if (fold.parent.status == AgentActivity::finishedFlare || fold.parent.status == AgentActivity::idle) {
            stirred = true;
        }
    }
    // With the parent at 12:00 and the helper at 12:02, the parent moves to 12:02 and, if the
    // helper is live, becomes active. A helper that is no newer makes it active only when live and
    // either new or waking the parent.
    if (fold.child.lastActivity > fold.parent.lastActivity) {
        target->lastActivity = fold.child.lastActivity;
        host.storeCard(fold.target, *target);
        if (live) host.setActiveSessionId(fold.target);
    } else if (live && stirred) {
        host.setActiveSessionId(fold.target);
    }
}

} // namespace

bool applyToKnownSessions(SubagentFoldingHost& host) {
    const SubagentFoldingHost::Pairs pairs = host.sessionPairs();
    bool result = host.syncCodexSubagentsFromParentRollouts();
    const TimePoint now = host.clock()();
    SubagentFoldingHost::MetadataMemo memo;
    const Classification found = classify(host, pairs, memo);

    for (const std::string& key : found.internalCards) {
        // A card holding asks is kept, since withdrawing it here would hand them to nobody.
        if (!host.card(key) || host.holdsHeldAsks(key)) continue;
        host.acknowledgeFailureBeforeHiding(key);
        host.withdrawCard(key);
        result = true;
    }

    // Completed before the first fold, so each target lookup below gets the same full set of
    // departing helpers, whatever their order in the list.
    std::set<std::string> withdrawing;
    for (const auto& [key, metadata] : found.subagentCards) {
        if (host.hasPendingCodexAppAsks(key)) continue;
        if (host.codexFoldTarget(metadata.parentThreadId, {}, memo)) withdrawing.insert(key);
    }

    for (const auto& [key, child] : pairs) {
        if (!isFoldableCodex(child)) continue;
        const auto subagent = found.subagentCards.find(key);
        if (subagent == found.subagentCards.end()) continue;
        const CodexSubagentMetadata& metadata = subagent->second;
        const std::string threadId = threadIdOf(key, child);
        const std::optional<std::string> target = host.codexFoldTarget(metadata.parentThreadId, withdrawing, memo);
        if (!target || *target == key) continue;
        // Fetched for each helper, so it includes what earlier folds of this pass wrote to the
        // same parent.
        const std::optional<SessionSnapshot> parent = host.card(*target);
        // A target with the helper's own thread id is the same thread under another key, not a
        // parent.
        if (!parent || parent->providerSessionId == threadId) continue;

        const Fold fold{key, child, threadId, metadata, *target, *parent, now};
        // Runs before the withdrawal, so presence is also reported for a helper whose card then
        // stays.
        host.observeProgressPresence(threadId, metadata.agentType, *target,
                                     host.codexHelperIsLive(child.lastActivity, *parent, now));
        const bool parentAtRest = parent->archived || parent->manuallyDone;
        const Withdrawal withdrawal = withdrawHelper(host, fold, parentAtRest);
        if (withdrawal == Withdrawal::stays) continue;
        if (withdrawal == Withdrawal::withdrawn) result = true;

        // A thread with no recorded status is treated as open and gets its row; the comparison
        // ignores case.
        if (const std::optional<std::string> status = host.codexThreadSpawnStatus(threadId);
            status && Text::lowercased(*status) == "closed") {
            if (forgetClosedHelper(host, fold)) result = true;
            continue;
        }
        writeHelperRow(host, fold, parentAtRest);
        result = true;
    }
    return result;
}

} // namespace torvel::CodexSubagentFolding
