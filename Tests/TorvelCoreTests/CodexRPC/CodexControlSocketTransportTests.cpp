// The control-socket transport against a fake WebSocket server on a temporary socket; the main
// queue is a manual executor, so its 5-second deadline runs on a virtual clock.

#include "TorvelCore/CodexRPC/CodexControlSocketTransport.h"

#include "TorvelCore/Support/ManualExecutor.h"
#include "TorvelCoreTests/CodexRPC/FakeWebSocketServer.h"

#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

namespace torvel {
using testing::FakeWebSocketServer;
using testing::TemporaryFolder;

namespace {

// A transport and its fake peer on one temporary socket. The callbacks append to a single events
// list, so a test can compare the order of connecting, messages and closing, not just their
// number. Members are destroyed in reverse order, so the transport handle is released before the
// executor it was made with.
struct Connection {
    TemporaryFolder folder{"torvel-control"};
    std::string socketPath;
    std::unique_ptr<FakeWebSocketServer> server;
    ManualExecutor main;
    std::shared_ptr<CodexControlSocketTransport> transport;
    std::vector<std::string> events;
    std::vector<CodexJSONRPCMessage> envelopes;

    Connection() {
        // The socket lives in this directory, so it has to exist before the server is built; that
        // is why the server is a pointer filled in here.
        std::filesystem::create_directories(folder.file("app-server-control"));
        socketPath = folder.file("app-server-control/app-server-control.sock");
        server = std::make_unique<FakeWebSocketServer>(socketPath);
        transport = makeTransport(socketPath);
    }

    // The callbacks capture this and write to the shared lists, so a second transport made here
    // reports into the same events as the first.
    std::shared_ptr<CodexControlSocketTransport> makeTransport(const std::string& path) {
        auto made = CodexControlSocketTransport::make(path, main);
        made->onConnected = [this] { events.push_back("connected"); };
        made->onEnvelope = [this](const CodexJSONRPCMessage& message) {
            envelopes.push_back(message);
            events.push_back("envelope");
        };
        made->onClosed = [this] { events.push_back("closed"); };
        return made;
    }

    bool until(const std::function<bool()>& condition) {
        return testing::waitFor(
            [&] {
                // Callbacks wait in the manual executor until it is drained, so without this the
                // condition could never see a new event.
                main.drain();
                return condition();
            },
            20);
    }

    // Connects and reads the upgrade request; the answer is the test's to give.
    std::string upgradeRequest() {
        // The connection is started before the server accepts it. The checks are EXPECT because
        // ASSERT needs a function returning void, and a failed read becomes an empty string that
        // the caller's own checks then meet.
        transport->connect();
        EXPECT_TRUE(server->accept());
        EXPECT_TRUE(until([&] { return server->readable(); }));
        return server->readUpgrade().value_or("");
    }

    void open() {
        const std::string request = upgradeRequest();
        ASSERT_TRUE(server->send(FakeWebSocketServer::acceptingAnswer(request)));
        // Waiting for any event, not for "connected" itself, makes an early close fail at the next
        // line instead of using up the whole wait.
        ASSERT_TRUE(until([&] { return !events.empty(); }));
        ASSERT_EQ(events, std::vector<std::string>{"connected"});
    }
};

} // namespace

TEST(CodexControlSocketTransport, writesTheExactUpgradeAndTakesAFrameThatCameWithTheAnswer) {
    Connection connection;
    const std::string request = connection.upgradeRequest();
    EXPECT_EQ(connection.transport->state(), CodexControlSocketTransport::State::connecting);
    // The key is the one part that varies: 16 bytes in base64 are 22 characters and two padding
    // signs. The match covers the whole request, so an added, missing or reordered header fails
    // it.
    const std::regex expected(
        "GET / HTTP/1\\.1\r\nHost: localhost\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: [A-Za-z0-9+/]{22}==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    EXPECT_TRUE(std::regex_match(request, expected)) << request;

    const Bytes answer = bytesOf(FakeWebSocketServer::acceptingAnswer(request));
    // The answer and the first frame go out in one send, so they can land in the same read. Bytes
    // after the blank line of the answer must then be kept and parsed as frames, or the message
    // would be lost.
    Bytes both = answer;
    const Bytes frame = FakeWebSocketServer::text(R"({"method":"thread/started","params":{"threadId":"t"}})");
    both.insert(both.end(), frame.begin(), frame.end());
    ASSERT_TRUE(connection.server->send(both));
    ASSERT_TRUE(connection.until([&] { return connection.events.size() == 2; }));
    EXPECT_EQ(connection.events, (std::vector<std::string>{"connected", "envelope"}));
    EXPECT_EQ(connection.envelopes[0].kind, (CodexJSONRPCMessage::Kind{CodexJSONRPCMessage::Notification{"thread/started"}}));
    EXPECT_EQ(connection.transport->state(), CodexControlSocketTransport::State::open);

    // A written envelope arrives as one masked text frame of its compact JSON.
    std::optional<CodexCLIWriteOutcome> outcome;
    connection.transport->sendEnvelope({{"id", 1}, {"method", "initialize"}}, [&](CodexCLIWriteOutcome o) { outcome = o; });
    // The frame is read before the main queue is drained: writing does not depend on that queue,
    // only the report of its outcome does.
    const auto written = connection.server->readFrame();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->opcode, 1);
    // Comparing parsed values leaves the order of the keys open.
    EXPECT_EQ(JSON::parse(asStringView(written->payload)), JSON::parse(R"({"id":1,"method":"initialize"})"));
    ASSERT_TRUE(connection.until([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome, CodexCLIWriteOutcome::written);
}

TEST(CodexControlSocketTransport, answersPingsAndHonoursTheServersClose) {
    Connection connection;
    connection.open();
    // Opcode 9 is a ping and 10 a pong, which has to carry the same payload back.
    ASSERT_TRUE(connection.server->send(FakeWebSocketServer::frame(9, bytesOf("are you there"))));
    ASSERT_TRUE(connection.until([&] { return connection.server->readable(); }));
    const auto pong = connection.server->readFrame();
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->opcode, 10);
    EXPECT_EQ(pong->payload, bytesOf("are you there"));

    // A pong is ignored; a close is answered with an empty close and ends it, and what came
    // after it in the same read is not delivered.
    Bytes burst = FakeWebSocketServer::frame(10, bytesOf("x"));
    // The close payload is a big-endian status, 3 * 256 + 232 = 1000, which is WebSocket's normal
    // closure. The reply checked below does not repeat it.
    for (const Bytes& part : {FakeWebSocketServer::frame(8, Bytes{0x03, 0xE8}), FakeWebSocketServer::text(R"({"method":"late"})")}) {
        burst.insert(burst.end(), part.begin(), part.end());
    }
    ASSERT_TRUE(connection.server->send(burst));
    ASSERT_TRUE(connection.until([&] { return connection.server->readable(); }));
    const auto close = connection.server->readFrame();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->opcode, 8);
    EXPECT_TRUE(close->payload.empty());
    EXPECT_TRUE(connection.server->readsEndOfStream());
    ASSERT_TRUE(connection.until([&] { return connection.events.size() == 2; }));
    // One more drain gives a wrongly queued "late" message the chance to show up before the list
    // is compared.
    connection.main.drain();
    EXPECT_EQ(connection.events, (std::vector<std::string>{"connected", "closed"}));
    EXPECT_EQ(connection.transport->state(), CodexControlSocketTransport::State::closed);

    std::optional<CodexCLIWriteOutcome> outcome;
    connection.transport->sendEnvelope({{"method", "x"}}, [&](CodexCLIWriteOutcome o) { outcome = o; });
    EXPECT_EQ(outcome, CodexCLIWriteOutcome::failedBeforeWrite) << "refused inside the call";
}

// The middle message is sound JSON but has a null id, which the codec refuses. What came before it
// is still delivered and what follows it is dropped, even though all three arrive in one burst.
TEST(CodexControlSocketTransport, aMessageThatIsNoEnvelopeEndsTheConnection) {
    Connection connection;
    connection.open();
    Bytes burst = FakeWebSocketServer::text(R"({"method":"first"})");
    for (const Bytes& part : {FakeWebSocketServer::text(R"({"id":null,"result":{}})"), FakeWebSocketServer::text(R"({"method":"after"})")}) {
        burst.insert(burst.end(), part.begin(), part.end());
    }
    ASSERT_TRUE(connection.server->send(burst));
    ASSERT_TRUE(connection.until([&] { return connection.events.size() == 3; }));
    EXPECT_EQ(connection.events, (std::vector<std::string>{"connected", "envelope", "closed"}));
    // Our close frame, then the socket's end.
    const auto close = connection.server->readFrame();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->opcode, 8);
    EXPECT_TRUE(connection.server->readsEndOfStream());
}

TEST(CodexControlSocketTransport, aFailedSendReportsItsOutcomeBeforeTheClose) {
    Connection connection;
    connection.open();
    std::optional<CodexCLIWriteOutcome> written;
    connection.transport->sendEnvelope({{"method", "x"}}, [&](CodexCLIWriteOutcome o) { written = o; });
    // Nothing drains the queue between the send and this check, so the result does not depend on
    // how fast the write goes.
    EXPECT_FALSE(written) << "an accepted write reports later, on the main queue";
    ASSERT_TRUE(connection.until([&] { return written.has_value(); }));
    ASSERT_TRUE(connection.server->readFrame());

    // The server stops reading: the next write fails, and only then does the transport close.
    connection.server->stopReading();
    // The outcome goes into the same list as the transport's events, which is what lets the
    // comparison below prove that "failed" comes before "closed".
    connection.transport->sendEnvelope({{"method", "y"}}, [&](CodexCLIWriteOutcome o) {
        connection.events.push_back(o == CodexCLIWriteOutcome::failedBeforeWrite ? "failed" : "other");
    });
    ASSERT_TRUE(connection.until([&] { return connection.events.size() == 3; }));
    EXPECT_EQ(connection.events, (std::vector<std::string>{"connected", "failed", "closed"}));
}

TEST(CodexControlSocketTransport, aSilentServerIsCutOffByTheDeadline) {
    Connection connection;
    connection.upgradeRequest();
    // The deadline is 5 seconds: 4.9 leaves the connection waiting, and 0.2 more makes 5.1 and
    // closes it. The event is there as soon as advance returns, with no polling.
    connection.main.advance(4.9);
    EXPECT_TRUE(connection.events.empty());
    connection.main.advance(0.2);
    EXPECT_EQ(connection.events, std::vector<std::string>{"closed"});
    EXPECT_TRUE(connection.server->readsEndOfStream());

    // So is one whose answer runs past the head's limit without its blank line.
    Connection chatty;
    chatty.upgradeRequest();
    // This is 41 bytes of status line and header name plus 16400 of padding, 16441 in all, with no
    // blank line. The wait never advances the virtual clock, so it is the length that ends the
    // connection.
    ASSERT_TRUE(chatty.server->send("HTTP/1.1 101 Switching Protocols\r\nX-Pad: " + std::string(16400, 'a')));
    ASSERT_TRUE(chatty.until([&] { return !chatty.events.empty(); }));
    EXPECT_EQ(chatty.events, std::vector<std::string>{"closed"});
}

TEST(CodexControlSocketTransport, connectsAtMostOnceAndClosesOnce) {
    Connection connection;
    // Closing before connecting still reports "closed", once and inside the call. The second close
    // adds nothing, and a connect after it is ignored, since a closed transport is not reused.
    connection.transport->close();
    connection.transport->close();
    connection.transport->connect();
    EXPECT_EQ(connection.events, std::vector<std::string>{"closed"});

    std::optional<CodexCLIWriteOutcome> outcome;
    Connection idle;
    // A transport that was never connected refuses the envelope at once instead of holding it
    // until it opens.
    idle.transport->sendEnvelope({{"method", "x"}}, [&](CodexCLIWriteOutcome o) { outcome = o; });
    EXPECT_EQ(outcome, CodexCLIWriteOutcome::failedBeforeWrite);

    // Paths that cannot be the control socket are refused before the file system is touched.
    const std::string longFolder = "/tmp/" + std::string(104 - 5 - 43, 'a');
    // The first path has the right ending but is not absolute, the second has the right folder but
    // another file name, and the third is well formed but too long.
    for (const std::string& path : {std::string("relative/app-server-control/app-server-control.sock"),
                                    std::string("/tmp/app-server-control/other.sock"),
                                    longFolder + "/app-server-control/app-server-control.sock",
                                    std::string("/tmp/a\0b/app-server-control/app-server-control.sock", 49)}) {
        Connection refused;
        auto transport = refused.makeTransport(path);
        transport->connect();
        // Nothing is drained here, so the refusal has to happen within connect itself.
        EXPECT_EQ(refused.events, std::vector<std::string>{"closed"}) << path;
        EXPECT_EQ(transport->state(), CodexControlSocketTransport::State::closed);
    }
    // The folder is 5 + 56 = 61 characters and the ending 43, which makes 104. This keeps the long
    // path at exactly that length if one of its parts is changed.
    EXPECT_EQ((longFolder + "/app-server-control/app-server-control.sock").size(), 104u);
}

TEST(CodexControlSocketTransport, anOwnerThatLetGoOfItsCallbacksClosesItQuietly) {
    // What an owner does as it disconnects: clears every callback, then closes an open connection.
    Connection connection;
    connection.open();
    connection.transport->onConnected = nullptr;
    connection.transport->onEnvelope = nullptr;
    connection.transport->onClosed = nullptr;
    // Calling an empty std::function throws bad_function_call, so close must check each callback
    // before using it. The state still becomes closed, and the list keeps its one earlier event.
    EXPECT_NO_THROW(connection.transport->close());
    EXPECT_EQ(connection.transport->state(), CodexControlSocketTransport::State::closed);
    EXPECT_EQ(connection.events, std::vector<std::string>{"connected"});
}

} // namespace torvel

namespace torvel {
namespace {

// A main queue that counts what is posted to it after its transport is gone, where a real one
// could already be destroyed.
class RetiringExecutor final : public MainExecutor {
public:
    // The work is counted and still passed on, so the transport sees an ordinary queue. Only post
    // is counted, not delayed work.
    void post(std::function<void()> work) override {
        if (retired) ++postsAfterRetiring;
        inner.post(std::move(work));
    }
    DelayedWork postAfter(double seconds, std::function<void()> work) override {
        return inner.postAfter(seconds, std::move(work));
    }
    // These are atomic because the worker thread can post while the test thread sets the flag or
    // reads the count.
    std::atomic<bool> retired = false;
    std::atomic<int> postsAfterRetiring = 0;

private:
    ManualExecutor inner;
};

} // namespace

TEST(CodexControlSocketTransport, theWorkerReachesNoExecutorOnceItsTransportIsGone) {
    // Whether the worker is still busy when the transport goes away is a matter of timing, so the
    // rounds give different interleavings a chance to occur.
    for (int round = 0; round < 20; ++round) {
        TemporaryFolder folder{"torvel-control"};
        std::filesystem::create_directories(folder.file("app-server-control"));
        const std::string socketPath = folder.file("app-server-control/app-server-control.sock");
        FakeWebSocketServer server(socketPath);
        RetiringExecutor main;
        auto transport = CodexControlSocketTransport::make(socketPath, main);
        transport->onConnected = [] {};
        transport->onEnvelope = [](const CodexJSONRPCMessage&) {};
        transport->onClosed = [] {};
        transport->connect();
        ASSERT_TRUE(server.accept());
        // The order matters: close first, then drop the test's handle, and only then start
        // counting. Posts made during the teardown itself are allowed; those after it are not.
        transport->close();
        transport.reset();
        main.retired = true;
        // The worker finishes on its own thread, closing the socket and then telling its owner.
        ASSERT_TRUE(server.readsEndOfStream());
        // The end of the stream shows only that the socket is closed. The worker's last step comes
        // after that, so the pause gives a stray post time to be counted.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(main.postsAfterRetiring, 0) << "round " << round;
    }
}

} // namespace torvel
