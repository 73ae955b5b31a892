#pragma once

#include "Torvel/HookServer/HookIntake.h"
#include "Torvel/Store/StoreTopic.h"
#include "TorvelCore/Status/Driver/StatusDriver.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

// The store as the status driver's conformer and the hook server's intake: what the driver and
// the intake ask of the store, each answered in the file of its topic (named beside each group).
// One class derives from both interfaces, so `handleEvent` answers both.
class AppStateStatusDriver : public StatusDriver, public HookIntake, public StoreTopic<AppStateStatusDriver> {
public:
    using StatusDriver::answerQuestion;
    using StatusDriver::findSessionId;
    // The store's now, the engine's clock, which every topic reads.
    using StatusDriver::now;

    // ----- the observed collections (AppState.cpp, AppState+StatusDriver.cpp)
    // Each hand-out marks its property touched; `sessions()` moves every card's revision.
    std::map<std::string, SessionSnapshot>& sessions() override;
    std::vector<PermissionRequest>& permissionQueue() override;
    std::vector<QuestionRequest>& questionQueue() override;
    // The cards for reading: nothing is marked changed.
    const std::map<std::string, SessionSnapshot>& readSessions() const override;
    // The one card a write is for: only its revision moves. Null when there is no such card.
    SessionSnapshot* writableSession(const std::string& sessionId) override;
    // One card put, new or over the one there: only its revision moves.
    void putSession(const std::string& sessionId, SessionSnapshot card) override;
    const std::vector<PermissionRequest>& readPermissionQueue() const override;
    const std::vector<QuestionRequest>& readQuestionQueue() const override;
    std::map<std::string, PreToolUseRecord>& pendingToolUses() override;
    const StatusEngine& statusEngine() const override;
    GroupCloseGuard& groupCloseGuard() override;
    DoneRecordLog* doneRecordLog() override;

    // ----- events and the driver's calls back (AppState+StatusDriver.cpp)
    void handleEvent(const HookEvent& event) override;
    void driverPromptEnded(const std::string& promptId) override;
    std::optional<TailErrorRecord> transcriptTailError(const std::string& atPath) override;
    std::optional<HookEvent> hostAdoptedEvent(const HookEvent& event) override;
    bool codexRolloutIsInternal(const std::string& atPath) override;
    std::optional<std::string> codexRolloutOriginator(const std::string& atPath) override;
    bool isPromptEngaged(const std::string& promptId) override;
    bool driverProcessIsAlive(std::int32_t pid) override;
    bool canPersistCodexAlwaysAllowRule(const HookEvent& event) override;
    bool persistCodexAlwaysAllowRule(const HookEvent& event) override;
    void answerPermission(const PermissionRequest& permission, const std::string& body) override;
    void answerQuestion(const QuestionRequest& question, const std::string& body) override;
    void resolveCodexAppServerQuestion(const QuestionRequest& question,
                                       const std::optional<QuestionResolution::Answers>& answers) override;
    void codexCLISubmit(const QuestionResolution::Answers& answers, const std::string& promptId) override;
    void codexCLIReturnToCodex(const std::string& promptId) override;
    void codexCLIAbandon(const std::string& promptId) override;
    void driverMonitorSession(const std::string& sessionId) override;
    void driverWithdrawStandaloneCodexSubagentCard(const HookEvent& forEvent, const std::string& parentKey) override;
    void repairProviderIdentityIfContradicted(const HookEvent& event) override;
    void driverHumanPromptArrived(const std::string& sessionId) override;
    void driverEventReduced(const HookEvent& event, const std::string& sessionId, const std::string& normalizedName,
                            const std::optional<std::string>& cwdBeforeReduce) override;
    void driverEventWillRunEffects(const HookEvent& event, const std::string& sessionId) override;
    void driverEventLanded(const HookEvent& event, const std::string& sessionId, bool cardMintedByThisEvent) override;
    void driverEventDone(const HookEvent& event, const std::string& sessionId,
                         const std::string& normalizedName) override;
    void driverRepointActiveSession(const std::string& ifItWas) override;
    void clearPromptEngagement(const std::string& promptId) override;
    void driverSessionRemoved(const std::string& sessionId) override;
    void driverShowNextPending() override;
    void driverRefresh() override;
    // Store/AppState+ClaudeFoldedAsks.cpp.
    void driverCarryForeignAsks(const std::string& offLeavingCard) override;
    // Store/GitFacts/AppState+GitFacts.cpp: which folder a card's last finished git probe read.
    std::optional<std::string> completedGitProbeCwd(const std::string& forSession) override;

    // ----- side effects (AppState+Effects.cpp)
    void executeEffect(const SideEffect& effect, const std::string& sessionId) override;

    // ----- ask bookkeeping and log handles (Store/Asks/AppState+AskBookkeeping.cpp)
    void abandonQuestion(const QuestionRequest& question, const std::string& sessionId,
                         const std::string& reason) override;
    void driverFirstAskQueued(PromptKind kind, const std::string& sessionId, const HookEvent& event) override;
    void driverPermissionHeadLeft() override;
    void driverPermissionsDrained(const std::string& forSession) override;
    void driverLog(const std::string& text, StatusDriverLogCategory category) override;

    // ----- ask intake (Store/Asks/AppState+AskIntake.cpp)
    void handlePermissionRequest(const HookEvent& event, const std::string& promptId,
                                 ReplySlot continuation) override;
    void handleQuestion(const HookEvent& event, const std::string& promptId, ReplySlot continuation) override;
    void handleAskUserQuestion(const HookEvent& event, const std::string& promptId, ReplySlot continuation) override;
    bool alwaysAllowedForSession(const HookEvent& event) override;
    void driverRememberAlwaysAllow(const HookEvent& event) override;
    std::string peerDisconnectSessionId(const HookEvent& event) override;
    void handlePeerDisconnect(const std::string& sessionId, const std::string& promptId) override;
    void handlePeerDisconnects(const std::vector<std::pair<std::string, std::string>>& asks) override;
    std::vector<DiagnosticHookEvent>& recentHookEvents() override;
    std::set<std::string> sessionKeys() const override;
    std::optional<std::string> findSessionId(const std::optional<std::string>& forSource, std::int64_t ppid,
                                             const std::optional<std::string>& excluding,
                                             bool requireActive) override;
    std::optional<std::string> findSessionIdForProvider(const std::string& providerSessionId) override;
    std::optional<CodexRolloutMeta> codexRolloutMeta(const std::string& path) override;
    bool isManagedCodexDaemon(std::int32_t pid) override;
    void noteCodexHookTraffic(const std::string& eventName) override;

    // ----- drafts, dismissed questions and a card leaving the surface (Store/Asks/AppState+AskBookkeeping.cpp)
    void bindDraftKey(const std::string& promptId, const std::string& sessionKey, PromptKind kind,
                      const HookEvent& event, const std::vector<std::string>& questionTexts, bool isSecret,
                      const std::optional<std::string>& nativeDiscriminator) override;
    void driverQuestionDismissed(bool dismissed, const std::string& promptId) override;
    void driverSessionLeavingSurface(const std::string& sessionId) override;
};

} // namespace torvel
