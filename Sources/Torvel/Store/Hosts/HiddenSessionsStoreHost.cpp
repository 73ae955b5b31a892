/*
 * Tells the hidden sessions component which cards are orphan child tasks, pinned or cooling. The
 * two sets are returned by value, so they are snapshots that later store changes don't alter.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Claude/ClaudeChildTasks.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/Cards/HiddenSessionsHost.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class HiddenSessionsStoreHost final : public StoreComponentHost<HiddenSessionsHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    std::set<std::string> orphanChildTaskIds() override { return store.claudeChildTasks().orphanChildTaskIds(); }
    std::set<std::string> pinnedSessionIds() override { return store.cardIdSets().pinnedSessionIds(); }
    // Asked per session and not fetched as a set, so the answer reflects the resolution center at
    // the moment of the call.
    bool isCooling(const std::string& sessionId) override { return store.resolutionCenter.isCooling(sessionId); }
};

} // namespace

std::unique_ptr<HiddenSessionsHost> makeHiddenSessionsHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<HiddenSessionsStoreHost>(store, cards);
}

} // namespace torvel
