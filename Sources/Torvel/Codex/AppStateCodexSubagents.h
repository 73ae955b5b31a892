#pragma once

#include "Torvel/Codex/CodexSubagentSync.h"
#include "Torvel/Store/StoreTopic.h"

#include <memory>

namespace torvel {

// Codex parents' subagent rows kept in step with their rollouts (Codex/AppState+CodexSubagents.cpp).
class AppStateCodexSubagents : public StoreTopic<AppStateCodexSubagents> {
public:
    CodexSubagentSync& codexSubagentSync();
    std::unique_ptr<CodexSubagentSyncHost> codexSubagentSyncHost;
    std::unique_ptr<CodexSubagentSync> codexSubagentSyncer;
};

} // namespace torvel
