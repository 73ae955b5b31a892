/*
 * Connects archiving to the parts of the store it touches: the cards themselves, their undo,
 * liveness, rotation, the id sets and saving. The calls are forwarded as they come, with two
 * exceptions that do more: removing an archived card also passes a callback for the conversation,
 * and restoring one tells liveness two things. The order of calls, such as holding the derived
 * refresh before a batch, is left to the caller.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/ClaudeApp/ClaudeApp.h"
#include "Torvel/ClaudeApp/ClaudechatCards.h"
#include "Torvel/Liveness/Liveness.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Rotation/Rotation.h"
#include "Torvel/Store/Cards/ArchiveHost.h"
#include "Torvel/Store/Cards/CardIdSets.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class ArchiveStoreHost final : public StoreComponentHost<ArchiveHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    ArchiveUndo& archiveUndo() override { return store.archiveUndo(); }
    bool archiveCard(const std::string& sessionId, bool automatic) override {
        return store.archiveCard(sessionId, automatic);
    }
    bool unarchiveCard(const std::string& sessionId) override { return store.unarchiveCard(sessionId); }
    void removeArchivedCard(const std::string& sessionId) override {
        // The store gets the callback along with the id. It captures this host and looks up the
        // Claude app only when run, so the host has to be alive at that moment.
        store.removeArchivedCard(sessionId, [this](const std::string& id) { store.claudeApp().claudechat().noteClaudechatConversationRemoved(id); });
    }
    // Liveness first learns of the restored card at the store's current time, and then records the
    // stir, which by its name depends on the card being known from the census alone.
    void noteCardRestored(const std::string& sessionId) override {
        store.liveness().noteAppCardRestored(sessionId, store.now());
        store.liveness().recordCensusStirIfCensusOnly(sessionId);
    }
    const std::optional<std::string>& activeSessionId() const override { return store.activeSessionId(); }
    void setActiveSessionId(std::optional<std::string> sessionId) override {
        store.setActiveSessionId(std::move(sessionId));
    }
    std::optional<std::string> mostActiveSessionId() const override { return store.rotation().mostActiveSessionId(); }
    void startRotationIfNeeded() override { store.rotation().startRotationIfNeeded(); }
    std::set<std::string> pinnedSessionIds() const override { return store.cardIdSets().pinnedSessionIds(); }
    std::set<std::string> sealedSessionIds() const override { return store.cardIdSets().sealedSessionIds(); }
    std::set<std::string> hiddenSessionIds() const override { return store.cardIdSets().hiddenSessionIds(); }
    // The caller passes the sealed set in, so one set can serve several questions within a pass.
    std::set<std::string> pendingSessionIds(const std::set<std::string>& sealed) const override {
        return store.cardIdSets().pendingSessionIds(sealed);
    }
    const std::set<std::string>& focusFinishingSessionIds() const override { return store.focusFinishingSessionIds(); }
    // Each hold needs its release, on early returns too, or the derived state could stay held
    // back.
    void holdDerivedRefresh() override { store.holdDerivedRefresh(); }
    void releaseDerivedRefresh() override { store.releaseDerivedRefresh(); }
    void scheduleSave() override { store.scheduleSave(); }
    bool codexRetentionMayRemove(const std::string& sessionId, TimePoint now) override {
        return store.liveness().codexRetentionMayRemove(sessionId, now);
    }
    void driverLog(const std::string& text, StatusDriverLogCategory category) override {
        store.driverLog(text, category);
    }
};

} // namespace

std::unique_ptr<ArchiveHost> makeArchiveHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<ArchiveStoreHost>(store, cards);
}

} // namespace torvel
