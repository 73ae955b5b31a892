#pragma once

#include "Torvel/Codex/CodexSubagentSync.h"
#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Session/HookEvent.h"

#include <memory>

namespace torvel {

// Codex parents' subagent rows kept in step with their rollouts (Codex/AppState+CodexSubagents.cpp),
// and a subagent's card of its own withdrawn into its parent's (Codex/AppState+CodexStandaloneSubagent.cpp).
class AppStateCodexSubagents : public StoreTopic<AppStateCodexSubagents> {
public:
    CodexSubagentSync& codexSubagentSync();
    std::unique_ptr<CodexSubagentSyncHost> codexSubagentSyncHost;
    std::unique_ptr<CodexSubagentSync> codexSubagentSyncer;
    // A Codex subagent's event reached its parent's card: a card the subagent made on its own
    // before its parent was known goes, its held asks, unseen failure and reminder with it.
    void withdrawStandaloneCodexSubagentCard(const HookEvent& forEvent, const std::string& parentKey);
};

} // namespace torvel
