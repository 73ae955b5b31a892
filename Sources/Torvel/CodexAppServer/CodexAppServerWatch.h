#pragma once

#include "Torvel/CodexAppServer/CodexAppFileManager.h"
#include "Torvel/CodexAppServer/CodexAppServerHost.h"
#include "Torvel/Platform/ApplicationLifecycleFeed.h"
#include "TorvelCore/CodexRPC/AnyCodableLike.h"
#include "TorvelCore/CodexRPC/CodexAppServerClient.h"
#include "TorvelCore/CodexRPC/CodexInventoryRequesting.h"
#include "TorvelCore/CodexRPC/CodexJSONRPCMessage.h"
#include "TorvelCore/CodexRPC/CodexRequestID.h"
#include "TorvelCore/Support/WorkQueue.h"

#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

// The Codex desktop app's threads as cards: while Codex is switched on and the desktop app runs,
// one app-server child of the app's own `codex` program, the inventory that polls its thread list,
// the status and question messages it sends, and the end of its cards when it stops. The store
// holds one; main thread only. Every callback left with the client, the feed or a timer holds
// the watch weakly.
class CodexAppServerWatch {
public:
    static constexpr double handshakeTimeout = 10;
    static constexpr double inventoryRequestTimeout = 10;
    static constexpr int inventoryIntervalMilliseconds = 30'000;
    static constexpr int inventoryShortList = 10;
    static constexpr int inventoryLongList = 50;

    explicit CodexAppServerWatch(CodexAppServerHost& host);
    // Stops a running child; its cards stay, as the app is going.
    ~CodexAppServerWatch();
    CodexAppServerWatch(const CodexAppServerWatch&) = delete;
    CodexAppServerWatch& operator=(const CodexAppServerWatch&) = delete;

    // ----- seams (tests)
    ApplicationLifecycleFeed* applicationLifecycleFeed = &ApplicationLifecycleFeed::system();
    CodexAppFileManager fileManager = CodexAppFileManager::standard();
    // The fixed install places; the host's home folder gives them when unset.
    std::optional<std::vector<std::string>> fallbackPathsOverride;
    // Where the client and the switch observer deliver; the app's main queue when unset.
    WorkQueue* callbackQueue = nullptr;
    std::shared_ptr<CodexInventoryRequesting> codexInventoryRequesterOverride;
    std::optional<std::string> codexAppServerHomeOverride;

    // ----- the watcher
    void startCodexAppServerWatcher();
    void armCodexAppServerEnablementObserver();
    void removeCodexAppServerEnablementObserver();
    void reconcileCodexAppServerEnablement();
    void startCodexAppServerClientIfPossible();
    void handleCodexAppTerminated();
    void disarmCodexAppServerWatcher(StatusRemovalReason reason);
    void stopCodexAppServerClient(StatusRemovalReason reason);
    void removeCodexAppServerSessions(StatusRemovalReason reason);
    std::vector<std::string> adoptedCodexAppCardIds() const;
    std::vector<std::string> adoptedChatGPTAppCardsHoldingAReminder() const;
    bool chatGPTAppQuitKeepsCard(const std::string& sessionId) const;
    void restChatGPTAppCardPastItsQuit(const std::string& sessionId);
    static bool codexAppOwnsCard(const SessionSnapshot& card);

    const std::shared_ptr<CodexAppServerClient>& codexAppServerClient() const { return client; }
    bool watchingApplications() const { return observers.has_value(); }
    bool enablementObserved() const { return enablementObserver.has_value(); }

    // ----- the thread inventory and the messages
    void handleCodexAppServerMessage(const CodexJSONRPCMessage& message);
    void startCodexAppServerPoll();
    void stopCodexAppServerPoll();
    void pollCodexAppServerThreads();
    std::set<std::string> codexInventoryThreadIds() const;
    void applyCodexThreadListReply(const AnyCodableLike& result);
    bool codexThreadRowWouldEnrich(const AnyCodableLike& row);
    bool enrichCodexCard(const AnyCodableLike& row);
    void applyCodexThreadStartedNotification(const AnyCodableLike::Object& params);
    void applyCodexThreadStatusNotification(const AnyCodableLike::Object& params);
    void applyCodexThreadClosedNotification(const AnyCodableLike::Object& params);
    bool pollRunning() const { return pollInFlight; }
    std::int64_t codexInventoryPollGeneration() const { return pollGeneration; }
    bool pollTimerArmed() const { return pollTimer != nullptr; }

    // ----- questions
    void applyCodexRequestUserInput(const AnyCodableLike::Object& params, const CodexRequestID& requestId);
    void applyCodexServerRequestResolvedNotification(const AnyCodableLike::Object& params);
    bool codexWaitIsAnsweredInChatGPT(const std::string& sessionId) const;
    // The question's answer could not be written: it stays, without answer controls, until the
    // desktop app settles it, its thread closes or the client ends.
    bool answerUndelivered(const std::string& promptId) const { return undelivered.contains(promptId); }
    // The store's answer to a desktop-app question; false when the answer did not leave.
    bool deliverAnswer(const QuestionRequest& question, const std::optional<QuestionResolution::Answers>& answers);

private:
    using Requester = std::weak_ptr<CodexInventoryRequesting>;

    WorkQueue& deliveryQueue() const;
    std::vector<std::string> fallbackPaths() const;
    std::vector<std::string> runningBundleURLs() const;
    bool isChatGPTAppCard(const std::string& sessionId, const SessionSnapshot& card) const;
    bool isLocalCodexTerminalCard(const std::string& sessionId, const SessionSnapshot& card) const;
    bool keptPastQuit(const std::string& sessionId, const SessionSnapshot& card) const;
    std::string cardIdForThread(const std::string& threadId);
    const SessionSnapshot* card(const std::string& sessionId) const;
    // A store operation, when the watch still exists.
    std::function<void(std::function<void()>)> later();

    // One poll, as a chain of completions, each checked against the generation it started with.
    void runCodexInventoryPoll(Requester requester, std::int64_t generation);
    void codexInventoryRequest(const Requester& requester, const std::string& method, AnyCodableLike::Object params,
                          std::int64_t generation, std::function<void(CodexRequestResult)> then);
    void probeMissing(Requester requester, std::int64_t generation, std::vector<std::string> missing, std::size_t next);
    void fetchLongList(const Requester& requester, std::int64_t generation);
    void endPoll(std::int64_t generation);
    bool pollCurrent(std::int64_t generation) const { return pollInFlight && pollGeneration == generation; }

    // Withdraws the questions whose answers did not leave; the client that would take them is gone.
    void withdrawUndeliveredQuestions();
    void resolveWithdrawn(const std::vector<std::string>& promptIds, const std::string& sessionId);

    CodexAppServerHost& host;
    std::shared_ptr<CodexAppServerClient> client;
    std::optional<std::pair<ApplicationLifecycleFeed::Subscription, ApplicationLifecycleFeed::Subscription>> observers;
    std::optional<UserDefaults::Observation> enablementObserver;
    std::unique_ptr<QTimer> pollTimer;
    bool pollInFlight = false;
    std::int64_t pollGeneration = 0;
    std::set<std::string> undelivered;
    // Set by an answer closure whose write failed, read back by `deliverAnswer`.
    bool lastAnswerFailed = false;
    std::shared_ptr<bool> life = std::make_shared<bool>(true);
};

} // namespace torvel
