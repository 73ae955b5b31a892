/*
 * Keeps one process-wide table of clients, keyed by address. Each entry shares ownership, so a
 * client copied out for stopping stays alive even if its ask removes it meanwhile.
 */
#include "Torvel/Usage/Codex/CodexUsageAskClients.h"

#include "TorvelCore/CodexRPC/CodexAppServerClient.h"

namespace torvel {

CodexUsageAskClients& CodexUsageAskClients::shared() {
    static CodexUsageAskClients clients;
    return clients;
}

void CodexUsageAskClients::add(const std::shared_ptr<CodexAppServerClient>& client) {
    if (!client) return;
    const std::lock_guard guard(lock);
    // Adding the same client again overwrites its own entry, so one remove is enough.
    live[client.get()] = client;
}

void CodexUsageAskClients::remove(const CodexAppServerClient* client) {
    const std::lock_guard guard(lock);
    // Erasing an address that isn't in the table does nothing.
    live.erase(client);
}

std::vector<std::shared_ptr<CodexAppServerClient>> CodexUsageAskClients::clients() const {
    const std::lock_guard guard(lock);
    std::vector<std::shared_ptr<CodexAppServerClient>> copied;
    for (const auto& [identity, client] : live) copied.push_back(client);
    return copied;
}

void CodexUsageAskClients::stopAll() const {
    for (const std::shared_ptr<CodexAppServerClient>& client : clients()) client->stop();
}

} // namespace torvel
