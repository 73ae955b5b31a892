// The daemon exchange against a fake daemon that plays its part on a thread of its own, and the
#include "TorvelCore/Support/Digest/LowercaseHex.h"
// checks of a home's daemon socket against a daemon folder of the test's.

#include "TorvelCore/CodexRPC/CodexDaemonExchange.h"
#include "TorvelCore/CodexRPC/CodexDaemonSocket.h"

#include "TorvelCore/Support/Digest/SHA256.h"
#include "TorvelCoreTests/CodexRPC/FakeWebSocketServer.h"
#include "TorvelCoreTests/CodexRPC/ForeignPeer.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace torvel {

using testing::FakeWebSocketServer;
using testing::TemporaryFolder;
using Kind = CodexDaemonExchangeOutcome::Kind;

namespace {

// Plays the daemon's half of one exchange. The order of the members matters: the paths come from
// the folder, and the server is set up at the socket before a script runs, so the client can
// connect before the script accepts. The script's thread fills request, envelopes and
// controlFrames without a lock, so a test may read them only after exchange() has joined that
// thread.
struct FakeDaemon {
    TemporaryFolder folder{"tcd"};
    std::string home = folder.file("home");
    std::string socket = folder.file("d.sock");
    FakeWebSocketServer server{socket};
    std::thread thread;
    std::string request;
    std::vector<JSON> envelopes;
    std::vector<FakeWebSocketServer::Frame> controlFrames;

    FakeDaemon() { std::filesystem::create_directories(home); }
    ~FakeDaemon() {
        // A std::thread destroyed while joinable ends the program. Joining here, before the
        // members go, also keeps the server alive for as long as the script uses it.
        if (thread.joinable()) thread.join();
    }

    // Runs one script at a time: assigning to a std::thread that is still joinable ends the
    // program, so exchange() has to join the first before another play().
    void play(std::function<void(FakeDaemon&)> script) {
        thread = std::thread([this, script = std::move(script)] { script(*this); });
    }
    // Runs the client on the calling thread and the script on the other. An empty path means this
    // daemon's own socket.
    CodexDaemonExchangeOutcome exchange(double timeout = 10, std::int64_t maximumSkipped = 256,
                                        std::function<bool()> cancelled = nullptr, const std::string& path = "") {
        auto outcome = CodexDaemonExchange::readRateLimits(path.empty() ? socket : path, home, "Torvel", "2.0", timeout,
                                                           1048576, maximumSkipped, cancelled);
        // Scripts that wait for the end of the stream finish because the client has hung up by
        // now. The join also makes the script's records visible to the test.
        if (thread.joinable()) thread.join();
        return outcome;
    }

    // The daemon's side, step by step.
    bool upgrade() {
        // The answer is computed from the request just read, since its accept value depends on the
        // client's key. Without a readable request the stored text is empty.
        if (!server.accept()) return false;
        request = server.readUpgrade().value_or("");
        return server.send(FakeWebSocketServer::acceptingAnswer(request));
    }
    // The next envelope the client sent; pongs and closes are kept aside.
    JSON next() {
        for (;;) {
            const auto frame = server.readFrame();
            // No more frames gives a null JSON, so a script that reads past the client's close
            // goes on instead of looping.
            if (!frame) return JSON();
            // Opcode 1 is text. Other frames are recorded in order and do not count as an
            // envelope, so a pong cannot be mistaken for the client's next request.
            if (frame->opcode != 1) {
                controlFrames.push_back(*frame);
                continue;
            }
            envelopes.push_back(JSON::parse(asStringView(frame->payload)));
            return envelopes.back();
        }
    }
    void say(const std::string& json) const { server.send(FakeWebSocketServer::text(json)); }
    // These messages carry a method but no id, so they answer nothing, and the client counts them
    // against its limit of skipped messages.
    void notify(int count) const {
        for (int index = 0; index < count; ++index) say(R"({"method":"configWarning","params":{}})");
    }
    // Introduced, answering with `answer` as the "initialize" result.
    void introduce(const std::string& answer, int skippedBefore = 0) {
        if (!upgrade()) return;
        // Reads the "initialize" request before answering it; the unrelated messages go out in
        // between, while the client waits for id 1.
        next();
        notify(skippedBefore);
        // Wraps the answer by plain joining of text: "{}" becomes {"id":1,"result":{}}. The
        // argument must therefore be valid JSON itself.
        say(R"({"id":1,"result":)" + answer + "}");
        // The client sends two envelopes after the answer, the "initialized" notification and the
        // rate-limit request. Both are read here, so whatever a script says next arrives while
        // request 2 is open.
        next();
        next();
    }
};

} // namespace

TEST(CodexDaemonExchange, readsTheRateLimitsInOneExchange) {
    FakeDaemon daemon;
    const std::string linkedHome = daemon.folder.file("linked");
    std::filesystem::create_directory_symlink(daemon.home, linkedHome);
    daemon.play([&](FakeDaemon& d) {
        // The daemon names the home through a link: still the same folder.
        d.introduce(R"({"codexHome":")" + linkedHome + R"("})", 2);
        d.server.send(FakeWebSocketServer::frame(9, bytesOf("ping!")));
        // The text "2" is not the number 2, so this must be skipped like an unrelated message;
        // taking it as the answer would give an empty result.
        d.say(R"({"id":"2","result":{}})");
        d.say(R"({"id":2,"result":{"rateLimits":{"primary":{"usedPercent":12}}}})");
        // Reads on until the client has hung up, which puts the pong and then the close into
        // controlFrames. No text frame follows, so the number of envelopes stays at three.
        d.next();
    });
    const auto outcome = daemon.exchange();
    const AnyCodableLike limits = AnyCodableLike::Object{
        {"rateLimits", AnyCodableLike::Object{{"primary", AnyCodableLike::Object{{"usedPercent", 12}}}}}};
    EXPECT_EQ(outcome, CodexDaemonExchangeOutcome::resultOf(limits));
    EXPECT_EQ(daemon.request.substr(0, daemon.request.find("\r\n")), "GET /rpc HTTP/1.1");
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(daemon.envelopes.size(), 3u);
    EXPECT_EQ(daemon.envelopes[0], JSON::parse(R"({"jsonrpc":"2.0","id":1,"method":"initialize",
        "params":{"clientInfo":{"name":"Torvel","version":"2.0"},"capabilities":null}})"));
    EXPECT_EQ(daemon.envelopes[1], JSON::parse(R"({"jsonrpc":"2.0","method":"initialized"})"));
    EXPECT_EQ(daemon.envelopes[2], JSON::parse(R"({"jsonrpc":"2.0","id":2,"method":"account/rateLimits/read",
        "params":{"excludeResetCreditDetails":true}})"));
    // The ping was answered with its own bytes, and the exchange ended with an empty close.
    ASSERT_EQ(daemon.controlFrames.size(), 2u);
    EXPECT_EQ(daemon.controlFrames[0].opcode, 10);
    EXPECT_EQ(daemon.controlFrames[0].payload, bytesOf("ping!"));
    EXPECT_EQ(daemon.controlFrames[1].opcode, 8);
    EXPECT_TRUE(daemon.controlFrames[1].payload.empty());
}

TEST(CodexDaemonExchange, tellsWhyThereIsNoAnswer) {
    struct Case {
        const char* name;
        std::function<void(FakeDaemon&)> script;
        CodexDaemonExchangeOutcome outcome;
        std::int64_t maximumSkipped = 256;
    };
    // A folder that exists, so the exchange is refused because it is a different home and not
    // because the path leads nowhere.
    const auto otherHome = std::make_shared<TemporaryFolder>("tcd-other");
    const std::vector<Case> cases = {
        {"another home", [&](FakeDaemon& d) { d.introduce(R"({"codexHome":")" + otherHome->path() + R"("})"); },
         CodexDaemonExchangeOutcome::of(Kind::foreignHome)},
        {"no home named, and no result",
         [](FakeDaemon& d) {
             // A daemon that names no home is accepted, and a null result is still a result, not a
             // failure.
             d.introduce("{}");
             d.say(R"({"id":2,"result":null})");
         },
         CodexDaemonExchangeOutcome::resultOf(AnyCodableLike())},
        {"an error without an id",
         [](FakeDaemon& d) {
             // A codexHome that is not text is treated as no home named, so the exchange goes on
             // to the second request. An error without an id then ends that request, and the
             // outcome keeps just its code, -32600.
             d.introduce(R"({"codexHome":7})");
             d.say(R"({"error":{"code":-32600,"message":"codex account authentication required"}})");
         },
         CodexDaemonExchangeOutcome::rpcError(-32600)},
        {"an answer to initialize that is no object",
         [](FakeDaemon& d) {
             d.upgrade();
             d.next();
             // The result has to be an object; a list ends the exchange before the rate limits are
             // asked for.
             d.say(R"({"id":1,"result":[1]})");
         },
         CodexDaemonExchangeOutcome::of(Kind::protocolViolation)},
        {"unrelated messages within the limit over both answers",
         [](FakeDaemon& d) {
             // Two messages before the first answer and one before the second make 3, exactly the
             // limit given below. The count runs across both waits and does not start again at the
             // second.
             d.introduce("{}", 2);
             d.notify(1);
             d.say(R"({"id":2,"result":{}})");
         },
         CodexDaemonExchangeOutcome::resultOf(AnyCodableLike::Object{}), 3},
        {"one unrelated message too many",
         [](FakeDaemon& d) {
             d.introduce("{}", 2);
             // Now 2 and 2 make 4, over the limit of 3, so the exchange ends although a valid
             // answer follows.
             d.notify(2);
             d.say(R"({"id":2,"result":{}})");
         },
         CodexDaemonExchangeOutcome::of(Kind::protocolViolation), 3},
        {"a message that is no envelope",
         [](FakeDaemon& d) {
             d.upgrade();
             d.next();
             // An id alone, with no result, error or method, fits no kind of message. It is a
             // violation and not one more message to skip.
             d.say(R"({"id":1})");
         },
         CodexDaemonExchangeOutcome::of(Kind::protocolViolation)},
        {"a close frame",
         [](FakeDaemon& d) {
             d.upgrade();
             d.next();
             d.server.send(FakeWebSocketServer::frame(8, {}));
         },
         CodexDaemonExchangeOutcome::of(Kind::disconnected)},
        {"a refused upgrade",
         [](FakeDaemon& d) {
             d.server.accept();
             d.server.readUpgrade();
             // The status and the two upgrade headers are right, but "x" is not the accept value
             // for the client's key, and that alone refuses the upgrade.
             d.server.send("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: x\r\n\r\n");
         },
         CodexDaemonExchangeOutcome::of(Kind::upgradeRefused)},
        {"a connection closed once the upgrade was asked for",
         [](FakeDaemon& d) {
             d.server.accept();
             d.server.readUpgrade();
             // Closing without an answer is told apart from a wrong answer: disconnected, not
             // upgradeRefused.
             d.server.closeConnection();
         },
         CodexDaemonExchangeOutcome::of(Kind::disconnected)},
    };
    for (const Case& c : cases) {
        // A new daemon for each case, so no frame or count carries over from the one before.
        FakeDaemon daemon;
        daemon.play(c.script);
        EXPECT_EQ(daemon.exchange(10, c.maximumSkipped), c.outcome) << c.name;
    }
}

TEST(CodexDaemonExchange, endsAtTheDeadlineOrWhenCancelled) {
    FakeDaemon silent;
    silent.play([](FakeDaemon& d) {
        d.server.accept();
        d.server.readUpgrade();
        // Holds the connection open in silence until the client gives up, so the deadline is what
        // ends the exchange and not a disconnect.
        d.server.readsEndOfStream();
    });
    EXPECT_EQ(silent.exchange(0.2), CodexDaemonExchangeOutcome::of(Kind::timeout));
    FakeDaemon negative;
    negative.play([](FakeDaemon& d) {
        d.server.accept();
        d.server.readsEndOfStream();
    });
    EXPECT_EQ(negative.exchange(-5), CodexDaemonExchangeOutcome::of(Kind::timeout)) << "a negative time-out is a hundredth of a second";

    FakeDaemon untouched;
    // Cancelled from the start, with no script playing. The accept that follows does not wait, and
    // finds that no connection was made.
    EXPECT_EQ(untouched.exchange(10, 256, [] { return true; }), CodexDaemonExchangeOutcome::of(Kind::cancelled));
    EXPECT_FALSE(untouched.server.accept(0)) << "it never connected";

    // Atomic because the script's thread sets it while the client's callback reads it, and
    // declared before the daemon so that it outlives that thread.
    std::atomic<bool> stop = false;
    FakeDaemon waiting;
    waiting.play([&](FakeDaemon& d) {
        d.upgrade();
        d.next();
        // Set only after the first request has been read, so the cancel meets a client that is
        // waiting for an answer. The time-out of 30 is long enough not to end the exchange first.
        stop = true;
        d.server.readsEndOfStream();
    });
    EXPECT_EQ(waiting.exchange(30, 256, [&] { return stop.load(); }), CodexDaemonExchangeOutcome::of(Kind::cancelled));

    FakeDaemon nobody;
    EXPECT_EQ(nobody.exchange(1, 256, nullptr, nobody.folder.file("missing.sock")), CodexDaemonExchangeOutcome::of(Kind::unreachable));
    // "/tmp/" and 110 letters make 115 bytes, more than a Unix socket address can hold, and this
    // too is reported as unreachable.
    EXPECT_EQ(nobody.exchange(1, 256, nullptr, "/tmp/" + std::string(110, 'x')), CodexDaemonExchangeOutcome::of(Kind::unreachable));

    if (::getuid() == 0) {
        TemporaryFolder folder("tcd");
        testing::ForeignPeer peer(folder.file("d.sock"));
        ASSERT_TRUE(peer.isListening());
        EXPECT_EQ(CodexDaemonExchange::readRateLimits(folder.file("d.sock"), folder.path(), "Torvel", "1", 5, 1048576, 256, nullptr),
                  CodexDaemonExchangeOutcome::of(Kind::untrustedPeer));
        EXPECT_TRUE(peer.sawSilentClient());
    }
}

TEST(CodexDaemonSocket, verifiesOnlyTheExactLinkToAPrivateSocket) {
    TemporaryFolder folder("tcv");
    const std::string shared = folder.file("s");
    const std::string home = folder.file("h");
    std::filesystem::create_directories(home + "/app-server-control");
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 0700);
    const std::string rendezvous = home + "/app-server-control/app-server-control.sock";
    const uid_t me = ::geteuid();

    // The socket's name is the digest of the rendezvous's physical place; a home reached through
    // a link names the same socket.
    const auto expected = CodexDaemonSocket::expectedPhysicalPath(rendezvous, shared);
    ASSERT_TRUE(expected);
    // Hashes the path as spelled here, which matches only while the temporary folder's own path
    // contains no links.
    const auto digest = SHA256::digest(rendezvous);
    EXPECT_EQ(*expected, shared + "/" + lowercaseHex(digest));
    std::filesystem::create_directory_symlink(home, folder.file("l"));
    EXPECT_EQ(CodexDaemonSocket::expectedPhysicalPath(folder.file("l") + "/app-server-control/app-server-control.sock", shared), expected);
    // A relative rendezvous gives no path at all.
    EXPECT_EQ(CodexDaemonSocket::expectedPhysicalPath("app-server-control.sock", shared), std::nullopt);
    // /tmp can itself be a link on some systems, so the expected text starts from its resolved
    // form.
    EXPECT_EQ(CodexDaemonSocket::sharedDirectory(me), std::filesystem::canonical("/tmp").string() + "/codex-daemon-" + std::to_string(me));

    // Checks afresh on each call, so the steps below can change the files and ask again.
    const auto verified = [&] { return CodexDaemonSocket::verifiedPath(home, shared, me); };
    EXPECT_EQ(verified(), std::nullopt) << "no rendezvous";
    std::ofstream(rendezvous) << "a file";
    EXPECT_EQ(verified(), std::nullopt) << "a regular file";
    std::filesystem::remove(rendezvous);
    // The link's text is already exact; what is missing is a socket at its end.
    std::filesystem::create_symlink(*expected, rendezvous);
    EXPECT_EQ(verified(), std::nullopt) << "a dangling link";

    FakeWebSocketServer server(*expected);
    EXPECT_EQ(verified(), expected);
    EXPECT_EQ(CodexDaemonSocket::verifiedPath(home + "/", shared, me), expected);
    // The files stay the same, but they belong to me and not to the user asked about.
    EXPECT_EQ(CodexDaemonSocket::verifiedPath(home, shared, me + 1), std::nullopt) << "another user's";

    struct Mode {
        const char* path;
        mode_t mode;
        bool passes;
    };
    // The two targets have different rules: the sticky bit is accepted on the folder, while an
    // extra special bit such as setuid is refused on the socket. Access for the group is refused
    // on both.
    for (const Mode& m : std::vector<Mode>{{"folder", 0750, false}, {"folder", 01700, true}, {"socket", 0660, false},
                                           {"socket", 04600, false}}) {
        const std::string target = std::string(m.path) == "folder" ? shared : *expected;
        // The accepted mode is put back after each row, so a row fails for its own reason and not
        // for the one before.
        const mode_t before = std::string(m.path) == "folder" ? 0700 : 0600;
        ::chmod(target.c_str(), m.mode);
        EXPECT_EQ(verified().has_value(), m.passes) << m.path << " " << std::oct << m.mode;
        ::chmod(target.c_str(), before);
    }
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(shared.c_str(), testing::ForeignPeer::nobody, 0), 0);
        EXPECT_EQ(verified(), std::nullopt) << "a folder of another user's";
        // Gives the folder back to root, so that the next refusal comes from the link alone.
        ASSERT_EQ(::chown(shared.c_str(), 0, 0), 0);
    }

    // A relative link to the same socket is not the exact text.
    std::filesystem::remove(rendezvous);
    // The text becomes "../../s/" and the digest. It leads to the same listening socket, so the
    // comparison must be of the link's text and not of where it ends.
    std::filesystem::create_symlink(std::filesystem::relative(*expected, home + "/app-server-control"), rendezvous);
    EXPECT_EQ(verified(), std::nullopt);

    // A daemon folder whose sockets' paths reach 104 bytes is refused.
    const std::string deep = folder.file(std::string(104 - folder.path().size() - 1 - 65, 'd'));
    std::filesystem::create_directory(deep);
    ::chmod(deep.c_str(), 0700);
    const auto tooLong = CodexDaemonSocket::expectedPhysicalPath(rendezvous, deep);
    ASSERT_TRUE(tooLong);
    // The path is still named at this length; expectedPhysicalPath does not apply the limit
    // itself.
    EXPECT_EQ(tooLong->size(), 104u);
    std::filesystem::remove(rendezvous);
    std::filesystem::create_symlink(*tooLong, rendezvous);
    EXPECT_EQ(CodexDaemonSocket::verifiedPath(home, deep, me), std::nullopt);
}

} // namespace torvel
