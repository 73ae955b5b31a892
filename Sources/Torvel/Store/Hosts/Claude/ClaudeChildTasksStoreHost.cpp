/*
 * Gives the Claude child-tasks component its view of the store: waiting asks, pinned cards, drafts
 * and agent-list facts to read, and hook events and change notices to send back.
 * StoreComponentHost supplies the constructor and the store that the overrides forward to. The
 * class is local to its source file, so makeClaudeChildTasksHost is the way to get one.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Claude/ClaudeAgentListCards.h"
#include "Torvel/Claude/ClaudeChildTasksHost.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/StoreCore.h"

namespace torvel {

namespace {

class ClaudeChildTasksStoreHost final : public StoreComponentHost<ClaudeChildTasksHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    CarriedAsks& carriedAsks() override { return store.carriedAsks(); }
    Reminders& reminders() override { return store.reminders(); }
    TranscriptTailer& transcriptTailer() override { return store.transcriptTailer(); }
    const ClaudeChildProcessFacts& processFacts() const override {
        return store.claudeAgentListLinks().childProcessFacts();
    }
    // The time comes from the census's own clock, not from the store directly.
    TimePoint claudeAgentListNow() const override {
        return store.claudeAgentListCards().census().claudeAgentListNow();
    }
    const std::vector<PermissionRequest>& permissions() const override { return store.permissions(); }
    const std::vector<QuestionRequest>& questions() const override { return store.questions(); }
    std::set<std::string> pinnedSessionIds() const override { return store.cardIdSets().pinnedSessionIds(); }
    bool holdsPromptDrafts(const std::string& sessionId) const override {
        // Tests only whether there is an entry for the session; what the drafts contain isn't
        // looked at.
        return store.promptDrafts().drafts(sessionId).has_value();
    }
    void eventDoor(const HookEvent& event) override { store.eventDoor(event); }
    void orphanChildTasksChanged() override { store.announce(StoreChange::claudeOrphanChildTasks); }
};

} // namespace

// The caller owns the returned host, which works on the given store and must not outlive it.
std::unique_ptr<ClaudeChildTasksHost> makeClaudeChildTasksHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<ClaudeChildTasksStoreHost>(store, cards);
}

} // namespace torvel
