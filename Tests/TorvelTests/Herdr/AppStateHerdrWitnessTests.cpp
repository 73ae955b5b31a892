/*
 * Checks how the store turns herdr's witness events into card statuses, pane joins, names and
 * labels. Small builders make roster, sample and usable events, which tests hand straight to
 * applyWitnessEvent and then read back through the store, with no socket involved. The closing
 * test takes the whole path instead: a local socket server answers a real subscriber, whose work
 * passes through its own queue and a manual executor before it shows in the store. The fixture
 * installs the rosters before anything starts, and on the way out stops the witness, waits for the
 * pool and the queues, and drains the executor last. Codex processes are played by closures over a
 * plain list, so joins by process need no real ones.
 */
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Organization/PanelOrganization.h"
#include "Torvel/Store/AppState.h"
#include "Torvel/Organization/PanelProjectRuntime.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/ManualExecutor.h"
#include "TorvelTests/Store/AppStateTestStore.h"

#include "Support/EventLoop.h"
#include "Support/HerdrLineServer.h"
#include "Support/TemporaryFolder.h"
#include "Support/WaitFor.h"
#include "Torvel/Store/Asks/QuestionBarNames.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace torvel {
namespace {

using testing::AppStateTestStore;
using testing::HerdrLineServer;
using Event = HerdrWitnessSubscriber::Event;
using Status = WitnessSample::PaneStatus;

// Without a session the row names a pane but no card, so a join has to come from elsewhere, as the
// Codex panes further down show.
HerdrWitnessAgent row(std::string pane, std::optional<std::string> session = std::nullopt) {
    HerdrWitnessAgent made;
    made.paneID = std::move(pane);
    made.sessionID = std::move(session);
    return made;
}

Event rosterOf(std::vector<HerdrWitnessAgent> rows) {
    Event event;
    event.kind = Event::Kind::roster;
    event.rows = std::move(rows);
    return event;
}

// The sample's last flag is fixed at false; a test that needs it set has to build its own event.
Event sampleFor(const std::string& session, Status status, bool standIn = false) {
    Event event;
    event.kind = Event::Kind::sample;
    event.sessionId = session;
    event.sample = WitnessSample{status, standIn, false};
    return event;
}

Event usableIs(bool usable) {
    Event event;
    event.kind = Event::Kind::usable;
    event.usable = usable;
    return event;
}

// The tests treat a card with these three settings as one whose pane herdr cannot see: a working
// or blocked sample for it is stored as "unknown".
void daemonCodex(SessionSnapshot& card) {
    card.source = "codex";
    card.codexTerminalHook = true;
    card.codexDaemonHosted = true;
}

// A store with herdr installed but no herdr to reach, and witnesses made on the test's own queue.
class AppStateHerdrWitness : public ::testing::Test {
protected:
    void SetUp() override {
        // Starting a witness depends on this step. A store whose rosters were not installed makes
        // no subscriber, which the first test checks with a second, bare store.
        store.herdrWitness().installHerdrRosters();
        // The replacement factory counts what it makes and routes delivery through the fixture's
        // executor, so results reach the store when a test drains it. It captures the fixture, so
        // no subscriber may be made after the fixture is gone.
        store.herdrWitness().makeSubscriber = [this](HerdrWitnessSubscriber::SocketPathProvider socketPath,
                                            HerdrWitness::EventSink onEvent, HerdrWitness::RosterSourceSink onSource) {
            ++made;
            auto subscriber = HerdrWitnessSubscriber::make(std::move(socketPath), [] { return WallClock::now(); },
                                                           StatusConstants::standard(), executor, std::move(onEvent),
                                                           std::nullopt, HerdrWitness::resyncInterval, std::move(onSource));
            // Held weakly, so this list never keeps a witness alive after the store has let it go,
            // yet teardown can still find one that is busy.
            subscribers.push_back(subscriber);
            return subscriber;
        };
    }
    void TearDown() override {
        store.herdrWitness().stopWitnessSubscriber();
        // Start and stop run on the pool, then on each witness's own queue, and post to the
        // executor, which must outlive them: a witness the store let go may still be at work.
        QThreadPool::globalInstance()->waitForDone();
        // A failed lock means the witness is already destroyed and has no queue left to wait for.
        // The pool is waited for first, because its jobs can still put work on these queues.
        for (const std::weak_ptr<HerdrWitnessSubscriber>& each : subscribers) {
            if (const auto subscriber = each.lock()) subscriber->waitForQueueForTesting();
        }
        // Drained last, since both waits above may have let more work be posted here.
        executor.drain();
    }

    SessionSnapshot& claudeCard(const std::string& id) {
        SessionSnapshot& card = fixture.addCard(id);
        card.source = "claude";
        return card;
    }
    // Reads through at(), which throws for an unknown id, so a missing card fails the test instead
    // of passing as a card with no status.
    std::optional<std::string> witnessStatus(const std::string& id) { return store.sessionMap().at(id).witnessStatus; }

    // Declared first because the store reference below is bound to it. Members are destroyed in
    // reverse order, so the executor goes before the store does, and teardown has to leave nothing
    // that could still post to it.
    AppStateTestStore fixture;
    AppState& store = fixture.appState();
    ManualExecutor executor;
    int made = 0;
    std::vector<std::weak_ptr<HerdrWitnessSubscriber>> subscribers;
};

TEST_F(AppStateHerdrWitness, startsOneSubscriberAtATimeAndNoneWithoutHerdrInstalled) {
    store.herdrWitness().stopWitnessSubscriber();   // none yet: nothing happens
    store.herdrWitness().startWitnessSubscriber();
    // A second start while a witness exists must not call the factory, so the count stays at 1.
    // After a stop the next start makes a fresh one, and the count reaches 2.
    store.herdrWitness().startWitnessSubscriber();
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(store.herdrWitness().witnessSubscriber());
    store.herdrWitness().stopWitnessSubscriber();
    EXPECT_FALSE(store.herdrWitness().witnessSubscriber());
    store.herdrWitness().startWitnessSubscriber();
    EXPECT_EQ(made, 2);

    // This store never had its rosters installed, so its start leaves the subscriber empty.
    AppStateTestStore bare;
    bare.store->herdrWitness().startWitnessSubscriber();
    EXPECT_FALSE(bare.store->herdrWitness().witnessSubscriber());
}

TEST_F(AppStateHerdrWitness, keepsTheRosterByPaneAndReassignsNothingForTheSameRoster) {
    int rosterChanges = 0;
    // Serves as the connection's context object. Being declared after the counter, it is destroyed
    // first, which disconnects the lambda before the int it writes to goes away.
    const QObject counting;
    QObject::connect(&store, &AppState::herdrRosterChanged, &counting, [&] { ++rosterChanges; });
    // Loading the tabs sets loadedAt; otherwise the check that the roster event cleared it would
    // prove nothing.
    store.herdrWitness().herdrRosters->tabRoster.ingest({HerdrTab{"t1", "zsh", 1}});
    // Pane p1 appears twice. The roster list keeps all three rows in order, while the map by pane
    // ends with two entries, p1 holding the later session "c" and not "a".
    const std::vector<HerdrWitnessAgent> rows{row("p1", "a"), row("p2", "b"), row("p1", "c")};
    store.herdrWitness().applyWitnessEvent(rosterOf(rows), std::string("/run/herdr.sock"));
    EXPECT_EQ(store.herdrWitness().herdrRoster(), rows);
    ASSERT_EQ(store.herdrWitness().herdrRosterByPane().size(), 2u);
    EXPECT_EQ(store.herdrWitness().herdrRosterByPane().at("p1").sessionID, std::optional<std::string>("c"));
    EXPECT_EQ(store.herdrWitness().herdrRosterSocketPath(), std::optional<std::string>("/run/herdr.sock"));
    EXPECT_FALSE(store.herdrWitness().herdrRosters->tabRoster.loadedAt) << "the tab cache is invalidated";

    // Loaded again so that a second clearing can be seen. The same rows must raise no second
    // change signal, yet the tab cache is still dropped, since tabs can change while the agents do
    // not.
    store.herdrWitness().herdrRosters->tabRoster.ingest({HerdrTab{"t1", "zsh", 1}});
    store.herdrWitness().applyWitnessEvent(rosterOf(rows), std::string("/run/herdr.sock"));
    EXPECT_EQ(rosterChanges, 1);
    EXPECT_FALSE(store.herdrWitness().herdrRosters->tabRoster.loadedAt) << "and again for an unchanged roster";
    EXPECT_FALSE(store.herdrWitness().herdrRosters->workspaceRoster.loadedAt);
}

TEST_F(AppStateHerdrWitness, feedsSamplesToTheCardsThatCarryThemAndHidesWhatHerdrCannotSee) {
    claudeCard("term");
    daemonCodex(fixture.addCard("daemon"));
    struct Case {
        std::string session;
        Status status;
        std::optional<std::string> shown;
    };
    // The samples run in order against the same two cards, so "term" goes from working to blocked
    // and must follow, while "daemon" reads "unknown" after both.
    const std::vector<Case> cases{
        {"term", Status::working, "working"},
        {"term", Status::blocked, "blocked"},
        {"daemon", Status::working, "unknown"},
        {"daemon", Status::blocked, "unknown"},
    };
    for (const Case& c : cases) {
        store.herdrWitness().applyWitnessEvent(sampleFor(c.session, c.status), std::nullopt);
        EXPECT_EQ(witnessStatus(c.session), c.shown) << c.session << " " << rawValue(c.status);
    }
    // A sample nobody carries is dropped.
    store.herdrWitness().applyWitnessEvent(sampleFor("nobody", Status::idle), std::nullopt);
    // Looks the id up with contains, to prove that the dropped sample did not create a card
    // either.
    EXPECT_FALSE(store.sessionMap().contains("nobody"));
}

TEST_F(AppStateHerdrWitness, anUnusableWitnessWithdrawsItsEvidenceEveryTimeButIsAnnouncedOnce) {
    claudeCard("a");
    claudeCard("b");
    int usableChanges = 0;
    const QObject counting;
    QObject::connect(&store, &AppState::herdrWitnessUsableChanged, &counting, [&] { ++usableChanges; });
    // The first usable value counts as a change. The sequence true, false, false therefore gives
    // 1, 2 and still 2 signals, which is the total checked at the end.
    store.herdrWitness().applyWitnessEvent(usableIs(true), std::nullopt);
    store.herdrWitness().applyWitnessEvent(sampleFor("a", Status::working), std::nullopt);
    ASSERT_EQ(witnessStatus("a"), std::optional<std::string>("working"));
    store.herdrWitness().applyWitnessEvent(usableIs(false), std::nullopt);
    EXPECT_EQ(store.herdrWitness().herdrWitnessUsable(), std::optional<bool>(false));
    EXPECT_FALSE(witnessStatus("a"));
    EXPECT_FALSE(witnessStatus("b"));

    // A sample sent after the witness became unusable must not survive the next unusable event.
    // The clearing has to run even when the usable value stays the same and no signal is sent.
    store.herdrWitness().applyWitnessEvent(sampleFor("b", Status::idle), std::nullopt);
    store.herdrWitness().applyWitnessEvent(usableIs(false), std::nullopt);
    EXPECT_FALSE(witnessStatus("b"));
    EXPECT_EQ(usableChanges, 2);
}

TEST_F(AppStateHerdrWitness, retiresReadingsOfCardsHerdrCannotSee) {
    SessionSnapshot& daemon = fixture.addCard("daemon");
    daemonCodex(daemon);
    // Written straight onto the card, because a sample event would already have been turned into
    // "unknown" and left nothing to retire.
    daemon.witnessStatus = "working";
    SessionSnapshot& standIn = fixture.addCard("standin");
    daemonCodex(standIn);
    standIn.witnessStatus = "idle";
    standIn.witnessIsStandIn = true;
    claudeCard("term").witnessStatus = "working";
    store.herdrWitness().retireDaemonHostedPaneReadings();
    EXPECT_EQ(witnessStatus("daemon"), std::optional<std::string>("unknown"));
    EXPECT_EQ(witnessStatus("standin"), std::optional<std::string>("idle"));
    EXPECT_EQ(witnessStatus("term"), std::optional<std::string>("working"));
}

TEST_F(AppStateHerdrWitness, drawsPaneNamesAccountsAndWorkspaceLabelsFromTheJoinedRows) {
    claudeCard("a");
    daemonCodex(fixture.addCard("d"));
    // The label takes two steps to reach a card: the agent row gives workspace w1 for session "a",
    // and this census gives w1 the label "api".
    HerdrWorkspaceCensus census;
    census.rows = {HerdrWorkspace{"w1", "api", std::nullopt}};
    census.isComplete = true;
    store.herdrWitness().herdrRosters->workspaceRoster.ingest(census);
    HerdrWitnessAgent joined = row("p1", "a");
    joined.paneName = "build";
    joined.tokensLimit = "me@example.com";
    joined.workspaceID = "w1";
    // This row's session has no card, so its pane name must not turn up in any of the maps keyed
    // by session.
    HerdrWitnessAgent stray = row("p7", "elsewhere");
    stray.paneName = "other";
    store.herdrWitness().applyWitnessEvent(rosterOf({joined, stray}), std::nullopt);
    EXPECT_EQ(store.questionBarNames().sessionPaneNames(), (std::map<std::string, std::string>{{"a", "build"}}));
    EXPECT_EQ(store.herdrWitness().sessionHerdrAccounts(), (std::map<std::string, std::string>{{"a", "me@example.com"}}));
    EXPECT_EQ(store.herdrWitness().sessionWorkspaceLabels(), (std::map<std::string, std::string>{{"a", "api"}}));
    EXPECT_FALSE(store.herdrWitness().isDeadPerIsland("a"));
    // A session id with no card behind it counts as dead, even though the roster has a row for it.
    EXPECT_TRUE(store.herdrWitness().isDeadPerIsland("elsewhere"));

    const DaemonCodexJumpContext context = store.herdrWitness().daemonCodexJumpContext();
    ASSERT_EQ(context.cards.size(), 1u);
    EXPECT_EQ(context.cards[0].key, "d");
    // Pane p1 is unavailable to the daemon-hosted card because card "a" has joined it. Pane p7
    // stays out of the set, as no card claims its row.
    EXPECT_EQ(context.unavailable, (std::set<std::string>{"p1"}));
}

TEST_F(AppStateHerdrWitness, theHeartbeatHandsTheCapturedSocketsToTheBox) {
    claudeCard("a").capturedEnvironment = {{"HERDR_SOCKET_PATH", "/run/a.sock"}, {"HERDR_PANE_ID", "p1"}};
    // This card knows its pane but no socket, so it adds nothing to the box: two cards, one
    // environment.
    claudeCard("b").capturedEnvironment = {{"HERDR_PANE_ID", "p2"}};
    store.herdrWitness().refreshWitnessJoins();
    const std::vector<WitnessSocketPathBox::Environment> environments = store.herdrWitness().witnessSocketPaths().environments();
    ASSERT_EQ(environments.size(), 1u);
    EXPECT_EQ(environments[0].at("HERDR_SOCKET_PATH"), "/run/a.sock");
    // No such socket: the label fetches count a failure each and wait.
    EXPECT_EQ(store.herdrWitness().herdrRosters->workspaceFetch.backoff, 5);
    EXPECT_EQ(store.herdrWitness().herdrRosters->tabFetch.backoff, 5);
    // The failed fetch still settles the workspace question, so a herdr that cannot be reached
    // does not leave the runtime waiting for labels.
    EXPECT_TRUE(store.panelOrganization().panelProjectRuntime().workspaceSettled);
}

// Codex processes the test plays, each with its folder and herdr environment; counts the walks.
struct FakeCodexProcesses {
    struct Process {
        std::int32_t pid;
        std::vector<std::string> arguments;
        std::string cwd;
        std::map<std::string, std::string> environment;
    };
    std::vector<Process> running;
    // Goes up once per listing of candidates, not per process read, so zero means that no search
    // was begun at all.
    int walks = 0;

    // Returns null for a pid not in the list. The pointer leads into the vector and is good only
    // until the list changes.
    const Process* find(std::int32_t pid) const {
        for (const Process& process : running)
            if (process.pid == pid) return &process;
        return nullptr;
    }
    // The closures keep this object's address and read the list when called, so later changes to
    // it are seen. The object must stay where it is for as long as they may be called.
    CodexPaneProcessReader::Facts facts() {
        CodexPaneProcessReader::Facts facts;
        facts.candidatePIDs = [this] {
            ++walks;
            std::vector<std::int32_t> pids;
            for (const Process& process : running) pids.push_back(process.pid);
            return pids;
        };
        // The path and time are constants, so reading the same pid twice gives an equal identity.
        // An unlisted pid yields nothing, like a process that has exited.
        facts.readIdentity = [this](std::int32_t pid) -> std::optional<CodexPaneProcessReader::Identity> {
            const Process* process = find(pid);
            if (!process) return std::nullopt;
            return CodexPaneProcessReader::Identity{"/usr/local/bin/codex", process->arguments, timePointFromSecondsSince1970(100)};
        };
        facts.readCwd = [this](std::int32_t pid) -> std::optional<std::string> {
            const Process* process = find(pid);
            return process ? std::optional(process->cwd) : std::nullopt;
        };
        facts.readHerdrEnvironment = [this](std::int32_t pid) -> std::optional<std::map<std::string, std::string>> {
            const Process* process = find(pid);
            return process ? std::optional(process->environment) : std::nullopt;
        };
        return facts;
    }
};

// Carries no session id, so such a pane can be tied to a card only by other evidence, such as its
// folder or the process running in it.
HerdrWitnessAgent codexPane(const std::string& pane) {
    HerdrWitnessAgent made = row(pane);
    made.agent = "codex";
    made.cwd = "/work/app";
    return made;
}

TEST_F(AppStateHerdrWitness, aDaemonHostedCodexCardTakesThePaneItsProcessRunsIn) {
    const std::string thread = "0193b6a4-2c1e-7d3f-8a4b-5c6d7e8f9a0b";
    const std::string socket = "/run/herdr.sock";
    SessionSnapshot& card = fixture.addCard("d");
    daemonCodex(card);
    card.cwd = "/work/app";
    // The same id stands in the process arguments below, which links process 42 to this card. The
    // process environment then names pane p2 and the socket, and that socket must match the one
    // the roster came from.
    card.providerSessionId = thread;
    FakeCodexProcesses processes;
    processes.running = {{42, {"codex", "resume", thread}, "/work/app",
                          {{"HERDR_ENV", "1"}, {"HERDR_PANE_ID", "p2"}, {"HERDR_SOCKET_PATH", socket}}}};
    store.herdrWitness().codexPaneProcesses = processes.facts();
    // Two Codex panes in the card's folder: only the process tells them apart.
    const std::vector<HerdrWitnessAgent> panes{codexPane("p1"), codexPane("p2")};

    store.herdrWitness().applyWitnessEvent(rosterOf(panes), socket);
    const HerdrWitness::RosterRows joined = store.herdrWitness().rosterRowsBySession();
    ASSERT_TRUE(joined.contains("d"));
    EXPECT_EQ(joined.at("d").paneID, "p2");
    EXPECT_GT(processes.walks, 0);

    // Reset so that the zero checked below covers just the event without a socket, not the walks
    // already made for the successful join.
    processes.walks = 0;
    store.herdrWitness().applyWitnessEvent(rosterOf(panes), std::nullopt);
    EXPECT_FALSE(store.herdrWitness().rosterRowsBySession().contains("d")) << "without the roster's socket no process proves a pane";
    EXPECT_EQ(processes.walks, 0);

    // With no daemon-hosted Codex card waiting for a pane, the processes are never read.
    store.herdrWitness().applyWitnessEvent(rosterOf(panes), socket);
    // The event above brought back the socket and the join, so the walks it caused are cleared
    // before the card is archived.
    processes.walks = 0;
    store.sessions().at("d").archived = true;
    store.herdrWitness().applyWitnessEvent(rosterOf(panes), socket);
    // Joins are worked out again on this path as well as on a roster event, so both are run before
    // checking that neither searched the processes.
    store.herdrWitness().refreshWitnessJoins();
    EXPECT_TRUE(store.herdrWitness().rosterRowsBySession().empty());
    EXPECT_EQ(processes.walks, 0);
}

TEST_F(AppStateHerdrWitness, theCardTitleShowsTheLabelOfItsHerdrTab) {
    SessionSnapshot& card = claudeCard("a");
    card.sessionTitle = "Refactor the parser";
    card.cwd = "/work/app";
    // Loaded before the roster event, which marks the tabs as out of date. The label must still be
    // found after that, so a stale tab list keeps serving its labels until a new one arrives.
    store.herdrWitness().herdrRosters->tabRoster.ingest({HerdrTab{"t1", "api server", 1}});
    HerdrWitnessAgent pane = row("p1", "a");
    pane.tabID = "t1";
    // A competing name that should never win here: the tab's label comes before it, and once the
    // tab is gone so does the session's own title.
    pane.terminalTitleStripped = "vim main.c";
    store.herdrWitness().applyWitnessEvent(rosterOf({pane}), std::nullopt);
    EXPECT_EQ(store.sessionMap().at("a").herdrTabLabel, "api server");
    EXPECT_EQ(store.questionBarNames().questionBarName("a"), "api server") << "the tab's label outranks the session's own title";

    // A tab renamed in herdr shows at once.
    Event renamed;
    // The rename carries just the tab id and the new label. No new roster follows, so the card's
    // name has to be found again through the tab id of the row already held.
    renamed.kind = Event::Kind::tabRenamed;
    renamed.tabID = "t1";
    renamed.label = "deploy";
    store.herdrWitness().applyWitnessEvent(renamed, std::nullopt);
    EXPECT_EQ(store.questionBarNames().questionBarName("a"), "deploy");

    // Taking the pane out of its tab removes the label from the running, although tab t1 itself
    // still has one.
    pane.tabID.reset();
    store.herdrWitness().applyWitnessEvent(rosterOf({pane}), std::nullopt);
    EXPECT_EQ(store.questionBarNames().questionBarName("a"), "Refactor the parser") << "out of the tab, the session's title is next";
    pane.paneName = "build";
    store.herdrWitness().applyWitnessEvent(rosterOf({pane}), std::nullopt);
    EXPECT_EQ(store.questionBarNames().questionBarName("a"), "build") << "a pane named by hand outranks both";
}

// A herdr daemon on a socket in the test's folder: its agent list, tabs and workspaces, and a
// subscription held open for the events the test sends.
class FakeHerdrDaemon {
public:
    // Picks the reply by the request's method. The ids agree across replies: session s1 sits in
    // pane p1, tab t1 and workspace w1, so the joins can be followed end to end. A request without
    // a method reads as an empty one and gets the unknown_method error. The subscription reply
    // ends with a hold, which keeps that connection open for later broadcasts.
    explicit FakeHerdrDaemon(const std::string& path)
        : server(path, [](const std::string& line) {
              const std::string method = JSON::parse(line).value("method", "");
              if (method == "agent.list")
                  return HerdrLineServer::Script{HerdrLineServer::line(
                      R"({"result":{"type":"agent_list","agents":[{"pane_id":"p1","agent_session":{"kind":"id","value":"s1"},)"
                      R"("agent_status":"working","name":"build","workspace_id":"w1","tab_id":"t1"}]}})")};
              if (method == "tab.list")
                  return HerdrLineServer::Script{HerdrLineServer::line(
                      R"({"result":{"type":"tab_list","tabs":[{"tab_id":"t1","label":"zsh","pane_count":1}]}})")};
              if (method == "workspace.list")
                  return HerdrLineServer::Script{HerdrLineServer::line(
                      R"({"result":{"type":"workspace_list","workspaces":[{"workspace_id":"w1","label":"api"}]}})")};
              if (method == "events.subscribe")
                  return HerdrLineServer::Script{HerdrLineServer::line(R"({"result":{"type":"subscription_started"}})"),
                                                 HerdrLineServer::hold()};
              return HerdrLineServer::Script{HerdrLineServer::line(R"({"error":{"code":"unknown_method"}})")};
          }) {}

    // Public because the test checks that it listens, counts the held connections and broadcasts
    // through it.
    HerdrLineServer server;
};

TEST_F(AppStateHerdrWitness, aHerdrDaemonsRosterStatusesAndTabLabelsReachTheStore) {
    const testing::TemporaryFolder folder("torvel-herdr-store");
    const std::string socket = folder.file("herdr.sock");
    FakeHerdrDaemon daemon(socket);
    ASSERT_TRUE(daemon.server.isListening());
    // The session id matches the one in the agent list, and this environment is the one place
    // where the test gives the store the daemon's socket path.
    claudeCard("s1").capturedEnvironment = {{"HERDR_SOCKET_PATH", socket}};

    store.herdrWitness().startWitnessSubscriber();
    // The queue is waited for before the draining, because work on it posts to the executor; the
    // other way round, fresh results would sit until the next round. The subscriber may be absent,
    // hence the check.
    const auto settle = [&] {
        if (const auto& subscriber = store.herdrWitness().witnessSubscriber()) subscriber->waitForQueueForTesting();
        executor.drain();
    };
    // Events are sent only to a subscription that is already open, so the test waits for the held
    // connection before going on.
    ASSERT_TRUE(testing::waitFor([&] { return daemon.server.heldCount() == 1; }, 5));
    // Status, workspace label, tab label and usability arrive by separate replies in no fixed
    // order, so the loop goes on until all four are there.
    ASSERT_TRUE(testing::runEventLoopUntil([&] {
        settle();
        // The roster came while the first tab list was on its way, so that list counts as stale.
        // The subscription's confirmation, read on the connection's own thread, makes the witness
        // usable, whenever that thread is given the time.
        return witnessStatus("s1") && !store.herdrWitness().sessionWorkspaceLabels().empty() &&
               store.herdrWitness().herdrRosters->tabRoster.label("t1") &&
               store.herdrWitness().herdrWitnessUsable() == std::optional<bool>(true);
    }));
    EXPECT_EQ(store.herdrWitness().herdrWitnessUsable(), std::optional<bool>(true));
    EXPECT_EQ(store.herdrWitness().herdrRosterSocketPath(), std::optional<std::string>(socket));
    ASSERT_EQ(store.herdrWitness().herdrRoster().size(), 1u);
    EXPECT_EQ(witnessStatus("s1"), std::optional<std::string>("working"));
    EXPECT_EQ(store.questionBarNames().sessionPaneNames(), (std::map<std::string, std::string>{{"s1", "build"}}));
    EXPECT_EQ(store.herdrWitness().sessionWorkspaceLabels(), (std::map<std::string, std::string>{{"s1", "api"}}));
    EXPECT_EQ(store.herdrWitness().herdrRosters->tabRoster.label("t1"), std::optional<std::string>("zsh"));

    // Two events go out in one broadcast, each ended by its own newline, so the reader has to
    // split them. One changes a card's status, the other a tab's label, and the wait below needs
    // both.
    daemon.server.broadcast(R"({"event":"pane.agent_status_changed","data":{"pane_id":"p1","agent_status":"blocked"}})" "\n"
                            R"({"event":"tab.renamed","data":{"type":"tab_renamed","tab_id":"t1","label":"Deploy"}})" "\n");
    ASSERT_TRUE(testing::runEventLoopUntil([&] {
        settle();
        return witnessStatus("s1") == std::optional<std::string>("blocked") &&
               store.herdrWitness().herdrRosters->tabRoster.label("t1") == std::optional<std::string>("Deploy");
    }));

    // Stopping keeps what the witness last said.
    store.herdrWitness().stopWitnessSubscriber();
    EXPECT_FALSE(store.herdrWitness().witnessSubscriber());
    // The subscriber is gone, but its one roster row must still be there.
    EXPECT_EQ(store.herdrWitness().herdrRoster().size(), 1u);
}

} // namespace
} // namespace torvel
