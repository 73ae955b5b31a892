#pragma once

#include <functional>
#include <vector>

namespace torvel {

// The live clients that ask Codex's app-server for usage.
struct CodexUsageAskClients {
    // A copy of the client table taken under its lock, each client as its `stop()`: the caller
    // stops them after the lock is released, since a stop may reach back into the table.
    std::function<std::vector<std::function<void()>>()> clientStops;

    // Until usage asks exist no client lives.
    static CodexUsageAskClients standIn();
};

} // namespace torvel
