#pragma once

#include "Torvel/Claude/ClaudeChildProcessFacts.h"
#include "TorvelCoreTests/Claude/ClaudeChildProcessTable.h"

#include <memory>
#include <set>

namespace torvel::testing {

// The app's process facts over an in-memory table: a listed process runs unless it has ended.
inline ClaudeChildProcessFacts claudeChildProcessFacts(const ClaudeChildProcessTable& table,
                                                       const std::set<std::int32_t>& ended = {}) {
    ClaudeChildProcessFacts facts;
    facts.links = table.facts();
    auto listed = std::make_shared<const std::map<std::int32_t, ClaudeChildProcessTable::Process>>(table.processes);
    facts.running = [listed, ended](std::int32_t pid) { return listed->contains(pid) && !ended.contains(pid); };
    return facts;
}

} // namespace torvel::testing
