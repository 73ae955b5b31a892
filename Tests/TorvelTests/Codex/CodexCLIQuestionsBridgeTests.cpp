// The real app on the test's event loop with answering Codex CLI questions switched on: a bridge
// event makes the Codex card, a scripted control server behind the socket asks on its thread, and
// the answer chosen on the question card goes back to that server.
#include "TorvelTests/Store/OwnedStore.h"
#include "Torvel/Approvals/QuestionCardModel.h"
#include "Torvel/Codex/CodexCLIQuestionsController.h"
#include "Torvel/Shell/AppDelegate.h"
#include "Torvel/Store/StoreServices.h"
#include "TorvelCoreTests/CodexRPC/FakeWebSocketServer.h"
#include "TorvelTests/Chrome/ChromeViewHost.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "TorvelTests/Shell/AppDelegateTestServices.h"
#include "Support/BridgeRun.h"
#include "Support/EventLoop.h"
#include "TorvelCore/Support/JSON.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#ifdef TORVEL_BRIDGE_BINARY

namespace torvel {
namespace {

using testing::AppDelegateTestServices;
using testing::BridgeRun;
using testing::FakeWebSocketServer;
using testing::HookServerTestEnvironment;
using testing::runEventLoopUntil;

// Serves as the session id of the bridge event and as the thread id in the control server's
// messages, which is how the question finds its card.
constexpr const char* thread = "0199a2b3-c4d5-7e6f-8a9b-0c1d2e3f4a5b";

// Plays the shared server's side on a thread of its own, one step after the other; the test
// reads what it saw once it is done.
class ScriptedControlServer {
public:
    explicit ScriptedControlServer(const std::string& socketPath) : server(socketPath) {}
    ~ScriptedControlServer() {
        // The script's thread uses this object's members, so it has to end before they are
        // destroyed. A wait for the test's permission gives up by itself, so a test that stops
        // early does not leave it waiting for a flag forever.
        if (worker.joinable()) worker.join();
    }

    void start() { worker = std::thread([this] { run(); }); }
    // The answer frame may be read once the card is on screen.
    void allowQuestion() { questionAllowed = true; }
    // Kept apart from the question so that the test can look at the card between the answer and
    // its confirmation.
    void allowResolution() { resolutionAllowed = true; }

    std::atomic<bool> questionSent{false};
    std::atomic<bool> answerRead{false};
    std::atomic<bool> finished{false};
    // The script's thread writes the methods, the answer and the failure under this lock.
    std::mutex lock;
    std::vector<std::string> methods;
    std::optional<JSON> answer;
    std::string failure;

private:
    // Gives nothing both when no frame came and when the payload is not JSON; the steps of the
    // handshake treat the two alike.
    std::optional<JSON> readMessage() {
        const auto frame = server.readFrame();
        if (!frame) return std::nullopt;
        return JSONReading::parse(std::string(frame->payload.begin(), frame->payload.end()));
    }
    // Reads the next request, which must be `method`, and answers it with `result`.
    bool answerRequest(const std::string& method, const JSON& result) {
        const std::optional<JSON> request = readMessage();
        if (!request || request->value("method", "") != method) return fail("expected " + method);
        {
            // Noted before the reply goes out, so a method in the list means that its request was
            // read, not that the client has its result.
            std::lock_guard guard(lock);
            methods.push_back(method);
        }
        // The reply carries the request's own id, by which the client matches it to what it asked.
        return server.send(FakeWebSocketServer::text(JSON{{"id", (*request)["id"]}, {"result", result}}.dump()));
    }
    // Returns false so that a step can note its reason and give up in one statement.
    bool fail(std::string why) {
        std::lock_guard guard(lock);
        failure = std::move(why);
        return false;
    }
    static bool waitUntil(const std::atomic<bool>& flag) {
        // Up to 3000 steps of 10 ms, about 30 seconds; the flag is then read once more, so false
        // means that the permission never came.
        for (int step = 0; step < 3000 && !flag; ++step) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return flag;
    }

    void run() {
        // The same result answers both the read and the resume: a thread at work that waits for
        // the user's input.
        const JSON active = {{"thread",
                              {{"id", thread},
                               {"cwd", "/tmp"},
                               {"status", {{"type", "active"}, {"activeFlags", JSON::array({"waitingOnUserInput"})}}}}}};
        // Called on the spot, so the first step that fails skips the rest of the handshake and the
        // question. The order is fixed: upgrade, the initialize request, the initialized
        // notification, which gets no reply, and then the three thread requests.
        const bool ready = [&] {
            if (!server.accept()) return fail("no connection");
            const auto upgrade = server.readUpgrade();
            if (!upgrade || !server.send(FakeWebSocketServer::acceptingAnswer(*upgrade))) return fail("no upgrade");
            if (!answerRequest("initialize", JSON::object())) return false;
            const std::optional<JSON> initialized = readMessage();
            if (!initialized || initialized->value("method", "") != "initialized") return fail("expected initialized");
            return answerRequest("thread/loaded/list", {{"data", JSON::array({thread})}}) &&
                   answerRequest("thread/read", active) && answerRequest("thread/resume", active);
        }();
        if (ready && waitUntil(questionAllowed)) {
            // Here the server is the one that asks: q1 is its own request id, which the client's
            // answer has to carry and the resolution names again.
            const JSON question = {{"id", "q1"},
                                   {"method", "item/tool/requestUserInput"},
                                   {"params",
                                    {{"threadId", thread},
                                     {"turnId", "t1"},
                                     {"itemId", "c1"},
                                     {"isBlocking", true},
                                     {"questions", JSON::array({{{"id", "pick"},
                                                                 {"header", "Pick"},
                                                                 {"question", "Which one?"},
                                                                 {"isOther", false},
                                                                 {"isSecret", false},
                                                                 {"options", JSON::array({{{"label", "A"}, {"description", ""}}})}}})}}}};
            questionSent = server.send(FakeWebSocketServer::text(question.dump()));
            // Waits for the next frame from the client. If none can be read, the answer stays
            // empty but answerRead is still set, so the test fails on the missing answer and not
            // on a timeout.
            if (std::optional<JSON> written = readMessage()) {
                std::lock_guard guard(lock);
                answer = std::move(written);
            }
            answerRead = true;
            if (waitUntil(resolutionAllowed)) {
                const JSON resolved = {{"method", "serverRequest/resolved"}, {"params", {{"threadId", thread}, {"requestId", "q1"}}}};
                server.send(FakeWebSocketServer::text(resolved.dump()));
            }
        }
        // Reached on every path, a failed handshake included, so it tells that the script is over
        // and not that it went well.
        finished = true;
    }

    FakeWebSocketServer server;
    std::atomic<bool> questionAllowed{false};
    std::atomic<bool> resolutionAllowed{false};
    std::thread worker;
};

class CodexCLIQuestionsBridge : public testing::ChromeViewTest {
protected:
    void SetUp() override {
        testing::ChromeViewTest::SetUp();
        std::filesystem::create_directories(environment.file("config"));
        // The mode of a new folder depends on the umask, so the next line narrows it to its owner
        // explicitly.
        std::filesystem::create_directories(socketFolder());
        ::chmod(socketFolder().c_str(), 0700);
        // Switched on before the delegate is made, so the launch in the test already finds
        // answering enabled.
        environment.settings->set(true, "codexCLIAnswersEnabled");
        delegate = std::make_unique<AppDelegate>(fakes.services());
    }

    std::string socketFolder() const { return environment.file("codex") + "/app-server-control"; }

    HookServerTestEnvironment environment;
    AppDelegateTestServices fakes;
    // Declared last and so destroyed first, while the services and the environment it was built on
    // still exist.
    std::unique_ptr<AppDelegate> delegate;
};

// Follows one question from the launch to its confirmation. The two permissions stop the script at
// the points where the test has to look at the card: before the question is sent, and between the
// answer and the resolution.
TEST_F(CodexCLIQuestionsBridge, aQuestionFromTheSharedServerIsAnsweredOnItsCard) {
    ScriptedControlServer server(socketFolder() + "/app-server-control.sock");
    // Started before the launch, so that a server is there to take the controller's connection.
    server.start();
    delegate->applicationDidFinishLaunching();
    ASSERT_TRUE(delegate->hookServer() && delegate->hookServer()->isListening());
    AppState& appState = delegate->appState();
    StoreCore& store = testing::plainSide(appState);
    ASSERT_TRUE(store.services().codexCLIQuestionsController) << "the launch starts the controller";
    CodexCLIQuestionsController& controller = *store.services().codexCLIQuestionsController;
    ASSERT_TRUE(runEventLoopUntil([&] { return controller.connectionState() == CodexCLIConnectionState::connected; }, 15))
        << server.failure;

    BridgeRun started(environment.bridgeEnvironment(),
                      std::string(R"({"hook_event_name":"SessionStart","session_id":")") + thread + R"(","cwd":"/tmp"})",
                      "codex");
    // The bridge reports to the hook server in this process, so the event loop has to keep running
    // while the test waits for the bridge to end.
    ASSERT_TRUE(runEventLoopUntil([&] { return started.poll(); }, 10));
    ASSERT_TRUE(store.sessionMap().contains(thread));
    // The four are initialize, thread/loaded/list, thread/read and thread/resume; with the last
    // one read, the script has only the permission left to wait for.
    ASSERT_TRUE(runEventLoopUntil([&] {
        std::lock_guard guard(server.lock);
        return server.methods.size() == 4;
    }, 10)) << server.failure;

    server.allowQuestion();
    ASSERT_TRUE(runEventLoopUntil([&] { return store.questions().size() == 1; }, 10)) << server.failure;
    store.setSurface(IslandSurface::questionCard(thread));
    QuestionCardModel card(appState);
    EXPECT_EQ(card.questionText(), QStringLiteral("Which one?"));
    ASSERT_EQ(card.rows().size(), 1);
    EXPECT_EQ(card.rows().front().toMap().value("label").toString(), QStringLiteral("A"));
    EXPECT_TRUE(card.mayAnswer());
    EXPECT_TRUE(controller.hasUsableQuestion(thread));
    // No desktop app answers it, so the card says Codex goes on meanwhile.
    EXPECT_TRUE(store.codexQuestionOffersBackgroundNote(store.questions().front().promptId));
    EXPECT_EQ(card.statusText(),
              QStringLiteral("If its terminal was closed, answering here lets Codex continue in the background."));

    // Choosing the row is enough to send the answer, as the request holds a single question with a
    // single choice to make.
    card.chooseRow(0);
    ASSERT_TRUE(runEventLoopUntil([&] { return server.answerRead.load(); }, 10));
    {
        std::lock_guard guard(server.lock);
        ASSERT_TRUE(server.answer);
        // The answer is keyed by the question's id, pick, and holds the chosen option's label in a
        // list.
        EXPECT_EQ(*server.answer, JSONReading::parse(R"({"id":"q1","result":{"answers":{"pick":{"answers":["A"]}}}})"));
    }
    // Sending the answer does not remove the question: it stays on the card as being submitted,
    // and it cannot be answered a second time.
    ASSERT_TRUE(runEventLoopUntil([&] { return !controller.submittingPromptIDs().empty() && card.present(); }, 5));
    EXPECT_EQ(card.statusText(), QStringLiteral("Waiting for confirmation…"));
    EXPECT_FALSE(card.mayAnswer());

    server.allowResolution();
    // The question leaves the store once the server reports q1 as resolved, and the session no
    // longer counts as waiting.
    ASSERT_TRUE(runEventLoopUntil([&] { return store.questions().empty(); }, 10));
    EXPECT_FALSE(store.sessionMap().at(thread).isWaitingOnQuestion());
    EXPECT_TRUE(controller.requests().empty());
    // The script closes nothing when it ends and the server object lives on, so the disconnection
    // awaited below comes from the setting.
    ASSERT_TRUE(runEventLoopUntil([&] { return server.finished.load(); }, 10));

    // Switched off while connected: the controller lets go of the server.
    environment.settings->set(false, "codexCLIAnswersEnabled");
    controller.reconcileEnablement();
    ASSERT_TRUE(runEventLoopUntil([&] { return controller.connectionState() == CodexCLIConnectionState::disconnected; }, 10));
}

} // namespace
} // namespace torvel

#endif
