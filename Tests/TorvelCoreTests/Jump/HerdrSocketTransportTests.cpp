/*
 * Runs the socket transport against small servers on real Unix sockets. `make` settles the path,
 * from its argument or the environment, and yields nothing if the path is empty or too long.
 * `send` then writes one JSON line and returns either the parsed reply or a failure whose text the
 * tests compare. The cases cover framing, the size limit, the deadline, a missing listener and a
 * listener that runs as another user.
 */
#include "TorvelCore/Jump/HerdrSocketTransport.h"

#include "Support/HerdrLineServer.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

using namespace torvel;
using torvel::testing::HerdrLineServer;
using namespace std::chrono_literals;

namespace {

using Script = HerdrLineServer::Script;

// The reply to exactly `total` bytes with its line feed: an object padded with one long string.
std::string replyOfSize(std::size_t total) {
    // The frame takes 10 bytes and the line feed one. For a total of 20 that leaves 9 letters: 8
    // bytes before them, 9 letters and 3 bytes after them. A total below 11 would wrap the
    // unsigned subtraction.
    const std::string frame = R"({"pad":""})";
    return R"({"pad":")" + std::string(total - frame.size() - 1, 'x') + "\"}\n";
}

// Flattens a result to one string, so that a single table column can hold both successes and
// failures. "other" marks a result with neither a value nor a failure, which no case expects.
std::string detailOf(const HerdrResult<JSON>& result) {
    if (const JumpFailure* failure = result.failure()) return failure->text();
    return result.hasValue() ? "value" : "other";
}

} // namespace

TEST(HerdrSocketTransport, choosesItsPathOrRefusesOne) {
    const std::map<std::string, std::string> environment{{"HERDR_SOCKET_PATH", "/run/herdr.sock"}};
    // One slash and 106 letters make 107 bytes, which leaves room for the closing zero in a
    // 108-byte `sun_path`.
    const std::string longest = "/" + std::string(106, 'p');
    struct Case {
        const char* name;
        std::optional<std::string> path;
        std::map<std::string, std::string> environment;
        // Empty where `make` must refuse to build a transport.
        std::optional<std::string> chosen;
    };
    const std::vector<Case> cases = {
        {"the given path", "/tmp/h.sock", environment, "/tmp/h.sock"},
        {"the environment's path", std::nullopt, environment, "/run/herdr.sock"},
        {"neither", std::nullopt, {}, std::nullopt},
        {"an explicitly empty path wins over the environment", "", environment, std::nullopt},
        {"an empty environment value", std::nullopt, {{"HERDR_SOCKET_PATH", ""}}, std::nullopt},
        {"a path at the address limit", longest, {}, longest},
        {"one byte over", longest + "q", {}, std::nullopt},
    };
    ASSERT_EQ(longest.size(), 107u);
    for (const Case& testCase : cases) {
        const std::optional<HerdrSocketTransport> transport =
            HerdrSocketTransport::make(testCase.path, testCase.environment, 2);
        EXPECT_EQ(transport ? std::optional<std::string>(transport->path()) : std::nullopt, testCase.chosen)
            << testCase.name;
    }
}

TEST(HerdrSocketTransport, exchangesOneLineAndWordsEveryFault) {
    const torvel::testing::TemporaryFolder folder("torvel-herdr");
    // The id here is empty while the request below carries "A", and the reply still counts as a
    // value. The transport does not compare the two.
    const std::string ok = R"({"id":"","result":{"type":"pong"}})";
    struct Case {
        const char* name;
        Script script;
        double timeout;
        std::string detail;   // "value" for a reply
    };
    // The size limit includes the line feed, since `replyOfSize` counts it: a reply of
    // `largestReply` bytes passes and one byte more fails. Without a line feed the transport must
    // stop by size alone, not wait for the end of the line. A missing line feed is forgiven only
    // when the connection closes after a whole object.
    const std::vector<Case> cases = {
        {"one reply line", {HerdrLineServer::line(ok)}, 2, "value"},
        {"two lines: the first counts", {HerdrLineServer::write(ok + "\n{\"x\":1}\n")}, 2, "value"},
        {"an object without a line feed, then close", {HerdrLineServer::write(ok), HerdrLineServer::closeNow()}, 2,
         "value"},
        {"a reply written in pieces",
         {HerdrLineServer::write(ok.substr(0, 5)), HerdrLineServer::pause(30ms), HerdrLineServer::write(ok.substr(5)),
          HerdrLineServer::pause(30ms), HerdrLineServer::write("\n")},
         2, "value"},
        {"closed at once", {HerdrLineServer::closeNow()}, 2, "herdr reply"},
        {"an empty line", {HerdrLineServer::write("\n")}, 2, "herdr reply"},
        {"a JSON list", {HerdrLineServer::line("[1,2]")}, 2, "herdr reply"},
        {"not JSON", {HerdrLineServer::line("pong")}, 2, "herdr reply"},
        {"exactly the largest reply", {HerdrLineServer::write(replyOfSize(HerdrSocketTransport::largestReply))}, 5,
         "value"},
        // A byte after the line feed may or may not be read with the line, so the byte over the
        // limit stands inside it.
        {"one byte more than the largest reply",
         {HerdrLineServer::write(replyOfSize(HerdrSocketTransport::largestReply + 1))}, 5, "herdr reply too large"},
        {"a flood without a line feed", {HerdrLineServer::write(std::string(HerdrSocketTransport::largestReply + 1, 'x'))},
         5, "herdr reply too large"},
        {"no time at all", {HerdrLineServer::pause(100ms), HerdrLineServer::line(ok)}, 0, "herdr timeout"},
    };
    for (const Case& testCase : cases) {
        const std::string path = folder.file("h.sock");
        // The server lives for one round of the loop and is destroyed before the next round
        // listens on the same path.
        HerdrLineServer server(path, [&](const std::string&) { return testCase.script; });
        ASSERT_TRUE(server.isListening());
        const HerdrResult<JSON> reply =
            HerdrSocketTransport::make(path, {}, testCase.timeout)->send(JSON{{"id", "A"}, {"method", "ping"}});
        EXPECT_EQ(detailOf(reply), testCase.detail) << testCase.name;
        // With a timeout of zero the transport may give up before the request has gone out, so the
        // number of requests is left unchecked.
        if (testCase.timeout > 0) {
            ASSERT_EQ(server.requests().size(), 1u) << testCase.name;
            EXPECT_EQ(server.requests()[0], R"({"id":"A","method":"ping"})") << testCase.name;
        }
    }
}

TEST(HerdrSocketTransport, failsWithoutAListenerAndStopsWaitingAtItsDeadline) {
    const torvel::testing::TemporaryFolder folder("torvel-herdr");
    // `make` judges only the path's text, so it succeeds although no such file exists. The fault
    // shows up in `send`.
    const std::optional<HerdrSocketTransport> nobody = HerdrSocketTransport::make(folder.file("none.sock"), {}, 2);
    EXPECT_EQ(detailOf(nobody->send(JSON::object())), "herdr socket");

    const std::string path = folder.file("silent.sock");
    HerdrLineServer silent(path, [](const std::string&) { return Script{HerdrLineServer::hold()}; });
    // A steady clock, because a change of the system time during the wait would spoil the
    // measurement.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(detailOf(HerdrSocketTransport::make(path, {}, 0.3)->send(JSON::object())), "herdr timeout");
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The lower bound sits just under the 0.3 second timeout to allow for rounding. The upper one
    // leaves room for a slow machine and still catches a wait without a deadline.
    EXPECT_GE(elapsed, 0.29);
    EXPECT_LT(elapsed, 1.5);
}

TEST(HerdrSocketTransport, refusesAListenerOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to listen as another user";
    // The folder is opened to everyone below, because the child gives up root before it creates
    // its socket there.
    const torvel::testing::TemporaryFolder folder("torvel-herdr");
    ::chmod(folder.path().c_str(), 0777);
    const std::string path = folder.file("planted.sock");
    // The child writes one byte once it is listening, and the parent's read waits for it. Without
    // this the parent could connect too early and get the same failure text for the wrong reason.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The group must change before the user, since `setgid` needs the privilege that `setuid`
    // takes away. The child leaves through `_exit` so that it does not run the test program's own
    // exit handlers.
    if (child == 0) {
        // A listener planted by another user, answering every request it gets.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
        const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        if (::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listening, 4) != 0) {
            ::_exit(2);
        }
        (void)::write(ready[1], "r", 1);
        // The loop has no end of its own, and the parent kills the child once it has its result.
        for (;;) {
            const int connection = ::accept(listening, nullptr, nullptr);
            // A well-formed reply, so that a transport which skipped the owner check would return
            // "value" and fail the test. The size less one leaves out the string's closing zero.
            const char reply[] = "{\"result\":{\"type\":\"pong\"}}\n";
            (void)::write(connection, reply, sizeof reply - 1);
            ::close(connection);
        }
    }
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    // The result is kept and checked only after the child is killed and reaped, so a failed
    // expectation leaves no process behind.
    const HerdrResult<JSON> reply = HerdrSocketTransport::make(path, {}, 2)->send(JSON::object());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(detailOf(reply), "herdr socket");
}
