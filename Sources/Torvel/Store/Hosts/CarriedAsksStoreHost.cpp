/*
 * Lets asks carried between cards be read and rewritten in the store. Permissions and questions
 * each come as a read-only list and as a queue open to change, and drafts and dismissals are
 * reached beside them. Changes to a queue happen in place, with no announcement made here.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Asks/CarriedAsksHost.h"
#include "Torvel/Store/Asks/SurfaceRules.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class CarriedAsksStoreHost final : public StoreComponentHost<CarriedAsksHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    const std::vector<PermissionRequest>& permissions() const override { return store.permissions(); }
    const std::vector<QuestionRequest>& questions() const override { return store.questions(); }
    std::vector<PermissionRequest>& permissionQueue() override { return store.permissionQueue(); }
    std::vector<QuestionRequest>& questionQueue() override { return store.questionQueue(); }
    void pruneDeferredQuestions() override { store.surfaceRules().pruneDeferredQuestions(); }
    PromptDraftStore& promptDrafts() override { return store.promptDrafts(); }
    // The activity is fixed to needing input, so the caller cannot set any other.
    void markMergedSubagentWaiting(const std::string& sessionId, const std::string& agentId) override {
        store.markMergedSubagentWaiting(sessionId, agentId, AgentActivity::needsInput);
    }
    const std::set<std::string>& dismissedPermissionSessionIds() const override {
        return store.dismissedPermissionSessionIds();
    }
    // Replaces the whole set. To add one id, copy the current set, insert into the copy and hand
    // that over, or the other dismissals are lost.
    void setDismissedPermissionSessionIds(std::set<std::string> ids) override {
        store.setDismissedPermissionSessionIds(std::move(ids));
    }
    const StatusEngine& statusEngine() const override { return store.statusEngine(); }
};

} // namespace

std::unique_ptr<CarriedAsksHost> makeCarriedAsksHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<CarriedAsksStoreHost>(store, cards);
}

} // namespace torvel
