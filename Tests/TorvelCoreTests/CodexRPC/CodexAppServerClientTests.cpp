// The app-server client against a scripted stand-in child (FakeCodexAppServer), whose rules the
// arguments give and which logs every line it reads.

#include "TorvelCore/CodexRPC/CodexAppServerClient.h"

#include "TorvelCore/Codex/CodexAppServerChildren.h"
#include "TorvelCore/Support/ManualExecutor.h"

#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace torvel {
using testing::TemporaryFolder;

namespace {

constexpr double patience = 20;

// Signal 0 delivers nothing and only asks whether the process exists. A child that has ended but
// is not yet reaped still exists, so true also means it was reaped. The guard keeps out 0 and
// negative numbers, which address groups of processes.
bool processGone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

// One client over the fake child, its callbacks recorded in the order they ran.
struct FakeChild {
    TemporaryFolder folder{"torvel-codex-app-server"};
    // Declared before the client, which queues its callbacks here, so that it is destroyed after
    // the client member.
    ManualExecutor callbacks;
    std::shared_ptr<CodexAppServerClient> client;
    std::vector<std::string> events;
    std::vector<CodexJSONRPCMessage> messages;

    explicit FakeChild(std::vector<std::string> rules) {
        // These two files are how a test looks into the child: one gives its pid, the other the
        // lines it read.
        rules.insert(rules.end(), {"--log", folder.file("log"), "--pidfile", folder.file("pid")});
        client = CodexAppServerClient::make(TORVEL_FAKE_CODEX_APP_SERVER, std::move(rules), callbacks);
        client->onMessage = [this](const CodexJSONRPCMessage& message) {
            messages.push_back(message);
            events.push_back("message");
        };
        client->onExit = [this](int status) { events.push_back("exit " + std::to_string(status)); };
    }
    ~FakeChild() {
        // Ends the child even when a failed assertion leaves a test early. The time-out of 0
        // grants no time to finish.
        if (client) client->stopAndReap(0);
    }

    void start() {
        // A failed assertion returns from this helper only, not from the calling test, which goes
        // on.
        ASSERT_EQ(client->start(), std::nullopt);
        // Waits for the pidfile, so pid() can be used as soon as this returns.
        ASSERT_TRUE(testing::waitFor([&] { return pid() > 0; }, patience));
    }

    pid_t pid() const {
        std::ifstream file(folder.file("pid"));
        // Stays 0 while the file is missing or empty, which start() takes as not ready yet.
        pid_t value = 0;
        file >> value;
        return value;
    }

    // Runs the callbacks as they arrive until `condition` holds.
    bool until(const std::function<bool()>& condition) {
        return testing::waitFor(
            [&] {
                // Completions, onMessage and onExit run inside this drain, on the test's own
                // thread, so the recorded vectors need no lock.
                callbacks.drain();
                return condition();
            },
            patience);
    }

    // A request whose outcome lands in `results` under `name`.
    std::optional<CodexRequestID> request(const std::string& method, double timeout = 0,
                                          std::optional<AnyCodableLike> params = std::nullopt) {
        // Gives back the id, or nothing if the request could not be sent; the completion gets the
        // outcome either way. The default time-out of 0 sets no limit.
        return client->sendRequest(method, std::move(params), timeout, [this, method](CodexRequestResult result) {
            results.emplace_back(method, std::move(result));
            // Also noted in `events`, where completions, messages and the exit share one sequence
            // and their order can be checked.
            events.push_back("done " + method);
        });
    }
    std::vector<std::pair<std::string, CodexRequestResult>> results;

    // The lines the child read, as JSON.
    std::vector<JSON> log() const {
        std::ifstream file(folder.file("log"));
        std::vector<JSON> lines;
        // A half-written line would make the parser throw, so the tests read the log only after an
        // answer to the last line sent.
        for (std::string line; std::getline(file, line);) lines.push_back(JSON::parse(line));
        return lines;
    }
};

// This and `failure` wrap a value or an error in the result type, so that expected and actual
// outcomes compare as the same variant.
CodexRequestResult success(AnyCodableLike value) { return value; }
CodexRequestResult failure(CodexAppServerError error) { return error; }

} // namespace

TEST(CodexAppServerClient, refusesToSendWithoutARunningChild) {
    ManualExecutor callbacks;
    const auto client = CodexAppServerClient::make("/nonexistent/codex", {"app-server"}, callbacks);
    // The failure to start is the return value; no callback is involved.
    EXPECT_EQ(client->start(), CodexAppServerError::executableMissing("/nonexistent/codex"));
    EXPECT_FALSE(client->isRunning());

    std::optional<CodexRequestResult> result;
    EXPECT_EQ(client->sendRequest("x", std::nullopt, 5, [&](CodexRequestResult r) { result = std::move(r); }), std::nullopt);
    EXPECT_FALSE(result) << "the completion runs on the callback queue, not inside the call";
    callbacks.drain();
    EXPECT_EQ(result, failure(CodexAppServerError::notConnected()));
    EXPECT_EQ(client->sendNotification("x", std::nullopt), CodexAppServerError::notConnected());
    EXPECT_EQ(client->sendResponse(CodexRequestID::integer(1), std::nullopt), CodexAppServerError::notConnected());
    // Without a completion there is nowhere to report to later, so this overload returns either
    // the id or the error directly.
    EXPECT_EQ(std::get<CodexAppServerError>(client->sendRequest("x", std::nullopt)), CodexAppServerError::notConnected());

    TemporaryFolder folder("torvel-codex-app-server");
    const std::string plainFile = folder.write("codex", "not a program");
    // A file that exists but is no program gives the same error as a path that does not exist.
    EXPECT_EQ(CodexAppServerClient::make(plainFile, {}, callbacks)->start(), CodexAppServerError::executableMissing(plainFile));
}

TEST(CodexAppServerClient, handshakeWritesInitializedOnlyAfterASuccessfulAnswer) {
    FakeChild child({"--result", R"(initialize={"codexHome":"/h"})"});
    child.start();
    EXPECT_EQ(child.client->start(), std::nullopt) << "a second start while running does nothing";
    std::optional<CodexRequestResult> answer;
    EXPECT_EQ(child.client->initializeHandshake("Torvel", "9.9", 5, [&](CodexRequestResult r) { answer = std::move(r); }),
              CodexRequestID::integer(1));
    ASSERT_TRUE(child.until([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, success(AnyCodableLike::Object{{"codexHome", "/h"}}));
    // `initialized` is a notification and gets no answer. The answer to this later request shows
    // that the child has read it too, so the log is complete.
    child.request("probe");
    ASSERT_TRUE(child.until([&] { return child.results.size() == 1; }));

    // The notification carries no id and uses none up, so the probe gets 2. Params that were not
    // given are left out of the line, whereas `capabilities` is written as null.
    EXPECT_EQ(child.log(), (std::vector<JSON>{
                               JSON::parse(R"({"jsonrpc":"2.0","id":1,"method":"initialize",
                                   "params":{"clientInfo":{"name":"Torvel","version":"9.9"},"capabilities":null}})"),
                               JSON::parse(R"({"jsonrpc":"2.0","method":"initialized"})"),
                               JSON::parse(R"({"jsonrpc":"2.0","id":2,"method":"probe"})"),
                           }));

    FakeChild refusing({"--error", "initialize=-32600"});
    refusing.start();
    // Without the reset the wait below would end at once on the first child's answer.
    answer.reset();
    refusing.client->initializeHandshake("Torvel", "1", 5, [&](CodexRequestResult r) { answer = std::move(r); });
    ASSERT_TRUE(refusing.until([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, failure(CodexAppServerError::requestFailed(-32600, "failed initialize")));
    refusing.request("probe");
    ASSERT_TRUE(refusing.until([&] { return refusing.results.size() == 1; }));
    // Two lines, `initialize` and `probe`: an `initialized` sent despite the refusal would be a
    // third and would push the probe from index 1.
    ASSERT_EQ(refusing.log().size(), 2u);
    EXPECT_EQ(refusing.log()[1]["method"], "probe");
}

TEST(CodexAppServerClient, matchesAnswersByIdAndHandsTheRestToOnMessage) {
    // Of the two lines given by `--before`, one has a method and an id of the child's own, the
    // other is an error without an id. Neither can match a waiting request, so both must reach
    // onMessage.
    FakeChild child({"--late", "first", "--bare", "bare", "--error", "broken=-32601", "--before",
                     R"({"jsonrpc":"2.0","id":"srv-1","method":"item/ask","params":{"q":1}})", "--before",
                     R"({"error":{"code":-5,"message":"loose"}})"});
    child.start();
    child.request("first");
    child.request("second");
    child.request("bare");
    child.request("broken");
    ASSERT_TRUE(child.until([&] { return child.results.size() == 4 && child.messages.size() == 2; }));

    // "first" is answered only after "second", and each answer still finds its own request.
    EXPECT_EQ(child.results[0], std::make_pair(std::string("second"), success(AnyCodableLike::Object{{"method", "second"}})));
    EXPECT_EQ(child.results[1], std::make_pair(std::string("first"), success(AnyCodableLike::Object{{"method", "first"}})));
    // An answer without a value counts as a success holding null, not as a failure.
    EXPECT_EQ(child.results[2], std::make_pair(std::string("bare"), success(AnyCodableLike())));
    EXPECT_EQ(child.results[3],
              std::make_pair(std::string("broken"), failure(CodexAppServerError::requestFailed(-32601, "failed broken"))));

    EXPECT_EQ(child.messages[0].kind, (CodexJSONRPCMessage::Kind{CodexJSONRPCMessage::Request{"item/ask", CodexRequestID::text("srv-1")}}));
    EXPECT_EQ(child.messages[1].kind, (CodexJSONRPCMessage::Kind{CodexJSONRPCMessage::Error{std::nullopt, -5, "loose"}}));

    // The child's request is answered under its own id, in its own form.
    EXPECT_EQ(child.client->sendResponse(CodexRequestID::text("srv-1"), std::nullopt), std::nullopt);
    // Nothing is registered for this id, so its answer comes through onMessage as a plain
    // response. The four requests above took ids 1 to 4.
    EXPECT_EQ(std::get<CodexRequestID>(child.client->sendRequest("unregistered", AnyCodableLike::Object{{"a", 1}})),
              CodexRequestID::integer(5));
    ASSERT_TRUE(child.until([&] { return child.messages.size() == 3; }));
    EXPECT_EQ(child.messages[2].kind, (CodexJSONRPCMessage::Kind{CodexJSONRPCMessage::Response{CodexRequestID::integer(5)}}));
    const auto log = child.log();
    // Four requests, the response and the unregistered request. The refused NaN request comes
    // later and is not part of this count.
    ASSERT_EQ(log.size(), 6u);
    // A response sent without a value goes out with an empty object as its result.
    EXPECT_EQ(log[4], JSON::parse(R"({"jsonrpc":"2.0","id":"srv-1","result":{}})"));
    EXPECT_EQ(log[5], JSON::parse(R"({"jsonrpc":"2.0","id":5,"method":"unregistered","params":{"a":1}})"));

    // A value JSON cannot carry is refused before anything is written.
    std::optional<CodexRequestResult> refused;
    // As with no running child, no id comes back and the completion, run by the next drain, gets
    // the error.
    EXPECT_EQ(child.client->sendRequest("nan", AnyCodableLike(std::nan("")), 0,
                                        [&](CodexRequestResult r) { refused = std::move(r); }),
              std::nullopt);
    child.callbacks.drain();
    ASSERT_TRUE(refused);
    EXPECT_TRUE(std::get<CodexAppServerError>(*refused).as<CodexAppServerError::WriteFailed>());
}

TEST(CodexAppServerClient, aTimedOutRequestsLateAnswerGoesToOnMessage) {
    FakeChild child({"--late", "slow", "--silent", "never"});
    child.start();
    child.request("slow", 0.05);
    ASSERT_TRUE(child.until([&] { return !child.results.empty(); }));
    EXPECT_EQ(child.results[0], std::make_pair(std::string("slow"), failure(CodexAppServerError::requestTimedOut())));

    // The next line releases the late answer, which nothing waits for any more.
    child.request("never", 0);
    child.request("next");
    ASSERT_TRUE(child.until([&] { return child.results.size() == 2 && child.messages.size() == 1; }));
    EXPECT_EQ(child.results[1].first, "next");
    // The late answer carries id 1, which the time-out has already settled. It must neither
    // complete "slow" a second time nor be taken for the answer to "next".
    EXPECT_EQ(child.messages[0].kind, (CodexJSONRPCMessage::Kind{CodexJSONRPCMessage::Response{CodexRequestID::integer(1)}}));

    // Without a time limit the request waits until the child goes.
    child.client->stop();
    // A single drain without waiting is enough, so stop() must have queued the failure before it
    // returned.
    child.callbacks.drain();
    ASSERT_EQ(child.results.size(), 3u);
    EXPECT_EQ(child.results[2], std::make_pair(std::string("never"), failure(CodexAppServerError::notConnected())));
}

TEST(CodexAppServerClient, anExitFailsWhatWaitsBeforeOnExitAndForgetsThePid) {
    FakeChild child({"--exit", "quit=7", "--unterminated", "half"});
    child.start();
    // Read while the child runs, to look up the same number in the register after the exit.
    const pid_t pid = child.pid();
    EXPECT_TRUE(CodexAppServerChildren::contains(pid));
    child.request("half");   // its answer never ends its line, so it never arrives
    child.request("quit");
    // Two completions and the exit. With "exit 7" at index 2, both failures must have run before
    // onExit; their order between themselves is left open.
    ASSERT_TRUE(child.until([&] { return child.events.size() == 3; }));
    EXPECT_EQ(child.events[2], "exit 7");
    EXPECT_EQ(child.results.size(), 2u);
    for (const auto& [method, result] : child.results) EXPECT_EQ(result, failure(CodexAppServerError::notConnected()));
    EXPECT_FALSE(CodexAppServerChildren::contains(pid));
    EXPECT_FALSE(child.client->isRunning());
    EXPECT_EQ(child.client->sendNotification("x", std::nullopt), CodexAppServerError::notConnected());

    // 0 and -1 name no single process: to kill they mean the caller's own group and everything it
    // may signal. The register therefore has to ignore them.
    CodexAppServerChildren::insert(0);
    CodexAppServerChildren::insert(-1);
    EXPECT_FALSE(CodexAppServerChildren::contains(0));
    EXPECT_FALSE(CodexAppServerChildren::contains(-1));
}

TEST(CodexAppServerClient, idsKeepRisingAcrossARestartAndAStoppedChildReportsNothing) {
    FakeChild child({});
    child.start();
    const pid_t first = child.pid();
    child.request("a");
    ASSERT_TRUE(child.until([&] { return child.results.size() == 1; }));
    child.client->stop();
    // The end of the process and its removal from the register are waited for one after the other,
    // as neither need be done when stop() returns.
    ASSERT_TRUE(testing::waitFor([&] { return processGone(first); }, patience));
    ASSERT_TRUE(testing::waitFor([&] { return !CodexAppServerChildren::contains(first); }, patience));

    // start() waits for a pid in this file, and the old one would satisfy it at once with the
    // number of the dead child.
    std::remove(child.folder.file("pid").c_str());
    child.start();
    // The counter belongs to the client and not to the child, so the new child's first request
    // gets 2.
    EXPECT_EQ(child.request("b"), CodexRequestID::integer(2));
    ASSERT_TRUE(child.until([&] { return child.results.size() == 2; }));
    // Gives a stray exit callback from the first child a last chance to run before the events are
    // compared.
    child.callbacks.drain();
    EXPECT_EQ(child.events, (std::vector<std::string>{"done a", "done b"})) << "the stopped child's exit was not reported";
    const auto log = child.log();
    // Both children write to the same log, so it holds one line from each.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["id"], 1);
    EXPECT_EQ(log[1]["id"], 2);
}

TEST(CodexAppServerClient, aLineBeyondTheLimitIsDroppedAndTheNextStillArrives) {
    // The line must outgrow the limit for this test to mean anything, so maximumLineBytes has to
    // stay below these 20 MiB.
    FakeChild child({"--big", std::to_string(20 * 1024 * 1024), "--before", R"({"jsonrpc":"2.0","method":"after"})"});
    child.start();
    ASSERT_TRUE(child.until([&] { return !child.messages.empty(); }));
    child.request("probe");
    ASSERT_TRUE(child.until([&] { return child.results.size() == 1; }));
    // Checked only after the probe is answered, by when a message wrongly made from the remains of
    // the long line would have been counted.
    ASSERT_EQ(child.messages.size(), 1u);
    EXPECT_EQ(child.messages[0].kind, (CodexJSONRPCMessage::Kind{CodexJSONRPCMessage::Notification{"after"}}));
}

TEST(CodexAppServerClient, stopAndReapKillsAChildThatIgnoresTermWithinTheTimeoutAndASecond) {
    // A negative time-out counts as 0. The bounds below are then 0.3 to 1.3 seconds for the first
    // value and 0 to 1 for the second.
    for (const double timeout : {0.3, -1.0}) {
        FakeChild child({"--ignore-term", "--linger", "--silent", "never"});
        child.start();
        const pid_t pid = child.pid();
        child.request("never", 0);
        // A steady clock, so that a change of the system time cannot distort the measured span.
        const auto began = std::chrono::steady_clock::now();
        child.client->stopAndReap(timeout);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        EXPECT_GE(took, std::max(timeout, 0.0)) << "SIGKILL came before the time-out";
        EXPECT_LT(took, std::max(timeout, 0.0) + 1.0) << timeout;
        // Asked once, without waiting: the child must already be reaped on return, as an unreaped
        // one would still be found.
        EXPECT_TRUE(processGone(pid)) << timeout;
        EXPECT_FALSE(CodexAppServerChildren::contains(pid));
        child.callbacks.drain();
        // The request was open without a limit, so stopping is what settles it, and exactly once.
        ASSERT_EQ(child.results.size(), 1u);
        EXPECT_EQ(child.results[0].second, failure(CodexAppServerError::notConnected()));
    }
}

} // namespace torvel
