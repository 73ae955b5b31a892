/*
 * Keeps one set of pids behind one mutex, held for each whole operation; an answer can be outdated
 * as soon as it returns.
 */
#include "TorvelCore/Codex/CodexAppServerChildren.h"

#include <mutex>
#include <set>

namespace torvel::CodexAppServerChildren {

namespace {

struct Registry {
    std::mutex lock;
    std::set<std::int32_t> pids;
};

Registry& registry() {
    // Never deleted, so a thread still asking while the process exits finds a live lock and set.
    static Registry* const shared = new Registry();
    return *shared;
}

} // namespace

void insert(std::int32_t pid) {
    if (pid < 1) return;
    Registry& children = registry();
    std::lock_guard guard(children.lock);
    children.pids.insert(pid);
}

void remove(std::int32_t pid) {
    Registry& children = registry();
    std::lock_guard guard(children.lock);
    children.pids.erase(pid);
}

bool contains(std::int32_t pid) {
    Registry& children = registry();
    std::lock_guard guard(children.lock);
    return children.pids.contains(pid);
}

} // namespace torvel::CodexAppServerChildren
