/*
 * Drives the herdr jump from end to end: a real client and socket transport talk to a scripted
 * daemon, which records what it was asked. A jump looks for the session id in the roster first,
 * then weighs the pane named by the environment, and sends a focus request only if the pane
 * passes. Codex sessions hosted by a daemon take a route of their own, where a title or a process
 * must prove the pane. The tests check both the outcome and the recorded requests, so a refused
 * jump that still moved the focus would be caught.
 */
#include "TorvelCore/Jump/HerdrStrategy.h"

#include "TorvelCore/Jump/HerdrSocketTransport.h"

#include "Support/HerdrLineServer.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace torvel;
using torvel::testing::HerdrLineServer;

namespace {

// A herdr daemon that answers "ping", "agent.list" with `agents` and "agent.focus" with
// `focusReply`, and keeps every request's method and params.
class FakeHerdr {
public:
    // The handler captures `this` and reads the reply strings on each request. A test can
    // therefore change `focusReply` or `pong` after construction, as long as it does so before it
    // sends anything.
    explicit FakeHerdr(std::string agents)
        : agentRows(std::move(agents)),
          server(folder.file("herdr.sock"), [this](const std::string& line) { return answer(line); }) {}

    // Each call builds a new transport to the same server. The result of `make` is used unchecked,
    // so the temporary folder's path must be short enough for a socket address.
    HerdrClient client() const { return HerdrClient(std::make_shared<HerdrSocketTransport>(*HerdrSocketTransport::make(server.path(), {}, 2))); }

    std::vector<std::string> methods() {
        std::vector<std::string> names;
        for (const std::string& line : server.requests()) names.push_back(JSON::parse(line).value("method", ""));
        return names;
    }
    // Lists the target panes in the order of the requests. Focus requests that were answered with
    // an error count too.
    std::vector<std::string> focused() {
        std::vector<std::string> panes;
        for (const std::string& line : server.requests()) {
            const JSON request = JSON::parse(line);
            if (request.value("method", "") == "agent.focus") panes.push_back(request["params"].value("target", ""));
        }
        return panes;
    }

    std::string focusReply = R"({"result":{"type":"ok"}})";
    std::string pong = R"({"result":{"type":"pong","version":"0.9","protocol":17}})";

private:
    // Whatever is neither "ping" nor "agent.list" gets the focus reply, so a test that cares which
    // method was sent must look at `methods` or `focused`.
    HerdrLineServer::Script answer(const std::string& line) {
        const std::string method = JSON::parse(line).value("method", "");
        if (method == "ping") return {HerdrLineServer::line(pong)};
        if (method == "agent.list") {
            // Parsing and dumping puts the rows on one line. The raw text contains line feeds, and
            // the first of them would end the reply early.
            return {HerdrLineServer::line(R"({"result":{"type":"agent_list","agents":)" + JSON::parse(agentRows).dump() + "}}")};
        }
        return {HerdrLineServer::line(focusReply)};
    }

    // Members are built in this order and destroyed in reverse. The folder must exist before the
    // server listens in it, and the server must go first so that its handler does not read strings
    // that are already gone.
    torvel::testing::TemporaryFolder folder{"torvel-herdr-jump"};
    std::string agentRows;
    HerdrLineServer server;
};

// Only p1 and p2 can be joined to a session by id. p3 and p5 carry no session and are judged by
// folder and title, while p4 names its session by a path instead of an id.
const std::string rows = R"([
    {"pane_id":"p1","agent_session":{"kind":"id","value":"s1"},"agent":"claude","cwd":"/work/app"},
    {"pane_id":"p2","agent_session":{"kind":"id","value":"s9"},"agent":"claude","cwd":"/work/other"},
    {"pane_id":"p3","cwd":"/work/other","terminal_title_stripped":"Other task | other","agent":"claude"},
    {"pane_id":"p4","agent_session":{"kind":"path","value":"/x.jsonl"},"agent":"claude"},
    {"pane_id":"p5","cwd":"/work/app","terminal_title_stripped":"Fix login | app","agent":"codex"}
])";

const HerdrStrategy::Environment hinted(const std::string& pane) { return {{"HERDR_PANE_ID", pane}}; }

} // namespace

TEST(HerdrStrategy, jumpsByIdWithOneRequestWhileTheCachedRosterHoldsTheSession) {
    FakeHerdr herdr(rows);
    // The cache's clock reads this variable by reference, so the test moves time by assigning to
    // it and does not need to sleep.
    TimePoint now = timePointFromSecondsSince1970(1'760'000'000);
    HerdrRosterCache cache(2, TorvelClock([&] { return now; }));
    const std::optional<HerdrClient> client = herdr.client();

    // The arguments after the cache are the island set, the card's folder, its title and whether
    // the pane was witnessed. They stay empty here because a match by id needs none of them.
    const HerdrJumpResult first = HerdrStrategy::resolve("s1", {}, client, &cache, std::nullopt, std::nullopt, std::nullopt, false);
    EXPECT_EQ(first.outcome, JumpOutcome::succeeded("herdr"));
    ASSERT_TRUE(first.server.has_value());
    EXPECT_EQ(first.server->protocolVersion, 17);
    EXPECT_EQ(herdr.methods(), (std::vector<std::string>{"ping", "agent.list", "agent.focus"}));

    // 1.5 seconds is less than the 2 given to the cache, so the first roster still holds. Three
    // requests plus one focus make four.
    now = addingSeconds(now, 1.5);
    EXPECT_EQ(HerdrStrategy::resolve("s1", {}, client, &cache, std::nullopt, std::nullopt, std::nullopt, false).outcome,
              JumpOutcome::succeeded("herdr"));
    EXPECT_EQ(herdr.methods().size(), 4u) << "a fresh cached roster costs only the focus";

    // A session the cached roster lacks costs a fresh roster.
    EXPECT_EQ(HerdrStrategy::resolve("s-new", {}, client, &cache, std::nullopt, std::nullopt, std::nullopt, false).outcome,
              JumpOutcome::notApplicable());
    // Four earlier requests plus a ping and a roster. No focus follows, because the fresh roster
    // lacks the session as well.
    EXPECT_EQ(herdr.methods().size(), 6u);
    EXPECT_EQ(herdr.focused(), (std::vector<std::string>{"p1", "p1"}));
}

TEST(HerdrStrategy, aFailedFocusEmptiesTheCache) {
    FakeHerdr herdr(rows);
    // The roster still lists p1, so the match by id succeeds and only the focus itself fails.
    herdr.focusReply = R"({"error":{"code":"pane_not_found"}})";
    HerdrRosterCache cache;
    const HerdrJumpResult result =
        HerdrStrategy::resolve("s1", {}, herdr.client(), &cache, std::nullopt, std::nullopt, std::nullopt, false);
    EXPECT_EQ(result.outcome, JumpOutcome::failed(JumpFailure::paneNotFound("p1")));
    // A kept roster would send the next jump to the same dead pane until it expired.
    EXPECT_EQ(cache.fresh(), std::nullopt);
}

TEST(HerdrStrategy, usesTheEnvironmentsPaneOnlyWhereNoOtherSessionHoldsIt) {
    // The session s9 sits in pane p2 of the roster. Its presence in this set makes p2 another live
    // card's pane.
    const std::set<std::string> island{"s-card", "s9"};
    struct Case {
        const char* name;
        HerdrStrategy::Environment env;
        std::optional<std::set<std::string>> island;
        bool witnessed;
        JumpOutcome expected;
        // Empty for every refusal, which must leave the user's focus where it was.
        std::vector<std::string> focused;
    };
    // The card's folder is /work/app and its title "Fix login". p3 shows /work/other, so it is
    // refused with that folder named, unless the pane was witnessed. p5 matches on both folder and
    // title. p7 is missing from the roster, so nobody is known to hold it and the hint is
    // followed.
    const std::vector<Case> cases = {
        {"no herdr in the environment", {}, island, false, JumpOutcome::notApplicable(), {}},
        {"no island set", hinted("p9"), std::nullopt, false, JumpOutcome::failed(JumpFailure::paneNotFound("p9")), {}},
        {"an empty hint", hinted(""), island, false, JumpOutcome::failed(JumpFailure::paneNotFound("")), {}},
        {"another live card's pane", hinted("p2"), island, false, JumpOutcome::failed(JumpFailure::paneNotFound("p2")), {}},
        {"an agent named by path", hinted("p4"), island, false, JumpOutcome::failed(JumpFailure::paneNotFound("p4")), {}},
        {"an occupant in another folder", hinted("p3"), island, false,
         JumpOutcome::failed(JumpFailure::paneHeldElsewhere("p3", "/work/other")), {}},
        {"the same occupant in a witnessed pane", hinted("p3"), island, true, JumpOutcome::succeeded("herdr-env"), {"p3"}},
        {"an unknown pane", hinted("p7"), island, false, JumpOutcome::succeeded("herdr-env"), {"p7"}},
        {"the card's own agent, a codex occupant", hinted("p5"), island, false, JumpOutcome::succeeded("herdr-env"), {"p5"}},
    };
    for (const Case& testCase : cases) {
        FakeHerdr herdr(rows);
        // No roster row carries "s-card", so the match by id always misses here and the
        // environment's pane decides.
        const HerdrJumpResult result = HerdrStrategy::resolve("s-card", testCase.env, herdr.client(), nullptr, testCase.island,
                                                              std::string("/work/app"), std::string("Fix login"),
                                                              testCase.witnessed);
        EXPECT_EQ(result.outcome, testCase.expected) << testCase.name;
        EXPECT_EQ(herdr.focused(), testCase.focused) << testCase.name;
    }

    // Without a client an environment that proves herdr reports the missing socket.
    EXPECT_EQ(HerdrStrategy::resolve("s1", hinted("p1"), std::nullopt, nullptr, island, std::nullopt, std::nullopt, false),
              (HerdrJumpResult{JumpOutcome::failed(JumpFailure::multiplexerUnreachable("herdr socket path")), std::nullopt}));
    // Neither a client nor a sign of herdr: the route steps aside and reports no failure.
    EXPECT_EQ(HerdrStrategy::resolve("s1", {}, std::nullopt, nullptr, island, std::nullopt, std::nullopt, false).outcome,
              JumpOutcome::notApplicable());
    // An old herdr: the roster's failure where herdr is proven, else not this route's card.
    FakeHerdr old(rows);
    // Protocol 16 is turned down where the default 17 is accepted, and the number reaches the
    // failure text.
    old.pong = R"({"result":{"type":"pong","protocol":16}})";
    EXPECT_EQ(HerdrStrategy::resolve("s1", hinted("p1"), old.client(), nullptr, island, std::nullopt, std::nullopt, false),
              (HerdrJumpResult{JumpOutcome::failed(JumpFailure::multiplexerUnreachable("herdr protocol 16")), std::nullopt}));
    EXPECT_EQ(HerdrStrategy::resolve("s1", {}, old.client(), nullptr, island, std::nullopt, std::nullopt, false).outcome,
              JumpOutcome::notApplicable());
}

TEST(HerdrStrategy, provesADaemonHostedCodexPaneAndReportsItsCountsOncePerJump) {
    const std::string thread = "0199A3F2-7C1B-4D40-9E55-3A1B2C3D4E5F";
    // Both panes share one folder, so the folder alone cannot choose between them. p5 also shows a
    // title, whereas p6 shows just the folder's name and needs a process as proof.
    const std::string codexRows = R"([
        {"pane_id":"p5","cwd":"/work/app","terminal_title_stripped":"Fix login | app","agent":"codex"},
        {"pane_id":"p6","cwd":"/work/app","terminal_title_stripped":"app","agent":"codex"}
    ])";
    // Its arguments name the thread and its last field names the pane. Together they tie the
    // thread to p6.
    const CodexPaneProof::Process inP6{77, "/usr/local/bin/codex", {"codex", "resume", thread}, TimePoint{}, "/work/app", "p6"};
    struct Case {
        const char* name;
        bool withClient;
        std::optional<std::string> title;
        std::vector<CodexPaneProof::Process> processes;
        // What the refresh callback returns. A process that is in the first list but not in this
        // one no longer proves its pane.
        std::vector<CodexPaneProof::Process> refreshed;
        JumpOutcome expected;
    };
    // The flag in the expected failure tells whether there was a client. The fourth row differs
    // from the third only in its empty refresh, which turns a success into a refusal.
    const std::vector<Case> cases = {
        {"no client", false, "Fix login", {}, {}, JumpOutcome::failed(JumpFailure::codexPaneUnproven(false))},
        {"proven by its title", true, "Fix login", {}, {}, JumpOutcome::succeeded("herdr-codex-title")},
        {"proven by its process", true, "Other", {inP6}, {inP6}, JumpOutcome::succeeded("herdr-codex-process")},
        {"its process has exited by the refresh", true, "Other", {inP6}, {}, JumpOutcome::failed(JumpFailure::codexPaneUnproven(true))},
        {"nothing proves a pane", true, "Something", {}, {}, JumpOutcome::failed(JumpFailure::codexPaneUnproven(true))},
    };
    for (const Case& testCase : cases) {
        FakeHerdr herdr(codexRows);
        int reports = 0;
        CodexPaneProof::Counts reported;
        const HerdrJumpResult result = HerdrStrategy::resolveDaemonHostedCodex(
            testCase.withClient ? std::optional<HerdrClient>(herdr.client()) : std::nullopt, nullptr,
            std::string("/work/app"), testCase.title, thread, testCase.processes, {}, {},
            [&] { return testCase.refreshed; },
            [&](const CodexPaneProof::Counts& counts) {
                ++reports;
                reported = counts;
            });
        EXPECT_EQ(result.outcome, testCase.expected) << testCase.name;
        // The counts arrive exactly once, also for jumps that fail or have no client.
        EXPECT_EQ(reports, 1) << testCase.name;
        if (!testCase.withClient) {
            // The counts of -1 mean that no roster was read, which differs from a roster with zero
            // matches. The title is still reported as present, since it comes from the card.
            EXPECT_EQ(reported.logLine(),
                      "codex pane proof codexRows=-1 folderMatches=-1 titleMatches=-1 cardTitlePresent=true lineCut=false");
        }
        const bool focusedOne = testCase.expected.kind() == JumpOutcome::Kind::succeeded;
        EXPECT_EQ(herdr.focused().size(), focusedOne ? 1u : 0u) << testCase.name;
    }
}
