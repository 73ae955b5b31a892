#pragma once

#include "TorvelCore/CodexQuestions/CodexCLIQuestionService.h"
#include "TorvelCore/CodexRPC/AnyCodableLike.h"
#include "TorvelCore/CodexRPC/CodexControlSocketTransporting.h"
#include "TorvelCore/CodexRPC/CodexJSONRPCMessage.h"
#include "TorvelCore/Support/DelayedWork.h"
#include "TorvelCore/Support/MainExecutor.h"
#include "TorvelCore/Support/UUID.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace torvel {

// Lets the user answer, from the panel, the questions Codex command-line agents ask through
// their "item/tool/requestUserInput" tool. Over the control socket it introduces itself, joins
// the active threads the holder allows, accepts each valid question on a joined thread, follows
// it through the server's notifications and writes the user's answers back. It never reconnects
// by itself. Main thread only; every closure it leaves behind holds it weakly, and those of a
// connection attempt do nothing once the attempt is over.
class CodexCLIQuestionCoordinator final : public CodexCLIQuestionService,
                                          public std::enable_shared_from_this<CodexCLIQuestionCoordinator> {
public:
    using TransportFactory = std::function<std::shared_ptr<CodexControlSocketTransporting>(const std::string& socketURL)>;

    // The time limit of each request to the server.
    static constexpr double requestTimeout = 10;

    // `socketURL` is the control socket's path; without `canResumeThread` every thread may be
    // joined; without `transportFactory` each attempt gets a `CodexControlSocketTransport`.
    // Nothing is opened yet.
    static std::shared_ptr<CodexCLIQuestionCoordinator> make(std::string socketURL, MainExecutor& main,
                                                             std::function<bool(const std::string&)> canResumeThread = nullptr,
                                                             TransportFactory transportFactory = nullptr);
    // Lets the transport go without closing it and without an event; call `disconnect()` first
    // to end the open requests.
    ~CodexCLIQuestionCoordinator() override;

    CodexCLIConnectionState connectionState() const { return state; }

    void checkConnection() override;
    void observePendingQuestion(const std::string& threadID, const std::string& callID) override;
    void submit(const std::map<std::string, std::vector<std::string>>& answers, const CodexCLIRequestIdentity& identity,
                std::function<void(CodexCLIWriteOutcome)> completion) override;
    void abandonPresentation(const CodexCLIRequestIdentity& identity) override;
    void disconnect() override;

    // A thread id in canonical form (a lowercase UUID with hyphens), or nothing when the text is
    // no UUID.
    static std::optional<std::string> canonicalThreadID(std::string_view text);

private:
    // A question's thread, turn and item.
    struct Fact {
        std::string thread;
        std::string turn;
        std::string item;
        auto operator<=>(const Fact&) const = default;
    };
    // A "serverRequest/resolved" notification's thread and request.
    struct Resolution {
        std::string thread;
        CodexRequestID request;
        auto operator<=>(const Resolution&) const = default;
    };
    using RPCCompletion = std::function<void(std::optional<AnyCodableLike>)>;

    CodexCLIQuestionCoordinator(std::string socketURL, MainExecutor& main, std::function<bool(const std::string&)> canResumeThread,
                                TransportFactory transportFactory);

    void handshake();
    void reset(CodexCLIConnectionState to);
    void rpc(const std::string& method, AnyCodableLike::Object params, RPCCompletion completion);
    void completeRPC(const CodexRequestID& id, std::optional<AnyCodableLike> result);
    void send(const CodexCLIQuestionEvent& event);

    // CodexCLIQuestionCoordinator+Inventory.cpp
    void inventory(const std::optional<std::string>& target, const std::optional<std::string>& cursor,
                   std::set<std::string> seen, std::int64_t budget);
    void inventoryPage(const std::optional<std::string>& target, std::set<std::string> seen, std::int64_t budget,
                       const std::optional<AnyCodableLike>& result);
    void readCandidate(const std::string& thread);
    static bool validActive(const std::optional<AnyCodableLike>& result, const std::string& thread);
    bool mayStartJoin() const;

    // CodexCLIQuestionCoordinator+Requests.cpp
    void receive(const CodexJSONRPCMessage& message);
    void receiveNotification(const std::string& method, const AnyCodableLike* params);
    void acceptQuestion(const AnyCodableLike::Object* params, const CodexRequestID& requestID);
    void retire(const CodexCLIRequestIdentity& identity);
    void retireWhere(const std::function<bool(const CodexCLIRequestIdentity&)>& matches);
    void loseCapability(const CodexCLIRequestIdentity& identity);
    static Fact factOf(const CodexCLIRequestIdentity& identity);

    MainExecutor& main;
    const std::string socketURL;
    const std::function<bool(const std::string&)> canResumeThread;
    const TransportFactory factory;
    std::shared_ptr<CodexControlSocketTransporting> transport;
    std::optional<UUID> generation;
    CodexCLIConnectionState state = CodexCLIConnectionState::disconnected;
    std::int64_t nextRPC = 0;
    std::map<CodexRequestID, RPCCompletion> callbacks;
    std::map<CodexRequestID, DelayedWork> deadlines;
    std::set<std::string> joined;
    std::set<std::string> replayWindow;
    std::map<std::string, UUID> checking;
    std::map<CodexCLIRequestIdentity, CodexCLIQuestion> requests;
    std::map<CodexRequestID, CodexCLIRequestIdentity> reverse;
    std::map<Fact, CodexCLIRequestIdentity> facts;
    std::set<Fact> retired;
    std::set<Resolution> resolvedAddresses;
    std::map<std::string, std::set<std::string>> completedTurns;
    std::map<std::string, std::string> currentTurns;
    std::set<Fact> abandoned;
    std::set<CodexCLIRequestIdentity> unavailable;
    std::set<CodexCLIRequestIdentity> submitted;
    std::map<CodexCLIRequestIdentity, std::function<void(CodexCLIWriteOutcome)>> writes;
};

} // namespace torvel
