/*
 * Runs the subscription connection against a scripted line server on a real Unix socket and checks
 * what its two handlers receive. A connection is made from a path, started once with a request,
 * and then delivers parsed lines until it closes with a reason. The handlers run apart from the
 * test's thread, so results are gathered under a lock or in atomics and polled for. Three endings
 * are told apart: a close by the server or an oversized frame, a stop by the caller, and the
 * release of the last owner.
 */
#include "TorvelCore/Herdr/HerdrSubscriptionConnection.h"

#include "Support/HerdrLineServer.h"
#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

using namespace torvel;
using torvel::testing::HerdrLineServer;
using Reason = HerdrSubscriptionConnection::CloseReason;
using namespace std::chrono_literals;

namespace {

// What one connection handed its owner.
struct Heard {
    // Guards both lists, which the handlers fill while the test is polling.
    std::mutex lock;
    std::vector<JSON> lines;
    std::vector<Reason> closes;

    std::size_t lineCount() {
        std::lock_guard guard(lock);
        return lines.size();
    }
    // Returns a copy, so the caller can compare it after the lock is released.
    std::vector<Reason> closed() {
        std::lock_guard guard(lock);
        return closes;
    }
};

// Passes on what start() returns, so a refused start can be checked with the same helper. The
// handlers do nothing but append under the lock.
bool startListening(HerdrSubscriptionConnection& connection, Heard& heard) {
    return connection.start(
        JSON{{"method", "events.subscribe"}},
        [&heard](const JSON& line) {
            std::lock_guard guard(heard.lock);
            heard.lines.push_back(line);
        },
        [&heard](Reason reason) {
            std::lock_guard guard(heard.lock);
            heard.closes.push_back(reason);
        });
}

} // namespace

TEST(HerdrSubscriptionConnection, refusesPathsThatFitNoAddress) {
    EXPECT_EQ(HerdrSubscriptionConnection::make("", 2), nullptr);
    // The slash and 106 letters make 107 bytes, which with the terminating zero fill the 108 bytes
    // of a Linux socket address. One letter more leaves no room for the zero.
    EXPECT_NE(HerdrSubscriptionConnection::make("/" + std::string(106, 'p'), 2), nullptr);
    EXPECT_EQ(HerdrSubscriptionConnection::make("/" + std::string(107, 'p'), 2), nullptr);
}

TEST(HerdrSubscriptionConnection, deliversEveryObjectLineAndClosesOnce) {
    const torvel::testing::TemporaryFolder folder("torvel-subscription");
    struct Case {
        const char* name;
        HerdrLineServer::Script script;
        std::vector<JSON> lines;
        Reason reason;
    };
    // A line is what stands between line feeds, however the bytes were split into reads, and the
    // end of the stream also completes a last line. The size limit counts bytes still waiting for
    // a line feed: exactly largestFrame stays open and is later dropped as no JSON, while one byte
    // more closes without waiting for the line to end.
    const std::vector<Case> cases = {
        {"two objects in one read", {HerdrLineServer::write("{\"a\":1}\n{\"b\":2}\n"), HerdrLineServer::closeNow()},
         {JSON{{"a", 1}}, JSON{{"b", 2}}}, Reason::endOfStream},
        {"one object over several reads",
         {HerdrLineServer::write("{\"a\""), HerdrLineServer::pause(30ms), HerdrLineServer::write(":1"),
          HerdrLineServer::pause(30ms), HerdrLineServer::write("}\n"), HerdrLineServer::closeNow()},
         {JSON{{"a", 1}}}, Reason::endOfStream},
        {"a last line without a line feed", {HerdrLineServer::write("{\"a\":1}\n{\"z\":9}"), HerdrLineServer::closeNow()},
         {JSON{{"a", 1}}, JSON{{"z", 9}}}, Reason::endOfStream},
        {"lines that are no object are dropped",
         {HerdrLineServer::write("not json\n\n[1,2]\n{\"a\":1}\n"), HerdrLineServer::closeNow()}, {JSON{{"a", 1}}},
         Reason::endOfStream},
        {"the largest frame stays open",
         {HerdrLineServer::write(std::string(HerdrSubscriptionConnection::largestFrame, 'x')), HerdrLineServer::pause(100ms),
          HerdrLineServer::write("\n{\"a\":1}\n"), HerdrLineServer::closeNow()},
         {JSON{{"a", 1}}}, Reason::endOfStream},
        {"one byte more closes", {HerdrLineServer::write(std::string(HerdrSubscriptionConnection::largestFrame + 1, 'x')),
                                  HerdrLineServer::hold()},
         {}, Reason::frameTooLarge},
    };
    for (const Case& testCase : cases) {
        // The same socket path serves each case in turn. Server and connection live for one pass
        // of the loop, so the path is given up before the next server takes it.
        HerdrLineServer server(folder.file("h.sock"), [&](const std::string&) { return testCase.script; });
        const auto connection = HerdrSubscriptionConnection::make(server.path(), 2);
        Heard heard;
        ASSERT_TRUE(startListening(*connection, heard)) << testCase.name;
        ASSERT_TRUE(torvel::testing::waitFor([&] { return !heard.closed().empty(); }, 10)) << testCase.name;
        // Read without the lock, which relies on the close being the last thing the connection
        // reports.
        EXPECT_EQ(heard.lines, testCase.lines) << testCase.name;
        EXPECT_EQ(heard.closed(), std::vector<Reason>{testCase.reason}) << testCase.name;
        // The server runs inside the test process, so the peer is this process.
        EXPECT_EQ(connection->peerPid(), ::getpid()) << testCase.name;
        EXPECT_TRUE(connection->label().starts_with("es.mirelund.skerrow.herdr-subscription."));
        // Behind the fixed prefix comes a suffix of eight characters.
        EXPECT_EQ(connection->label().size(), std::string("es.mirelund.skerrow.herdr-subscription.").size() + 8);
        EXPECT_EQ(server.requests(), std::vector<std::string>{R"({"method":"events.subscribe"})"}) << testCase.name;
    }
}

TEST(HerdrSubscriptionConnection, stopsOnceAndStartsOnlyOnce) {
    const torvel::testing::TemporaryFolder folder("torvel-subscription");
    HerdrLineServer server(folder.file("h.sock"), [](const std::string&) {
        return HerdrLineServer::Script{HerdrLineServer::line("{\"a\":1}"), HerdrLineServer::hold()};
    });
    const auto connection = HerdrSubscriptionConnection::make(server.path(), 2);
    Heard heard;
    ASSERT_TRUE(startListening(*connection, heard));
    ASSERT_TRUE(torvel::testing::waitFor([&] { return heard.lineCount() == 1; }, 5));
    Heard second;
    // The connection is still open at this point. The second pair of handlers is refused and never
    // replaces the first.
    EXPECT_FALSE(startListening(*connection, second));
    connection->stop();
    connection->stop();
    ASSERT_TRUE(torvel::testing::waitFor([&] { return !heard.closed().empty(); }, 5));
    // Gives a second close, should the repeated stop() cause one, time to arrive before the count
    // is checked.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(heard.closed(), std::vector<Reason>{Reason::stopped});
    EXPECT_TRUE(second.closed().empty());

    // Nobody listening: false at once.
    const auto nobody = HerdrSubscriptionConnection::make(folder.file("none.sock"), 2);
    Heard none;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(startListening(*nobody, none));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
}

TEST(HerdrSubscriptionConnection, closesQuietlyWhenItsLastOwnerLetsGoInsideAHandler) {
    const torvel::testing::TemporaryFolder folder("torvel-subscription");
    HerdrLineServer server(folder.file("h.sock"), [](const std::string&) {
        return HerdrLineServer::Script{HerdrLineServer::line("{\"a\":1}"), HerdrLineServer::line("{\"b\":2}"),
                                       HerdrLineServer::hold()};
    });
    // The outer pointer is shared between the test and the handler. The handler can so drop the
    // connection from inside, and the test can still look at the emptied inner pointer afterwards.
    auto owner = std::make_shared<std::shared_ptr<HerdrSubscriptionConnection>>(HerdrSubscriptionConnection::make(server.path(), 2));
    std::atomic<int> lines = 0;
    std::atomic<int> closes = 0;
    ASSERT_TRUE((*owner)->start(
        JSON::object(),
        [owner, &lines](const JSON&) {
            ++lines;
            owner->reset();   // the owner goes while its handler runs
        },
        [&closes](Reason) { ++closes; }));
    ASSERT_TRUE(torvel::testing::waitFor([&] { return lines >= 1; }, 5));
    // The script holds after writing both lines, so by now the second line has been sent and had
    // its chance to arrive.
    ASSERT_TRUE(torvel::testing::waitFor([&] { return server.heldCount() == 1; }, 5));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(*owner, nullptr);
    EXPECT_LE(lines, 2) << "lines of the read in progress may still arrive, nothing after";
    // Letting go differs from stop(): no close is reported, not even as stopped.
    EXPECT_EQ(closes, 0);
}
