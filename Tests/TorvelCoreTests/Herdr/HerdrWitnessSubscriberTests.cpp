/*
 * Drives the witness subscriber through its life against a fake daemon on a real socket, with a
 * clock and an executor that the test moves by hand. The witness lists the agents, subscribes to
 * the panes that have a session, and reports rosters, samples, usability and stream closes as
 * events. Its work runs on its own queue and its events are posted to the executor, so a test
 * first settles both and then looks at what was heard. Waits measured by the witness pass through
 * advance() and tick(), while socket traffic takes real time and is polled for. The last test
 * checks the request and the classification of lines without a connection.
 */
#include "TorvelCore/Herdr/HerdrWitnessSubscriber.h"

#include "TorvelCore/Support/ManualExecutor.h"

#include "Support/HerdrLineServer.h"
#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace torvel;
using torvel::testing::HerdrLineServer;
using Event = HerdrWitnessSubscriber::Event;
using Kind = HerdrWitnessSubscriber::Event::Kind;
using namespace std::chrono_literals;

namespace {

// Pane p1 has a session and p2 has none. A plain start therefore samples and subscribes p1 alone,
// until a captured pane gives p2 a session.
const std::string agentRows = R"([
    {"pane_id":"p1","agent_session":{"kind":"id","value":"s1"},"agent_status":"working"},
    {"pane_id":"p2","agent_status":"idle"}
])";

// A herdr daemon answering "agent.list" and confirming every subscription, held open for events.
class FakeDaemon {
public:
    explicit FakeDaemon(const std::string& path)
        : server(path, [this](const std::string& line) {
              // The answer depends on the method alone. A list request gets one line and its
              // script ends; whatever else comes is confirmed and held open, so heldCount() tells
              // how many subscriptions are standing.
              const std::string method = JSON::parse(line).value("method", "");
              if (method == "agent.list") {
                  // A test may replace the rows while a request is being answered.
                  std::lock_guard guard(lock);
                  return HerdrLineServer::Script{
                      HerdrLineServer::line(R"({"result":{"type":"agent_list","agents":)" + JSON::parse(rows).dump() + "}}")};
              }
              return HerdrLineServer::Script{HerdrLineServer::line(R"({"id":"x","result":{"type":"subscription_started"}})"),
                                             HerdrLineServer::hold()};
          }) {}

    std::size_t count(const std::string& method) {
        std::size_t found = 0;
        // The comparison yields 0 or 1, so the sum is the number of requests with that method.
        for (const std::string& line : server.requests()) found += JSON::parse(line).value("method", "") == method;
        return found;
    }
    // Panes of the latest subscription request, in the order they were sent.
    std::vector<std::string> subscribedPanes() {
        std::vector<std::string> panes;
        for (const std::string& line : server.requests()) {
            const JSON request = JSON::parse(line);
            if (request.value("method", "") != "events.subscribe") continue;
            // A renewed subscription replaces the earlier one, so panes gathered from older
            // requests are discarded.
            panes.clear();
            for (const JSON& subscription : request["params"]["subscriptions"]) {
                // Subscriptions to global events carry no pane_id and are passed over.
                if (subscription.contains("pane_id")) panes.push_back(subscription["pane_id"]);
            }
        }
        return panes;
    }
    void setRows(std::string text) {
        std::lock_guard guard(lock);
        rows = std::move(text);
    }

    std::mutex lock;
    std::string rows = agentRows;
    // Declared last and so destroyed first: its callback uses the lock and the rows above.
    HerdrLineServer server;
};

// A witness on a clock only the test moves, ticked by the test, its events drained by hand.
class Witness {
public:
    // The callbacks hold `this`, which is why copying is ruled out below. The path and the clock
    // are asked for on the witness's queue; events and sources arrive through the executor.
    explicit Witness(std::string socketPath) : path(std::move(socketPath)) {
        subscriber = HerdrWitnessSubscriber::make(
            [this] {
                // The path is read once for a connection attempt, so this count stands for
                // attempts.
                ++pathReads;
                return std::optional<std::string>(path);
            },
            [this] {
                std::lock_guard guard(lock);
                return now;
            },
            StatusConstants::standard(), executor,
            [this](const Event& event) { heard.push_back(event); }, std::nullopt, 30,
            [this](const std::string& source) { sources.push_back(source); });
    }
    Witness(const Witness&) = delete;
    Witness& operator=(const Witness&) = delete;
    // The witness's queue reads this object's clock and path and posts to its executor: it is
    // stopped and run dry before they go.
    ~Witness() {
        subscriber->stop();
        subscriber->waitForQueueForTesting();
    }

    // Moving the clock wakes nothing. The witness notices the new time when it is ticked or
    // handles a line.
    void advance(double seconds) {
        std::lock_guard guard(lock);
        now = addingSeconds(now, seconds);
    }
    // Runs the queue dry, then the main executor.
    void settle() {
        // The order matters: work on the queue posts events to the executor, and draining first
        // would leave those behind. The events then run on the test's thread, so `heard` needs no
        // lock.
        subscriber->waitForQueueForTesting();
        executor.drain();
    }
    // Settles until the test has heard what it waits for: the stream's lines and closes come on
    // the connection's own thread, whenever that is given the time.
    bool settlesTo(const std::function<bool()>& heardEnough, double seconds = 10) {
        // The condition settles on each poll, so events that arrive between two polls are drained
        // before the question is asked.
        return torvel::testing::waitFor(
            [&] {
                settle();
                return heardEnough();
            },
            seconds);
    }
    // Until the stream's confirmation has made the witness usable.
    bool settlesToUsable() {
        // Before the confirmation there may be no usable event at all, and back() needs one.
        return settlesTo([this] { return !usables().empty() && usables().back(); });
    }
    void tick() {
        subscriber->tick();
        settle();
    }
    std::vector<Kind> kinds() {
        std::vector<Kind> result;
        for (const Event& event : heard) result.push_back(event.kind);
        return result;
    }
    // The usability reports in the order heard. An empty list means that nothing was said about
    // it, not that the witness is unusable.
    std::vector<bool> usables() {
        std::vector<bool> result;
        for (const Event& event : heard) {
            if (event.kind == Kind::usable) result.push_back(event.usable);
        }
        return result;
    }

    std::string path;
    std::mutex lock;
    TimePoint now = timePointFromSecondsSince1970(1'760'000'000);
    // Atomic because the queue raises it while the test reads it.
    std::atomic<int> pathReads = 0;
    ManualExecutor executor;
    std::vector<Event> heard;
    std::vector<std::string> sources;
    // Created in the constructor's body, when the members its callbacks use already exist, and
    // declared last so that it goes before them.
    std::shared_ptr<HerdrWitnessSubscriber> subscriber;
};

// Sends the lines and settles once the witness has handled them all: a last line it cannot read,
// counted as it is dropped, marks their end.
void sendAndSettle(FakeDaemon& daemon, Witness& witness, const std::string& lines) {
    // Read before sending; the marker could otherwise be counted already, and the wait below would
    // never end well.
    const int dropped = witness.subscriber->droppedEnvelopeCount();
    // The marker parses as JSON, but its data is an array, so it is dropped and counted without
    // causing an event. Empty `lines` send the marker alone.
    daemon.server.broadcast(lines + R"({"event":"x","data":[1]})" "\n");
    ASSERT_TRUE(torvel::testing::waitFor([&] { return witness.subscriber->droppedEnvelopeCount() > dropped; }, 10));
    witness.settle();
}

} // namespace

TEST(HerdrWitnessSubscriber, backsOffWhileHerdrIsAbsentAndSaysSoOnce) {
    const torvel::testing::TemporaryFolder folder("torvel-witness");
    Witness witness(folder.file("absent.sock"));
    witness.subscriber->start();
    witness.settle();
    // start() makes the first attempt at once, without a tick.
    EXPECT_EQ(witness.pathReads, 1);
    int attempts = 1;
    // The wait doubles from one second and is held at 30 where doubling would give 32.
    for (const double wait : {1.0, 2.0, 4.0, 8.0, 16.0, 30.0, 30.0}) {
        // Stops a tenth of a second short, and the second advance completes the wait. A tick in
        // between must not start an attempt.
        witness.advance(wait - 0.1);
        witness.tick();
        EXPECT_EQ(witness.pathReads, attempts) << "too early, before a wait of " << wait;
        witness.advance(0.1);
        witness.tick();
        EXPECT_EQ(witness.pathReads, ++attempts) << "after a wait of " << wait;
    }
    // Eight attempts failed, yet the witness reported being unusable a single time.
    EXPECT_EQ(witness.usables(), std::vector<bool>{false});
}

TEST(HerdrWitnessSubscriber, trustsAnAcknowledgedStreamThroughShortOutagesOnly) {
    const torvel::testing::TemporaryFolder folder("torvel-witness");
    const std::string path = folder.file("herdr.sock");
    // Held by pointer so that the daemon can be taken away in the middle of the test.
    auto daemon = std::make_unique<FakeDaemon>(path);
    Witness witness(path);
    witness.subscriber->start();
    ASSERT_TRUE(torvel::testing::waitFor([&] { return daemon->server.heldCount() == 1; }, 5));
    ASSERT_TRUE(witness.settlesToUsable());
    EXPECT_EQ(witness.usables(), std::vector<bool>{true});
    EXPECT_EQ(witness.sources, std::vector<std::string>{path});
    ASSERT_GE(witness.heard.size(), 2u);
    // The roster comes before the samples drawn from it. There is one sample for two rows because
    // p2 has no session.
    EXPECT_EQ(witness.heard[0].kind, Kind::roster);
    EXPECT_EQ(witness.heard[0].rows.size(), 2u);
    EXPECT_EQ(witness.heard[1].kind, Kind::sample);
    EXPECT_EQ(witness.heard[1].sessionId, "s1");
    EXPECT_EQ(witness.heard[1].sample.status, WitnessSample::PaneStatus::working);
    EXPECT_EQ(daemon->subscribedPanes(), std::vector<std::string>{"p1"});

    // A second confirmation changes nothing; a pane status reaches its session.
    witness.heard.clear();
    // Of the four lines just one leads to an event. The repeated confirmation is ignored, p1 is
    // translated to session s1, and p9 belongs to no session. The last line marks the end; the
    // count of exactly one shows that the p9 line was not counted as dropped.
    daemon->server.broadcast(R"({"result":{"type":"subscription_started"}})" "\n"
                             R"({"event":"pane.agent_status_changed","data":{"pane_id":"p1","agent_status":"blocked"}})" "\n"
                             R"({"event":"pane.agent_status_changed","data":{"pane_id":"p9","agent_status":"idle"}})" "\n"
                             R"({"event":"x","data":[1]})" "\n");
    ASSERT_TRUE(torvel::testing::waitFor([&] { return witness.subscriber->droppedEnvelopeCount() == 1; }, 5));
    witness.settle();
    ASSERT_EQ(witness.heard.size(), 1u);
    EXPECT_EQ(witness.heard[0].sessionId, "s1");
    EXPECT_EQ(witness.heard[0].sample.status, WitnessSample::PaneStatus::blocked);

    // herdr goes: the stream's close names the daemon, and trust lasts the trust window.
    witness.heard.clear();
    daemon.reset();
    ASSERT_TRUE(witness.settlesTo([&] { return !witness.heard.empty(); }));
    // The close is reported at once, but no usable event comes with it: the witness is still
    // trusted.
    EXPECT_EQ(witness.kinds(), std::vector<Kind>{Kind::streamClosed});
    EXPECT_EQ(witness.heard[0].daemonPid, ::getpid());
    // The window runs from the close: 29.9 seconds are still inside it, and the next tenth reaches
    // 30 and ends the trust.
    witness.advance(29.9);
    witness.tick();
    EXPECT_TRUE(witness.usables().empty());
    witness.advance(0.1);
    witness.tick();
    EXPECT_EQ(witness.usables(), std::vector<bool>{false});
}

TEST(HerdrWitnessSubscriber, restatesTheRosterAfterThreeQuietReadsAndOnRequest) {
    const torvel::testing::TemporaryFolder folder("torvel-witness");
    const std::string path = folder.file("herdr.sock");
    FakeDaemon daemon(path);
    Witness witness(path);
    witness.subscriber->start();
    ASSERT_TRUE(torvel::testing::waitFor([&] { return daemon.server.heldCount() == 1; }, 5));
    ASSERT_TRUE(witness.settlesToUsable());
    witness.heard.clear();

    std::vector<Kind> reads;
    // Each step of 30 seconds brings one roster read. The daemon's rows stay the same, so the
    // first three reads only say resynced, the fourth restates the roster, and the count starts
    // again with the fifth.
    for (int read = 0; read < 5; ++read) {
        witness.advance(30);
        witness.tick();
        for (const Event& event : witness.heard) {
            // Other events are left out, since a restated roster also brings samples.
            if (event.kind == Kind::roster || event.kind == Kind::resynced) reads.push_back(event.kind);
        }
        witness.heard.clear();
    }
    EXPECT_EQ(reads, (std::vector<Kind>{Kind::resynced, Kind::resynced, Kind::resynced, Kind::roster, Kind::resynced}));

    witness.subscriber->requestRestatement();
    witness.advance(30);
    witness.tick();
    // This would have been the second quiet read after the restatement. The request turns it into
    // a full roster, with the sample for s1 behind it.
    EXPECT_EQ(witness.kinds(), (std::vector<Kind>{Kind::roster, Kind::sample}));
    EXPECT_EQ(witness.subscriber->restatementRequestsForTesting(), 1);
}

TEST(HerdrWitnessSubscriber, readsTheRosterOnChurnButNotOnReplayOrInABurst) {
    const torvel::testing::TemporaryFolder folder("torvel-witness");
    const std::string path = folder.file("herdr.sock");
    FakeDaemon daemon(path);
    Witness witness(path);
    witness.subscriber->start();
    ASSERT_TRUE(torvel::testing::waitFor([&] { return daemon.server.heldCount() == 1; }, 5));
    ASSERT_TRUE(witness.settlesToUsable());
    const std::string churn = R"({"event":"pane.created","data":{"type":"pane_created"}})" "\n";

    // Half a second after the confirmation a pane event is taken for a replay, so the count stays
    // at the one read made by start().
    witness.advance(0.5);
    sendAndSettle(daemon, witness, churn);
    EXPECT_EQ(daemon.count("agent.list"), 1u) << "a replay right after the confirmation";

    // The clock is now two seconds past the confirmation, so churn counts as news. The new rows
    // are set before the event goes out, because the event is what triggers the read.
    witness.advance(1.5);
    daemon.setRows(R"([{"pane_id":"p1","agent_session":{"kind":"id","value":"s1"},"agent_status":"working"},
                       {"pane_id":"p3","agent_session":{"kind":"id","value":"s3"},"agent_status":"done"}])");
    daemon.server.broadcast(churn);
    ASSERT_TRUE(torvel::testing::waitFor([&] { return daemon.count("agent.list") == 2; }, 5));
    // The new pane joined, so the subscription was renewed for both panes.
    ASSERT_TRUE(torvel::testing::waitFor([&] { return daemon.server.heldCount() == 2; }, 5));
    // Pane p2 had no session and was never subscribed. The new p3 comes with session s3 and joins
    // p1 in the request.
    EXPECT_EQ(daemon.subscribedPanes(), (std::vector<std::string>{"p1", "p3"}));
    sendAndSettle(daemon, witness, "");   // the renewal is confirmed

    // The clock stood still during the renewal, so this is 1.5 seconds after both the second read
    // and the new confirmation. That is long enough for the replay gap and for the debounce.
    witness.advance(1.5);
    sendAndSettle(daemon, witness, churn);
    EXPECT_EQ(daemon.count("agent.list"), 3u) << "churn on the renewed subscription, past its replay";
    witness.advance(0.1);
    sendAndSettle(daemon, witness, churn);
    EXPECT_EQ(daemon.count("agent.list"), 3u) << "within the debounce after a read";
}

TEST(HerdrWitnessSubscriber, joinsCapturedPanesAndForgetsThemAfterTheTrustWindow) {
    const torvel::testing::TemporaryFolder folder("torvel-witness");
    const std::string path = folder.file("herdr.sock");
    FakeDaemon daemon(path);
    Witness witness(path);
    witness.subscriber->noteCapturedPane("s2", "p2");   // before start: kept until a roster lists the pane
    witness.subscriber->start();
    ASSERT_TRUE(torvel::testing::waitFor([&] { return daemon.server.heldCount() == 1; }, 5));
    ASSERT_TRUE(witness.settlesToUsable());
    std::vector<std::string> sampled;
    for (const Event& event : witness.heard) {
        if (event.kind == Kind::sample) sampled.push_back(event.sessionId + "=" + std::string(rawValue(event.sample.status)));
    }
    // The early report gave p2 to s2, so the idle status of that row now reaches a session.
    EXPECT_EQ(sampled, (std::vector<std::string>{"s1=working", "s2=idle"}));
    EXPECT_EQ(daemon.subscribedPanes(), (std::vector<std::string>{"p1", "p2"}));

    // The same report again changes nothing.
    witness.heard.clear();
    witness.subscriber->noteCapturedPane("s2", "p2");
    witness.settle();
    EXPECT_TRUE(witness.heard.empty());

    // Another session reports the pane later: it takes it, and the first loses its status.
    witness.subscriber->noteCapturedPane("s4", "p2");
    witness.settle();
    // The session that loses the pane is told first, with an unknown status; then the new holder
    // gets its sample.
    ASSERT_EQ(witness.heard.size(), 2u);
    EXPECT_EQ(witness.heard[0].sessionId, "s2");
    EXPECT_EQ(witness.heard[0].sample.status, WitnessSample::PaneStatus::unknown);
    EXPECT_EQ(witness.heard[1].sessionId, "s4");

    // Not reported again within 30 s: dropped at the next rebuild.
    witness.heard.clear();
    // The clock has not moved since s4 reported, so its report is exactly 30 seconds old, which is
    // enough to expire.
    witness.advance(30);
    witness.tick();
    std::vector<std::string> lost;
    // The tick can bring other events too, so just the samples with an unknown status are picked
    // out. Session s1 is named by the roster itself and is not among them.
    for (const Event& event : witness.heard) {
        if (event.kind == Kind::sample && event.sample.status == WitnessSample::PaneStatus::unknown) lost.push_back(event.sessionId);
    }
    EXPECT_EQ(lost, std::vector<std::string>{"s4"});
}

TEST(HerdrWitnessSubscriber, stopsForGoodWithoutReportingItsOwnClose) {
    const torvel::testing::TemporaryFolder folder("torvel-witness");
    const std::string path = folder.file("herdr.sock");
    FakeDaemon daemon(path);
    Witness witness(path);
    witness.subscriber->start();
    ASSERT_TRUE(torvel::testing::waitFor([&] { return daemon.server.heldCount() == 1; }, 5));
    ASSERT_TRUE(witness.settlesToUsable());
    witness.heard.clear();
    witness.subscriber->stop();
    witness.settle();
    // A stop of its own withdraws usability at once, without the trust window and without a
    // streamClosed event.
    EXPECT_EQ(witness.kinds(), std::vector<Kind>{Kind::usable});
    EXPECT_EQ(witness.usables(), std::vector<bool>{false});
    witness.heard.clear();
    // Starting again after a stop has no effect: a minute later there is still no event, and the
    // daemon has seen no second list request.
    witness.subscriber->start();
    witness.advance(60);
    witness.tick();
    EXPECT_TRUE(witness.heard.empty());
    EXPECT_EQ(daemon.count("agent.list"), 1u);
}

TEST(HerdrWitnessSubscriber, buildsItsRequestAndClassifiesEveryLine) {
    const JSON request = HerdrWitnessSubscriber::subscribeRequest({"p9", "p1"});
    EXPECT_EQ(request["method"], "events.subscribe");
    // The id has the length of a UUID in text form. It is new for each request, as the comparison
    // of two requests further down shows.
    EXPECT_EQ(request["id"].get<std::string>().size(), 36u);
    const JSON expected = JSON::parse(R"([{"type":"pane.agent_status_changed","pane_id":"p9"},
        {"type":"pane.agent_status_changed","pane_id":"p1"},{"type":"pane.created"},{"type":"pane.closed"},
        {"type":"pane.agent_detected"},{"type":"tab.renamed"}])");
    // Arrays compare in order, so the panes must stand as they were given, p9 before p1, followed
    // by the four global subscriptions. Without panes those four remain.
    EXPECT_EQ(request["params"]["subscriptions"], expected);
    EXPECT_EQ(HerdrWitnessSubscriber::subscribeRequest({})["params"]["subscriptions"].size(), 4u);
    EXPECT_NE(HerdrWitnessSubscriber::subscribeRequest({})["id"], HerdrWitnessSubscriber::subscribeRequest({})["id"]);

    using C = HerdrWitnessSubscriber::Classification::Kind;
    struct Case {
        const char* line;
        C kind;
        std::string detail;
    };
    // A result of type subscription_started is a confirmation whatever its id; another result does
    // not hide an event in the same line. A pane status goes by the event name and needs a pane
    // and a status, but a status word it does not know becomes unknown instead of being refused.
    // Other events go by the type inside data. A tab may be renamed to an empty label, while an
    // empty tab id or a label that is no string makes the line an ordinary global event.
    const std::vector<Case> cases = {
        {R"({"id":"other","result":{"type":"subscription_started"}})", C::acknowledgement, ""},
        {R"({"error":{"code":"bad"}})", C::unrecognised, ""},
        {R"({"result":{"type":"x"},"event":"e","data":{"type":"pane_closed"}})", C::churn, ""},
        {R"({"event":"pane.agent_status_changed","data":{"pane_id":"p1","agent_status":"done"}})", C::paneStatus, "p1=done"},
        {R"({"event":"pane.agent_status_changed","data":{"pane_id":"p1","agent_status":"dreaming"}})", C::paneStatus,
         "p1=unknown"},
        {R"({"event":"pane.agent_status_changed","data":{"pane_id":"","agent_status":"idle"}})", C::unrecognised, ""},
        {R"({"event":"pane.agent_status_changed","data":{"pane_id":"p1"}})", C::unrecognised, ""},
        {R"({"event":"whatever","data":{"type":"pane_created"}})", C::churn, ""},
        {R"({"event":"tab.renamed","data":{"type":"tab_renamed","tab_id":"t1","label":""}})", C::tabRenamed, "t1="},
        {R"({"event":"tab.renamed","data":{"type":"tab_renamed","tab_id":"","label":"x"}})", C::otherGlobal, ""},
        {R"({"event":"tab.renamed","data":{"type":"tab_renamed","tab_id":"t1","label":3}})", C::otherGlobal, ""},
        {R"({"event":"x","data":{"type":"workspace_created"}})", C::otherGlobal, ""},
        {R"({"event":"x","data":{}})", C::unrecognised, ""},
        {R"({"event":"x"})", C::unrecognised, ""},
        {R"({"event":"x","data":[1]})", C::unrecognised, ""},
    };
    for (const Case& testCase : cases) {
        const auto classification = HerdrWitnessSubscriber::classify(JSON::parse(testCase.line));
        EXPECT_EQ(classification.kind, testCase.kind) << testCase.line;
        // The detail is compared for the two kinds that carry one; for the others the kind alone
        // is checked.
        if (testCase.kind == C::paneStatus) {
            EXPECT_EQ(classification.paneID + "=" + std::string(rawValue(classification.status)), testCase.detail);
        }
        if (testCase.kind == C::tabRenamed) {
            EXPECT_EQ(classification.tabID + "=" + classification.label, testCase.detail);
        }
    }
}
