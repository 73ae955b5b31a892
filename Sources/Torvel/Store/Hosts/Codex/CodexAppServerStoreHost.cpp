/*
 * Connects the Codex desktop-app watcher to the store, the question queue, the Codex switch and
 * the shared hook-trust model. asStoreOperation runs a piece of work with a StoreOperation open
 * over the cards. Cards are read through sessions() and written whole through storeSession.
 * Questions enter by queueQuestion or requeueQuestion and leave by withdrawQuestions, while
 * presentFirstQuestion decides whether a question's card opens. makeCodexAppServerHost builds the
 * host and returns it as the interface.
 */
#include "Torvel/Store/Hosts/StoreHosts.h"

#include "Torvel/ClaudeApp/AppAskAutoOpen.h"
#include "Torvel/Codex/CodexHookTrustModel.h"
#include "Torvel/CodexAppServer/CodexAppServerHost.h"
#include "Torvel/Installer/HookInstaller.h"
#include "Torvel/Liveness/Heartbeat.h"
#include "Torvel/Store/StoreCore.h"
#include "Torvel/Store/Asks/SurfaceRules.h"
#include "Torvel/Store/Asks/PendingAsks.h"
#include "Torvel/Store/Asks/CarriedAsks.h"
#include "Torvel/Store/StoreServices.h"
#include "Torvel/Transcripts/TranscriptTailer.h"
#include "Torvel/Store/Cards/ArchiveUndo.h"
#include "Torvel/Store/StoreOperation.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/TorvelHome.h"

namespace torvel {

namespace {

// The store as the Codex desktop-app watcher sees it.
class StoreCodexAppServerHost final : public CodexAppServerHost {
public:
    StoreCodexAppServerHost(StoreCore& store, StoreCards& cards) : store(store), cards(cards) {}

    void asStoreOperation(const std::function<void()>& work) override {
        // The operation lasts until work returns or throws, so what work does falls inside it. It
        // has to be a named variable: a temporary would end before work runs.
        StoreOperation operation(cards);
        work();
    }

    bool codexEnabled() const override { return ConfigInstaller::isEnabled("codex", HookInstaller::appHost()); }
    UserDefaults::Observation observeCodexSwitch(std::function<void()> changed) override {
        // The callback drops the value it is given, so the watcher learns only that the switch was
        // touched and has to ask codexEnabled for the state. changed is moved into the stored
        // lambda, as it must outlast this call.
        return SettingsStore::defaults()->observe("cli_enabled_codex",
                                                  [changed = std::move(changed)](const auto&) { changed(); });
    }
    std::string codexHome() const override { return ConfigInstaller::codexHome(HookInstaller::appHost()); }
    std::string homeFolder() const override { return TorvelHome::current().path; }

    const Sessions& sessions() const override { return store.sessionMap(); }
    void storeSession(const std::string& sessionId, SessionSnapshot card) override {
        // Hands the card over without first testing that the store holds it, unlike storeSession
        // in the Claude app's host.
        store.putSession(sessionId, std::move(card));
    }
    const StatusEngine& statusEngine() const override { return store.statusEngine(); }
    void promptInput(const StatusInput& input, const std::string& sessionId) override {
        store.promptInput(input, sessionId);
    }
    void removeSession(const std::string& sessionId, StatusRemovalReason reason) override {
        store.removeSession(sessionId, reason);
    }
    std::optional<std::string> findSessionId(const std::string& providerSessionId) override {
        return store.findSessionId(providerSessionId);
    }
    void noteGroupCloseHostGone(const std::string& bundleId) override {
        store.noteGroupCloseHostGone(GroupCloseGuard::Host::app(bundleId));
    }
    void retireProcessTracking(const std::string& sessionId) override {
        store.heartbeat().retireProcessTracking(sessionId);
    }
    void attachTranscriptTailerIfNeeded(const std::string& sessionId) override {
        store.transcriptTailer().attachTranscriptTailerIfNeeded(sessionId);
    }
    void settleArchiveUndoIfStale() override { store.archiveUndo().recheckArchiveUndo(); }
    // Calls for the refresh itself and passes the caller's time on, where the Claude app's host
    // only requests one.
    void refreshDerivedState(TimePoint now) override { store.refreshDerivedState(now); }
    void markStanding(const std::string& sessionId) override { store.transcriptTailer().shortcutLedger.markStanding(sessionId); }
    void autoOpenForAppAsk(const std::string& sessionId, PromptKind kind) override {
        store.appAskAutoOpen().autoOpenForAppAsk(sessionId, kind);
    }
    bool hasCodexAppAsks(const std::string& sessionId) const override { return store.carriedAsks().showsCodexAppAsk(sessionId); }
    TimePoint now() const override { return store.now(); }

    const std::vector<QuestionRequest>& questions() const override { return store.questions(); }
    void bindQuestionDraft(const std::string& promptId, const std::string& sessionKey, const HookEvent& event,
                           const std::vector<std::string>& questionTexts, bool isSecret) override {
        // The kind is fixed to question, the one sort of prompt this host binds drafts for.
        store.bindDraftKey(promptId, sessionKey, PromptKind::question, event, questionTexts, isSecret, std::nullopt);
    }
    // Returns the queue's length after the append: 1 means the new question is the only one, and
    // with two already waiting the result is 3. The deferred questions are pruned after the
    // append, so the new question is already in the queue by then.
    std::size_t queueQuestion(QuestionRequest question) override {
        store.questionQueue().push_back(std::move(question));
        store.surfaceRules().pruneDeferredQuestions();
        return store.questions().size();
    }
    void requeueQuestion(QuestionRequest question) override {
        // Goes to the front and not the back, so a question that is put back comes before those
        // still waiting: a put back into b, c gives a, b, c.
        store.questionQueue().insert(store.questionQueue().begin(), std::move(question));
    }
    // Returns the prompt ids in queue order, collected before the erase because the questions are
    // gone afterwards. When something matches, matching is run over the queue a second time, so it
    // must answer the same way for the same question or the ids returned won't agree with what was
    // removed.
    std::vector<std::string> withdrawQuestions(const std::function<bool(const QuestionRequest&)>& matching) override {
        std::vector<std::string> removed;
        for (const QuestionRequest& question : store.questions()) {
            if (matching(question)) removed.push_back(question.promptId);
        }
        // Taking the writable queue has an effect of its own, which questionDeliveryChanged relies
        // on, so it isn't taken when nothing matched.
        if (!removed.empty()) std::erase_if(store.questionQueue(), matching);
        store.surfaceRules().pruneDeferredQuestions();
        return removed;
    }
    void presentFirstQuestion(const std::string& sessionId, const std::string& promptId) override {
        // Asked even when the next line returns early. The gate passed in is plain true, where the
        // Codex CLI host passes what shouldAutoOpenQuestionSurface says.
        const bool show = store.surfaceRules().questionMayOpen(promptId, true);
        // If the surface may not open, the active session stays as it is. Past this point the
        // session becomes active even when show is false; only its card stays closed.
        if (!store.shownAsks().mayOpenSurface(store.surface())) return;
        store.setActiveSessionId(sessionId);
        if (show) store.surfaceRules().openPromptSurface(IslandSurface::questionCard(sessionId));
    }
    void showNextPending() override { store.pendingAsks().showNextPending(); }
    void playSound(const std::string& eventName) override { store.services().soundPlayer.handleEvent(eventName); }
    // The questions stay as they are. The request for write access is what counts and its result
    // is dropped on purpose, so the line must not be removed as dead code.
    void questionDeliveryChanged() override { static_cast<void>(store.questionQueue()); }

    // The trust model is a shared instance and not part of this store, so arming or clearing it
    // here reaches whoever else uses it.
    void armHookTrust() override { CodexHookTrustModel::shared().arm(); }
    void disarmHookTrust() override { CodexHookTrustModel::shared().disarm(); }
    void hookTrustClientDidConnect(const std::shared_ptr<CodexTrustRPC>& client) override {
        CodexHookTrustModel::shared().clientDidConnect(client);
    }
    void clearHookTrustClient() override { CodexHookTrustModel::shared().clearClient(); }

private:
    StoreCore& store;
    StoreCards& cards;
};

} // namespace

// Both arguments are kept as references, so the store and the cards must outlive the host that the
// caller now owns.
std::unique_ptr<CodexAppServerHost> makeCodexAppServerHost(StoreCore& store, StoreCards& cards) {
    return std::make_unique<StoreCodexAppServerHost>(store, cards);
}

} // namespace torvel
