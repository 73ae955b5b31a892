#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace torvel {

class CodexAppServerClient;

// The app-server clients of the spawned Codex usage asks in flight, so that the quit sequence can
// stop them. Any thread; the lock is held only to add, remove or copy.
class CodexUsageAskClients {
public:
    static CodexUsageAskClients& shared();

    void add(const std::shared_ptr<CodexAppServerClient>& client);
    void remove(const CodexAppServerClient* client);
    std::vector<std::shared_ptr<CodexAppServerClient>> clients() const;
    // Stops a copy of the clients outside the lock, without waiting for their children: a stop
    // fails the client's pending requests, whose completions may reach back into this table.
    void stopAll() const;

private:
    mutable std::mutex lock;
    std::map<const CodexAppServerClient*, std::shared_ptr<CodexAppServerClient>> live;
};

} // namespace torvel
