#pragma once

#include "Torvel/Codex/CodexCLIQuestionPreferences.h"
#include "TorvelCore/Codex/CodexQuestionLifecycleEvent.h"
#include "TorvelCore/CodexQuestions/CodexCLIConnectionState.h"
#include "TorvelCore/CodexQuestions/CodexCLIQuestion.h"
#include "TorvelCore/CodexQuestions/CodexCLIQuestionEvent.h"
#include "TorvelCore/CodexQuestions/CodexCLIQuestionService.h"
#include "TorvelCore/CodexQuestions/CodexCLIWriteOutcome.h"
#include "TorvelCore/CodexRPC/CodexControlSocketTransporting.h"
#include "TorvelCore/Status/QuestionResolution.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

class CodexCLIQuestionsHost;
struct SessionSnapshot;

class MainExecutor;

// Answers Codex command-line questions from the panel: follows the user's switch, holds the
// question service while it is on, keeps one panel prompt per live question request and shows
// it on the Codex card of its thread, and keeps the card's prompt open for questions the rollout
// shows before (or without) the socket. The store owns it; main thread only; it owns no timer and
// acts only when called. The store-facing operations are virtual so the store's tests can stand
// in for it.
class CodexCLIQuestionsController : public QObject {
    Q_OBJECT

public:
    using TransportFactory = std::function<std::shared_ptr<CodexControlSocketTransporting>(const std::string& socketURL)>;
    using ServiceFactory = std::function<std::shared_ptr<CodexCLIQuestionService>()>;

    static constexpr const char* questionPromptPrefix = "codex-cli-question:";
    static constexpr const char* rolloutPromptPrefix = "codex-cli-rollout:";

    // Without a host every operation does nothing and every predicate answers false.
    explicit CodexCLIQuestionsController(CodexCLIQuestionsHost* host = nullptr,
                                         std::shared_ptr<CodexCLIQuestionPreferences> defaults = nullptr,
                                         QObject* parent = nullptr);
    ~CodexCLIQuestionsController() override;

    std::shared_ptr<CodexCLIQuestionPreferences> defaults;
    TransportFactory transportFactory;
    ServiceFactory serviceFactory;
    std::function<void(const std::string& sessionID)> jumpToSession;
    // The control socket the coordinator connects to, and the queue it calls back on.
    std::string socketPath;
    MainExecutor* mainExecutor = nullptr;

    // ----- the switch and the connection
    void reconcileEnablement();
    void checkConnection();
    void shutdown();
    bool canResumeThread(const std::string& threadID) const;
    void receive(const CodexCLIQuestionEvent& event);

    // ----- the store's and the views' questions
    virtual void projectPendingQuestions();
    virtual bool ownsSession(const std::string& sessionID) const;
    bool hasUsableQuestion(const std::string& sessionID) const;
    bool isInteractive(const std::string& promptID) const;

    // ----- rollout questions and answers (CodexCLIQuestionsController+Rollout.cpp, +Answers.cpp)
    virtual void receiveRolloutEvents(const std::vector<CodexQuestionLifecycleEvent>& events,
                                      const std::string& sessionID, bool isBackfill,
                                      const std::optional<std::string>& legacyCallID);
    virtual void submit(const QuestionResolution::Answers& answers, const std::string& promptID);
    virtual void abandon(const std::string& promptID);
    virtual void returnToCodex(const std::string& promptID);

    // ----- observed state
    CodexCLIConnectionState connectionState() const { return connection; }
    bool enabled() const { return isEnabled; }
    const std::set<std::string>& deliveryUncertainPromptIDs() const { return deliveryUncertain; }
    const std::set<std::string>& submittingPromptIDs() const { return submitting; }
    const std::map<std::string, CodexCLIQuestion>& requests() const { return requestTable; }
    const std::map<std::string, std::string>& sessionIDs() const { return projections; }
    bool hasService() const { return service != nullptr; }

Q_SIGNALS:
    void connectionStateChanged();
    // The requests, their projections or the submitting, uncertain or demoted sets moved.
    void questionsChanged();

private:
    struct QuestionFact {
        std::string sessionID;
        std::optional<std::string> turnID;
        std::string callID;
        auto operator<=>(const QuestionFact&) const = default;
    };
    struct Replacement {
        std::string oldPromptID;
        std::string sessionID;
        bool wasEngaged = false;
        bool wasDismissed = false;
    };
    struct RolloutWait {
        std::string promptID;
        std::optional<std::string> turnID;
        std::optional<std::string> header;
    };

    std::optional<std::string> eligibleSession(const std::string& threadID) const;
    static std::string threadOf(const std::string& sessionID, const SessionSnapshot& card);
    void demote(const std::string& promptID);
    void retire(const std::string& promptID, bool humanConfirmed);
    void observeQuestion(const std::string& sessionID, const std::optional<std::string>& turnID,
                         const std::string& callID, bool silent);
    void seedAttachedQuestions();
    void acceptQuestion(const CodexCLIQuestion& question);
    // Returns whether the request got as far as its hook event.
    bool project(const std::string& promptID, const CodexCLIQuestion& request);
    std::shared_ptr<CodexCLIQuestionService> makeService();
    void setConnection(CodexCLIConnectionState state);

    // CodexCLIQuestionsController+Rollout.cpp
    void applyPending(const CodexQuestionLifecycleEvent::Pending& pending, const std::string& sessionID,
                      const std::string& threadID, bool eligible, bool owns, bool isBackfill,
                      const std::optional<std::string>& legacyCallID);
    void applyOutput(const CodexQuestionLifecycleEvent::Output& output, const std::string& sessionID, bool owns);
    void applyTurnEnded(const CodexQuestionLifecycleEvent::TurnEnded& ended, const std::string& sessionID, bool owns);
    void clearHeaderWhenIdle(const std::string& sessionID, bool owns);
    std::optional<std::string> firstWaitHeader(const std::string& sessionID) const;

    // CodexCLIQuestionsController+Answers.cpp
    void writeFinished(const std::string& promptID, const CodexCLIRequestIdentity& identity, CodexCLIWriteOutcome outcome);

    CodexCLIQuestionsHost* host;
    CodexCLIConnectionState connection = CodexCLIConnectionState::disconnected;
    std::set<std::string> deliveryUncertain;
    std::set<std::string> submitting;
    std::shared_ptr<CodexCLIQuestionService> service;
    bool isEnabled = false;
    std::map<std::string, CodexCLIQuestion> requestTable;
    std::map<std::string, std::string> projections;
    std::set<std::string> unavailable;
    std::set<CodexCLIRequestIdentity> retired;
    std::set<std::string> managedSessions;
    std::set<QuestionFact> observedQuestions;
    std::map<std::string, Replacement> replacements;
    std::map<std::string, std::map<std::string, RolloutWait>> rolloutPrompts;
    std::map<std::string, std::set<std::string>> resolvedCalls;
    std::set<std::string> written;
};

} // namespace torvel
