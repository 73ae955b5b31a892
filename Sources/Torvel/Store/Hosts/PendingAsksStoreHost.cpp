/*
 * Serves the pending-asks component with the permission and question queues, the dismissed ids,
 * the engaged prompt and the completions waiting to be shown. The queues are offered twice, as
 * const lists to read and as mutable queues to edit. Apart from the draft check in
 * holdsUnsentDraft, the methods only forward.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/Jump/HostProbes.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Completion/Completions.h"
#include "Torvel/Store/Asks/PendingAsksHost.h"
#include "Torvel/Store/Hosts/StoreComponentHost.h"

namespace torvel {

namespace {

class PendingAsksStoreHost final : public StoreComponentHost<PendingAsksHost> {
public:
    using StoreComponentHost::StoreComponentHost;

    SurfaceRules& surfaceRules() override { return store.surfaceRules(); }
    // Both overloads can make the same call, because a const method does not make the object
    // behind the store reference const.
    const SurfaceRules& surfaceRules() const override { return store.surfaceRules(); }
    const std::vector<PermissionRequest>& permissions() const override { return store.permissions(); }
    const std::vector<QuestionRequest>& questions() const override { return store.questions(); }
    // Edits go straight into the store's queue, and this host adds no notice or save of its own.
    std::vector<PermissionRequest>& permissionQueue() override { return store.permissionQueue(); }
    std::vector<QuestionRequest>& questionQueue() override { return store.questionQueue(); }
    const std::set<std::string>& dismissedPermissionSessionIds() const override {
        return store.dismissedPermissionSessionIds();
    }
    const std::set<std::string>& dismissedQuestionPromptIds() const override {
        return store.dismissedQuestionPromptIds();
    }
    const std::optional<std::string>& engagedPromptId() const override { return store.engagedPromptId(); }
    void setEngagedPromptId(const std::string& promptId) override { store.setEngagedPromptId(promptId); }
    // An empty draft counts as none: no draft gives false, a draft whose isEmpty() is true gives
    // false, and only a draft with content gives true.
    bool holdsUnsentDraft(const std::string& promptId) const override {
        const std::optional<PromptDraft> draft = store.promptDrafts().draft(promptId);
        return draft && !draft->isEmpty();
    }
    void setActiveSessionId(const std::string& sessionId) override { store.setActiveSessionId(sessionId); }
    // Returns the probe itself and not its answer; it can be unset, so test it before calling it.
    const TerminalProbe& terminalFrontmostProbe() const override { return store.hostProbes().terminalFrontmostProbe; }
    std::optional<std::string> takeNextCompletion() override { return store.completions().queue().takeFront(); }
    void showCompletion(const std::string& sessionId) override { store.completions().doShowCompletion(sessionId); }
};

} // namespace

std::unique_ptr<PendingAsksHost> makePendingAsksHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<PendingAsksStoreHost>(store, cards);
}

} // namespace torvel
