/*
 * Carries out what a user does on a card: answering a permission, acknowledging a click, opening a
 * just finished card or jumping to its session. The answers go to the store by prompt id, while
 * the card calls go by session id, so the two must not be mixed up. Nothing is decided here beyond
 * which part of the store takes the call.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Claude/ClaudeAgentListLinks.h"
#include "Torvel/Jump/JumpPresenter.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Done/CardEngagement.h"
#include "Torvel/Store/Completion/JustDoneCards.h"
#include "Torvel/Store/Cards/CardActionsHost.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class CardActionsStoreHost final : public StoreComponentHost<CardActionsHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    const std::vector<PermissionRequest>& permissions() const override { return store.permissions(); }
    void approvePermission(bool always, const std::string& promptId) override {
        store.approvePermission(always, promptId);
    }
    void denyPermission(const std::string& promptId) override { store.denyPermission(promptId); }
    void acknowledgeCardClick(const std::string& sessionId) override { store.acknowledgeCardClick(sessionId); }
    void justDoneCardOpened(const std::string& sessionId) override { store.justDoneCards().justDoneCardOpened(sessionId); }
    // The agent list links answer this, not the card's own snapshot.
    bool canJumpFromNativeListCard(const std::string& sessionId) const override {
        return store.claudeAgentListLinks().canJumpFromNativeListCard(sessionId);
    }
    // The presenter takes the whole app state, not the store core, and its outcome is dropped
    // here.
    void jump(const JumpPresenter& presenter, const SessionSnapshot& session, const std::string& sessionId) override {
        presenter.jump(session, sessionId, store.appState());
    }
    bool anyCardMenuOpen() const override { return store.cardEngagement().cardMenuOpen(); }
};

} // namespace

std::unique_ptr<CardActionsHost> makeCardActionsHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<CardActionsStoreHost>(store, cards);
}

} // namespace torvel
