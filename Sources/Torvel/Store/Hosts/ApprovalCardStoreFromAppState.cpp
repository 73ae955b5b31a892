#include "Torvel/Approvals/ApprovalCardStore.h"

#include "Torvel/Store/AppState.h"

#include <QPointer>

namespace torvel {

namespace {

// The store as the approval card sees it; gone with the store, which `alive()` tells.
class ApprovalCardStoreFromAppState final : public ApprovalCardStore {
public:
    explicit ApprovalCardStoreFromAppState(AppState& store) : store(&store) {}

    bool alive() const override { return !store.isNull(); }
    void onChange(QObject* receiver, std::function<void()> changed) override {
        for (auto signal : {&AppState::permissionQueueChanged, &AppState::surfaceChanged, &AppState::sessionsChanged,
                            &AppState::jumpFailuresChanged}) {
            QObject::connect(store.data(), signal, receiver, changed);
        }
    }

    bool showsApprovalCard() const override { return store->surface().kind() == IslandSurface::Kind::approvalCard; }
    std::optional<std::string> visiblePromptId() const override { return store->visiblePromptId(store->surface()); }
    const std::vector<PermissionRequest>& permissions() const override { return store->permissions(); }
    int permissionQueueLength() const override { return store->permissionQueueLength(); }
    const SessionSnapshot* card(const std::string& sessionId) const override {
        const auto found = store->sessionMap().find(sessionId);
        return found == store->sessionMap().end() ? nullptr : &found->second;
    }
    std::optional<std::string> questionBarName(const std::string& sessionId) const override {
        return store->questionBarName(sessionId);
    }
    TimePoint now() const override { return store->statusEngine().clock()(); }

    void denyPermission(const std::string& promptId) override { store->denyPermission(promptId); }
    void approvePermission(bool always, const std::string& promptId) override {
        store->approvePermission(always, promptId);
    }
    void dismissPermissionPrompt() override { store->dismissPermissionPrompt(); }
    void collapseIsland() override { store->setSurface(IslandSurface::collapsed()); }
    JumpOutcome jump(const JumpPresenter& presenter, const SessionSnapshot& session,
                     const std::string& sessionId) override {
        return presenter.jump(session, sessionId, *store);
    }
    std::shared_ptr<JumpStore> jumps() override { return JumpStore::of(*store); }

private:
    QPointer<AppState> store;
};

} // namespace

std::shared_ptr<ApprovalCardStore> ApprovalCardStore::of(AppState& store) {
    return std::make_shared<ApprovalCardStoreFromAppState>(store);
}

} // namespace torvel
