/*
 * Folds a discovered Codex sub-agent into an ancestor's card as a row. `codexFoldTarget` climbs
 * the parent threads to find that card; routing then sends progress there, withdraws the child's
 * own card, writes the row and may wake the parent. Cards are edited as local copies, so each
 * change is a fetch, an edit and a `storeCard`, fetched anew after host calls that may have
 * written to the same card. `parentAtStart` keeps the parent as it was before all this, for
 * judging liveness, rest and activity. Two small fills at the end set only fields that a Codex
 * card lacks.
 */
#include "Torvel/Codex/CodexSubsessionRouting.h"

#include "Torvel/Codex/CodexStateReaders.h"
#include "TorvelCore/Text/Text.h"

namespace torvel::CodexSubsessionRouting {

namespace {

bool isResting(AgentActivity status) { return status == AgentActivity::finishedFlare || status == AgentActivity::idle; }

std::string rowTypeText(const DiscoveredSession& child) {
    if (child.agentType) return *child.agentType;
    if (child.agentNickname) return *child.agentNickname;
    return "Agent";
}

// Withdraws the child's own card with what it holds, unless its asks cannot move; false then.
bool withdrawChildCard(SubagentFoldingHost& host, const std::string& childKey, const std::string& target,
                       const SessionSnapshot& parentAtStart, bool targetHidden, TimePoint now) {
    // This copy outlives the card: its progress and rows are still read below, the rows after the
    // withdrawal. A child without a card counts as success, since nothing has to move.
    const std::optional<SessionSnapshot> own = host.card(childKey);
    if (!own) return true;
    // Both refusals stand before the failure, progress, reminder and rows move, so a refused child
    // keeps them.
    if (host.showsCodexAppAsk(childKey)) return false;
    if (!host.carryHeldAsksBeforeWithdrawal(childKey, target, std::nullopt)) return false;
    // A failure is not handed to a target that is archived or marked done; it is acknowledged on
    // the child instead.
    if (targetHidden) {
        host.acknowledgeFailureBeforeHiding(childKey);
    } else {
        host.transferUnseenFailure(childKey, target);
    }
    // Fetched here instead of using `parentAtStart`, which would overwrite whatever the calls
    // above stored on the target.
    if (std::optional<SessionSnapshot> parent = host.card(target)) {
        parent->mergeSubagentProgress(own->subagentProgress);
        host.storeCard(target, *parent);
    }
    host.transferReminder(childKey, target);
    host.withdrawCard(childKey);
    handUpHeldRows(host, own->subagents, target, parentAtStart, now);
    return true;
}

} // namespace

// Each round handles one thread id. With A's parent B and B's parent A, the third round meets A
// again and the set ends the climb with no target.
std::optional<std::string> codexFoldTarget(SubagentFoldingHost& host, const std::string& forParentThreadId,
                                           const std::set<std::string>& withdrawing, MetadataMemo& memo) {
    std::set<std::string> visited;
    std::string current = forParentThreadId;
    for (int round = 0; round < foldTargetBudget; ++round) {
        if (!visited.insert(current).second) return std::nullopt;
        const std::optional<std::string> key = host.findSessionId(current);
        // A card that is itself being withdrawn cannot take rows, so the climb passes it and goes
        // on to its parent.
        if (key && !withdrawing.contains(*key)) return key;
        auto known = memo.find(current);
        // The memo also keeps empty answers, so a thread with no known parent is not looked up a
        // second time.
        if (known == memo.end()) {
            std::optional<CodexSubagentMetadata> metadata;
            // A key at this point belongs to a card being withdrawn. Its rollout is asked first,
            // and the state lookup only when that names no parent.
            if (key) {
                if (const std::optional<SessionSnapshot> card = host.card(*key); card && card->transcriptPath) {
                    if (const std::optional<CodexRolloutMeta> meta = host.codexRolloutMeta(*card->transcriptPath)) {
                        if (const CodexSubagentMetadata* helper = meta->kind.helperMetadata()) metadata = *helper;
                    }
                }
            }
            if (!metadata) metadata = host.codexSubagentMetadataFromState(current);
            known = memo.emplace(current, std::move(metadata)).first;
        }
        if (!known->second || known->second->parentThreadId == current) return std::nullopt;
        current = known->second->parentThreadId;
    }
    // The budget covers rounds 0 to 7, so a card that only a ninth id would reach is not found.
    return std::nullopt;
}

// Two views of the parent are used: `parent` serves the liveness test, while the freshly fetched
// card receives the rows.
void handUpHeldRows(SubagentFoldingHost& host, const std::map<std::string, SubagentState>& rows,
                    const std::string& parentKey, const SessionSnapshot& parent, TimePoint now) {
    std::optional<SessionSnapshot> live = host.card(parentKey);
    if (!live) return;
    bool changed = false;
    for (const auto& [agentId, row] : rows) {
        if (live->subagents.contains(agentId)) continue;
        SubagentState copy = row;
        // A row that is no longer live is still copied, but as idle and without its tool, so it
        // does not show work that has ended.
        if (!CodexStateReaders::codexHelperIsLive(row.lastEventAt, parent, now)) {
            copy.status = AgentActivity::idle;
            copy.currentTool.reset();
        }
        live->subagents.insert_or_assign(agentId, std::move(copy));
        changed = true;
    }
    if (changed) host.storeCard(parentKey, *live);
}

// False leaves the caller to make a card; true claims the record, even if no row was written. The
// memo is a copy, so ancestry learned here does not reach the caller's.
bool routeDiscoveredSubsessionIfNeeded(SubagentFoldingHost& host, const DiscoveredSession& child, MetadataMemo memo) {
    if (child.source != "codex" || !child.parentSessionId || child.parentSessionId->empty()) return false;
    const std::optional<std::string> target = codexFoldTarget(host, *child.parentSessionId, {}, memo);
    if (!target || *target == child.sessionId) return false;
    const std::optional<SessionSnapshot> parentAtStart = host.card(*target);
    if (!parentAtStart || parentAtStart->providerSessionId == child.sessionId) return false;

    const TimePoint now = host.clock()();
    const std::optional<std::string> typeLabel = child.agentType ? child.agentType : child.agentNickname;
    // Progress goes to the target before the withdrawal is tried, so it arrives even when the
    // child's card has to stay.
    host.observeProgressPresence(child.sessionId, typeLabel, *target,
                                 child.turnStatus == ConversationTurnStatus::processing);
    host.ingestProgressRecords(child.progressRecords, *target);
    const bool hidden = parentAtStart->archived || parentAtStart->manuallyDone;
    // A refused withdrawal adds no row, as the child would otherwise show both as a card and as a
    // row.
    if (!withdrawChildCard(host, child.sessionId, *target, *parentAtStart, hidden, now)) return true;

    // A closed child loses its row instead of resting in it. The comparison ignores case, so
    // "Closed" counts too.
    if (child.subagentStatus && Text::lowercased(*child.subagentStatus) == "closed") {
        if (std::optional<SessionSnapshot> live = host.card(*target)) {
            if (live->subagentProgress) live->subagentProgress->noteUnconfirmed({"codex", child.sessionId, child.sessionId});
            live->subagents.erase(child.sessionId);
            host.storeCard(*target, *live);
        }
        return true;
    }

    const auto existing = parentAtStart->subagents.find(child.sessionId);
    bool isNew = existing == parentAtStart->subagents.end();
    // An existing row is the starting point, so fields not set below keep their values.
    SubagentState row = isNew ? SubagentState(child.sessionId, rowTypeText(child), TorvelClock::system()) : existing->second;
    bool live = false;
    if (child.turnStatus == ConversationTurnStatus::idle) {
        row.status = AgentActivity::idle;
        row.currentTool.reset();
    } else {
        // A turn that is not idle is not enough to show work: the child's last change must also
        // pass the liveness test, else the row rests.
        live = CodexStateReaders::codexHelperIsLive(child.modifiedAt, *parentAtStart, now);
        row.status = live ? AgentActivity::working : AgentActivity::idle;
    }
    row.toolDescription = child.agentNickname;
    // Times only move forward: a row at 12:05 keeps that when the child says 12:00.
    if (child.modifiedAt > row.lastEventAt) {
        row.lastActivity = child.modifiedAt;
        row.lastEventAt = child.modifiedAt;
    }
    // Fetched after the withdrawal, which may have added the child's own rows to this card.
    if (std::optional<SessionSnapshot> card = host.card(*target)) {
        card->subagents.insert_or_assign(child.sessionId, std::move(row));
        host.storeCard(*target, *card);
    }
    // A hidden parent gets the row but is not woken, moved up or made active.
    if (hidden) return true;

    if (live) {
        // A card waiting for input keeps that status; a working child must not cover the question.
        if (const std::optional<SessionSnapshot> card = host.card(*target); card && card->status != AgentActivity::needsInput) {
            // Waking a resting parent counts like a new row, so the last branch can make the card
            // active even when its activity time does not advance.
            if (isResting(parentAtStart->status)) isNew = true;
            host.applyTurnActivity(*target);
            if (std::optional<SessionSnapshot> working = host.card(*target)) {
                working->currentTool = "Agent";
                working->toolDescription = child.agentNickname ? *child.agentNickname : rowTypeText(child);
                host.storeCard(*target, *working);
            }
        }
    }
    // Measured against the parent before routing. With both at 10:00 the time stays, and only a
    // live child that is new or woke its parent makes the card active.
    if (child.modifiedAt > parentAtStart->lastActivity) {
        if (std::optional<SessionSnapshot> card = host.card(*target)) {
            card->lastActivity = child.modifiedAt;
            host.storeCard(*target, *card);
        }
        if (live) host.setActiveSessionId(*target);
    } else if (live && isNew) {
        host.setActiveSessionId(*target);
    }
    return true;
}

std::optional<std::string> codexParentThread(const DiscoveredSession& of) {
    if (SessionSnapshot::normalizedSupportedSource(of.source) != "codex") return std::nullopt;
    // Presence alone picks the candidate: a root id that is set is the one checked, and the parent
    // id is not tried after it.
    const std::optional<std::string>& candidate = of.codexRootThreadId ? of.codexRootThreadId : of.parentSessionId;
    if (!candidate || candidate->empty() || *candidate == of.sessionId) return std::nullopt;
    return candidate;
}

bool fillCodexParentThread(const DiscoveredSession& from, SessionSnapshot& on) {
    const std::optional<std::string> parent = codexParentThread(from);
    // Comparing with the card's own provider id keeps a card from becoming its own parent.
    if (!parent || on.source != "codex" || on.codexParentThreadId || on.providerSessionId == parent) return false;
    on.codexParentThreadId = parent;
    return true;
}

bool fillCodexCatalogueTitle(const std::optional<std::string>& name, SessionSnapshot& on) {
    if (!name) return false;
    std::string title = Text::trimmed(*name);
    if (title.empty() || on.source != "codex" || on.sessionTitle) return false;
    on.sessionTitle = std::move(title);
    // The source is set together with the title, so the title stays marked as Codex's thread name.
    on.sessionTitleSource = SessionTitleSource::codexAppServerThreadName;
    return true;
}

} // namespace torvel::CodexSubsessionRouting
