/*
 * Runs a real HookServer on a Unix socket in a temporary folder and checks what its clients get
 * back and what reaches the store. Raw clients send bytes, the server parses them and hands events
 * and asks to a recording intake, and the tests compare the replies with the intake, the log and
 * the server's own counters. Plain events are answered at once, while a permission request stays
 * open until its slot is used, the client leaves or the reaper gives up. Limits and deadlines are
 * set before the server starts. Because reading and closing go on while the event loop turns, the
 * tests wait on conditions instead of checking straight after sending.
 */
#include "Support/EventLoop.h"
#include "Torvel/HookServer/HookServer.h"
#include "TorvelTests/HookServer/HookServerTestEnvironment.h"
#include "TorvelTests/HookServer/RawHookClient.h"
#include "TorvelTests/HookServer/RecordingHookIntake.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace torvel {
namespace {

using testing::HookServerTestEnvironment;
using testing::RawHookClient;
using testing::RecordingHookIntake;
using testing::runEventLoopFor;
using testing::runEventLoopUntil;

const std::string plainEvent = R"({"hook_event_name":"Stop","session_id":"s1"})";
const std::string heldPermission =
    R"({"hook_event_name":"PermissionRequest","session_id":"s1","tool_name":"Bash","tool_input":{"command":"ls"}})";

// A request of exactly `size` bytes that parses as a plain event.
std::string paddedEvent(std::size_t size) {
    // The frame around the padding takes 54 bytes, 52 in the head and 2 in the tail, so a size of
    // 122880 gets 122826 filler characters. The size must be at least 54, since the unsigned
    // subtraction would wrap around below that.
    const std::string head = R"({"hook_event_name":"Stop","session_id":"big","pad":")";
    const std::string tail = R"("})";
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

bool exists(const std::string& path) {
    // lstat looks at the entry itself, so a link counts as existing even when its target is gone.
    // A lookup that fails for whatever reason counts as absent.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Leaves a socket file behind that nothing listens on, as a crashed run does.
void makeStaleSocket(const std::string& path) {
    // bind creates the file and close does not remove it. As listen is never called, a connection
    // to the path is refused, which is how a stale socket differs from a live one.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the array holds. The address was zeroed above, so the path
    // stays terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(socket);
}

class HookServerSocket : public ::testing::Test {
protected:
    void SetUp() override {
        // The host list is read through the fixture each time the server asks, so a test can fill
        // it after this point. The server is built but not started, which leaves room to set
        // limits and deadlines first.
        server = std::make_unique<HookServer>(intake, [this] { return hosts; });
    }

    void startListening() {
        server->start();
        ASSERT_TRUE(server->isListening());
    }

    // Waits until the store holds this many asks.
    bool asksHeld(std::size_t count) {
        return runEventLoopUntil([&] { return intake.asks.size() == count; });
    }

    bool nothingLeftOpen() {
        // Polls both counters, because a client can have its reply before the server has finished
        // dropping the connection and its context.
        return runEventLoopUntil([&] {
            return server->openConnectionCount() == 0 && server->connectionContextCount() == 0;
        });
    }

    // Members are destroyed in reverse order: the server goes first, while the intake and host
    // list it uses are still alive, and the environment puts the process's settings back last.
    // Keep the server below the others.
    HookServerTestEnvironment environment;
    RecordingHookIntake intake;
    std::vector<RemoteHost> hosts;
    std::unique_ptr<HookServer> server;
};

TEST_F(HookServerSocket, answersEveryRequestOnceAndClosesTheConnection) {
    startListening();
    struct Case {
        std::string request;
        std::string reply;
        bool reachesStore;
    };
    // One good request, then five that cannot become an event: empty, not JSON, JSON that is no
    // object, no event name, and a name of spaces only. All five get the same error reply.
    const std::vector<Case> cases = {
        {plainEvent, "{}", true},
        {"", R"({"error":"parse_failed"})", false},
        {"not json", R"({"error":"parse_failed"})", false},
        {"[1,2]", R"({"error":"parse_failed"})", false},
        {R"({"session_id":"no-name"})", R"({"error":"parse_failed"})", false},
        {R"({"hook_event_name":"  "})", R"({"error":"parse_failed"})", false},
    };
    for (const Case& testCase : cases) {
        // The intake keeps growing across the cases, so each case is judged by the difference from
        // these counts and not by the totals.
        const std::size_t eventsBefore = intake.events.size();
        const std::size_t ringBefore = intake.ring.size();
        EXPECT_EQ(RawHookClient::exchange(environment.socketPath, testCase.request), testCase.reply)
            << testCase.request;
        EXPECT_EQ(intake.events.size(), eventsBefore + (testCase.reachesStore ? 1 : 0)) << testCase.request;
        // Only a request that parses leaves a diagnostic entry.
        EXPECT_EQ(intake.ring.size(), ringBefore + (testCase.reachesStore ? 1 : 0)) << testCase.request;
        EXPECT_TRUE(nothingLeftOpen()) << testCase.request;
    }
    // Of the six requests, just the first may have been recorded.
    ASSERT_EQ(intake.events.size(), 1u);
    EXPECT_EQ(intake.events[0].sessionId, "s1");
}

TEST_F(HookServerSocket, processesTenMebibytesAndDeniesOneByteMore) {
    startListening();
    // Both sides of the limit are tried: exactly the maximum must go through, and one byte more
    // must be refused.
    const std::string limit = paddedEvent(HookServer::maximumRequestBytes);
    EXPECT_EQ(RawHookClient::exchangeOnThread(environment.socketPath, limit), "{}");
    ASSERT_EQ(intake.events.size(), 1u);
    EXPECT_EQ(intake.events[0].sessionId, "big");

    const std::string over = paddedEvent(HookServer::maximumRequestBytes + 1);
    const std::optional<std::string> reply = RawHookClient::exchangeOnThread(environment.socketPath, over);
    EXPECT_EQ(reply, StatusReplies::deny());
    // Pins the length of the deny body, so a change to its text shows up here as well.
    EXPECT_EQ(reply->size(), 91u);
    EXPECT_EQ(intake.events.size(), 1u) << "an oversized request is never processed";
    EXPECT_EQ(intake.ring.size(), 1u);
    // The limit is 10 * 1024 * 1024 = 10485760 bytes, so the request that is one byte over is
    // logged as 10485761.
    EXPECT_EQ(environment.loggedCount("Payload too large (10485761 bytes), dropping connection"), 1u);
    EXPECT_TRUE(nothingLeftOpen());
}

TEST_F(HookServerSocket, readsALoneSurrogateEscapeAsTheReplacementCharacter) {
    startListening();
    // In a raw string the escape reaches the server as six plain characters. It names the first
    // half of a surrogate pair with no second half after it, so it stands for no character.
    const std::string cutEmoji =
        R"({"hook_event_name":"PermissionRequest","session_id":"s1","tool_name":"Bash","tool_input":{"command":"echo \ud83d"}})";
    RawHookClient client(environment.socketPath);
    client.sendRequest(cutEmoji);
    ASSERT_TRUE(asksHeld(1));
    ASSERT_TRUE(intake.asks[0].event.toolInput);
    // These three bytes are U+FFFD in UTF-8. The rest of the command must survive, and the request
    // must still be held as an ask instead of failing to parse.
    EXPECT_EQ(intake.asks[0].event.toolInput->value("command", ""), "echo \xEF\xBF\xBD");
}

TEST_F(HookServerSocket, aSenderThatFallsSilentIsClosedAtItsDeadline) {
    // The limit is on silence, so it starts again with new bytes. The second client sends eight
    // single bytes 0.1 s apart, about 0.8 s in all, and outlives the 300 ms because no gap comes
    // near it.
    server->setReadDeadline(std::chrono::milliseconds(300));
    startListening();
    RawHookClient silent(environment.socketPath);
    silent.sendPart(R"({"hook_event_name":)");
    // Bytes that keep coming keep a connection open past the deadline.
    RawHookClient trickling(environment.socketPath);
    const std::string request = plainEvent;
    for (std::size_t at = 0; at < 8; ++at) {
        trickling.sendPart(request.substr(at, 1));
        runEventLoopFor(0.1);
    }
    trickling.sendPart(request.substr(8));
    trickling.endRequest();
    EXPECT_EQ(trickling.replyWhileServing(), "{}");

    EXPECT_EQ(silent.replyWhileServing(2), "") << "closed without a reply";
    EXPECT_TRUE(nothingLeftOpen());
    // Exactly one entry: the silent sender was closed and the trickling one was not.
    EXPECT_EQ(environment.loggedCount("sent nothing for 300 ms"), 1u);
    EXPECT_EQ(RawHookClient::exchange(environment.socketPath, plainEvent), "{}");
}

TEST_F(HookServerSocket, aSenderThatKeepsTricklingIsClosedAtItsRequestDeadline) {
    server->setReadDeadline(std::chrono::milliseconds(300));
    // With bytes 0.1 s apart the 300 ms silence limit is never reached, so closing has to come
    // from the 600 ms limit on the whole request, after about six bytes.
    server->setRequestDeadline(std::chrono::milliseconds(600));
    startListening();
    RawHookClient trickling(environment.socketPath);
    // A byte every 0.1 s is never silent long enough for the silence deadline.
    bool closed = false;
    // Stops one byte short of the full request, so it can never complete and be answered. The
    // event is 44 bytes long, which allows some 4.3 s of trickling, well past the deadline.
    for (std::size_t at = 0; at + 1 < plainEvent.size() && !closed; ++at) {
        trickling.sendPart(plainEvent.substr(at, 1));
        runEventLoopFor(0.1);
        closed = environment.loggedCount("did not finish its request within 600 ms") == 1;
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(trickling.replyWhileServing(2), "") << "closed without a reply";
    EXPECT_TRUE(nothingLeftOpen());
    EXPECT_EQ(RawHookClient::exchange(environment.socketPath, plainEvent), "{}");
}

TEST_F(HookServerSocket, bytesBufferedAcrossConnectionsStayUnderTheCapAndEveryoneIsAnswered) {
    constexpr std::size_t limit = 128 * 1024;
    constexpr std::size_t sentFirst = 100 * 1024;  // the whole request fits a socket's buffer unread
    server->setBufferedBytesLimit(limit);
    startListening();
    // One request of 120 KiB fits under the 128 KiB cap but two do not, so the clients can only be
    // served if finished requests make room for waiting ones.
    const std::string request = paddedEvent(120 * 1024);
    std::vector<std::unique_ptr<RawHookClient>> clients;
    for (int index = 0; index < 6; ++index) {
        clients.push_back(std::make_unique<RawHookClient>(environment.socketPath));
        clients.back()->sendPart(request.substr(0, sentFirst));
    }
    std::size_t most = 0;
    // The condition never comes true on purpose: the loop runs its full half second and samples
    // the highest amount buffered on the way.
    runEventLoopUntil(
        [&] {
            most = std::max(most, server->bufferedRequestBytes());
            return false;
        },
        0.5);
    // Without the cap all six would be held at once; the last chunk read may cross it.
    EXPECT_GE(most, limit);
    // A read that starts just below the cap may still add a whole chunk, so the bound is the cap
    // plus one chunk.
    EXPECT_LE(most, limit + HookServer::readChunkBytes);

    for (const auto& client : clients) {
        client->sendPart(request.substr(sentFirst));
        client->endRequest();
    }
    for (const auto& client : clients) EXPECT_EQ(client->replyWhileServing(), "{}");
    EXPECT_EQ(intake.events.size(), clients.size());
    // Bytes must be given back when a request is done. A leftover would shrink the room for later
    // connections for good.
    EXPECT_EQ(server->bufferedRequestBytes(), 0u);
}

TEST_F(HookServerSocket, aConnectionWaitingForRoomKeepsNoDeadline) {
    // The holder's request is 100 KiB, more than this cap, and must still be answered. The server
    // therefore has to keep reading it past the cap, or it could never finish and free the room.
    server->setBufferedBytesLimit(64 * 1024);
    server->setReadDeadline(std::chrono::milliseconds(300));
    startListening();
    // The oldest sender holds the room and keeps sending.
    RawHookClient holder(environment.socketPath);
    const std::string big = paddedEvent(100 * 1024);
    holder.sendPart(big.substr(0, 80 * 1024));
    ASSERT_TRUE(runEventLoopUntil([&] { return server->bufferedRequestBytes() >= 64 * 1024; }));

    RawHookClient waiting(environment.socketPath);
    waiting.sendRequest(plainEvent);
    // Six ticks of 0.15 s make 0.9 s, three times the read deadline. One byte per tick keeps the
    // holder from falling silent, while the waiting client gets nothing read in all that time.
    for (int tick = 0; tick < 6; ++tick) {
        holder.sendPart(big.substr(80 * 1024 + static_cast<std::size_t>(tick), 1));
        runEventLoopFor(0.15);
    }
    EXPECT_FALSE(waiting.hasHeardBack()) << "unread and not closed while there is no room";
    EXPECT_TRUE(intake.events.empty());

    // Continues after the 80 KiB and the six single bytes already sent, so that the server sees
    // one unbroken request.
    holder.sendPart(big.substr(80 * 1024 + 6));
    holder.endRequest();
    EXPECT_EQ(holder.replyWhileServing(), "{}");
    EXPECT_EQ(waiting.replyWhileServing(), "{}");
    EXPECT_EQ(intake.events.size(), 2u);
}

TEST_F(HookServerSocket, clientThatHangsUpBeforeSendingLeavesNothingBehind) {
    startListening();
    {
        RawHookClient client(environment.socketPath);
        ASSERT_TRUE(client.isConnected());
        client.hangUp();
    }
    // Connections are accepted in order: once this one is answered, the first was handled.
    EXPECT_EQ(RawHookClient::exchange(environment.socketPath, plainEvent), "{}");
    EXPECT_TRUE(nothingLeftOpen());
    // The one event and the one ring entry both belong to the second client. Hanging up without a
    // byte is not treated as an empty request that failed to parse.
    EXPECT_EQ(intake.events.size(), 1u);
    EXPECT_EQ(intake.ring.size(), 1u);
    EXPECT_TRUE(intake.disconnects.empty());
}

TEST_F(HookServerSocket, refusesConnectionsFromAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "connecting as another user needs root; skipped";
    startListening();
    // Open the way to the socket, so that only the server's own check can refuse the peer.
    ::chmod(environment.folder.c_str(), 0755);
    ::chmod(environment.socketPath.c_str(), 0777);

    // Taken before the fork, so the child only has to read finished memory.
    const std::string path = environment.socketPath;
    const pid_t child = ::fork();
    // The group is dropped before the user, because a process that has given up root may no longer
    // change its group. The child leaves through _exit so that it does not run the parent's exit
    // handlers or destructors.
    if (child == 0) {
        // Only system calls here: the parent has threads.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ::_exit(11);
        const char request[] = R"({"hook_event_name":"Stop","session_id":"intruder"})";
        // A failed send means the server has already closed the connection, which counts as
        // refused. Without MSG_NOSIGNAL the child could die of SIGPIPE and would have no exit code
        // to report.
        if (::send(socket, request, sizeof request - 1, MSG_NOSIGNAL) < 0) ::_exit(0);
        ::shutdown(socket, SHUT_WR);
        char reply[64];
        const ssize_t count = ::recv(socket, reply, sizeof reply, 0);
        ::_exit(count > 0 ? 12 : 0);
    }
    ASSERT_GT(child, 0);
    int status = -1;
    // Polls without blocking, so the event loop keeps turning and the server can deal with the
    // child's connection meanwhile.
    ASSERT_TRUE(runEventLoopUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: setuid failed, 11: could not connect, 12: got a reply";
    EXPECT_TRUE(intake.events.empty());
    EXPECT_TRUE(intake.ring.empty());
    EXPECT_EQ(environment.loggedCount("connection from uid 65534 refused"), 1u);
}

TEST_F(HookServerSocket, socketIsOwnerOnlyWhateverTheUmask) {
    // A mask of 0 takes no permission bits away, so the owner-only mode has to come from the
    // server itself.
    const mode_t saved = ::umask(0);
    server->start();
    // umask returns the mask it replaces, so this one call restores the saved mask and shows what
    // the server left behind.
    const mode_t during = ::umask(saved);
    ASSERT_TRUE(server->isListening());
    EXPECT_EQ(during, 0) << "the process's mask is put back";
    struct stat info {};
    ASSERT_EQ(::lstat(environment.socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(HookServerSocket, stopRemovesItsOwnSocketFileOneSecondLater) {
    startListening();
    server->stop();
    EXPECT_FALSE(server->isListening());
    EXPECT_TRUE(exists(environment.socketPath)) << "the file stays for a second";
    EXPECT_TRUE(runEventLoopUntil([&] { return !exists(environment.socketPath); }, 3));

    // A server that takes the path over within that second keeps its socket.
    startListening();
    // The next server starts while the first one's delayed removal is still pending. Waiting 1.5 s
    // lets that removal come due, and it must notice that the file at the path is no longer its
    // own.
    server->stop();
    RecordingHookIntake nextIntake;
    HookServer next(nextIntake, [] { return std::vector<RemoteHost>(); });
    next.start();
    ASSERT_TRUE(next.isListening());
    runEventLoopFor(1.5);
    EXPECT_TRUE(exists(environment.socketPath));
    EXPECT_EQ(RawHookClient::exchange(environment.socketPath, plainEvent), "{}");
    EXPECT_EQ(nextIntake.events.size(), 1u);
}

TEST_F(HookServerSocket, startReplacesAStaleSocketButNothingElse) {
    makeStaleSocket(environment.socketPath);
    startListening();
    EXPECT_EQ(RawHookClient::exchange(environment.socketPath, plainEvent), "{}");
    server->stop();
    // The old socket file has to be gone before the cases below put something else at the same
    // path.
    ASSERT_TRUE(runEventLoopUntil([&] { return !exists(environment.socketPath); }, 3));

    struct Case {
        std::string label;
        std::function<void(const std::string& path)> make;
    };
    const std::string target = environment.file("target.txt");
    const std::vector<Case> cases = {
        {"regular file", [](const std::string& path) { std::ofstream(path) << "keep me"; }},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"link to a file",
         [&](const std::string& path) {
             std::ofstream(target) << "keep me";
             std::filesystem::create_symlink(target, path);
         }},
    };
    for (const Case& testCase : cases) {
        // The same server is started again for each case, so a refused start must leave it able to
        // try once more.
        testCase.make(environment.socketPath);
        server->start();
        EXPECT_FALSE(server->isListening()) << testCase.label;
        EXPECT_TRUE(exists(environment.socketPath)) << testCase.label;
        std::error_code ignored;
        // remove_all deletes a link and not what it points to, so the target is still there for
        // the check after the loop.
        std::filesystem::remove_all(environment.socketPath, ignored);
    }
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me");
    EXPECT_EQ(environment.loggedCount("Failed to create NWListener: "), cases.size());
}

TEST_F(HookServerSocket, leavesALiveServersSocketAlone) {
    startListening();
    RecordingHookIntake otherIntake;
    HookServer other(otherIntake, [] { return std::vector<RemoteHost>(); });
    other.start();
    EXPECT_FALSE(other.isListening());
    // The second server has to find out that somebody answers at the path before it clears
    // anything. A live socket file looks just like a stale one on disk.
    EXPECT_EQ(environment.loggedCount("a running server already listens at " + environment.socketPath), 1u);
    EXPECT_EQ(RawHookClient::exchange(environment.socketPath, plainEvent), "{}");
    EXPECT_EQ(intake.events.size(), 1u);
    EXPECT_TRUE(otherIntake.events.empty());
}

TEST_F(HookServerSocket, heldAskIsAnsweredLaterThroughItsSlot) {
    startListening();
    RawHookClient client(environment.socketPath);
    client.sendRequest(heldPermission);
    ASSERT_TRUE(asksHeld(1));
    const std::string promptId = intake.asks[0].promptId;
    // rfind with position 0 tests for a prefix: it gives 0 only if the id starts with "conn:".
    EXPECT_EQ(promptId.rfind("conn:", 0), 0u) << promptId;
    EXPECT_EQ(server->connectionContextCount(), 1u);

    // Registered while the ask is still open. The check after the reply does not wait any longer,
    // so the ledger must have heard by the time the client has its answer.
    bool quitMayGoOn = false;
    EXPECT_TRUE(server->quitReplyLedger().whenRepliesWritten({promptId}, [&] { quitMayGoOn = true; }).empty());
    runEventLoopFor(0.2);
    EXPECT_FALSE(client.hasHeardBack()) << "nothing is written before the store answers";

    const std::string body = R"({"hookSpecificOutput":{"hookEventName":"PermissionRequest","decision":{"behavior":"allow","message":"ok"}}})";
    intake.asks[0].slot.send(body);
    EXPECT_EQ(client.replyWhileServing(), body);
    EXPECT_TRUE(quitMayGoOn) << "the quit ledger hears of the written reply";
    EXPECT_TRUE(nothingLeftOpen());
    EXPECT_TRUE(intake.disconnects.empty()) << "an answered ask is never withdrawn";
}

TEST_F(HookServerSocket, clientThatGoesAwayWithdrawsItsHeldAskOnce) {
    // Disconnects are reported under this key. Where a test leaves it unset, as the reaper test
    // does, the session id "s1" appears instead.
    intake.peerKey = "card-7";
    startListening();
    RawHookClient client(environment.socketPath);
    client.sendRequest(heldPermission);
    ASSERT_TRUE(asksHeld(1));
    const std::string promptId = intake.asks[0].promptId;
    client.hangUp();

    ASSERT_TRUE(runEventLoopUntil([&] { return !intake.disconnects.empty(); }));
    // Leaves time for a second report to arrive, which would show that the ask was withdrawn
    // twice.
    runEventLoopFor(0.2);
    ASSERT_EQ(intake.disconnects.size(), 1u);
    EXPECT_EQ(intake.disconnects[0], (RecordingHookIntake::Disconnect{"card-7", promptId}));
    EXPECT_TRUE(nothingLeftOpen());

    // The store's late answer goes nowhere, but quitting does not wait for it.
    bool quitMayGoOn = false;
    EXPECT_TRUE(server->quitReplyLedger().whenRepliesWritten({promptId}, [&] { quitMayGoOn = true; }).empty());
    // Nobody is left to read this answer, yet sending it must still set off the ledger's callback
    // and must not report another disconnect.
    intake.asks[0].slot.send(StatusReplies::deny());
    EXPECT_TRUE(runEventLoopUntil([&] { return quitMayGoOn; }));
    EXPECT_EQ(intake.disconnects.size(), 1u);
}

TEST_F(HookServerSocket, reaperGivesUpOnAnAskNobodyAnswers) {
    server->setReaperDelay(std::chrono::milliseconds(300));
    startListening();
    RawHookClient client(environment.socketPath);
    client.sendRequest(heldPermission);
    ASSERT_TRUE(asksHeld(1));
    const std::string promptId = intake.asks[0].promptId;

    EXPECT_EQ(client.replyWhileServing(), "") << "closed without a reply";
    ASSERT_TRUE(runEventLoopUntil([&] { return !intake.disconnects.empty(); }));
    // Longer than another 300 ms reaper delay, so a timer that fired again would be caught.
    runEventLoopFor(0.5);
    ASSERT_EQ(intake.disconnects.size(), 1u);
    EXPECT_EQ(intake.disconnects[0], (RecordingHookIntake::Disconnect{"s1", promptId}));
    EXPECT_EQ(environment.loggedCount("Connection context for session s1 timed out — cleaning up"), 1u);
    EXPECT_TRUE(nothingLeftOpen());
}

TEST_F(HookServerSocket, answeredAskIsNotReaped) {
    server->setReaperDelay(std::chrono::milliseconds(300));
    startListening();
    RawHookClient client(environment.socketPath);
    client.sendRequest(heldPermission);
    ASSERT_TRUE(asksHeld(1));
    intake.asks[0].slot.send(StatusReplies::allow());
    EXPECT_EQ(client.replyWhileServing(), StatusReplies::allow());
    // Twice the reaper delay, so a timer that outlived the answer would have fired by now.
    runEventLoopFor(0.6);
    EXPECT_EQ(environment.loggedCount("timed out"), 0u);
    EXPECT_TRUE(intake.disconnects.empty());
}

TEST_F(HookServerSocket, remoteEndpointVouchesForItsHost) {
    RemoteHost host;
    host.id = "host-1";
    host.name = "Build box";
    hosts = {host};
    startListening();
    const std::optional<std::string> endpoint = server->openRemoteEndpoint("host-1");
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(server->openRemoteEndpoint("host-1"), endpoint) << "one endpoint per host";
    // The path has to fit the small fixed array of a Unix socket address, 108 bytes on Linux, with
    // its terminator.
    EXPECT_LE(endpoint->size(), 103u);
    EXPECT_EQ(endpoint->rfind(environment.file("runtime/torvel-remote/"), 0), 0u) << *endpoint;
    struct stat folder {};
    ASSERT_EQ(::lstat(environment.file("runtime/torvel-remote").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    struct stat socket {};
    ASSERT_EQ(::lstat(endpoint->c_str(), &socket), 0);
    EXPECT_EQ(socket.st_mode & 0777, 0700u);

    const std::string claimsOther =
        R"({"hook_event_name":"Stop","session_id":"s1","_remote_host_id":"host-9","_remote_host_name":"Fake"})";
    EXPECT_EQ(RawHookClient::exchange(*endpoint, claimsOther), "{}");
    EXPECT_EQ(RawHookClient::exchange(*endpoint, plainEvent), "{}");
    ASSERT_EQ(intake.events.size(), 2u);
    for (const HookEvent& event : intake.events) {
        // The endpoint's own host wins over the claimed "host-9", and a request without a claim is
        // marked the same way. The prefix keeps "s1" from this host apart from a local session
        // "s1".
        EXPECT_EQ(event.sessionId, "remote:host-1:s1");
        EXPECT_EQ(JSONReading::string(event.rawJSON, "_remote_host_id"), "host-1");
        EXPECT_EQ(JSONReading::string(event.rawJSON, "_remote_host_name"), "Build box");
    }

    // The local socket never vouches for a host, however the key is spelled.
    for (const std::string& claim :
         {std::string(R"({"hook_event_name":"Stop","session_id":"s1","_remote_host_id":"host-1","_remote_host_name":"Build box"})"),
          std::string(R"({"hook_event_name":"Stop","session_id":"s1","\u005fremote_host_id":"host-1"})")}) {
        // Cleared so that the first entry below belongs to this claim.
        intake.events.clear();
        EXPECT_EQ(RawHookClient::exchange(environment.socketPath, claim), "{}");
        ASSERT_EQ(intake.events.size(), 1u) << claim;
        EXPECT_EQ(intake.events[0].sessionId, "s1") << claim;
        EXPECT_FALSE(intake.events[0].rawJSON.contains("_remote_host_id")) << claim;
        EXPECT_FALSE(intake.events[0].rawJSON.contains("_remote_host_name")) << claim;
    }

    server->closeRemoteEndpoint("host-1");
    // Closing an endpoint removes its file at once, unlike stop, which leaves the main socket file
    // for a second.
    EXPECT_FALSE(exists(*endpoint));
    EXPECT_FALSE(RawHookClient(*endpoint).isConnected());
    EXPECT_TRUE(nothingLeftOpen());
}

TEST_F(HookServerSocket, remoteEndpointFolderIsNeverFollowedThroughALink) {
    const std::string elsewhere = environment.file("elsewhere");
    std::filesystem::create_directory(elsewhere);
    ::chmod(elsewhere.c_str(), 0700);
    // The link sits where the endpoint folder belongs and leads to a folder with the same 0700
    // mode as the real one, so the mode alone gives no reason to refuse it.
    std::filesystem::create_directory_symlink(elsewhere, environment.file("runtime/torvel-remote"));
    EXPECT_EQ(server->openRemoteEndpoint("host-1"), std::nullopt);
    // The refusal must come before anything is created, as a socket made through the link would
    // land in this folder.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

} // namespace
} // namespace torvel
