/*
 * Supplies the rotation component with the hidden cards, the active session, which it may also set
 * or clear, and the facts for the pill. All of it is read from the store on each call, so the host
 * has nothing to keep up to date.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"
#include "Torvel/Store/Rotation/RotationHost.h"

namespace torvel {

namespace {

class RotationStoreHost final : public StoreComponentHost<RotationHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    std::set<std::string> hiddenSessionIds() override { return store.cardIdSets().hiddenSessionIds(); }
    bool isHiddenCard(const std::string& sessionId) override { return store.isHiddenCard(sessionId); }
    const std::optional<std::string>& activeSessionId() override { return store.activeSessionId(); }
    void setActiveSessionId(const std::optional<std::string>& sessionId) override {
        store.setActiveSessionId(sessionId);
    }
    // Gathers four separate store values into a new summary on each call. A field added to
    // SessionSummary has to be filled here too, or it keeps its default.
    SessionSummary summary() override {
        SessionSummary summary;
        summary.status = store.status();
        summary.primarySource = store.primarySource();
        summary.activeSessionCount = store.activeSessionCount();
        summary.totalSessionCount = store.totalSessionCount();
        return summary;
    }
    const PinnedPillFacts& pinnedPillFacts() override { return store.pinnedPillFacts(); }
};

} // namespace

std::unique_ptr<RotationHost> makeRotationHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<RotationStoreHost>(store, cards);
}

} // namespace torvel
