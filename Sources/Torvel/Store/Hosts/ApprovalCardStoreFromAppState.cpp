/*
 * Gives the approval card its view of the app state: change signals in, prompt data out, and the
 * user's decisions passed back. The store is held by a guarded pointer, and the methods here use
 * it unchecked, so `alive()` has to hold before they are called.
 */
#include "Torvel/Approvals/ApprovalCardStore.h"

#include "Torvel/Store/Asks/ShownAsks.h"
#include "Torvel/Store/Hosts/AskCardStoreFromAppState.h"

namespace torvel {

namespace {

// The store as the approval card sees it.
class ApprovalCardStoreFromAppState final : public AskCardStoreFromAppState<ApprovalCardStore> {
public:
    using AskCardStoreFromAppState::AskCardStoreFromAppState;

    // The connections end when `receiver` is destroyed, so `changed` may use what the receiver
    // owns.
    void onChange(QObject* receiver, std::function<void()> changed) override {
        follow(receiver, changed, {&AppState::permissionQueueChanged, &AppState::surfaceChanged,
                                   &AppState::sessionsChanged, &AppState::jumpFailuresChanged});
    }

    bool showsApprovalCard() const override { return store->surface().kind() == IslandSurface::Kind::approvalCard; }
    // Worked out from the current surface at each call, so it can change whenever the surface
    // does.
    std::optional<std::string> visiblePromptId() const override { return store->shownAsks().visiblePromptId(store->surface()); }
    const std::vector<PermissionRequest>& permissions() const override { return store->permissions(); }
    int permissionQueueLength() const override { return store->permissionQueueLength(); }
    // Fetches the status engine's clock, then calls it, so the card and the engine agree on the
    // time.
    TimePoint now() const override { return store->statusEngine().clock()(); }

    void denyPermission(const std::string& promptId) override { store->denyPermission(promptId); }
    void approvePermission(bool always, const std::string& promptId) override {
        store->approvePermission(always, promptId);
    }
    void dismissPermissionPrompt() override { store->dismissPermissionPrompt(); }
    void collapseIsland() override { store->setSurface(IslandSurface::collapsed()); }
};

} // namespace

std::shared_ptr<ApprovalCardStore> ApprovalCardStore::of(AppState& store) {
    return std::make_shared<ApprovalCardStoreFromAppState>(store);
}

} // namespace torvel
