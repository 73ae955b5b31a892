/*
 * Connects the code that folds `codex exec` children to the live store by forwarding its calls.
 * Lookups go to the session map, the agent list links and the child task component. The two
 * writes, marking an orphan and folding a child card, both land in the child task component, so
 * these children use the same bookkeeping as Claude child tasks. No state is kept here beyond a
 * reference, so the store has to outlive the host that the factory returns.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Claude/ClaudeAgentListLinks.h"
#include "Torvel/Claude/ClaudeChildTasks.h"
#include "Torvel/Codex/CodexExecChildrenHost.h"
#include "Torvel/Codex/CodexRolloutMeta.h"
#include "Torvel/Store/StoreCore.h"

namespace torvel {

namespace {

// The store as the `codex exec` child fold sees it.
class StoreCodexExecChildrenHost final : public CodexExecChildrenHost {
public:
    explicit StoreCodexExecChildrenHost(StoreCore& store) : store(store) {}

    const ClaudeChildLink::ProcessFacts& processFacts() const override { return store.claudeAgentListLinks().childProcessFacts().links; }
    // Null for an unknown key. Otherwise the pointer aims into the store's own map, so it dies
    // with that entry and should be looked up again after a call that may remove cards.
    const SessionSnapshot* card(const std::string& key) const override {
        const auto found = store.sessionMap().find(key);
        return found == store.sessionMap().end() ? nullptr : &found->second;
    }
    std::optional<std::string> findSessionId(const std::string& providerSessionId) override {
        return store.findSessionId(providerSessionId);
    }
    bool isOrphanChildTask(const std::string& key) const override { return store.claudeChildTasks().claudeOrphanChildTasks().contains(key); }
    bool childCardIsAsking(const std::string& key) const override { return store.claudeChildTasks().claudeChildCardIsAsking(key); }
    std::optional<std::string> claudeParentCard(const std::string& sessionID,
                                                const ClaudeChildLink::ProcessGeneration& process) const override {
        return store.claudeChildTasks().claudeChildParentCard(sessionID, process, std::nullopt, nullptr);
    }
    void markOrphanChildTask(const std::string& key, const std::optional<std::string>& parentSessionID) override {
        store.claudeChildTasks().markOrphanChildTask(key, parentSessionID);
    }
    void foldChildCard(const std::string& childKey, const std::string& parentKey, const std::string& agentType) override {
        store.claudeChildTasks().foldClaudeChildCard(childKey, parentKey, agentType);
    }
    // False both when no meta comes back for the path and when the thread is of another kind, so a
    // missing meta never makes a rollout count as internal.
    bool rolloutIsInternal(const std::string& path) override {
        const std::optional<CodexRolloutMeta> meta = store.codexRolloutMeta(path);
        return meta && std::holds_alternative<CodexThreadKind::Internal>(meta->kind.value);
    }

private:
    StoreCore& store;
};

} // namespace

std::unique_ptr<CodexExecChildrenHost> makeCodexExecChildrenHost(StoreCore& store) {
    return std::make_unique<StoreCodexExecChildrenHost>(store);
}

} // namespace torvel
