/*
 * Stands in for the engine when a folding pass is tested. Tests fill the public maps and sets, the
 * pass reads them through the overrides, and its changes land in `cards`, `active` and `calls`.
 * Some overrides really change cards, such as storing, withdrawing, turn activity and promoting
 * closed ids; the handovers are merely written down. Rollout and state reads are counted per key
 * instead, so that a test can show what was looked up and how often.
 */
#pragma once

#include "Torvel/Persistence/SubagentFoldingHost.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace torvel::testing {

// A store of cards in a map, on a fixed clock, that writes each call that hands something over
// into `calls` as one line.
class FakeSubagentFoldingHost : public SubagentFoldingHost {
public:
    // The clock reads this object's own `now`, so setting `now` later moves the clock as well. Use
    // the fake where it was built: the clock of a copy would still read the first object.
    explicit FakeSubagentFoldingHost(TimePoint now) : now(now), fixedClock([this] { return this->now; }) {}

    // The reference points into a std::map, so it stays good while further cards are added and
    // ends when the card is withdrawn. Adding a key a second time replaces the card.
    SessionSnapshot& add(const std::string& key, const std::string& source, AgentActivity status = AgentActivity::working) {
        SessionSnapshot card(now, fixedClock);
        card.source = source;
        card.setStatus(status, now);
        return cards.insert_or_assign(key, card).first->second;
    }

    // Compares whole lines, so "withdraw help" does not match "withdraw helper".
    bool called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

    Pairs sessionPairs() const override { return Pairs(cards.begin(), cards.end()); }
    // Returns a copy: a change to it reaches the map only through storeCard.
    std::optional<SessionSnapshot> card(const std::string& key) const override {
        const auto found = cards.find(key);
        return found == cards.end() ? std::nullopt : std::optional<SessionSnapshot>(found->second);
    }
    void storeCard(const std::string& key, const SessionSnapshot& card) override { cards.insert_or_assign(key, card); }
    // A card key wins over a provider id. If several cards share a provider id, the first in key
    // order is taken.
    std::optional<std::string> findSessionId(const std::string& providerSessionId) override {
        if (cards.contains(providerSessionId)) return providerSessionId;
        for (const auto& [key, card] : cards) {
            if (card.providerSessionId == providerSessionId) return key;
        }
        return std::nullopt;
    }
    void withdrawCard(const std::string& key) override {
        calls.push_back("withdraw " + key);
        cards.erase(key);
    }
    // The engine's turn activity, as far as a fold sees it: the card works.
    void applyTurnActivity(const std::string& key) override {
        calls.push_back("turn " + key);
        if (const auto found = cards.find(key); found != cards.end()) found->second.setStatus(AgentActivity::working, now);
    }
    // Leaves no line in `calls`, so tests look at `active` for this.
    void setActiveSessionId(const std::string& key) override { active = key; }
    const TorvelClock& clock() const override { return fixedClock; }

    bool holdsHeldAsks(const std::string& key) const override { return heldAsks.contains(key); }
    bool hasPendingCodexAppAsks(const std::string& key) const override { return pendingAppAsks.contains(key); }
    bool showsCodexAppAsk(const std::string& key) const override { return pendingAppAsks.contains(key); }
    // Refuses only keys in stuckAsks, which are checked first. A key without held asks succeeds
    // and leaves no line, so a "carry" line proves that there was something to carry.
    bool carryHeldAsksBeforeWithdrawal(const std::string& from, const std::string& to,
                                       const std::optional<std::string>& agentId) override {
        if (stuckAsks.contains(from)) return false;
        if (heldAsks.contains(from)) calls.push_back("carry " + from + " > " + to + " as " + agentId.value_or("-"));
        return true;
    }
    void acknowledgeFailureBeforeHiding(const std::string& key) override { calls.push_back("acknowledge " + key); }
    void transferUnseenFailure(const std::string& from, const std::string& to) override {
        calls.push_back("failure " + from + " > " + to);
    }
    void transferReminder(const std::string& from, const std::string& to) override {
        calls.push_back("reminder " + from + " > " + to);
    }

    void attachTranscriptTailerIfNeeded(const std::string& key) override { calls.push_back("tail " + key); }
    void tryMonitorSession(const std::string& key) override { calls.push_back("monitor " + key); }
    void settleArchiveUndoWhenStale() override { calls.push_back("settle undo"); }

    std::optional<CodexRolloutMeta> codexRolloutMeta(const std::string& path) override {
        // Counted ahead of the lookup, so a read that finds nothing counts too.
        ++rolloutReads[path];
        const auto found = rollouts.find(path);
        return found == rollouts.end() ? std::nullopt : std::optional<CodexRolloutMeta>(found->second);
    }
    std::optional<CodexSubagentMetadata> codexSubagentMetadataFromState(const std::string& threadId) override {
        ++stateReads[threadId];
        const auto found = spawnEdges.find(threadId);
        return found == spawnEdges.end() ? std::nullopt : std::optional<CodexSubagentMetadata>(found->second);
    }
    // The card of the thread, else of its parent thread as the memo or the spawn edges know it.
    std::optional<std::string> codexFoldTarget(const std::string& forParentThreadId,
                                               const std::set<std::string>& withdrawing, MetadataMemo& memo) override {
        std::string thread = forParentThreadId;
        // The bound ends the walk when threads name each other as parents in a ring: after eight
        // steps there is no target.
        for (int step = 0; step < 8; ++step) {
            // A card about to be withdrawn cannot take a row, so the walk goes on to that thread's
            // own parent.
            if (const std::optional<std::string> key = findSessionId(thread); key && !withdrawing.contains(*key)) return key;
            auto known = memo.find(thread);
            // The memo also keeps an empty answer, so a thread without metadata is asked for only
            // once as long as the caller passes the same memo.
            if (known == memo.end()) known = memo.emplace(thread, codexSubagentMetadataFromState(thread)).first;
            if (!known->second) return std::nullopt;
            thread = known->second->parentThreadId;
        }
        return std::nullopt;
    }
    bool codexHelperIsLive(TimePoint activity, const SessionSnapshot& parent, TimePoint at) override {
        // The limit is inclusive: activity exactly 300 s old still counts, 301 s does not. An
        // archived or hand-done parent has no live helpers, however recent.
        if (parent.archived || parent.manuallyDone || activity < addingSeconds(at, -300)) return false;
        if (parent.status == AgentActivity::working || parent.status == AgentActivity::workingBackground ||
            parent.status == AgentActivity::needsInput) {
            return true;
        }
        // An idle or finished parent counts only what came after it entered its present state. If
        // that was 60 s ago, activity 5 s ago is live and 90 s ago is not.
        return activity > parent.enteredBucketAt;
    }
    std::optional<std::string> codexThreadSpawnStatus(const std::string& childThreadId) override {
        const auto found = spawnStatus.find(childThreadId);
        return found == spawnStatus.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    // Writes one line per row in key order, and adds nothing to the target card.
    void handUpHeldRows(const std::map<std::string, SubagentState>& rows, const std::string& to, const SessionSnapshot&,
                        TimePoint) override {
        for (const auto& [id, row] : rows) calls.push_back("hand up " + id + " > " + to);
    }
    bool syncCodexSubagentsFromParentRollouts() override {
        calls.push_back("sync");
        return syncAnswer;
    }
    void observeProgressPresence(const std::string& childID, const std::optional<std::string>& typeLabel,
                                 const std::string& parentID, bool running) override {
        calls.push_back("presence " + childID + " " + typeLabel.value_or("-") + " in " + parentID +
                        (running ? " running" : " resting"));
    }
    void ingestProgressRecords(const std::vector<ProgressOriginRecord>& records, const std::string& parentID) override {
        calls.push_back("progress " + std::to_string(records.size()) + " in " + parentID);
    }
    // Works on the stored card without a line in `calls`, and does nothing if that card is absent.
    // The ids go into a set, so a child and candidate with the same id leave one entry.
    void promoteCursorClosedIds(const std::string& onto, const std::string& childId,
                                const std::string& candidateSessionId, const std::set<std::string>&) override {
        const auto parent = cards.find(onto);
        if (parent == cards.end()) return;
        parent->second.closedSubagentIds.insert(childId);
        parent->second.closedSubagentIds.insert(candidateSessionId);
    }

    TimePoint now;
    TorvelClock fixedClock;
    std::map<std::string, SessionSnapshot> cards;
    std::vector<std::string> calls;
    std::optional<std::string> active;
    std::set<std::string> heldAsks;
    // Has to be set along with heldAsks to model asks that exist but cannot move.
    std::set<std::string> stuckAsks;
    std::set<std::string> pendingAppAsks;
    std::map<std::string, CodexRolloutMeta> rollouts;
    // From a child's thread id to its metadata, which names the parent thread.
    std::map<std::string, CodexSubagentMetadata> spawnEdges;
    std::map<std::string, std::string> spawnStatus;
    std::map<std::string, int> rolloutReads;
    std::map<std::string, int> stateReads;
    // What the rollout sync reports; true makes a pass that folds nothing still return true.
    bool syncAnswer = false;
};

} // namespace torvel::testing
