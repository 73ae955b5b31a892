#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Organization/Presentation/GroupCloseGuard.h"
#include "TorvelCore/Status/Driver/StatusDriver.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel::testing {

// A store for driver tests: real maps and queues, an engine on a clock the test sets, canned
// answers for the store's services, and a log of every requirement call other than the state
// accessors, in order, with its arguments as text.
//
// Arguments are written as: text as is; no value as "nil"; flags "true"/"false"; an event as
// its name, "@" and its session id (or "nil"); a prompt kind by its raw value; a side effect as
// its case name and card id ("sniffTranscriptTail(s1)"); a log category by its case name.
class RecordingStatusDriver : public StatusDriver {
public:
    struct Call {
        std::string name;
        std::vector<std::string> arguments;
    };

    RecordingStatusDriver();
    RecordingStatusDriver(const RecordingStatusDriver&) = delete;
    RecordingStatusDriver& operator=(const RecordingStatusDriver&) = delete;

    // The store's own answers differ by label from the driver's answer operations.
    using StatusDriver::answerQuestion;

    // ---- Clock
    TimePoint now = timePointFromSecondsSince1970(1'738'314'300);
    void advance(double seconds) { now = addingSeconds(now, seconds); }

    // ---- State
    std::map<std::string, SessionSnapshot> cards;
    std::vector<PermissionRequest> permissions;
    std::vector<QuestionRequest> questions;
    std::map<std::string, PreToolUseRecord> toolUses;
    GroupCloseGuard guard;
    DoneRecordLog* log = nullptr;  // none unless a test sets one

    // ---- Canned answers of the store's services
    std::function<std::optional<HookEvent>(const HookEvent&)> adopt;  // none: nothing adopts
    std::set<std::string> internalRollouts;
    std::map<std::string, std::string> rolloutOriginators;
    std::map<std::string, TailErrorRecord> tailErrors;
    std::set<std::string> engagedPrompts;
    std::map<std::string, std::string> gitProbeCwds;
    std::set<std::int32_t> alivePids;
    bool codexRuleCanPersist = true;
    bool codexRulePersists = true;
    // When true, `handleEvent` runs the event door and `executeEffect` carries out the transcript
    // sniff and the removal, as the app's store does; when false both only record.
    bool runsIntake = true;

    // ---- What was recorded
    std::vector<Call> calls;
    // Bodies that reached the reply slots made by `permissionRequest` / `hookQuestion`, by prompt
    // id; a slot dropped unanswered shows its fallback body here too.
    const std::map<std::string, std::vector<std::string>>& replies() const { return *replyLog; }

    // Names of the recorded calls, in order.
    std::vector<std::string> callNames() const;
    // The argument lists of the calls of that name, in order.
    std::vector<std::vector<std::string>> callsNamed(const std::string& name) const;
    // Names of the recorded calls, except those in `ignoring`.
    std::vector<std::string> callNamesIgnoring(const std::set<std::string>& ignoring) const;
    void clearCalls() { calls.clear(); }

    // Held records whose reply slots write into `replies` under the prompt id.
    PermissionRequest permissionRequest(const HookEvent& event, const std::string& promptId,
                                        bool allowsPersistentApproval = true);
    QuestionRequest hookQuestion(const HookEvent& event, const std::string& promptId,
                                 const QuestionPayload& question, bool isFromPermission = false,
                                 std::optional<AskUserQuestionState> askUserQuestionState = std::nullopt);
    // A Codex CLI question, answered on its own channel.
    QuestionRequest codexCLIQuestion(const HookEvent& event, const std::string& promptId,
                                     const QuestionPayload& question);
    // A Codex app-server question whose answers (none when abandoned) are kept by prompt id.
    QuestionRequest codexAppServerQuestion(const HookEvent& event, const std::string& promptId,
                                           const QuestionPayload& question);
    const std::map<std::string, std::vector<std::optional<QuestionResolution::Answers>>>& appServerAnswers() const {
        return *appServerLog;
    }

    // A card minted on the driver's clock under `id`, with `configure` applied.
    SessionSnapshot& addCard(const std::string& id,
                             const std::function<void(SessionSnapshot&)>& configure = nullptr);

    // ---- Requirements
    std::map<std::string, SessionSnapshot>& sessions() override { return cards; }
    const std::map<std::string, SessionSnapshot>& readSessions() const override { return cards; }
    SessionSnapshot* writableSession(const std::string& sessionId) override {
        const auto card = cards.find(sessionId);
        return card == cards.end() ? nullptr : &card->second;
    }
    std::vector<PermissionRequest>& permissionQueue() override { return permissions; }
    std::vector<QuestionRequest>& questionQueue() override { return questions; }
    const std::vector<PermissionRequest>& readPermissionQueue() const override { return permissions; }
    const std::vector<QuestionRequest>& readQuestionQueue() const override { return questions; }
    std::map<std::string, PreToolUseRecord>& pendingToolUses() override { return toolUses; }
    const StatusEngine& statusEngine() const override { return engine; }
    GroupCloseGuard& groupCloseGuard() override { return guard; }
    DoneRecordLog* doneRecordLog() override { return log; }

    void executeEffect(const SideEffect& effect, const std::string& sessionId) override;
    void handleEvent(const HookEvent& event) override;
    void driverPromptEnded(const std::string& promptId) override;
    std::optional<TailErrorRecord> transcriptTailError(const std::string& atPath) override;
    std::optional<HookEvent> hostAdoptedEvent(const HookEvent& event) override;
    bool codexRolloutIsInternal(const std::string& atPath) override;
    std::optional<std::string> codexRolloutOriginator(const std::string& atPath) override;
    bool isPromptEngaged(const std::string& promptId) override;
    std::optional<std::string> completedGitProbeCwd(const std::string& forSession) override;
    bool driverProcessIsAlive(std::int32_t pid) override;
    bool canPersistCodexAlwaysAllowRule(const HookEvent& event) override;
    bool persistCodexAlwaysAllowRule(const HookEvent& event) override;
    void driverRememberAlwaysAllow(const HookEvent& event) override;
    void answerPermission(const PermissionRequest& permission, const std::string& body) override;
    void answerQuestion(const QuestionRequest& question, const std::string& body) override;
    void abandonQuestion(const QuestionRequest& question, const std::string& sessionId,
                         const std::string& reason) override;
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
    void bindDraftKey(const std::string& promptId, const std::string& sessionKey, PromptKind kind,
                      const HookEvent& event, const std::vector<std::string>& questionTexts, bool isSecret,
                      const std::optional<std::string>& nativeDiscriminator) override;
    void clearPromptEngagement(const std::string& promptId) override;
    void driverFirstAskQueued(PromptKind kind, const std::string& sessionId, const HookEvent& event) override;
    void driverQuestionDismissed(bool dismissed, const std::string& promptId) override;
    void driverSessionLeavingSurface(const std::string& sessionId) override;
    void driverCarryForeignAsks(const std::string& offLeavingCard) override;
    void driverSessionRemoved(const std::string& sessionId) override;
    void driverShowNextPending() override;
    void driverPermissionHeadLeft() override;
    void driverRefresh() override;
    void driverPermissionsDrained(const std::string& forSession) override;
    void driverLog(const std::string& text, StatusDriverLogCategory category) override;

    // How the call log writes an event.
    static std::string describe(const HookEvent& event);

private:
    void record(std::string name, std::vector<std::string> arguments);

    // Shared with the reply slots, which may outlive the queues' owner.
    std::shared_ptr<std::map<std::string, std::vector<std::string>>> replyLog =
        std::make_shared<std::map<std::string, std::vector<std::string>>>();
    std::shared_ptr<std::map<std::string, std::vector<std::optional<QuestionResolution::Answers>>>> appServerLog =
        std::make_shared<std::map<std::string, std::vector<std::optional<QuestionResolution::Answers>>>>();

    StatusEngine engine;
};

// The event that `fields` plus the event name parse to; "session_id" is "s1" unless given
// (a JSON null there removes it).
HookEvent driverEvent(const std::string& eventName, JSON fields = JSON::object());

} // namespace torvel::testing
