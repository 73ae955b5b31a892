#pragma once

#include <memory>
#include <string>

namespace torvel {

class CodexSubagentSync;
class CodexSubagentSyncHost;
class CodexSubagentsHost;
struct HookEvent;

// Codex parents' subagent rows kept in step with their rollouts, and a subagent's card of its own
// withdrawn into its parent's.
class CodexSubagents {
public:
    explicit CodexSubagents(CodexSubagentsHost& host);
    ~CodexSubagents();
    CodexSubagents(const CodexSubagents&) = delete;
    CodexSubagents& operator=(const CodexSubagents&) = delete;

    // The rollout sync, made on first use.
    CodexSubagentSync& codexSubagentSync();
    // A card minted again under the same id reads its Codex rollout afresh.
    void forgetRolloutRecordsRead(const std::string& sessionId);
    // A Codex subagent's event reached its parent's card: a card the subagent made on its own
    // before its parent was known goes, its held asks, unseen failure and reminder with it.
    void withdrawStandaloneCodexSubagentCard(const HookEvent& forEvent, const std::string& parentKey);

private:
    class SyncHost;

    CodexSubagentsHost& host;
    std::unique_ptr<SyncHost> syncHost;
    std::unique_ptr<CodexSubagentSync> syncer;
};

} // namespace torvel
